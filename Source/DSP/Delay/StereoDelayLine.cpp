#include "StereoDelayLine.h"
#include "../Mix/Crossfade.h"
#include "../Common/HotLoops.h"

#include <algorithm>
#include <cstring>

void StereoDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    prepare (spec, (int) spec.sampleRate);
}

void StereoDelayLine::prepare (const juce::dsp::ProcessSpec& spec, int ringCapacity)
{
    capacity = juce::jmax (1, ringCapacity);
    ring.setSize ((int) spec.numChannels, capacity, false, false, true);
    ring.clear();
    writePositions.assign (spec.numChannels, 0);
    sampleRate = spec.sampleRate;
    // The delay carries on from where it was, within the new ring: prepared again at a
    // lower rate, a delay of the old length would read outside it.
    for (int side = 0; side < 2; ++side)
    {
        lastWholeDelay[side] = juce::jmin (lastWholeDelay[side], capacity - 1);
        rampCurrent[side] = (double) lastWholeDelay[side];
        delayLength[side] = juce::jmin (delayLength[side], (double) (capacity - 1));
        rampTarget[side] = juce::jmin (rampTarget[side], (double) (capacity - 1));
    }
    for (auto* ramps : { &sideMix, &inputFade })
        for (auto& r : *ramps)
        {
            r.reset (spec.sampleRate, 0.01);
            r.setCurrentAndTargetValue (1.0);
        }
    dryScratch.setSize (1, (int) spec.maximumBlockSize, false, false, true);
    started = false;
}

void StereoDelayLine::restartFromSilence() noexcept
{
    ring.clear();
    for (int side = 0; side < 2; ++side)
        if (! bypass[side] && started)
        {
            inputFade[(size_t) side].setCurrentAndTargetValue (0.0);
            inputFade[(size_t) side].setTargetValue (1.0);
        }
}

void StereoDelayLine::setSideOn (int side, bool on) noexcept
{
    auto& mix = sideMix[(size_t) side];
    if (! started)
    {
        bypass[side] = ! on;
        mix.setCurrentAndTargetValue (on ? 1.0 : 0.0);
        return;
    }
    if (! on)
    {
        mix.setTargetValue (0.0);
        return;
    }
    if (bypass[side])
    {
        if (side < ring.getNumChannels())
            ring.clear (side, 0, ring.getNumSamples());
        bypass[side] = false;
        mix.setCurrentAndTargetValue (0.0);
        inputFade[(size_t) side].setCurrentAndTargetValue (0.0);
        inputFade[(size_t) side].setTargetValue (1.0);
    }
    mix.setTargetValue (1.0);
}

void StereoDelayLine::clear() noexcept
{
    ring.clear();
}

void StereoDelayLine::setDelayTimeMs (int side, double ms) noexcept
{
    const double d = juce::jlimit (0.0, (double) (capacity - 1), ms / 1000.0 * sampleRate);
    delayLength[side] = d;
    rampTarget[side] = std::floor (d);
}

void StereoDelayLine::setDelaySamples (int samples) noexcept
{
    const int d = juce::jmin (samples, capacity - 1);
    for (int side = 0; side < 2; ++side)
    {
        delayLength[side] = (double) d;
        rampTarget[side] = (double) d;
    }
}

namespace
{
// The ring is written and read at positions that move up by one per sample and wrap
// from the top to 0: copy in runs between wraps (a block longer than the ring wraps
// more than once). Answers the position after the last sample.
template <typename CopyRun>
int forEachRingRun (int size, int at, int n, CopyRun copyRun) noexcept
{
    for (int i = 0; i < n;)
    {
        const int run = std::min (n - i, size - at);
        copyRun (at, i, run);
        i += run;
        at += run;
        if (at == size)
            at = 0;
    }
    return at;
}

int writeForwards (double* store, int size, int w, const double* data, int n) noexcept
{
    return forEachRingRun (size, w, n, [&] (int ring, int i, int run) { std::copy (data + i, data + i + run, store + ring); });
}

void readForwards (const double* store, int size, int at, double* data, int n) noexcept
{
    forEachRingRun (size, at, n, [&] (int ring, int i, int run) { std::copy (store + ring, store + ring + run, data + i); });
}
} // namespace

