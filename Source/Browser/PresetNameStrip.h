#pragma once

#include "../Library/PresetLibrary.h"
#include "../Look/ImageKey.h"

// The strip that always shows the current preset above the panel: its name (a
// click opens or closes the browser), the previous and next arrows, and the
// modified mark just after the name. A view of the preset library: it shows the
// name it is given and the library's mark; what a click does is its owner's.
class PresetNameStrip : public juce::Component
{
public:
    explicit PresetNameStrip (const PresetLibrary& library);
    ~PresetNameStrip() override;

    void showName (const juce::String& name);
    // Places the name and the arrows for a browser of this size; the strip spans
    // its width from the top.
    void layOut (int browserWidth, int browserHeight);
    // Where the mark is drawn, in the strip's (and the browser's) coordinates.
    juce::Rectangle<int> markBounds() const;

    std::function<void()> onNameClicked;
    std::function<void (int offset)> onStep;

    void paintOverChildren (juce::Graphics&) override;

    juce::ToggleButton nameBox, previousButton, nextButton;

private:
    static void place (juce::ToggleButton& button, PanelControls::ImageKey& look, juce::Rectangle<int> bounds);

    const PresetLibrary& library;
    PanelControls::ImageKey nameLook { ControlLooks::Look::TextButton, false },
        previousLook { ControlLooks::Look::PrevArrowButton, false }, nextLook { ControlLooks::Look::NextArrowButton, false };

    JUCE_DECLARE_NON_COPYABLE (PresetNameStrip)
};
