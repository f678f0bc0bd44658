#pragma once

#include <juce_core/juce_core.h>

// Uniform noise source of "Floor Noise"; every instance has its own random sequence.
class WhiteNoise
{
public:
    WhiteNoise() { random.setSeedRandomly(); }

    float draw() noexcept { return random.nextFloat(); }
    float getLevel() const noexcept { return level; }
    // A fixed sequence, for reproducible renders.
    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    float level = 0.0025f;
    juce::Random random;
};
