#include "PluginProcessor.h"

// parameterChanged may run on any thread (host automation, the editor, a state
// restore, even the audio thread). It stores the live value and marks which
// derived settings are stale; the audio thread rebuilds them at the start of its
// next block, so it never runs with a half-replaced coefficient set.

void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const int index = parameterIndexOf (parameterID);
    if (index < 0)
        return;
    const auto p = (ParamIndex) index;

    if (modificationWatch.load() && p != ParamIndex::Bypass && p != ParamIndex::InfoDump)
        redDotPending = true;

    if (p == ParamIndex::InfoDump)
        return;

    mirrors[(size_t) index] = newValue;

    switch (p)
    {
        case ParamIndex::AirFreq:
        case ParamIndex::AirRes: markDirty (dirtyAir); break;
        case ParamIndex::DepthFreq:
        case ParamIndex::DepthRes: markDirty (dirtyDepth); break;
        case ParamIndex::Foundation: markDirty (dirtyLowShelf); break;
        case ParamIndex::HighBloom: markDirty (dirtyHighShelf); break;
        case ParamIndex::Blend: markDirty (dirtyMix); break;
        case ParamIndex::Density: markDirty (dirtyDensity); break;
        case ParamIndex::TX: markDirty (dirtyTX); break;
        case ParamIndex::TimeL:
        case ParamIndex::TimeLOn: markDirty (dirtyDelayL); break;
        case ParamIndex::TimeR:
        case ParamIndex::TimeROn: markDirty (dirtyDelayR); break;

        case ParamIndex::Bypass:
        case ParamIndex::OsOn:
        case ParamIndex::OsType:
            markDirty (dirtyOS);
            // Hosts must hear about latency on the message thread only.
            if (juce::MessageManager::existsAndIsCurrentThread())
                reportLatencyIfChanged();
            else
                latencyReportPending = true;
            break;

        case ParamIndex::QA:
        case ParamIndex::QB:
        case ParamIndex::QC:
        case ParamIndex::QRnd:
            if (newValue > 0.5f)
                updateQ (index - (int) ParamIndex::QA);
            markDirty (dirtyBandCoefficients);
            break;

        default:
            if (index >= (int) ParamIndex::Band125 && index <= (int) ParamIndex::Band5600)
                markDirty (dirtyBandGains);
            // Everything else is read from its mirror on every block.
            break;
    }
}

void PluginProcessor::updateQ (int type) noexcept
{
    switch (type)
    {
        case QTableA: Globals::qArray.copyFrom (Globals::qValuesForBtnA); break;
        case QTableB: Globals::qArray.copyFrom (Globals::qValuesForBtnB); break;
        case QTableC: Globals::qArray.copyFrom (Globals::qValuesForBtnC); break;
        case QTableRnd: Globals::qArray.copyFrom (Globals::qValuesForBtnR); break;
        default: break;
    }
}

void PluginProcessor::updateCoefficients() noexcept
{
    const double fs = designSampleRate.load();
    const auto q = Globals::qArray.snapshot();
    for (int k = 0; k < Globals::numBands; ++k)
    {
        bandChains.setGainLinear (k, (double) getMirror (bandGainParam (k)));
        bandChains.setCoefficients (k, FilterBankDesign::designBand (Globals::freqArray[(size_t) k + 1], q[(size_t) k + 1], fs));
    }
}

namespace
{
float txBlockerFrequency (float txIndex) noexcept
{
    static constexpr float corners[] { 3.0f, 10.0f, 15.0f, 20.0f, 30.0f };
    return corners[juce::jlimit (0, 4, (int) txIndex)];
}
} // namespace

void PluginProcessor::applyPendingSettings() noexcept
{
    const uint32_t bits = pendingSettings.exchange (0, std::memory_order_acq_rel);
    if (bits == 0)
        return;

    if (bits & dirtyAir)
    {
        const float cutoff = getMirror (ParamIndex::AirFreq);
        const float resonance = 0.9f * (getMirror (ParamIndex::AirRes) - airResMin) / (airResMax - airResMin);
        for (auto* f : { airFilterL.get(), airFilterR.get() })
        {
            f->setCutoffTarget (cutoff);
            f->setResonanceTarget (resonance);
        }
    }

    if (bits & dirtyDepth)
    {
        const float freq = getMirror (ParamIndex::DepthFreq);
        depthFilter->setFrequency (freq > 0.0f ? freq : 5.0f);
        depthFilter->setQ (4.5f * getMirror (ParamIndex::DepthRes) + 0.5f);
        depthFilter->updateCoefficients();
    }

    if (bits & dirtyLowShelf)
    {
        lowShelf.setGain ((float) (1.2 * (double) getMirror (ParamIndex::Foundation) + 1.0));
        lowShelf.updateCoefficients();
    }

    if (bits & dirtyHighShelf)
    {
        highShelf.setGain (6.0f * getMirror (ParamIndex::HighBloom) + 1.0f);
        highShelf.updateCoefficients();
    }

    if (bits & dirtyBandCoefficients)
        updateCoefficients();
    else if (bits & dirtyBandGains)
        for (int k = 0; k < Globals::numBands; ++k)
            bandChains.setGainLinear (k, (double) getMirror (bandGainParam (k)));

    if (bits & dirtyMix)
        dryWetMixer->setWetProportion ((double) getMirror (ParamIndex::Blend));

    if (bits & dirtyOS)
        updateOS();

    if (bits & dirtyDelayL)
    {
        wetDelay->bypass[0] = getMirror (ParamIndex::TimeLOn) == 0.0f;
        wetDelay->setDelayTimeMs (0, (double) getMirror (ParamIndex::TimeL));
    }

    if (bits & dirtyDelayR)
    {
        wetDelay->bypass[1] = getMirror (ParamIndex::TimeROn) == 0.0f;
        wetDelay->setDelayTimeMs (1, (double) getMirror (ParamIndex::TimeR));
    }

    if (bits & dirtyDensity)
        mainSaturator.update (getMirror (ParamIndex::Density));

    if (bits & dirtyTX)
    {
        const float fc = txBlockerFrequency (getMirror (ParamIndex::TX));
        sineColourStage->setDCBlockerHpfFreq (fc);
        clipColourStage->setDCBlockerHpfFreq (fc);
        mainSaturator.setDCBlockerFreq (fc);
    }
}
