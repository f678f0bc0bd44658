#pragma once

#include <juce_core/juce_core.h>

// Float samples to integer PCM of fewer bits with TPDF dither: the sum of two
// uniform random values of one step each (a triangle of +-1 step) is added before
// rounding, so the rounding error is noise independent of the signal instead of
// distortion. A run of digital silence stays exact zeros. The generator is seeded,
// so a render repeats bit for bit.
class Dither
{
public:
    Dither (int bits, juce::int64 seed);

    // One channel's samples as left-justified 32-bit integers (what the framework's
    // writers take for integer formats), clipped to the format's range.
    void quantise (const float* samples, int* out, int numSamples) noexcept;

private:
    juce::Random random;
    double steps; // steps of the format per unit of full scale
    int lowest, highest, shift;
};
