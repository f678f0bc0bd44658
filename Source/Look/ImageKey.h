#pragma once

#include "ControlLooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace PanelControls
{
// Draws a toggle as the off or on frame of a small image strip; can make the
// button momentary and restrict where a click counts. A text key draws its text.
class ImageKey : public juce::Component,
                 public juce::LookAndFeel_V4,
                 public juce::Button::Listener,
                 public juce::MultiTimer
{
public:
    enum TimerIDs
    {
        releaseTimer = 3
    };

    ImageKey (ControlLooks::Look type, bool momentary);
    ~ImageKey() override;

    // The copy key's frames: pair 0 (the arrow to B) or pair 1 (the arrow to A).
    void showFramePair (int pairIndex);
    // With the lit frame suppressed the key shows its unlit frame when on.
    void suppressLitFrame (bool suppress);
    void setGeometry (float buttonW, float buttonH);

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override;

    // The part of the button in which a press counts (mute and split keys).
    juce::Rectangle<float> clickZone() const;
    // The image shown for a toggle state and mouse-button state.
    juce::Image imageFor (bool toggledOn, bool mouseHeld) const;

    ControlLooks::Look type;
    bool momentary;
    int releaseDelayMs = 100;
    int frameCount = 2;
    juce::Array<juce::Image> frames;
    juce::Image offImage, onImage;
    int litFrameSuppression = 0;
    int pressDisplay = 0;
    bool display = false;                                    // TextBtn: drawn as a display, not as a key
    juce::Component::SafePointer<juce::ToggleButton> button; // the button may go before its look-and-feel
    float buttonWidth = 90.0f, buttonHeight = 90.0f;
    float imageAreaW = 90.0f, imageAreaH = 90.0f;
    float imageCentreX = 45.0f, imageCentreY = 45.0f;
    bool attachPending = true;
    bool pressFlag = false;
    juce::Point<int> pressPosition;

private:
    void loadFrames();
    void chooseImages();

    JUCE_DECLARE_NON_COPYABLE (ImageKey)
};

// The panel's toggle: the framework toggle with an optional reduced hit area.
class PanelToggle : public juce::ToggleButton
{
public:
    using juce::ToggleButton::ToggleButton;

    bool hitTest (int x, int y) override;
    // A parameter's switch: its name and whether it is on; others: their own text.
    juce::String getTooltip() override;

    void setRelativeHitArea (juce::Rectangle<float> r)
    {
        hitMode = 1;
        relativeHitRect = r;
    }

    int hitMode = 0;
    juce::Rectangle<float> relativeHitRect { 0.0f, 0.0f, 1.0f, 1.0f };
    bool tooltipShowsState = true;
    // The tooltip for a state, when the owner gave one.
    std::function<juce::String (bool)> tooltipForState;
};
} // namespace PanelControls
