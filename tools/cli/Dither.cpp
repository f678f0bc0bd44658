/*
 * Quantises one channel of float samples to left-justified integer PCM with seeded TPDF dither,
 * leaving all-zero blocks exactly zero.
 */
#include "Dither.h"

#include <cmath>

// For bits 16: steps is 32768, the range is -32768 to 32767, and shift is 16.
Dither::Dither (int bits, juce::int64 seed)
    : random (seed), steps (std::ldexp (1.0, bits - 1)), lowest (-(1 << (bits - 1))), highest ((1 << (bits - 1)) - 1), shift (32 - bits)
{
}

void Dither::quantise (const float* samples, int* out, int numSamples) noexcept
{
    bool silent = true;
    // The whole block is scanned first, so a single nonzero sample means every sample gets dither,
    // zeros included.
    for (int i = 0; i < numSamples && silent; ++i)
        silent = samples[i] == 0.0f;
    if (silent)
    {
        std::fill (out, out + numSamples, 0);
        return;
    }
    for (int i = 0; i < numSamples; ++i)
    {
        const double triangle = random.nextDouble() - random.nextDouble(); // -1 to 1 step
        // Adding 0.5 before floor rounds to the nearest step.
        const auto q = (int) std::floor ((double) samples[i] * steps + triangle + 0.5);
        // Shifted as unsigned: a negative value shifts without undefined behaviour.
        out[i] = (int) ((juce::uint32) juce::jlimit (lowest, highest, q) << shift);
    }
}
