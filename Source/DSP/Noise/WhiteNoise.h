#pragma once

#include <juce_core/juce_core.h>

// Uniform noise source of Grain, the noise floor; every instance has its own random sequence.
class WhiteNoise
{
public:
    WhiteNoise()
    {
        juce::Random random;
        random.setSeedRandomly();
        seed = (juce::uint64) random.getSeed();
    }

    // The framework's generator (juce::Random::nextFloat), kept here so that a block's
    // draws take no call into it.
    float draw() noexcept { return toFloat (seed = step (seed, multiplier, increment)); }

    // n draws at once, the same values as n calls of draw().
    void drawBlock (float* out, int n) noexcept
    {
        // The framework's generator inlined: 48-bit linear congruential steps. Four
        // interleaved chains, each jumping four steps at a time, produce the same
        // sequence without waiting on one multiplication after another.
        int i = 0;
        if (n >= lanes)
        {
            juce::uint64 chain[lanes];
            for (auto& c : chain)
                c = seed = step (seed, multiplier, increment);
            for (;;)
            {
                for (int j = 0; j < lanes; ++j)
                    out[i + j] = toFloat (chain[j]);
                i += lanes;
                if (i + lanes > n)
                    break;
                for (auto& c : chain)
                    c = step (c, jumpMultiplier, jumpIncrement);
            }
            seed = chain[lanes - 1];
        }
        for (; i < n; ++i)
            out[i] = toFloat (seed = step (seed, multiplier, increment));
    }
    float getLevel() const noexcept { return level; }
    // A fixed sequence, for reproducible renders.
    void setSeed (juce::int64 newSeed) noexcept { seed = (juce::uint64) newSeed; }

private:
    static constexpr int lanes = 4;
    static constexpr juce::uint64 multiplier = 0x5deece66dULL, increment = 11, mask = 0xffffffffffffULL;

    static constexpr juce::uint64 step (juce::uint64 seed, juce::uint64 a, juce::uint64 c) noexcept
    {
        return (seed * a + c) & mask;
    }

    // Four steps in one: seed -> a^4 seed + c (a^3 + a^2 + a + 1), modulo 2^48.
    static constexpr juce::uint64 jumpMultiplier = (multiplier * multiplier * multiplier * multiplier) & mask;
    static constexpr juce::uint64 jumpIncrement = (increment * ((multiplier * multiplier * multiplier + multiplier * multiplier + multiplier + 1) & mask)) & mask;

    static float toFloat (juce::uint64 seed) noexcept
    {
        const auto bits = (juce::uint32) (int) (juce::int64) (seed >> 16);
        const float r = (float) bits / ((float) std::numeric_limits<juce::uint32>::max() + 1.0f);
        return r == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : r;
    }

    float level = 0.0025f;
    juce::uint64 seed = 0;
};
