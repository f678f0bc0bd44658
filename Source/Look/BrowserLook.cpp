/*
 * Applies the browser palette to the framework's stock widgets. The constructor sets the base
 * colour scheme and per-widget colours. Fonts are fixed sizes or scale with the button height.
 * Buttons are painted by KeyFace::paint, and alerts get a rounded panel with an amber strip.
 */
#include "BrowserLook.h"
#include "Artwork.h"
#include "KeyFace.h"

namespace BrowserLook
{
// The nine entries fill the V4 colour scheme in order: window background, widget background, menu
// background, outline, default text, default fill, highlighted text, highlighted fill, menu text.
LookAndFeel::LookAndFeel()
    : juce::LookAndFeel_V4 ({ Palette::sectionFill, Palette::well, Palette::well, Palette::sectionEdge, Palette::ink,
                              Palette::sectionFill, Palette::white, Palette::amber.withAlpha (0.3f), Palette::ink })
{
    Artwork::installDefaultTypeface (*this);
    setColour (juce::ScrollBar::thumbColourId, Palette::inkFaint);
    setColour (juce::TextEditor::highlightColourId, Palette::amber.withAlpha (0.35f));
    setColour (juce::TextEditor::focusedOutlineColourId, Palette::amber);
    setColour (juce::CaretComponent::caretColourId, Palette::amber);
    setColour (juce::AlertWindow::textColourId, Palette::ink);
    setColour (juce::AlertWindow::backgroundColourId, Palette::sectionFill);
    setColour (juce::AlertWindow::outlineColourId, Palette::sectionEdge);
    setColour (juce::TextButton::textColourOffId, Palette::ink);
    setColour (juce::TextButton::textColourOnId, Palette::amber);
}

juce::Font LookAndFeel::getAlertWindowTitleFont() { return messageFont.withHeight (14.0f).boldened(); }
juce::Font LookAndFeel::getAlertWindowMessageFont() { return messageFont; }
juce::Font LookAndFeel::getAlertWindowFont() { return juce::Font (12.0f); }
juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Scales with the button up to a cap: a 20-pixel button gets 9.2, and any button 29 pixels or
    // taller gets 13.
    return juce::Font (juce::jmin (13.0f, 0.46f * (float) buttonHeight));
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool down)
{
    // The scheme colour passed in is ignored, and keyboard focus lights the key the same way a
    // hover does.
    KeyFace::paint (g, b.getLocalBounds().toFloat(), down, highlighted || b.hasKeyboardFocus (false));
}

void LookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& textLayout)
{
    // No icon: the title says what happened.
    const auto bounds = alert.getLocalBounds().toFloat();
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (Palette::amber);
    // A 3-pixel amber strip along the top edge, inset 6 pixels each side so it clears the rounded
    // corners.
    g.fillRect (bounds.withHeight (3.0f).reduced (6.0f, 0.0f));
    textLayout.draw (g, textArea.toFloat().withX ((float) textArea.getX()).withWidth ((float) textArea.getWidth()));
}
} // namespace BrowserLook
