/*
 * Blends dry and wet through the framework's DryWetMixer with the sine 3 dB rule and no wet
 * latency. mix copies the wet block into wetBuffer, lets the mixer blend the dry block into it,
 * then copies the result over the dry buffer. prepare sizes wetBuffer, so blocks must fit the
 * prepared length and channels.
 */
#include "MixUtil.h"

DSPMixer::DSPMixer()
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::sin3dB);
    mixer.setWetLatency (0.0);
    mixer.setWetMixProportion (1.0);
}

void DSPMixer::prepare (const juce::dsp::ProcessSpec& spec, double wetProportion)
{
    wetBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize, false, false, true);
    wetBuffer.clear();
    mixer.prepare (spec);
    setWetProportion (wetProportion);
}

void DSPMixer::setWetProportion (double proportion)
{
    mixer.setWetMixProportion (juce::jlimit (0.0, 1.0, proportion));
}

void DSPMixer::mix (juce::AudioBuffer<double>& dry, const juce::AudioBuffer<double>& wet) noexcept
{
    const int n = dry.getNumSamples();
    // Only channels present in all three buffers take part.
    const int chans = juce::jmin (dry.getNumChannels(), wetBuffer.getNumChannels(), wet.getNumChannels());
    for (int ch = 0; ch < chans; ++ch)
        wetBuffer.copyFrom (ch, 0, wet, ch, 0, n);

    auto dryBlock = juce::dsp::AudioBlock<double> (dry).getSubsetChannelBlock (0, (size_t) chans);
    // wetBuffer holds the prepared maximum, so the block is cut to this call's length.
    auto wetBlock = juce::dsp::AudioBlock<double> (wetBuffer).getSubsetChannelBlock (0, (size_t) chans).getSubBlock (0, (size_t) n);
    // The dry block goes in first, because mixWetSamples blends the held dry samples into the wet
    // block it is given.
    mixer.pushDrySamples (dryBlock);
    mixer.mixWetSamples (wetBlock);
    // The mix now sits in wetBuffer and replaces the dry input.
    for (int ch = 0; ch < chans; ++ch)
        dry.copyFrom (ch, 0, wetBuffer, ch, 0, n);
}
