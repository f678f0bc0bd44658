#include "PluginProcessor.h"
#include "StateDocument.h"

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
            // The audio thread follows the oversampling choice from its block
            // settings; hosts must hear about latency on the message thread only.
            if (juce::MessageManager::existsAndIsCurrentThread())
                reportLatencyIfChanged();
            else
                latencyReportPending = true;
            break;

        case ParamIndex::QA:
        case ParamIndex::QB:
        case ParamIndex::QC:
        case ParamIndex::QRnd:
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
        case QTableA: qArray.copyFrom (Globals::qValuesForBtnA); break;
        case QTableB: qArray.copyFrom (Globals::qValuesForBtnB); break;
        case QTableC: qArray.copyFrom (Globals::qValuesForBtnC); break;
        case QTableRnd: qArray.copyFrom (qValuesForBtnR); break;
        default: break;
    }
}

int PluginProcessor::selectedQTable (const BlockSettings& settings) noexcept
{
    const ParamIndex switches[] { ParamIndex::QA, ParamIndex::QB, ParamIndex::QC, ParamIndex::QRnd };
    for (int type = QTableA; type <= QTableRnd; ++type)
        if (settings[switches[type]] > 0.5f)
            return type;
    return QTableB; // the table in use before any switch was set
}

void PluginProcessor::updateCoefficients() noexcept
{
    const double fs = designSampleRate.load();
    const auto q = qArray.snapshot();
    for (int k = 0; k < Globals::numBands; ++k)
    {
        bandChains.setGainLinear (k, (double) block[bandGainParam (k)]);
        bandChains.setCoefficients (k, FilterBankDesign::designBand (Globals::freqArray[(size_t) k + 1], q[(size_t) k + 1], fs));
    }
}

void PluginProcessor::setRandomQTable (const std::array<float, Globals::numFilterSlots>& values)
{
    qValuesForBtnR.assign (values);
    for (int i = 0; i < Globals::numFilterSlots; ++i)
        setEXTRAState ((double) values[(size_t) i], Globals::pQValuePrefix + juce::String (i), Globals::pEXTRATree);
    markDirty (dirtyBandCoefficients);
}

void PluginProcessor::restoreRandomQTableFromState()
{
    // The state's own "RND" values, or the table's start values when it has none. A
    // set holding a value the draw cannot produce (1e-40 would silence the bands) is
    // refused: the current values stay.
    auto values = Globals::qValuesForBtnB.snapshot();
    std::array<float, Globals::numFilterSlots> stored {};
    bool complete = true;
    for (int i = 0; i < Globals::numFilterSlots && complete; ++i)
    {
        const auto entry = getEXTRAState (Globals::pQValuePrefix + juce::String (i), Globals::pEXTRATree);
        const auto v = StateDocument::finiteNumber (entry);
        if (v.has_value() && ! Globals::isDrawableRandomQ (*v))
            return;
        complete = v.has_value();
        stored[(size_t) i] = complete ? (float) *v : 0.0f;
    }
    if (complete)
        values = stored;
    qValuesForBtnR.assign (values);
    markDirty (dirtyBandCoefficients);
}

float PluginProcessor::txBlockerFrequency (float txIndex) noexcept
{
    static constexpr float corners[] { 3.0f, 10.0f, 15.0f, 20.0f, 30.0f };
    return corners[juce::jlimit (0, 4, (int) txIndex)];
}

void PluginProcessor::takeBlockSettings() noexcept
{
    for (size_t i = 0; i < block.values.size(); ++i)
        block.values[i] = mirrors[i].get();
}

void PluginProcessor::applyPendingSettings() noexcept
{
    // Take the stale marks first, then the values: a change that lands in between is
    // either in this snapshot or marked again for the next block, never lost.
    const uint32_t bits = pendingSettings.exchange (0, std::memory_order_acq_rel);
    takeBlockSettings();
    if (bits == 0)
        return;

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
        for (int k = 0; k < Globals::numBands; ++k)
            bandChains.setGainLinear (k, (double) block[bandGainParam (k)]);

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
