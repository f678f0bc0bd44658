/*
 * Lays out and draws the strip holding the current preset's name and the previous and next arrows,
 * and paints the library's modified mark beside the name. The constructor gives each toggle button
 * its ImageKey look and tooltip, and routes clicks to onNameClicked, or to onStep with −1 or +1;
 * the owner sets both. layOut sizes each look together with its button. markBounds is derived from
 * nameBox's bounds and text, so it is useful only after layOut.
 */
#include "PresetNameStrip.h"
#include "../Look/Palette.h"
#include "../Look/TextFonts.h"

namespace
{
// The layout's height unit: the browser is 246.2963 units high in its design.
constexpr float designHeight = 246.2963f;
} // namespace

PresetNameStrip::PresetNameStrip (const PresetLibrary& l) : library (l)
{
    // Clicks between the keys reach what lies beneath.
    setInterceptsMouseClicks (false, true);
    for (auto [button, look, tip] : { std::tuple { &nameBox, &nameLook, "Opens or closes the preset browser" },
                                      { &previousButton, &previousLook, "The previous preset of this folder" },
                                      { &nextButton, &nextLook, "The next preset of this folder" } })
    {
        button->setClickingTogglesState (true);
        button->setLookAndFeel (look);
        button->setTooltip (juce::translate (tip));
        addAndMakeVisible (*button);
    }
    nameLook.display = true;
    previousLook.pressDisplay = 1;
    nextLook.pressDisplay = 1;

    nameBox.onClick = [this] { if (onNameClicked) onNameClicked(); };
    previousButton.onClick = [this] { if (onStep) onStep (-1); };
    nextButton.onClick = [this] { if (onStep) onStep (+1); };
}

PresetNameStrip::~PresetNameStrip()
{
    // Runs before any member is destroyed, so no button keeps a pointer to a look that is being
    // destroyed.
    for (auto* b : { &nameBox, &previousButton, &nextButton })
        b->setLookAndFeel (nullptr);
}

void PresetNameStrip::showName (const juce::String& name)
{
    // An unchanged name causes no repaint.
    if (nameBox.getButtonText() == name)
        return;
    nameBox.setButtonText (name);
    nameBox.repaint();
}

void PresetNameStrip::place (juce::ToggleButton& button, PanelControls::ImageKey& look, juce::Rectangle<int> bounds)
{
    button.setBounds (bounds);
    look.setGeometry ((float) bounds.getWidth(), (float) bounds.getHeight());
}

void PresetNameStrip::layOut (int browserWidth, int browserHeight)
{
    const float W = (float) browserWidth, H = (float) browserHeight;
    // Positions scale with the browser's size; with a width of 1167, nameBox starts at x 333 and
    // is 500 wide.
    place (nameBox, nameLook, { (int) (W * 166.5f / 583.5f), 0, (int) (W * 250.0f / 583.5f), (int) (H * 19.0f / designHeight) });
    place (previousButton, previousLook, { (int) (W * 152.5f / 583.5f), 0, (int) (W * 11.0f / 583.5f), (int) (H * 20.0f / designHeight) });
    place (nextButton, nextLook, { (int) (W * 420.0f / 583.5f), 0, (int) (W * 11.0f / 583.5f), (int) (H * 20.0f / designHeight) });
    // The strip is as tall as its tallest button.
    setBounds (0, 0, browserWidth, juce::jmax (nameBox.getBottom(), previousButton.getBottom(), nextButton.getBottom()));
}

juce::Rectangle<int> PresetNameStrip::markBounds() const
{
    // Just after the name, on its middle line, in the strip's own font size.
    const auto box = nameBox.getBounds().toFloat();
    const float h = box.getHeight();
    const auto text = nameBox.getButtonText();
    // For h 20: the text is measured at 12.4, the mark is 5.2 square, and its centre is 6 past the
    // text's end. The cap keeps the mark inside the name box for long names.
    const float textWidth = juce::jmin (box.getWidth() - 1.5f * h, TextFonts::forText (text, 0.62f * h).getStringWidthFloat (text));
    const float side = juce::jmax (4.0f, 0.26f * h);
    return juce::Rectangle<float> (side, side)
        .withCentre ({ box.getCentreX() + 0.5f * textWidth + 0.3f * h, box.getCentreY() })
        .getSmallestIntegerContainer();
}

void PresetNameStrip::paintOverChildren (juce::Graphics& g)
{
    if (library.isModified())
    {
        g.setColour (Palette::red);
        g.fillEllipse (markBounds().toFloat());
    }
}
