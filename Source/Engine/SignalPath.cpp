#include "SignalPath.h"
#include "../DSP/Mix/Crossfade.h"
#include "BlockNoDenormals.h"

namespace
{
// True when every sample is finite and fits single precision: a host that takes
// float output would otherwise receive infinities. One comparison per sample, with
// no chain from sample to sample, so the loop runs as vector code.
bool allRepresentable (const juce::AudioBuffer<double>& buffer) noexcept
{
    constexpr double largest = (double) std::numeric_limits<float>::max();
    int outside = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const double* d = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            outside |= (int) ! (std::abs (d[i]) <= largest); // a NaN compares false
    }
    return outside == 0;
}

// Resizes dest within its preallocated capacity and copies src into it.
void copyInto (juce::AudioBuffer<double>& dest, const juce::AudioBuffer<double>& src)
{
    dest.setSize (src.getNumChannels(), src.getNumSamples(), false, false, true);
    for (int ch = 0; ch < src.getNumChannels(); ++ch)
        dest.copyFrom (ch, 0, src, ch, 0, src.getNumSamples());
}

void copyChannels (juce::AudioBuffer<double>& dest, const juce::AudioBuffer<double>& src)
{
    const int chans = juce::jmin (dest.getNumChannels(), src.getNumChannels());
    const int n = juce::jmin (dest.getNumSamples(), src.getNumSamples());
    for (int ch = 0; ch < chans; ++ch)
        dest.copyFrom (ch, 0, src, ch, 0, n);
}

float gainOfDecibels (float dB) noexcept
{
    return juce::Decibels::decibelsToGain (dB);
}

// Multiplies the first channels of a buffer by a ramp, one value per sample.
void applyRamp (juce::AudioBuffer<double>& buffer, int numChannels, int n, ChangeRamps::Ramp& ramp) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const double g = ramp.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.getWritePointer (ch)[i] *= g;
    }
}

// out = (1 - w) * from + w * to over the channels the three buffers share.
void crossfadeBuffers (juce::AudioBuffer<double>& out, const juce::AudioBuffer<double>& from,
                       const juce::AudioBuffer<double>& to, int numChannels, int n, ChangeRamps::Ramp& mix) noexcept
{
    numChannels = juce::jmin (numChannels, out.getNumChannels(), from.getNumChannels(), to.getNumChannels());
    crossfade (out.getArrayOfWritePointers(), from.getArrayOfReadPointers(), to.getArrayOfReadPointers(), numChannels, n, mix);
}
} // namespace

FB12_BLOCK_CODE void SignalPath::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const bool silentInput = isSilence (buffer);
    if (resting && silentInput && pendingSettings.load (std::memory_order_relaxed) == 0)
    {
        if (glidesMoveAtRest)
            advanceGlidesAtRest (buffer.getNumChannels(), buffer.getNumSamples());
        buffer.clear();
        return;
    }
    resting = false;
    glidesMoveAtRest = false;

    BlockNoDenormals noDenormals;
    applyPendingSettings();
    followOversamplingChoice (buffer.getNumSamples());
    // Ramp targets and the routing follow the block's settings alone.
    if (blockSettingsChanged || ! ramps.started)
    {
        setRampTargets();
        tiltSteady = false;
    }
    blockSettingsChanged = false;

    const int ins = inputChannels.load (std::memory_order_relaxed), outs = outputChannels.load (std::memory_order_relaxed);
    for (int ch = ins; ch < outs && ch < buffer.getNumChannels(); ++ch)
        if (! buffer.hasBeenCleared())
            buffer.clear (ch, 0, buffer.getNumSamples());

    auto& bypass = ramps.bypassMix;
    const bool bypassed = ! bypass.isSmoothing() && bypass.getTargetValue() == 1.0;
    // Without latency and without a bypass fade the dry signal is the input itself:
    // the dry line then only keeps its ring current, for a later latency.
    const bool dryIsInput = appliedLatency == 0 && ! bypass.isSmoothing() && ! bypassed;
    if (dryIsInput)
    {
        dryDelay.process (buffer);
    }
    else
    {
        copyInto (dryBuffer, buffer);
        dryDelay.process (dryBuffer);
    }

    for (int side = 0; side < 2; ++side)
        StereoDelayLine::stepRamp (wetDelay->rampCurrent[side], wetDelay->rampTarget[side]);

    const int n = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    if (bypassed)
    {
        // Bypassed: the wet objects rest; the output is the delayed dry signal.
        copyChannels (buffer, dryBuffer);
        wetNeedsReset = true;
    }
    else
    {
        if (wetNeedsReset)
        {
            // Whatever the wet objects held is audio from before the bypass.
            resetWetState();
            wetNeedsReset = false;
        }
        processWet (buffer, dryIsInput);
        if (bypass.isSmoothing())
            crossfadeBuffers (buffer, buffer, dryBuffer, numChannels, n, bypass);
    }

    if (ramps.duck.isSmoothing() || ramps.duck.getTargetValue() != 1.0)
        applyRamp (buffer, numChannels, n, ramps.duck);
    ramps.started = true;

    // A NaN or infinity would otherwise live on in every filter state for the rest
    // of the session: drop this block and start the chain afresh.
    if (! allRepresentable (buffer))
    {
        resetDspState();
        buffer.clear();
    }
    restIfSilent (buffer, silentInput);
}

