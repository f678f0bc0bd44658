#include "ResponseOverlay.h"
#include "../Engine/AnalyserFeed.h"
#include "../Engine/SignalPath.h"

ResponseOverlay::ResponseOverlay (PluginProcessor& p)
    : plugin (p), frequencies (ResponseCurve::logFrequencies (plottedPoints)),
      inputFrames ((size_t) AnalyserFeed::capacity), outputFrames ((size_t) AnalyserFeed::capacity)
{
    setInterceptsMouseClicks (false, false); // the knobs under it stay in reach
    setVisible (false);
}

ResponseOverlay::~ResponseOverlay()
{
    onOpenChanged = nullptr; // closing with the editor is no choice of the user's
    setOpen (false);
}

void ResponseOverlay::setOpen (bool open)
{
    if (open == isOpen())
        return;
    auto& feed = plugin.analyserFeed();
    if (open)
    {
        prepareSpectra();
        // What waited in the feed from an earlier opening is old.
        feed.read (inputFrames.data(), outputFrames.data(), AnalyserFeed::capacity);
        feed.setListening (true);
        follower = std::make_unique<ResponseFollower> (plugin.getSignalPath(), frequencies, [this] { triggerAsyncUpdate(); });
        lastTick = juce::Time::getMillisecondCounterHiRes();
        startTimerHz (framesPerSecond);
        setVisible (true);
        // The Standalone's keyboard is the editor's: Escape reaches the overlay. Inside
        // a host the keyboard stays the host's, as for every control of the panel.
        setWantsKeyboardFocus (true);
        if (juce::JUCEApplicationBase::isStandaloneApp() && isShowing())
            grabKeyboardFocus();
    }
    else
    {
        stopTimer();
        feed.setListening (false);
        follower.reset();
        cancelPendingUpdate();
        curve.reset();
        setWantsKeyboardFocus (false);
        setVisible (false);
    }
    if (onOpenChanged)
        onOpenChanged (open);
}

void ResponseOverlay::prepareSpectra()
{
    const double rate = plugin.getSignalPath().sampleRate() > 0.0 ? plugin.getSignalPath().sampleRate() : ResponseFollower::defaultSampleRate;
    for (auto* spectrum : { &inputSpectrum, &outputSpectrum })
        if (spectrum->sampleRate() != rate)
            spectrum->prepare (rate, frequencies);
        else
            spectrum->reset();
}

bool ResponseOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey || ! isOpen())
        return false;
    setOpen (false);
    return true;
}

void ResponseOverlay::handleAsyncUpdate()
{
    if (follower == nullptr)
        return;
    curve = follower->latest();
    repaint();
}

void ResponseOverlay::timerCallback()
{
    // A new rate (the host restarted the audio at another): spectra for it.
    if (const double rate = plugin.getSignalPath().sampleRate(); rate > 0.0 && rate != inputSpectrum.sampleRate())
        prepareSpectra();

    auto& feed = plugin.analyserFeed();
    const int got = feed.read (inputFrames.data(), outputFrames.data(), AnalyserFeed::capacity);
    inputSpectrum.push (inputFrames.data(), got);
    outputSpectrum.push (outputFrames.data(), got);
    const double now = juce::Time::getMillisecondCounterHiRes();
    inputSpectrum.update ((now - lastTick) / 1000.0);
    outputSpectrum.update ((now - lastTick) / 1000.0);
    lastTick = now;
    // Nothing moved (silence at the floor): nothing to draw.
    if (inputSpectrum.decibels() == paintedInput && outputSpectrum.decibels() == paintedOutput)
        return;
    paintedInput = inputSpectrum.decibels();
    paintedOutput = outputSpectrum.decibels();
    repaint();
}

void ResponseOverlay::paint (juce::Graphics& g)
{
    ResponseGraph::Shown shown;
    shown.frequencies = &frequencies;
    if (curve != nullptr)
    {
        shown.curve = &curve->decibels;
        shown.sidesDiffer = curve->sidesDiffer;
    }
    shown.input = &paintedInput;
    shown.output = &paintedOutput;
    shown.nyquistHz = inputSpectrum.sampleRate() / 2.0;
    for (size_t k = 0; k < shown.bandCentres.size(); ++k)
        shown.bandCentres[k] = Globals::centreFrequencies[k + 1];
    ResponseGraph::draw (g, getLocalBounds().toFloat(), shown);
}
