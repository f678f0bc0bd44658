/*
 * Shows the curve of the current setting and the live input and output spectra over the panel,
 * while the knobs underneath stay reachable. Opening it starts the analyser feed, a
 * ResponseFollower that posts an async update for each new curve, a 30 Hz timer, and a mouse
 * listener on the parent. Closing it tears all of these down again, and isOpen() simply follows
 * whether the follower exists. Each frame, from the timer or from a new curve, drains the feed
 * into the two FftAnalysers. It then either rebuilds the backdrop image and repaints everything,
 * or repaints only the plot area when the spectra changed.
 */
#include "ResponseOverlay.h"
#include "../Engine/AnalyserFeed.h"
#include "../Engine/SignalPath.h"
#include "../Look/Palette.h"

ResponseOverlay::ResponseOverlay (PluginProcessor& p)
    : plugin (p), frequencies (ResponseCurve::logFrequencies (plottedPoints)),
      inputFrames ((size_t) AnalyserFeed::capacity), outputFrames ((size_t) AnalyserFeed::capacity)
{
    setInterceptsMouseClicks (false, false); // the knobs under it stay in reach
    setOpaque (true);
    setVisible (false);
}

ResponseOverlay::~ResponseOverlay()
{
    onOpenChanged = nullptr; // closing with the editor is no choice of the user's
    // Running the close path here stops the feed's listening and destroys the follower before the
    // members go, and onOpenChanged is not called.
    setOpen (false);
}

void ResponseOverlay::setOpen (bool open)
{
    // Setting the state it already has does nothing, so onOpenChanged fires only on a real change
    // and the follower is never built twice.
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
        // The first spectrum update measures its elapsed time from this opening, not from the last
        // frame of an earlier one.
        lastTick = juce::Time::getMillisecondCounterHiRes();
        backdropStale = true;
        if (auto* parent = getParentComponent())
            parent->addMouseListener (this, true);
        startTimerHz (framesPerSecond);
        setVisible (true);
        // The Standalone's keyboard is the editor's: Escape reaches the overlay. Inside
        // a host the keyboard stays the host's, as for every control of the panel.
        if (juce::JUCEApplicationBase::isStandaloneApp())
        {
            setWantsKeyboardFocus (true);
            // Keyboard focus can be grabbed only while the component is showing.
            if (isShowing())
                grabKeyboardFocus();
        }
    }
    else
    {
        // The timer stops first so that no frame runs on a half-closed overlay.
        stopTimer();
        if (auto* parent = getParentComponent())
            parent->removeMouseListener (this);
        // The image is freed while closed; opening sets backdropStale, so a fresh one is drawn.
        backdrop = {};
        feed.setListening (false);
        follower.reset();
        // Cancelling after the follower is gone drops any curve it already posted;
        // handleAsyncUpdate also returns when follower is null.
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
    // A spectrum is re-prepared only for a new rate; at the same rate reset just clears what it
    // held.
    const double rate = ResponseFollower::sampleRateOf (plugin.getSignalPath());
    for (auto* spectrum : { &inputSpectrum, &outputSpectrum })
        if (spectrum->sampleRate() != rate)
            spectrum->prepare (rate, frequencies);
        else
            spectrum->reset();
}

bool ResponseOverlay::keyPressed (const juce::KeyPress& key)
{
    // Other keys, or any key while closed, return false so the parents can still handle them.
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
    backdropStale = true; // the legend names the sides when they differ
    // The new curve is drawn at once rather than on the next tick, up to about 33 ms later at 30
    // fps.
    nextFrame();
}

void ResponseOverlay::timerCallback()
{
    nextFrame();
}