void SignalPath::setRampTargets() noexcept
{
    auto target = [this] (ChangeRamps::Ramp& r, double v) { ramps.setTarget (r, v); };
    target (ramps.wetLevel, (double) wetLevelGain.of (block[ParamIndex::DeltaVol], gainOfDecibels));
    target (ramps.polarity, block.on (ParamIndex::PolarityFlip) ? -1.0 : 1.0);
    target (ramps.parallelBlend, (double) block[ParamIndex::Blend]);
    const double match = block.on (ParamIndex::ParDelta) ? 1.0 : levelMatchGain.load (std::memory_order_relaxed);
    target (ramps.mainOut, (double) mainOutGain.of (block[ParamIndex::MainOut], gainOfDecibels) * match);
    target (ramps.bypassMix, block.on (ParamIndex::Bypass) ? 1.0 : 0.0);
    target (ramps.deltaMix, block.on (ParamIndex::ParDelta) ? 1.0 : 0.0);
    target (ramps.grainLevel, block.on (ParamIndex::Grain) ? 1.0 : 0.0);
    target (ramps.airMix, block.on (ParamIndex::AirOn) ? 1.0 : 0.0);
    target (ramps.depthMix, block.on (ParamIndex::DepthOn) ? 1.0 : 0.0);
    const auto& tilt = tiltGains.of (block[ParamIndex::Focus], FilterBankDesign::tiltGains);
    for (size_t k = 0; k < tilt.size(); ++k)
        target (ramps.tilt[k], tilt[k]);
}

FB12_BLOCK_CODE void SignalPath::processWet (juce::AudioBuffer<double>& buffer, bool dryIsInput) noexcept
{
    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (buffer.getNumChannels(), wetSum.getNumChannels());
    if (numChannels == 0)
        return;

    if (routingStale)
        updateBandRouting();
    std::array<const double*, Globals::numFilterSlots> tiltRowPointers; // filled when the tilt ramps
    const auto tilt = tiltForBlock (n, tiltRowPointers);
    sumBranches (buffer, numChannels, n, tilt);
    if (branchSumTap)
        branchSumTap (wetSum, n);

    wetDelay->process (wetSum);
    saturate (numChannels, n);
    if (ChangeRamps::isActive (ramps.grainLevel))
        addGrain (buffer, n);
    runAirAndDepth (numChannels, n);
    applyWetGain (numChannels, n);

    // The dry signal at the wet path's latency: the dry line already holds it.
    if (! dryIsInput)
        copyChannels (buffer, dryBuffer);
    mixDryAndWet (buffer, numChannels, n);

    if (ramps.mainOut.isSmoothing())
        applyRamp (buffer, buffer.getNumChannels(), n, ramps.mainOut);
    else
        buffer.applyGain (ramps.mainOut.getTargetValue());
}

