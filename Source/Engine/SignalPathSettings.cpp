#include "SignalPath.h"

// Values may change on any thread (host automation, the editor, a state restore,
// even the audio thread). Each change stores the live value and marks which derived
// settings are stale; the audio thread rebuilds them at the start of its next
// block, so it never runs with a half-replaced coefficient set.

uint32_t SignalPath::settingsDerivedFrom (ParamIndex p) noexcept
{
    // The cases this concerns; every other value takes the default.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wswitch-enum")
    switch (p)
    {
        case ParamIndex::AirFreq:
        case ParamIndex::AirRes: return dirtyAir;
        case ParamIndex::DepthFreq:
        case ParamIndex::DepthRes: return dirtyDepth;
        case ParamIndex::Foundation: return dirtyLowShelf;
        case ParamIndex::HighBloom: return dirtyHighShelf;
        case ParamIndex::Blend: return dirtyMix;
        case ParamIndex::Density: return dirtyDensity;
        case ParamIndex::TX: return dirtyTX;
        case ParamIndex::TimeL:
        case ParamIndex::TimeLOn: return dirtyDelayL;
        case ParamIndex::TimeR:
        case ParamIndex::TimeROn: return dirtyDelayR;
        case ParamIndex::QA:
        case ParamIndex::QB:
        case ParamIndex::QC:
        case ParamIndex::QRnd: return dirtyBandCoefficients;
        default:
            if (p >= ParamIndex::Band125 && p <= ParamIndex::Band5600)
                return dirtyBandGains;
            // Everything else is read from its live value on every block.
            return 0;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void SignalPath::markChanged (ParamIndex p) noexcept
{
    markDirty (dirtyValues | settingsDerivedFrom (p));
}

void SignalPath::updateQ (int type) noexcept
{
    switch (type)
    {
        case QTableA: currentQ.copyFrom (Globals::qTableA); break;
        case QTableB: currentQ.copyFrom (Globals::qTableB); break;
        case QTableC: currentQ.copyFrom (Globals::qTableC); break;
        case QTableRnd: currentQ.copyFrom (randomQ); break;
        default: break;
    }
}

int SignalPath::selectedQTable (const BlockSettings& settings) noexcept
{
    const ParamIndex switches[] { ParamIndex::QA, ParamIndex::QB, ParamIndex::QC, ParamIndex::QRnd };
    for (int type = QTableA; type <= QTableRnd; ++type)
        if (settings[switches[type]] > 0.5f)
            return type;
    return QTableB; // the table in use before any switch was set
}

void SignalPath::updateCoefficients() noexcept
{
    const double fs = designSampleRate.load();
    const auto q = currentQ.snapshot();
    for (int k = 0; k < Globals::numBands; ++k)
        bandChains.setCoefficients (k, FilterBankDesign::designBand (Globals::centreFrequencies[(size_t) k + 1], q[(size_t) k + 1], fs));
    updateBandGains();
}

void SignalPath::updateBandGains() noexcept
{
    for (int k = 0; k < Globals::numBands; ++k)
        bandChains.setGainLinear (k, (double) block[bandGainParam (k)]);
}

void SignalPath::setRandomQTable (const std::array<float, Globals::numFilterSlots>& values) noexcept
{
    randomQ.assign (values);
    markDirty (dirtyBandCoefficients);
}

float SignalPath::txBlockerFrequency (float txIndex) noexcept
{
    static constexpr float corners[] { 3.0f, 10.0f, 15.0f, 20.0f, 30.0f };
    return corners[juce::jlimit (0, 4, (int) txIndex)];
}

void SignalPath::takeBlockSettings() noexcept
{
    for (size_t i = 0; i < block.values.size(); ++i)
        block.values[i] = liveValues[i].get();
}

FB12_BLOCK_CODE void SignalPath::applyPendingSettings() noexcept
{
    // Take the stale marks first, then the values: a change that lands in between is
    // either in this snapshot or marked again for the next block, never lost. Every
    // change marks something, so with nothing marked the last snapshot still holds.
    // A plain load first: most blocks find nothing marked, and the exchange is a
    // locked instruction.
    if (pendingSettings.load (std::memory_order_relaxed) == 0)
        return;
    const uint32_t bits = pendingSettings.exchange (0, std::memory_order_acq_rel);
    if (bits == 0)
        return;
    takeBlockSettings();
    blockSettingsChanged = routingStale = true;

    if (bits & dirtyAir)
    {
        const float cutoff = block[ParamIndex::AirFreq];
        const float resonance = airResonanceFor (block[ParamIndex::AirRes]);
        for (auto* f : { airFilterL.get(), airFilterR.get() })
        {
            f->setCutoffTarget (cutoff);
            f->setResonanceTarget (resonance);
        }
    }

    if (bits & dirtyDepth)
    {
        const float freq = block[ParamIndex::DepthFreq];
        depthFilter->setFrequency (freq > 0.0f ? freq : 5.0f);
        depthFilter->setQ (depthQFor (block[ParamIndex::DepthRes]));
        depthFilter->updateCoefficients();
    }

    if (bits & dirtyLowShelf)
    {
        lowShelf.setGain ((float) (1.2 * (double) block[ParamIndex::Foundation] + 1.0));
        lowShelf.updateCoefficients();
    }

    if (bits & dirtyHighShelf)
    {
        highShelf.setGain (6.0f * block[ParamIndex::HighBloom] + 1.0f);
        highShelf.updateCoefficients();
    }

    if (bits & dirtyBandCoefficients)
    {
        updateQ (selectedQTable (block));
        updateCoefficients();
    }
    else if (bits & dirtyBandGains)
        updateBandGains();

    if (bits & dirtyMix)
        dryWetMixer->setWetProportion ((double) block[ParamIndex::Blend]);

    if (bits & dirtyDelayL)
    {
        wetDelay->setSideOn (0, block.on (ParamIndex::TimeLOn));
        wetDelay->setDelayTimeMs (0, (double) block[ParamIndex::TimeL]);
    }

    if (bits & dirtyDelayR)
    {
        wetDelay->setSideOn (1, block.on (ParamIndex::TimeROn));
        wetDelay->setDelayTimeMs (1, (double) block[ParamIndex::TimeR]);
    }

    if (bits & dirtyDensity)
        mainSaturator.update (block[ParamIndex::Density]);

    if (bits & dirtyTX)
    {
        const float fc = txBlockerFrequency (block[ParamIndex::TX]);
        sineColourStage->setDCBlockerHpfFreq (fc);
        clipColourStage->setDCBlockerHpfFreq (fc);
        mainSaturator.setDCBlockerFreq (fc);
    }
}
