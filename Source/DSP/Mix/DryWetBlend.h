#pragma once

#include <juce_dsp/juce_dsp.h>

// Dry/wet blend with the constant-power sine law and a 50 ms gain ramp: the
// framework's dry/wet mixer (no wet latency) in one pass over the block, with the
// same arithmetic sample for sample.
class DryWetBlend
{
public:
    DryWetBlend();

    void prepare (const juce::dsp::ProcessSpec& spec, double wetProportion);
    void setWetProportion (double proportion);
    // dry: the dry input, replaced by the mix of it and the wet signal.
    void mix (juce::AudioBuffer<double>& dry, const juce::AudioBuffer<double>& wet) noexcept;
    // The volumes jump to their targets.
    void reset() noexcept;
    bool isSettled() const noexcept { return ! dryVolume.isSmoothing() && ! wetVolume.isSmoothing(); }

private:
    void updateVolumes() noexcept;

    double sampleRate = 44100.0;
    double wetProportion = 1.0;
    juce::SmoothedValue<double> dryVolume, wetVolume;
};