// Routing of the twelve bands: split mode sends alternate bands to one side each.
FB12_BLOCK_CODE void SignalPath::updateBandRouting() noexcept
{
    const bool split = inputChannels.load (std::memory_order_relaxed) == 2 && block.on (ParamIndex::Split);
    BandBank::Routing route {};
    for (int k = 0; k < Globals::numBands; ++k)
    {
        const bool unmuted = ! block.on (bandMuteParam (k));
        route[(size_t) k][0] = unmuted && (! split || k % 2 == 0) ? 1.0 : 0.0;
        route[(size_t) k][1] = unmuted && (! split || k % 2 == 1) ? 1.0 : 0.0;
    }
    bandChains.setRouting (route);
    routingStale = false;
}

// The tilt of each branch: steady for the block, or per sample while it ramps (into
// rows). Once the ramps have arrived they stay until new targets are set.
FB12_BLOCK_CODE BranchTilt SignalPath::tiltForBlock (int n, std::array<const double*, Globals::numFilterSlots>& rows) noexcept
{
    BranchTilt tilt;
    if (! tiltSteady && std::none_of (ramps.tilt.begin(), ramps.tilt.end(), [] (const auto& r) { return r.isSmoothing(); }))
    {
        for (size_t k = 0; k < steadyTilt.size(); ++k)
            steadyTilt[k] = ramps.tilt[k].getTargetValue();
        tiltSteady = true;
    }
    if (tiltSteady)
    {
        tilt.steady = steadyTilt.data();
        return tilt;
    }
    for (int k = 0; k < Globals::numFilterSlots; ++k)
    {
        double* row = tiltRows.getWritePointer (k);
        for (int i = 0; i < n; ++i)
            row[i] = ramps.tilt[(size_t) k].getNextValue();
        rows[(size_t) k] = row;
    }
    tilt.rows = rows.data();
    return tilt;
}

// The sum of the fourteen branches into wetSum: the tilted shelf branches carry only
// their difference from the input.
FB12_BLOCK_CODE void SignalPath::sumBranches (const juce::AudioBuffer<double>& buffer, int numChannels, int n, const BranchTilt& tilt) noexcept
{
    if (bandChains.canCarryShelves (numChannels, tilt) && ShelfBranchLanes::canRun (lowShelf, highShelf, numChannels))
    {
        // The usual case: the shelves run inside the bank's loop, where their
        // recursions overlap the band work.
        wetSum.setSize (numChannels, n, false, false, true);
        ShelfBranchLanes shelves (lowShelf, highShelf, tilt.steady[0], tilt.steady[13]);
        bandChains.processAndSum (buffer.getArrayOfReadPointers(), wetSum.getArrayOfWritePointers(), numChannels, n,
                                  tilt, &shelves);
        shelves.store();
        return;
    }
    splitShelfBranches (buffer, numChannels, n, tilt);
    bandChains.processAndSum (buffer.getArrayOfReadPointers(), wetSum.getArrayOfWritePointers(), numChannels, n, tilt);
    for (int ch = 0; ch < numChannels; ++ch)
        wetSum.addFrom (ch, 0, highShelfBranch, ch, 0, n);
}

// Saturation of wetSum, plain or oversampled, on the path this block runs with.
FB12_BLOCK_CODE void SignalPath::saturate (int numChannels, int n) noexcept
{
    if (appliedPath == pathPlain)
    {
        runSaturationStages (juce::dsp::AudioBlock<double> (wetSum));
    }
    else if (appliedPath == pathFramework && oversamplersReady && oversamplerIndex > 0)
    {
        auto& os = *oversamplers[(size_t) oversamplerIndex];
        juce::dsp::AudioBlock<double> audio (wetSum);
        auto up = os.processSamplesUp (audio);
        runSaturationStages (up);
        os.processSamplesDown (audio);
    }
    else if (appliedPath == pathCustom)
    {
        runOversampledSaturation (n);
    }
    for (auto* stage : { mainSaturator.first.get(), mainSaturator.second.get() })
        stage->finishFadeOut (numChannels);
}

FB12_BLOCK_CODE void SignalPath::applyWetGain (int numChannels, int n) noexcept
{
    auto& level = ramps.wetLevel;
    auto& polarity = ramps.polarity;
    if (! level.isSmoothing() && ! polarity.isSmoothing())
    {
        wetSum.applyGain (level.getTargetValue());
        if (polarity.getTargetValue() < 0.0)
            wetSum.applyGain (-1.0);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        const double g = level.getNextValue() * polarity.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            wetSum.getWritePointer (ch)[i] *= g;
    }
}

