#pragma once

#include "Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The one look of the preset browser, its inline panels and its alerts: the
// device's colours, its typeface, rows at the panel's text size with selection
// across the whole row.
namespace BrowserLook
{
// Text height of a row of the given height.
inline float rowTextHeight (int rowHeight) { return juce::jmax (9.0f, 0.6f * (float) rowHeight); }

// The well behind the tree and the list.
inline void paintBackdrop (juce::Graphics& g) { g.fillAll (Palette::well); }

// A selected row: an amber tint across the whole row.
inline juce::Colour selectionColour() { return Palette::well.overlaidWith (Palette::amber.withAlpha (0.22f)); }

// A hairline edge in the panel's section colour.
inline void paintEdge (juce::Graphics& g, int width, int height)
{
    g.setColour (Palette::sectionEdge);
    g.drawRect (0, 0, width, height, 1);
}

// The framework's widgets (alerts, text fields, scroll bars) in the device's colours.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    int getAlertWindowButtonHeight() override { return 28; }

    juce::Font messageFont { 13.0f };
};
} // namespace BrowserLook
