#pragma once

#include <juce_core/juce_core.h>

// Uniform noise source of "Floor Noise"; every instance has its own random sequence.
class WhiteNoise
{
public:
    WhiteNoise() { random.setSeedRandomly(); }

    float draw() noexcept { return random.nextFloat(); }

    // n draws at once, the same values as n calls of draw().
    void drawBlock (float* out, int n) noexcept
    {
        // The framework's generator, inlined: 48-bit linear congruential steps.
        auto seed = (juce::uint64) random.getSeed();
        for (int i = 0; i < n; ++i)
        {
            seed = (seed * 0x5deece66dULL + 11) & 0xffffffffffffULL;
            const auto bits = (juce::uint32) (int) (juce::int64) (seed >> 16);
            const float r = (float) bits / ((float) std::numeric_limits<juce::uint32>::max() + 1.0f);
            out[i] = r == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : r;
        }
        random.setSeed ((juce::int64) seed);
    }
    float getLevel() const noexcept { return level; }
    // A fixed sequence, for reproducible renders.
    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    float level = 0.0025f;
    juce::Random random;
};