FB12_BLOCK_CODE void SignalPath::mixDryAndWet (juce::AudioBuffer<double>& buffer, int numChannels, int n) noexcept
{
    auto& delta = ramps.deltaMix;
    const bool parallel = ChangeRamps::isActive (delta);
    const bool crossfading = delta.isSmoothing();

    // "PAR/DELTA" on: the dry signal stays at full level and the wet one is added on
    // top; while the switch crossfades, that sum is built beside the mixer's.
    auto& parallelOut = crossfading ? fadeScratch : buffer;
    if (parallel)
    {
        if (crossfading)
            copyInto (fadeScratch, buffer);
        auto& blend = ramps.parallelBlend;
        if (blend.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                const double b = blend.getNextValue();
                for (int ch = 0; ch < numChannels; ++ch)
                    parallelOut.getWritePointer (ch)[i] += b * wetSum.getReadPointer (ch)[i];
            }
        }
        else
        {
            for (int ch = 0; ch < numChannels; ++ch)
                parallelOut.addFrom (ch, 0, wetSum, ch, 0, n, blend.getTargetValue());
        }
    }
    else
    {
        ramps.parallelBlend.skip (n);
    }

    if (! parallel || crossfading)
        dryWetMixer->mix (buffer, wetSum);
    if (crossfading)
    {
        // buffer holds the mixer's output: fade towards the parallel sum as delta rises.
        crossfadeBuffers (buffer, buffer, fadeScratch, numChannels, n, delta);
    }
}

void SignalPath::splitShelfBranches (const juce::AudioBuffer<double>& input, int numChannels, int n,
                                     const BranchTilt& tilt) noexcept
{
    wetSum.setSize (numChannels, n, false, false, true);
    highShelfBranch.setSize (numChannels, n, false, false, true);

    if (tilt.rows == nullptr && ShelfBranchLanes::canRun (lowShelf, highShelf, numChannels))
    {
        // Both shelves in one loop: four independent recursions overlap.
        ShelfBranchLanes shelves (lowShelf, highShelf, tilt.steady[0], tilt.steady[13]);
        const double* inL = input.getReadPointer (0);
        const double* inR = input.getReadPointer (1);
        double* lowL = wetSum.getWritePointer (0);
        double* lowR = wetSum.getWritePointer (1);
        double* highL = highShelfBranch.getWritePointer (0);
        double* highR = highShelfBranch.getWritePointer (1);
        for (int i = 0; i < n; ++i)
        {
            const auto x = lanes::Double2::load (inL, inR, i);
            shelves.lowBranch (x).store (lowL, lowR, i);
            shelves.highBranch (x).store (highL, highR, i);
        }
        shelves.store();
        return;
    }

    const int branchIndex[2] { 0, Globals::numFilterSlots - 1 };
    juce::AudioBuffer<double>* branches[2] { &wetSum, &highShelfBranch };
    ParametricFilter* shelves[2] { &lowShelf, &highShelf };
    for (int s = 0; s < 2; ++s)
    {
        auto& branch = *branches[s];
        for (int ch = 0; ch < numChannels; ++ch)
        {
            if (tilt.rows == nullptr)
            {
                branch.copyFrom (ch, 0, input.getReadPointer (ch), n, tilt.steady[branchIndex[s]]);
                continue;
            }
            const double* x = input.getReadPointer (ch);
            const double* g = tilt.rows[branchIndex[s]];
            double* d = branch.getWritePointer (ch);
            for (int i = 0; i < n; ++i)
                d[i] = x[i] * g[i];
        }
        shelves[s]->process (branch);
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::subtract (branch.getWritePointer (ch), input.getReadPointer (ch), n);
    }
}

