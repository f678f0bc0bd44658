#pragma once

// Test signals and their comparison, for the engine's tests (which link the
// engine library alone) and the processor's.
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace testsupport
{
// Hands each block of the buffer in turn (the last may be shorter) to process, as a
// view into the buffer with the block's first sample: the loop of a host's callback.
template <typename Sample, typename Process>
void forEachBlock (juce::AudioBuffer<Sample>& buffer, int blockSize, Process&& process)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<Sample> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        juce::jmin (blockSize, buffer.getNumSamples() - start));
        process (view, start);
    }
}

inline juce::AudioBuffer<double> makeSine (int channels, int n, double freq, double fs, double amp = 0.5)
{
    juce::AudioBuffer<double> b (channels, n);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            b.setSample (ch, i, amp * std::sin (2.0 * juce::MathConstants<double>::pi * freq * i / fs));
    return b;
}

inline juce::AudioBuffer<double> makeNoise (int channels, int n, int seed = 1, double amp = 0.5)
{
    juce::Random r (seed);
    juce::AudioBuffer<double> b (channels, n);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            b.setSample (ch, i, amp * (2.0 * r.nextDouble() - 1.0));
    return b;
}

inline double maxAbsDifference (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b, int from = 0)
{
    double worst = 0.0;
    for (int ch = 0; ch < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = from; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            worst = std::max (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return worst;
}
} // namespace testsupport
