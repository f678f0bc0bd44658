#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The main menu's look: its text grows with the window (the editor sets the font
// height to 5 % of its height each time the menu opens).
class PopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Font getPopupMenuFont() override { return juce::Font (menuFontHeight); }

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override
    {
        if (isSeparator)
        {
            idealWidth = 50;
            idealHeight = 8;
            return;
        }
        const auto font = getPopupMenuFont();
        idealHeight = juce::jmax (standardMenuItemHeight, (int) std::ceil (font.getHeight() * 1.35f));
        idealWidth = (int) std::ceil (font.getStringWidthFloat (text) + 60.0f);
    }

    float menuFontHeight = 18.0f;
};
