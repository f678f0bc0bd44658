#pragma once

#include "ControlLooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace PanelControls
{
// Draws a slider as one frame of a vertical filmstrip, chosen by its value, with a
// value box that fades in on hover; stepped selectors step by clicks instead.
class FilmstripKnob : public juce::Component,
                      public juce::LookAndFeel_V4,
                      public juce::MultiTimer,
                      public juce::Label::Listener,
                      public juce::KeyListener
{
public:
    enum TimerIDs
    {
        fadeInTimer = 0,
        fadeOutTimer = 1,
        lingerTimer = 2
    };

    explicit FilmstripKnob (ControlLooks::Look type);
    ~FilmstripKnob() override;

    // Loads the type's filmstrip and cuts it into frames.
    void setLook (ControlLooks::Look newType);

    // Geometry, set by the panel after each placement.
    void setGeometry (float sliderW, float sliderH, float areaW, float areaH, float centreX, float centreY);

    // The frame shown for a value: stepped types by value, others by proportion.
    int frameIndexFor (double value, float proportion) const;
    // The delay selector's readout: milliseconds with one decimal.
    static juce::String delayTimeText (double value) { return juce::String (value, 1); }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider&) override;
    void labelTextChanged (juce::Label*) override {}
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    void timerCallback (int timerID) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // Value-box placement within a slider of the given size, and its font height.
    juce::Rectangle<int> valueBoxBounds (int sliderW, int sliderH) const;
    float valueBoxFontHeight (float sliderW, float sliderH) const;

    juce::Label* getValueBox() const noexcept { return valueBox.getComponent(); }
    float getValueBoxAlpha() const noexcept { return valueBox != nullptr ? valueBox->getAlpha() : 0.0f; }
    // Fades this knob's value box in, and hides any other knob's at once.
    void showValueBox();

    ControlLooks::Look type;
    bool stepped;
    int frameCount = 3;
    juce::Array<juce::Image> frames;
    // The Blend strip's mode: parallel ("||") or delta.
    bool parallelMode = false;

    // Takes the slider's events and sets up its value box (again after each new geometry).
    void attachToSlider (juce::Slider&);

private:
    void changeBoxAlpha (float delta);
    void hideValueBoxNow();
    juce::Rectangle<float> getDrawRectangle() const;

    bool textMode = false;
    float sliderWidth = 90.0f, sliderHeight = 90.0f;
    float imageAreaW = 0.0f, imageAreaH = 0.0f;
    float imageCentreX = 0.0f, imageCentreY = 0.0f;
    juce::Component::SafePointer<juce::Slider> slider;  // the slider may go before its look-and-feel
    juce::Component::SafePointer<juce::Label> valueBox; // owned by the slider
    juce::Font font { 17.0f };
    int normalDragPixels = 250;  // the plain drag's pixels for the full range
    bool fineDragActive = false; // this drag moves a tenth as fast

    JUCE_DECLARE_NON_COPYABLE (FilmstripKnob)
};

// The panel's slider: the framework slider with an optional reduced hit area.
class PanelSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    bool hitTest (int x, int y) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    // The control's name, its value as the host shows it, and the hint below.
    juce::String getTooltip() override;
    // While a fine drag runs, the value box shows the finer text (enough decimals
    // for single steps), when the owner gave one.
    juce::String getTextFromValue (double value) override;
    void setFineDragging (bool on);

    std::function<juce::String (double)> fineTextFromValue;
    // The tooltip's words and value for a value, when the owner gave them.
    std::function<juce::String (double)> tooltipForValue;
    bool fineDragging = false;

    juce::String tooltipHint;

    // Circular hit area around (W/2 * cx, H/2 * cy) plus the value-box band below.
    void setCircularHitArea (float centreXFactor, float centreYFactor, float radiusFactor);

    bool wheelEnabled = true;
    int hitMode = 0;
    juce::Rectangle<float> relativeHitRect { 0.0f, 0.0f, 1.0f, 1.0f };
    float circleCentreX = 1.0f, circleCentreY = 1.0f, circleRadius = 1.0f;
    juce::Rectangle<float> valueBoxBand { 0.1f, 0.8f, 0.8f, 0.2f };
};
} // namespace PanelControls
