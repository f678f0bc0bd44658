#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Crossfades sample by sample along a ramp: out = (1 - w) * from + w * to, with w
// taking one step per sample for all channels alike. out may be from or to.
inline void crossfade (double* const* out, const double* const* from, const double* const* to, int numChannels,
                       int numSamples, juce::SmoothedValue<double>& mix) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const double w = mix.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            out[ch][i] = (1.0 - w) * from[ch][i] + w * to[ch][i];
    }
}