void ResponseOverlay::nextFrame()
{
    // A new rate (the host restarted the audio at another): spectra for it.
    if (const double rate = plugin.getSignalPath().sampleRate(); rate > 0.0 && rate != inputSpectrum.sampleRate())
        prepareSpectra();

    auto& feed = plugin.analyserFeed();
    // got can be 0 when nothing arrived, and then the pushes add nothing.
    const int got = feed.read (inputFrames.data(), outputFrames.data(), AnalyserFeed::capacity);
    inputSpectrum.push (inputFrames.data(), got);
    outputSpectrum.push (outputFrames.data(), got);
    const double now = juce::Time::getMillisecondCounterHiRes();
    // The elapsed time is in seconds, for example 1033.3 ms minus 1000 ms gives 0.0333.
    inputSpectrum.update ((now - lastTick) / 1000.0);
    outputSpectrum.update ((now - lastTick) / 1000.0);
    lastTick = now;

    // Anything under the overlay that may have changed: a value, or a second gone by.
    bool valuesMoved = false;
    // Each parameter mirror is compared with its value at the last backdrop, and the || skips the
    // comparisons after the first change.
    for (size_t i = 0; i < backdropValues.size(); ++i)
        valuesMoved = valuesMoved || plugin.getMirror ((ParamIndex) i) != backdropValues[i];
    if (backdropStale || valuesMoved || now - backdropTime > 1000.0)
    {
        drawBackdrop();
        paintedInput = inputSpectrum.decibels();
        paintedOutput = outputSpectrum.decibels();
        repaint();
        return;
    }
    // Nothing moved (silence at the floor): nothing to draw.
    if (inputSpectrum.decibels() == paintedInput && outputSpectrum.decibels() == paintedOutput)
        return;
    paintedInput = inputSpectrum.decibels();
    paintedOutput = outputSpectrum.decibels();
    // Only the plot area, grown by 2 px, is repainted; the backdrop around it is unchanged.
    repaint (ResponseGraph::plotArea (getLocalBounds().toFloat()).toNearestInt().expanded (2));
}

void ResponseOverlay::mouseOver (const juce::MouseEvent& e)
{
    // Only events within 4 px of the overlay, in its own coordinates, mark the backdrop stale.
    if (getLocalBounds().expanded (4).contains (e.getEventRelativeTo (this).getPosition()))
        backdropStale = true;
}

void ResponseOverlay::drawBackdrop()
{
    // The flag, time and values are recorded before the early return, so a parentless or
    // zero-sized overlay does not retry every frame.
    backdropStale = false;
    backdropTime = juce::Time::getMillisecondCounterHiRes();
    for (size_t i = 0; i < backdropValues.size(); ++i)
        backdropValues[i] = plugin.getMirror ((ParamIndex) i);
    auto* parent = getParentComponent();
    if (parent == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;

    // What lies under the overlay in the parent: its own drawing and the siblings below.
    const float scale = juce::Component::getApproximateScaleFactorForComponent (this);
    // Opaque: drawn into a frame as a copy, not blended.
    juce::Image image (juce::Image::RGB, juce::roundToInt ((float) getWidth() * scale), juce::roundToInt ((float) getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    {
        const juce::Graphics::ScopedSaveState saved (g);
        // With the origin moved back by the overlay's position and the clip set to its bounds, the
        // parent paints in its own coordinates and only this area lands in the image.
        g.setOrigin (-getPosition());
        g.reduceClipRegion (getBounds());
        // While this runs, coversItsArea() is false, so the parent draws what lies under the
        // overlay too.
        const juce::ScopedValueSetter<bool> drawing (drawingBackdrop, true);
        parent->paint (g);
        // Children are in back-to-front order, so stopping at this overlay paints only the
        // siblings below it.
        for (auto* sibling : parent->getChildren())
        {
            if (sibling == this)
                break;
            if (! sibling->isVisible() || ! sibling->getBounds().intersects (getBounds()))
                continue;
            const juce::Graphics::ScopedSaveState savedForSibling (g);
            g.setOrigin (sibling->getPosition());
            sibling->paintEntireComponent (g, false);
        }
    }
    ResponseGraph::drawStill (g, getLocalBounds().toFloat(), whatIsShown());
    backdrop = image;
}

// The pointers refer to members, so the result is valid only while the overlay and those members
// live; before the first curve arrives, shown.curve stays unset.
ResponseGraph::Shown ResponseOverlay::whatIsShown() const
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
    // Each band centre takes the table entry one index further on, skipping the first.
    for (size_t k = 0; k < shown.bandCentres.size(); ++k)
        shown.bandCentres[k] = Globals::centreFrequencies[k + 1];
    return shown;
}

void ResponseOverlay::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // Until the first backdrop exists, a plain fill stands in; the moving parts are drawn over it
    // each time.
    if (backdrop.isValid())
        g.drawImage (backdrop, area);
    else
        g.fillAll (Palette::display);
    ResponseGraph::drawMoving (g, area, whatIsShown());
}
