#pragma once

#include "../Look/ImageKey.h"
#include "../Look/FilmstripKnob.h"
#include "../Look/PanelLayout.h"
#include "../Browser/PresetBrowser.h"
#include "../Plugin/PluginProcessor.h"

// The control panel: every knob and switch of the device, created from the one
// layout table (PanelLayout) and bound to its parameter, the preset browser on
// top, and the panel's own behaviours: A/B compare, the random Q set, whole-row
// mute shortcuts, Tab between the band knobs and double-click resets.
class ControlPanel : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::KeyListener
{
public:
    ControlPanel (PluginProcessor&, PresetLibrary&);
    ~ControlPanel() override;

    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics&) override {}
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;

    void setupButton (PanelControls::PanelToggle&, PanelControls::ImageKey&, juce::NotificationType);
    void setupSlider (PanelControls::PanelSlider&, PanelControls::FilmstripKnob&, juce::NotificationType);
    // Places a knob or strip; x, y, w, h and the image area in artwork pixels (twice the base units).
    void setSliderPos (int x, int y, int w, int h, PanelControls::PanelSlider&, PanelControls::FilmstripKnob&, float areaW, float areaH, float centreX, float centreY);
    void focusBandEditor (int index);
    void toggleUpperFilterLine (juce::Button* clicked, bool invert);
    void toggleLowerFilterLine (juce::Button* clicked, bool invert);
    void toggleAllFilterLines (juce::Button* clicked, bool invert);

    // A Q set from the minimal-standard generator seeded with a clock second.
    static std::array<float, Globals::numFilterSlots> drawRandomQTable (juce::int64 seconds);

    struct Knob
    {
        const PanelLayout::Control* layout;
        std::unique_ptr<PanelControls::FilmstripKnob> look;
        std::unique_ptr<PanelControls::PanelSlider> slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };
    struct Toggle
    {
        const PanelLayout::Control* layout;
        std::unique_ptr<PanelControls::ImageKey> look;
        std::unique_ptr<PanelControls::PanelToggle> button;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;
    };

    Knob* knobFor (ParamIndex);
    Toggle* toggleFor (ParamIndex);
    Toggle* toggleOfKind (PanelLayout::Kind);

    PresetBrowser presetBrowser;
    // Printed beside the oversampling type, shown only while the selector is.
    juce::Label osTypeCaption;
    // The Main Out caption lit while Match Level is on; its tooltip says the gain.
    juce::Label matchLevelCaption;
    void showMatchLevel (bool on, const juce::String& description);
    // What Match Level does now, for the tooltips: "Match Level: −3.4 dB", capped,
    // still measuring, or not applied while delta listening is on.
    static juce::String describeMatchLevel (const PluginProcessor::MatchLevelReading& status, bool deltaOn);
    std::vector<Knob> knobs;
    std::vector<Toggle> toggles;
    std::array<PanelControls::PanelSlider*, Globals::numBands> bandKnobs {};
    std::array<PanelControls::FilmstripKnob*, Globals::numBands> bandLooks {};
    int currentBand = 0, previousBand = -1;
    PluginProcessor& plugin;

private:
    void onCompareSlotChanged (bool bActive);
    void resyncPresetBrowser();
    void toggleFilterLine (juce::Button* clicked, bool invert, bool upperRow);
    int bandIndexOf (const juce::Component* c) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};
