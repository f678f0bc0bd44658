#pragma once

#include "GlidingBiquad.h"

// Two-channel biquad designed from frequency, Q and gain, whose coefficients glide
// to each new design. Channels beyond the second pass unchanged.
class ParametricFilter
{
public:
    // clang-format off
    enum FilterType
    {
        LowPass = 1,
        HighPass = 3,
        Peaking = 4,
        BandPass = 5,
        LowShelf = 7,
        HighShelf = 8
    };
    // clang-format on

    explicit ParametricFilter (FilterType type);

    void prepare (juce::dsp::ProcessSpec spec);
    void updateCoefficients() noexcept;
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void reset() noexcept;

    void setFrequency (float hz) noexcept { frequency = { hz, hz }; }
    void setQ (float q) noexcept { Q = { q, q }; }
    void setGain (float linear) noexcept { gain = { linear, linear }; }

    // True when both channels can run as one settled pair (gliding::SettledBiquadLanes).
    bool isSettledStereo() const noexcept
    {
        return ! bypass && gliding::SettledBiquadLanes::canRun (filters[0], filters[1]);
    }

    // True when no channel in use glides any more.
    bool isSettled() const noexcept
    {
        for (juce::uint32 ch = 0; ch < juce::jmin (numChannels, (juce::uint32) filters.size()); ++ch)
            if (! filters[ch].isSettled())
                return false;
        return true;
    }

    // The glides process would make over numSamples samples of numChannels channels of
    // silence, without filtering anything (a resting path keeps them moving).
    void advanceGlides (int numChannels, int numSamples) noexcept
    {
        if (bypass)
            return;
        for (size_t ch = 0; ch < (size_t) juce::jmin (2, numChannels); ++ch)
            if (! filters[ch].bypass)
                filters[ch].advanceGlides (numSamples);
    }

    // Designs one channel's {b0, b1, b2, a0, a1, a2}; false when the type has no design.
    bool designChannel (int ch, double* out) const noexcept;

    bool bypass = false;
    double sampleRate = 44100.0;
    juce::uint32 maximumBlockSize = 512;
    juce::uint32 numChannels = 1;
    std::array<float, 2> frequency { 100.0f, 100.0f };
    std::array<float, 2> Q { 0.707f, 0.707f };
    std::array<float, 2> gain { 1.0f, 1.0f };
    FilterType type;
    std::array<gliding::Filter, 2> filters;
};