FB12_BLOCK_CODE void SignalPath::runAirAndDepth (int numChannels, int n) noexcept
{
    auto& airMix = ramps.airMix;
    auto& depthMix = ramps.depthMix;
    const bool air = ChangeRamps::isActive (airMix), depth = ChangeRamps::isActive (depthMix);
    const bool steady = ! airMix.isSmoothing() && ! depthMix.isSmoothing();

    if (steady && air && depth && numChannels == 2 && SettledAirLanes::canRun (*airFilterL, *airFilterR)
        && depthFilter->isSettledStereo())
    {
        // One loop for both: the Depth recursion overlaps the Air recursion.
        SettledAirLanes airLanes (*airFilterL, *airFilterR);
        gliding::SettledBiquadLanes depthLanes (depthFilter->filters[0], depthFilter->filters[1]);
        double* l = wetSum.getWritePointer (0);
        double* r = wetSum.getWritePointer (1);
        for (int i = 0; i < n; ++i)
            depthLanes.step (airLanes.step (lanes::Double2::load (l, r, i))).store (l, r, i);
        airLanes.store();
        depthLanes.store();
        return;
    }

    // A filter switching in starts from silence (its state holds audio from when it
    // last ran) and crossfades with the unfiltered signal, as it does switching out.
    auto runFaded = [&] (ChangeRamps::Ramp& mix, auto&& clearFilter, auto&& runFilter) {
        if (! mix.isSmoothing())
        {
            runFilter();
            return;
        }
        if (mix.getCurrentValue() == 0.0)
            clearFilter();
        copyInto (fadeScratch, wetSum);
        runFilter();
        // wetSum holds the filtered signal: fade from the unfiltered one towards it.
        crossfadeBuffers (wetSum, fadeScratch, wetSum, numChannels, n, mix);
    };

    if (air)
    {
        const auto clearAir = [this] {
            airFilterL->clearState();
            airFilterR->clearState();
        };
        const auto filterAir = [&] {
            if (numChannels >= 2)
                AirLowPass::processPair (*airFilterL, *airFilterR, wetSum.getWritePointer (0), wetSum.getWritePointer (1), n);
            else
                airFilterL->processBlock (wetSum.getWritePointer (0), n);
        };
        runFaded (airMix, clearAir, filterAir);
    }

    if (depth)
    {
        const auto clearDepth = [this] { depthFilter->reset(); };
        const auto filterDepth = [this] { depthFilter->process (wetSum); };
        runFaded (depthMix, clearDepth, filterDepth);
    }
}

FB12_BLOCK_CODE void SignalPath::runSaturationStages (const juce::dsp::AudioBlock<double>& audio) noexcept
{
    const int n = (int) audio.getNumSamples();
    const int chans = (int) audio.getNumChannels();
    // Each stage keeps per-channel state only, so running a stage over the whole
    // channel before the next equals running the stages sample by sample.
    if (chans == 2)
    {
        double* l = audio.getChannelPointer (0);
        double* r = audio.getChannelPointer (1);
        for (auto* stage : { clipColourStage.get(), sineColourStage.get(), mainSaturator.first.get(), mainSaturator.second.get() })
            stage->processStereo (l, r, n);
        return;
    }
    for (int ch = 0; ch < chans; ++ch)
    {
        double* d = audio.getChannelPointer ((size_t) ch);
        clipColourStage->processChannel (d, n, ch);
        sineColourStage->processChannel (d, n, ch);
    }
    for (int ch = 0; ch < chans; ++ch)
    {
        double* d = audio.getChannelPointer ((size_t) ch);
        mainSaturator.first->processChannel (d, n, ch);
        mainSaturator.second->processChannel (d, n, ch);
    }
}

