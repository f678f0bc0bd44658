/*
 * Blends a wet buffer into a dry one in place through two ramped gains. setWetProportion clamps
 * the proportion and gives both ramps new sine-law targets. mix applies fixed gains once both
 * ramps have ended, and steps them sample by sample while either still moves. prepare must run
 * first so the 50 ms ramps count samples at the host's rate.
 */
#include "DryWetBlend.h"
#include "../Common/HotLoops.h"

DryWetBlend::DryWetBlend()
{
    // Targets are set before reset so the gains start at them: the default proportion 1 gives dry
    // sin(0) = 0 and wet sin(pi/2) = 1.
    updateVolumes();
    reset();
}

void DryWetBlend::prepare (const juce::dsp::ProcessSpec& spec, double proportion)
{
    sampleRate = spec.sampleRate;
    updateVolumes();
    reset();
    // The reset leaves the gains at the old targets, so the new proportion glides in over 50 ms at
    // the new rate.
    setWetProportion (proportion);
}

void DryWetBlend::setWetProportion (double proportion)
{
    // E.g. 1.3 becomes 1, giving dry gain 0 and wet gain 1.
    wetProportion = juce::jlimit (0.0, 1.0, proportion);
    updateVolumes();
}

void DryWetBlend::reset() noexcept
{
    dryVolume.reset (sampleRate, 0.05);
    wetVolume.reset (sampleRate, 0.05);
}

void DryWetBlend::updateVolumes() noexcept
{
    // The sine law: equal power at the middle.
    dryVolume.setTargetValue (std::sin (0.5 * juce::MathConstants<double>::pi * (1.0 - wetProportion)));
    // E.g. proportion 0.5 gives both gains sin(pi/4) ≈ 0.7071, whose squares sum to 1.
    wetVolume.setTargetValue (std::sin (0.5 * juce::MathConstants<double>::pi * wetProportion));
}

FB12_BLOCK_CODE void DryWetBlend::mix (juce::AudioBuffer<double>& dry, const juce::AudioBuffer<double>& wet) noexcept
{
    const int n = dry.getNumSamples();
    // Dry channels beyond the wet buffer's count keep their samples unchanged.
    const int chans = juce::jmin (dry.getNumChannels(), wet.getNumChannels());

    // Each output sample is wet * wet volume + dry * dry volume, each product rounded
    // on its own (the build never fuses them).
    if (! dryVolume.isSmoothing() && ! wetVolume.isSmoothing())
    {
        const double dv = dryVolume.getTargetValue(), wv = wetVolume.getTargetValue();
        for (int ch = 0; ch < chans; ++ch)
        {
            double* d = dry.getWritePointer (ch);
            const double* w = wet.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
                d[i] = w[i] * wv + d[i] * dv;
        }
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        // One step of each ramp per sample, shared by every channel of that sample.
        const double wv = wetVolume.getNextValue(), dv = dryVolume.getNextValue();
        for (int ch = 0; ch < chans; ++ch)
        {
            double& d = dry.getWritePointer (ch)[i];
            d = wet.getReadPointer (ch)[i] * wv + d * dv;
        }
    }
}
