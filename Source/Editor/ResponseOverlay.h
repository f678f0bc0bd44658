#pragma once

#include "../Look/ResponseGraph.h"
#include "../Plugin/PluginProcessor.h"
#include "../DSP/Analysis/FftAnalyser.h"
#include "../Engine/ResponseFollower.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The response overlay over the band section: the setting's curve, measured off the
// audio thread whenever the setting changes, and the input and output spectra. It
// lets the mouse through to the knobs under it, which show through it dimmed. While it
// is closed nothing of it runs: no thread, no timer, and the audio thread hands it
// nothing.
//
// Each frame redraws only what moves: the panel under it, dimmed, with the grid and
// the scales is kept as an image (the backdrop), drawn again only when something
// under it may have changed (a value, the mouse over it, a new curve; once a second
// in any case). The overlay is opaque, so the panel under it is not painted again
// with every frame.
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

    // Whether it draws all of its area itself now (the parent need not draw there).
    bool coversItsArea() const noexcept { return isVisible() && ! drawingBackdrop; }

    // One frame (the timer's work): takes what the feed holds, brings the spectra up
    // to date and repaints when anything moved.
    void nextFrame();

    static constexpr int framesPerSecond = 30;
    static constexpr int plottedPoints = 256;

    void paint (juce::Graphics&) override;
    void resized() override { backdropStale = true; }
    bool keyPressed (const juce::KeyPress&) override;
    // The mouse anywhere in the editor (the overlay listens while open): over it, a
    // knob under it may show its value box.
    void mouseMove (const juce::MouseEvent& e) override { mouseOver (e); }
    void mouseEnter (const juce::MouseEvent& e) override { mouseOver (e); }
    void mouseExit (const juce::MouseEvent& e) override { mouseOver (e); }
    void mouseDrag (const juce::MouseEvent& e) override { mouseOver (e); }
    void mouseUp (const juce::MouseEvent& e) override { mouseOver (e); }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&) override { mouseOver (e); }

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void prepareSpectra();
    void mouseOver (const juce::MouseEvent& e);
    ResponseGraph::Shown whatIsShown() const;
    void drawBackdrop();

    PluginProcessor& plugin;
    const std::vector<double> frequencies;
    std::unique_ptr<ResponseFollower> follower;
    std::shared_ptr<const ResponseCurve::Curve> curve;
    FftAnalyser inputSpectrum, outputSpectrum;
    std::vector<float> inputFrames, outputFrames; // the reader's copy of the feed
    std::vector<float> paintedInput, paintedOutput;
    double lastTick = 0.0;
    juce::Image backdrop;
    bool backdropStale = true, drawingBackdrop = false;
    std::array<float, numParameters> backdropValues {};
    double backdropTime = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResponseOverlay)
};