void SignalPath::runOversampledSaturation (int n) noexcept
{
    auto& os = *customOversampler;
    const int chans = juce::jmin (wetSum.getNumChannels(), singlePrecisionCopy.getNumChannels());

    singlePrecisionCopy.setSize (chans, n, false, false, true);
    for (int ch = 0; ch < chans; ++ch)
    {
        const double* src = wetSum.getReadPointer (ch);
        float* dst = singlePrecisionCopy.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
            dst[i] = (float) src[i];
    }

    os.upsample (singlePrecisionCopy, n);

    const int upChannels = os.upsampled.getNumChannels();
    const int m = 2 * n;
    oversampledBuffer.setSize (upChannels, m, false, false, true);
    for (int ch = 0; ch < upChannels; ++ch)
    {
        const float* src = os.upsampled.getReadPointer (ch);
        double* dst = oversampledBuffer.getWritePointer (ch);
        for (int i = 0; i < m; ++i)
            dst[i] = (double) src[i];
    }

    runSaturationStages (juce::dsp::AudioBlock<double> (oversampledBuffer).getSubBlock (0, (size_t) m));

    if (upChannels == 2)
    {
        os.decimators[0].decimate (oversampledBuffer.getReadPointer (0), wetSum.getWritePointer (0), (size_t) n);
        os.decimators[1].decimate (oversampledBuffer.getReadPointer (1), wetSum.getWritePointer (1), (size_t) n);
    }
    else if (upChannels == 1)
    {
        os.decimators[0].decimate (oversampledBuffer.getReadPointer (0), wetSum.getWritePointer (0), (size_t) n);
    }
}

FB12_BLOCK_CODE void SignalPath::addGrain (const juce::AudioBuffer<double>& input, int n) noexcept
{
    const double peak = input.hasBeenCleared() ? 0.0 : input.getMagnitude (0, 0, n);
    const double inputLevelDb = peak > 0.0 ? juce::jmax (-100.0, 20.0 * std::log10 (peak)) : -100.0;
    const float noiseDb = juce::jlimit (0.0f, 12.0f, block[ParamIndex::DeltaVol]) - 40.0f;
    const float noiseGain = grainGain.of (noiseDb, gainOfDecibels);
    const float follow = (float) juce::jlimit (0.0, 1.0, (inputLevelDb + 100.0) / 100.0);
    const float amplitude = 2.0f * noiseGain * follow;
    const float level = grainNoise->getLevel();

    // Switching the noise on or off fades it; the fade is the same for every channel.
    auto& fade = ramps.grainLevel;
    const bool fading = fade.isSmoothing();
    const double* fadeValues = nullptr;
    if (fading)
    {
        fadeScratch.setSize (1, n, false, false, true);
        double* values = fadeScratch.getWritePointer (0);
        for (int i = 0; i < n; ++i)
            values[i] = fade.getNextValue();
        fadeValues = values;
    }

    // Adds m draws to d; fadeAt: the fade's values for these samples, when fading.
    auto addDraws = [&] (double* d, const float* draws, int m, const double* fadeAt) {
        if (fadeAt != nullptr)
            for (int i = 0; i < m; ++i)
                d[i] += (double) ((2.0f * draws[i] - 1.0f) * level * amplitude) * fadeAt[i];
        else
            for (int i = 0; i < m; ++i)
                d[i] += (double) ((2.0f * draws[i] - 1.0f) * level * amplitude);
    };

    // The channels draw one after another from one sequence: a short block draws
    // them all at once.
    constexpr int maxDraws = 256;
    float draws[maxDraws];
    const int chans = wetSum.getNumChannels();
    if (chans * n <= maxDraws)
    {
        grainNoise->drawBlock (draws, chans * n);
        for (int ch = 0; ch < chans; ++ch)
            addDraws (wetSum.getWritePointer (ch), draws + ch * n, n, fadeValues);
        return;
    }
    for (int ch = 0; ch < chans; ++ch)
    {
        double* d = wetSum.getWritePointer (ch);
        for (int start = 0; start < n; start += maxDraws)
        {
            const int m = juce::jmin (maxDraws, n - start);
            grainNoise->drawBlock (draws, m);
            addDraws (d + start, draws, m, fading ? fadeValues + start : nullptr);
        }
    }
}

void SignalPath::clearFilterStates() noexcept
{
    lowShelf.reset();
    highShelf.reset();
    depthFilter->reset();
    bandChains.reset();
    for (auto* stage : { sineColourStage.get(), clipColourStage.get(), mainSaturator.first.get(), mainSaturator.second.get() })
        stage->resetState();
    for (auto& os : oversamplers)
        os->reset();
    customOversampler->reset();
    airFilterL->clearState();
    airFilterR->clearState();
}

void SignalPath::resetWetState() noexcept
{
    clearFilterStates();
    wetDelay->restartFromSilence();
}

void SignalPath::resetDspState() noexcept
{
    resetWetState();
    dryDelay.clear();
    dryWetMixer->reset();
}
