#pragma once

#include <juce_dsp/juce_dsp.h>

// One-pole glide of a single filter coefficient towards its target, advanced once
// per sample. The rate constant k scales with sample rate and block size.
class CoefficientGlide
{
public:
    void prepare (const juce::dsp::ProcessSpec& newSpec) noexcept;

    // Moves the value one step towards target and snaps it there once it is close.
    inline double step (double target) noexcept
    {
        value += (target - value) * k;
        if (std::abs (target - value) < minimumTime)
            value = target;
        return value;
    }

    void setValue (double v) noexcept { value = v; }
    double getValue() const noexcept { return value; }
    double getK() const noexcept { return k; }

    static constexpr double minimumTime = (double) 1.0e-6f; // also the snap threshold
    static constexpr double maximumTime = (double) 0.1f;

private:
    juce::dsp::ProcessSpec spec { 44100.0, 256, 1 };
    double value = 0.0;
    double time = 0.001;
    double k = 0.0;
};
