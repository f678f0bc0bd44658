/*
 * Builds the two small panels drawn over the preset browser: a message with confirm and cancel
 * keys, and a name field with the same two keys. Shared helpers turn each key into a toggle button
 * with its own ImageKey look, place rectangles as fractions of the panel's size, and paint the
 * framed background. Clicks on the keys call the panel's onConfirm or onCancel callbacks. When no
 * cancel callback is set, cancelling just hides the panel. The owner must call resized() after
 * changing infoOnly so that the cancel key shows or hides.
 */
#include "InlinePanels.h"
#include "../Look/TextFonts.h"

namespace InlinePanels
{
namespace
{
const juce::String tick = juce::String::fromUTF8 ("\xe2\x9c\x94");  // "✔"
const juce::String cross = juce::String::fromUTF8 ("\xe2\x9c\x98"); // "✘"

// Makes a key a clicking toggle drawn by the given look, with the text as its label, and adds it
// to the panel visibly.
void setUpKey (juce::Component& owner, juce::ToggleButton& key, PanelControls::ImageKey& look, const juce::String& text)
{
    key.setButtonText (text);
    key.setClickingTogglesState (true);
    key.setLookAndFeel (&look);
    owner.addAndMakeVisible (key);
}

// Truncates to ints, so on a 400×200 panel fraction(0.3, 0.7, 0.2, 0.25) gives x 120, y 140, w 80,
// h 50.
juce::Rectangle<int> fraction (const juce::Component& c, float x, float y, float w, float h)
{
    const float W = (float) c.getWidth(), H = (float) c.getHeight();
    return { (int) (W * x), (int) (H * y), (int) (W * w), (int) (H * h) };
}
} // namespace

void paintPanelBackground (juce::Graphics& g, const juce::Component& c)
{
    g.fillAll (Palette::sectionFill);
    g.setColour (Palette::sectionEdge);
    g.drawRect (c.getLocalBounds(), 1);
}

// The look is told the key's size so it draws its image at the bounds the key actually has.
void placeKey (juce::ToggleButton& key, PanelControls::ImageKey& look, juce::Rectangle<int> bounds)
{
    key.setBounds (bounds);
    look.setGeometry ((float) bounds.getWidth(), (float) bounds.getHeight());
}

//==============================================================================
WarningInlinePanel::WarningInlinePanel()
{
    setUpKey (*this, confirmButton, confirmLook, tick);
    confirmButton.setTooltip ("Save");
    setUpKey (*this, cancelButton, cancelLook, cross);
    // An unset onConfirm makes the confirm key do nothing, while an unset onCancel still hides the
    // panel.
    confirmButton.onClick = [this] {
        if (onConfirm)
            onConfirm();
    };
    cancelButton.onClick = [this] {
        if (onCancel)
            onCancel();
        else
            setVisible (false);
    };
}

// Each key's look is detached before the panel and its members go.
WarningInlinePanel::~WarningInlinePanel()
{
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void WarningInlinePanel::paint (juce::Graphics& g)
{
    paintPanelBackground (g, *this);
    const float H = (float) getHeight();
    g.setColour (Palette::ink);
    // Text size is 13% of the panel height but never below 9, so H = 100 gives 13 and H = 50 gives
    // 9; the face is chosen to draw this message.
    g.setFont (TextFonts::forText (message, juce::jmax (9.0f, H * 0.13f)));
    // Up to three lines, centred in the band from 15% to 60% of the height.
    g.drawFittedText (message, fraction (*this, 0.05f, 0.15f, 0.9f, 0.45f), juce::Justification::centred, 3);
}

void WarningInlinePanel::resized()
{
    // Visibility is decided here and not where infoOnly is set, so a change of mode shows only
    // after the next resized().
    cancelButton.setVisible (! infoOnly);
    if (infoOnly)
    {
        // A lone key centred: 0.4 plus half of 0.2 puts its middle at 0.5.
        placeKey (confirmButton, confirmLook, fraction (*this, 0.4f, 0.7f, 0.2f, 0.25f));
        return;
    }
    // The two keys sit side by side, touching at the panel's centre line.
    placeKey (cancelButton, cancelLook, fraction (*this, 0.3f, 0.7f, 0.2f, 0.25f));
    placeKey (confirmButton, confirmLook, fraction (*this, 0.5f, 0.7f, 0.2f, 0.25f));
}

//==============================================================================
NameEntryPanel::NameEntryPanel()
{
    editor.setMultiLine (false);
    editor.setTextToShowWhenEmpty ("Preset name", Palette::inkDim);
    editor.setColour (juce::TextEditor::textColourId, Palette::white);
    editor.setColour (juce::TextEditor::outlineColourId, Palette::sectionEdge);
    editor.addListener (this);
    // Return and Escape take the same paths as the two keys.
    editor.onReturnKey = [this] { confirm(); };
    editor.onEscapeKey = [this] { cancel(); };
    addAndMakeVisible (editor);

    setUpKey (*this, confirmButton, confirmLook, tick);
    setUpKey (*this, cancelButton, cancelLook, cross);
    confirmButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };
}

NameEntryPanel::~NameEntryPanel()
{
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void NameEntryPanel::confirm()
{
    // The raw field text is passed on; checking the name is left to the callback.
    if (onConfirm)
        onConfirm (editor.getText());
}

void NameEntryPanel::cancel()
{
    if (onCancel)
        onCancel();
    else
        setVisible (false);
}

void NameEntryPanel::beginEditing (const juce::String& name)
{
    // No change message is sent, so textEditorTextChanged (and its applyFont) does not run for
    // this text.
    editor.setText (name, false);
    editor.selectAll();
    setVisible (true);
    // Focus is taken only if the panel is really on screen, for example not while an ancestor is
    // hidden.
    if (isShowing())
        editor.grabKeyboardFocus();
}

void NameEntryPanel::applyFont()
{
    // The face depends on the current text, so typing a character of another script can change it;
    // applyFontToAllText restyles the text already typed.
    const auto font = TextFonts::forText (editor.getText(), juce::jmax (9.0f, (float) getHeight() * 0.13f));
    editor.setFont (font);
    editor.applyFontToAllText (font);
}

void NameEntryPanel::paint (juce::Graphics& g)
{
    paintPanelBackground (g, *this);
}

void NameEntryPanel::resized()
{
    // The font size follows the height, so it is set again before the field is placed.
    applyFont();
    editor.setBounds (fraction (*this, 0.2f, 0.2f, 0.6f, 0.2f));
    placeKey (cancelButton, cancelLook, fraction (*this, 0.3f, 0.7f, 0.2f, 0.25f));
    placeKey (confirmButton, confirmLook, fraction (*this, 0.5f, 0.7f, 0.2f, 0.25f));
}
} // namespace InlinePanels
