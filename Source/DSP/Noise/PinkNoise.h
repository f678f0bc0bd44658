#pragma once

#include <juce_core/juce_core.h>

// Pink noise: uniform white noise from the given generator through Paul Kellet's
// filter (within 0.05 dB of -3 dB per octave above 10 Hz at 44.1 kHz). Unscaled.
template <typename Sample>
void fillPinkNoise (juce::Random& random, Sample* out, int numSamples)
{
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        const double white = random.nextDouble() * 2.0 - 1.0;
        b0 = 0.99886 * b0 + white * 0.0555179;
        b1 = 0.99332 * b1 + white * 0.0750759;
        b2 = 0.96900 * b2 + white * 0.1538520;
        b3 = 0.86650 * b3 + white * 0.3104856;
        b4 = 0.55000 * b4 + white * 0.5329522;
        b5 = -0.7616 * b5 - white * 0.0168980;
        out[i] = static_cast<Sample> (b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362);
        b6 = white * 0.115926;
    }
}
