#pragma once

#include <juce_dsp/juce_dsp.h>

// Dry/wet blend with the constant-power sine law and a 50 ms gain ramp.
class DSPMixer
{
public:
    DSPMixer();

    void prepare (const juce::dsp::ProcessSpec& spec, double wetProportion);
    void setWetProportion (double proportion);
    // dry: the dry input, replaced by the mix; the wet signal is taken from wetBuffer.
    void mix (juce::AudioBuffer<double>& dry, const juce::AudioBuffer<double>& wet) noexcept;
    void reset() { mixer.reset(); }

    juce::AudioBuffer<double> wetBuffer;
    juce::dsp::DryWetMixer<double> mixer;
};