void StereoDelayLine::delayChannel (int ch, double* data, int n) noexcept
{
    // Sample i is written at w_i and read back at w_i - D: the sample D earlier.
    const int K = capacity;
    auto* store = ring.getWritePointer (ch);
    int w = writePositions[(size_t) ch];
    double& current = rampCurrent[ch];
    const double target = rampTarget[ch];
    int D = 0;

    const bool settled = rampSettled (ch);

    if (settled || ! useRamp)
    {
        D = (int) (useRamp ? current : delayLength[ch]);
        if (D == 0)
        {
            // No delay: the output is the input; only keep the ring current.
            w = writeForwards (store, K, w, data, n);
        }
        else if (n + D <= K)
        {
            // Every read sees either a sample of an earlier block or one written
            // D samples earlier in this block, and no write of this block lands
            // on a position still to be read: write the block, then read it.
            int at = w - D; // both below K
            if (at < 0)
                at += K;
            w = writeForwards (store, K, w, data, n);
            readForwards (store, K, at, data, n);
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                store[w] = data[i];
                int at = w - D;
                if (at < 0)
                    at += K;
                data[i] = store[at];
                w = w == K - 1 ? 0 : w + 1;
            }
        }
        if (! settled)
            for (int i = 0; i < n; ++i)
                stepRamp (current, target);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            store[w] = data[i];
            stepRamp (current, target);
            D = (int) current;
            int at = w - D; // both below K
            if (at < 0)
                at += K;
            data[i] = store[at];
            w = w == K - 1 ? 0 : w + 1;
        }
    }

    lastWholeDelay[ch] = D;
    writePositions[(size_t) ch] = w;
}

// The usual block, inline in process: a settled delay and runs that do not wrap, one
// copy in and one out (none out without delay). False, with nothing done, otherwise.
inline bool StereoDelayLine::delaySettledRun (int ch, double* data, int n) noexcept
{
    if (! rampSettled (ch))
        return false;
    const double current = rampCurrent[ch];

    const int K = capacity;
    const int D = (int) (useRamp ? current : delayLength[ch]);
    const int w = writePositions[(size_t) ch];
    int at = w - D;
    if (at < 0)
        at += K;
    if (n + D > K || w + n > K || at + n > K)
        return false;

    double* store = ring.getWritePointer (ch);
    std::memcpy (store + w, data, (size_t) n * sizeof (double));
    if (D != 0)
        std::memcpy (data, store + at, (size_t) n * sizeof (double));
    writePositions[(size_t) ch] = w + n == K ? 0 : w + n;
    lastWholeDelay[ch] = D;
    return true;
}

FB12_BLOCK_CODE void StereoDelayLine::process (juce::AudioBuffer<double>& buffer) noexcept
{
    buffer.setNotClear();
    started = true;
    const int n = buffer.getNumSamples();
    const int chans = juce::jmin (2, buffer.getNumChannels(), ring.getNumChannels());
    if (n == 0 || chans == 0)
        return;

    for (int ch = 0; ch < chans; ++ch)
    {
        if (bypass[ch])
            continue;

        auto* data = buffer.getWritePointer (ch);
        const auto& mix = sideMix[(size_t) ch];
        if ((! mix.isSmoothing() && ! inputFade[(size_t) ch].isSmoothing() && mix.getTargetValue() == 1.0)
            || dryScratch.getNumSamples() == 0)
        {
            if (! delaySettledRun (ch, data, n))
                delayChannel (ch, data, n);
            continue;
        }
        switchSide (ch, data, n);
    }
}

// A side switching in or out: its input fades in after a restart, and its output
// crossfades between the undelayed and the delayed signal.
void StereoDelayLine::switchSide (int ch, double* data, int n) noexcept
{
    auto& mix = sideMix[(size_t) ch];
    auto& fade = inputFade[(size_t) ch];
    const int m = juce::jmin (n, dryScratch.getNumSamples());
    double* dry = dryScratch.getWritePointer (0);
    for (int start = 0; start < n; start += m)
    {
        const int len = juce::jmin (m, n - start);
        double* d = data + start;
        std::copy (d, d + len, dry);
        for (int i = 0; i < len; ++i)
            d[i] *= fade.getNextValue();
        delayChannel (ch, d, len);
        const double* undelayed[] { dry };
        const double* delayed[] { d };
        crossfade (&d, undelayed, delayed, 1, len, mix);
    }
    if (! mix.isSmoothing() && mix.getTargetValue() == 0.0)
        bypass[ch] = true;
}
