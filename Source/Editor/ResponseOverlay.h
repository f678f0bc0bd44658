#pragma once

#include "../Look/ResponseGraph.h"
#include "../Plugin/PluginProcessor.h"
#include "../DSP/Analysis/SpectrumAnalyser.h"
#include "../Engine/ResponseFollower.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The response overlay over the band section: the setting's curve, measured off the
// audio thread whenever the setting changes, and the input and output spectra. It
// lets the mouse through to the knobs under it. While it is closed nothing of it runs:
// no thread, no timer, and the audio thread hands it nothing.
class ResponseOverlay : public juce::Component,
                        private juce::Timer,
                        private juce::AsyncUpdater
{
public:
    explicit ResponseOverlay (PluginProcessor&);
    ~ResponseOverlay() override;

    void setOpen (bool open);
    bool isOpen() const noexcept { return follower != nullptr; }
    // Told when it opens or closes, by any path (the menu, Escape, a click outside).
    std::function<void (bool open)> onOpenChanged;

    // What it shows now (for the tests): the curve, once the first is measured.
    std::shared_ptr<const ResponseCurve::Curve> shownCurve() const { return curve; }

    static constexpr int framesPerSecond = 30;
    static constexpr int plottedPoints = 256;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void prepareSpectra();

    PluginProcessor& plugin;
    const std::vector<double> frequencies;
    std::unique_ptr<ResponseFollower> follower;
    std::shared_ptr<const ResponseCurve::Curve> curve;
    SpectrumAnalyser inputSpectrum, outputSpectrum;
    std::vector<float> inputFrames, outputFrames; // the reader's copy of the feed
    std::vector<float> paintedInput, paintedOutput;
    double lastTick = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResponseOverlay)
};
