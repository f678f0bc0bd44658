/*
 * Runs one double-precision audio block through the dry and wet paths and then checks the result.
 * The dry path is a delayed copy of the input. The wet path sums the filter bank and the tilted
 * shelf branches, then runs the wet delay, saturation (plain or oversampled), the optional noise
 * floor, Air and Depth, and the gain and polarity steps. The wet sum is then mixed back into the
 * latency-delayed input. The helpers share the member buffers wetSum, highShelfBranch,
 * singlePrecisionCopy and oversampledBuffer, which are resized within their allocation on each
 * block. A block holding a NaN, an infinity or a value beyond float range resets every DSP state
 * and is output as silence.
 */
#include "PluginProcessor.h"

namespace
{
// True when every sample is finite and fits single precision: a host that takes
// float output would otherwise receive infinities (a NaN or infinity poisons the sum).
bool allRepresentable (const juce::AudioBuffer<double>& buffer) noexcept
{
    double probe = 0.0, peak = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const double* d = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // A finite sample times zero is zero, but an infinity times zero is NaN, and a NaN
            // stays NaN. Any such sample therefore leaves probe non-zero, because NaN never
            // compares equal to 0.0.
            probe += d[i] * 0.0;
            peak = std::max (peak, std::abs (d[i]));
        }
    }
    return probe == 0.0 && peak <= (double) std::numeric_limits<float>::max();
}

// Resizes dest within its preallocated capacity and copies src into it.
void copyInto (juce::AudioBuffer<double>& dest, const juce::AudioBuffer<double>& src)
{
    dest.setSize (src.getNumChannels(), src.getNumSamples(), false, false, true);
    for (int ch = 0; ch < src.getNumChannels(); ++ch)
        dest.copyFrom (ch, 0, src, ch, 0, src.getNumSamples());
}

// Copies only the overlap of the two buffers. For example, a 2-channel, 512-sample dest and a
// 1-channel, 256-sample src copy channel 0 for 256 samples, and the rest of dest is left as it
// was.
void copyChannels (juce::AudioBuffer<double>& dest, const juce::AudioBuffer<double>& src)
{
    const int chans = juce::jmin (dest.getNumChannels(), src.getNumChannels());
    const int n = juce::jmin (dest.getNumSamples(), src.getNumSamples());
    for (int ch = 0; ch < chans; ++ch)
        dest.copyFrom (ch, 0, src, ch, 0, n);
}
} // namespace

void PluginProcessor::processBlockInDouble (juce::AudioBuffer<double>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    // Applied first, so every later step of this block sees the same settings.
    applyPendingSettings();

    // Output channels that have no input carry leftover data, so they are cleared before the
    // buffer is used as the input.
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels() && ch < buffer.getNumChannels(); ++ch)
        if (! buffer.hasBeenCleared())
            buffer.clear (ch, 0, buffer.getNumSamples());

    // The dry copy is taken before any wet processing and is delayed on its own. Bypass outputs it
    // as it is.
    copyInto (dryBuffer, buffer);
    dryDelay.process (dryBuffer);

    // The ramps of both sides advance once per block, whether or not the block is bypassed.
    for (int side = 0; side < 2; ++side)
        MDelayLine2::stepRamp (wetDelay->rampCurrent[side], wetDelay->rampTarget[side]);

    if (isOn (ParamIndex::Bypass))
        copyChannels (buffer, dryBuffer);
    else
        processWet (buffer);

    // A NaN or infinity would otherwise live on in every filter state for the rest
    // of the session: drop this block and start the chain afresh.
    if (! allRepresentable (buffer))
    {
        resetDspState();
        buffer.clear();
    }
}

void PluginProcessor::processWet (juce::AudioBuffer<double>& buffer)
{
    // Only channels that wetSum was allocated for are processed. Any further buffer channels pass
    // through the latency delay, mix and output gain without wet signal.
    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (buffer.getNumChannels(), wetSum.getNumChannels());
    if (numChannels == 0)
        return;

    // Routing of the twelve bands: split mode sends alternate bands to one side each.
    const bool split = getTotalNumInputChannels() == 2 && isOn (ParamIndex::Split);
    std::array<std::array<double, 2>, Globals::numBands> route {};
    for (int k = 0; k < Globals::numBands; ++k)
    {
        const bool unmuted = ! isOn (bandMuteParam (k));
        // For example, band 3 with split on routes {0, 1} (right only), with split off routes {1,
        // 1}, and when muted routes {0, 0}. Split needs exactly two inputs.
        route[(size_t) k][0] = unmuted && (! split || k % 2 == 0) ? 1.0 : 0.0;
        route[(size_t) k][1] = unmuted && (! split || k % 2 == 1) ? 1.0 : 0.0;
    }

    // The sum of the fourteen branches: the tilted shelf branches carry only their
    // difference from the input.
    const auto tilt = FilterBankDesign::tiltGains (getMirror (ParamIndex::Focus));
    if (bandChains.canCarryShelves (numChannels) && ShelfBranchLanes::canRun (lowShelf, highShelf, numChannels))
    {
        // The usual case: the shelves run inside the bank's loop, where their
        // recursions overlap the band work.
        wetSum.setSize (numChannels, n, false, false, true);
        ShelfBranchLanes shelves (lowShelf, highShelf, tilt[0], tilt[13]);
        bandChains.processAndSum (buffer.getArrayOfReadPointers(), wetSum.getArrayOfWritePointers(), numChannels, n,
                                  tilt.data(), route, &shelves);
        shelves.store();
    }
    else
    {
        // Here wetSum already holds the low shelf branch before the bank adds into it. The high
        // branch is kept apart and added after the bank.
        splitShelfBranches (buffer, numChannels, n, tilt[0], tilt[13]);
        bandChains.processAndSum (buffer.getArrayOfReadPointers(), wetSum.getArrayOfWritePointers(), numChannels, n,
                                  tilt.data(), route);
        for (int ch = 0; ch < numChannels; ++ch)
            wetSum.addFrom (ch, 0, highShelfBranch, ch, 0, n);
    }

    // The optional tap sees the branch sum before the wet delay and saturation.
    if (branchSumTap)
        branchSumTap (wetSum, n);

    wetDelay->process (wetSum);

    // Saturation, plain or oversampled.
    if (! isOn (ParamIndex::OsOn))
    {
        runSaturationStages (juce::dsp::AudioBlock<double> (wetSum));
    }
    else
    {
        const float osType = getMirror (ParamIndex::OsType);
        // Types 1 and 2 use the library oversampler at oversamplerIndex. Type 0 uses the custom
        // one. Any other type, or oversamplers that are not ready, leaves the block unsaturated.
        if ((osType == 1.0f || osType == 2.0f) && oversamplersReady && oversamplerIndex > 0)
        {
            auto& os = *oversamplers[(size_t) oversamplerIndex];
            juce::dsp::AudioBlock<double> block (wetSum);
            auto up = os.processSamplesUp (block);
            runSaturationStages (up);
            os.processSamplesDown (block);
        }
        else if (osType == 0.0f)
        {
            runOversampledSaturation (n);
        }
    }

    // The level of the noise follows the input buffer, which has not yet been latency-delayed. The
    // noise itself is added to wetSum.
    if (isOn (ParamIndex::FloorNoise))
        addNoiseFloor (buffer, n);

    runAirAndDepth (numChannels, n);

    wetSum.applyGain ((double) juce::Decibels::decibelsToGain (getMirror (ParamIndex::DeltaVol)));

    if (isOn (ParamIndex::PolarityFlip))
        wetSum.applyGain (-1.0);

    // The input is delayed in place before it is mixed. The ParDelta branch then adds the wet sum
    // to it, scaled by Blend.
    latencyDelay.process (buffer);

    if (isOn (ParamIndex::ParDelta))
    {
        const double blend = (double) getMirror (ParamIndex::Blend);
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.addFrom (ch, 0, wetSum, ch, 0, n, blend);
    }
    else
    {
        dryWetMixer->mix (buffer, wetSum);
    }

    // The output gain acts on the mixed result, including any bypass-free dry share.
    buffer.applyGain ((double) juce::Decibels::decibelsToGain (getMirror (ParamIndex::MainOut)));
}

// Fills wetSum with the low shelf branch and highShelfBranch with the high shelf branch. Each
// branch is the shelf output of the tilted input minus the input itself.
void PluginProcessor::splitShelfBranches (const juce::AudioBuffer<double>& input, int numChannels, int n,
                                          double lowTilt, double highTilt) noexcept
{
    wetSum.setSize (numChannels, n, false, false, true);
    highShelfBranch.setSize (numChannels, n, false, false, true);

    if (ShelfBranchLanes::canRun (lowShelf, highShelf, numChannels))
    {
        // Both shelves in one loop: four independent recursions overlap.
        ShelfBranchLanes shelves (lowShelf, highShelf, lowTilt, highTilt);
        // Reads channels 0 and 1 only, which relies on canRun having accepted this channel count.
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

    const double tilts[2] { lowTilt, highTilt };
    juce::AudioBuffer<double>* branches[2] { &wetSum, &highShelfBranch };
    MSIIR* shelves[2] { &lowShelf, &highShelf };
    for (int s = 0; s < 2; ++s)
    {
        auto& branch = *branches[s];
        for (int ch = 0; ch < numChannels; ++ch)
            branch.copyFrom (ch, 0, input.getReadPointer (ch), n, tilts[s]);
        shelves[s]->process (branch);
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::subtract (branch.getWritePointer (ch), input.getReadPointer (ch), n);
    }
}

void PluginProcessor::runAirAndDepth (int numChannels, int n) noexcept
{
    const bool air = isOn (ParamIndex::AirOn), depth = isOn (ParamIndex::DepthOn);
    // The fused loop needs both filters on, stereo, settled Air filters and a settled stereo Depth
    // filter. Otherwise the two run one after the other in the same order, Air then Depth.
    if (air && depth && numChannels == 2 && SettledAirLanes::canRun (*airFilterL, *airFilterR)
        && depthFilter->isSettledStereo())
    {
        // One loop for both: the Depth recursion overlaps the Air recursion.
        SettledAirLanes airLanes (*airFilterL, *airFilterR);
        smacore::SettledBiquadLanes depthLanes (depthFilter->filters[0], depthFilter->filters[1]);
        double* l = wetSum.getWritePointer (0);
        double* r = wetSum.getWritePointer (1);
        for (int i = 0; i < n; ++i)
            depthLanes.step (airLanes.step (lanes::Double2::load (l, r, i))).store (l, r, i);
        airLanes.store();
        depthLanes.store();
        return;
    }

    if (air)
    {
        if (numChannels >= 2)
            MultiModeVCF::processPair (*airFilterL, *airFilterR, wetSum.getWritePointer (0), wetSum.getWritePointer (1), n);
        else
            airFilterL->processBlock (wetSum.getWritePointer (0), n);
    }

    if (depth)
        depthFilter->process (wetSum);
}

void PluginProcessor::runSaturationStages (juce::dsp::AudioBlock<double> block) noexcept
{
    const int n = (int) block.getNumSamples();
    const int chans = (int) block.getNumChannels();
    // Each stage keeps per-channel state only, so running a stage over the whole
    // channel before the next equals running the stages sample by sample.
    if (chans == 2)
    {
        double* l = block.getChannelPointer (0);
        double* r = block.getChannelPointer (1);
        // In stereo each stage runs over both channels in the order clip colour, sine colour, then
        // the two main saturators. Mono and other counts keep the same order per channel.
        for (auto* stage : { clipColourStage.get(), sineColourStage.get(), mainSaturator.first.get(), mainSaturator.second.get() })
            stage->processStereo (l, r, n);
        return;
    }
    for (int ch = 0; ch < chans; ++ch)
    {
        double* d = block.getChannelPointer ((size_t) ch);
        clipColourStage->processChannel (d, n, ch);
        sineColourStage->processChannel (d, n, ch);
    }
    for (int ch = 0; ch < chans; ++ch)
    {
        double* d = block.getChannelPointer ((size_t) ch);
        mainSaturator.first->processChannel (d, n, ch);
        mainSaturator.second->processChannel (d, n, ch);
    }
}

void PluginProcessor::runOversampledSaturation (int n) noexcept
{
    auto& os = *customOversampler;
    // The channel count is capped by singlePrecisionCopy's allocation, because the custom
    // oversampler works in float.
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
    // The custom oversampler doubles the rate: 256 input samples become 512 upsampled ones.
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

    // Only one or two upsampled channels are decimated back into wetSum. Other counts leave wetSum
    // as it was before saturation.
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

void PluginProcessor::addNoiseFloor (const juce::AudioBuffer<double>& input, int n) noexcept
{
    const double peak = input.hasBeenCleared() ? 0.0 : input.getMagnitude (0, 0, n);
    // The peak of input channel 0 is taken in dB, with a floor of -100. For example, a peak of 0.1
    // gives -20 dB.
    const double inputLevelDb = peak > 0.0 ? juce::jmax (-100.0, 20.0 * std::log10 (peak)) : -100.0;
    const float noiseDb = juce::jlimit (0.0f, 12.0f, getMirror (ParamIndex::DeltaVol)) - 40.0f;
    const float noiseGain = juce::Decibels::decibelsToGain (noiseDb);
    // Continuing the example: -20 dB gives a follow of 0.8. A DeltaVol of 6 gives noiseDb -34, a
    // gain of about 0.02 and an amplitude of about 0.032.
    const float follow = (float) juce::jlimit (0.0, 1.0, (inputLevelDb + 100.0) / 100.0);
    const float amplitude = 2.0f * noiseGain * follow;
    const float level = noiseSource->getLevel();

    float draws[256];
    for (int ch = 0; ch < wetSum.getNumChannels(); ++ch)
    {
        double* d = wetSum.getWritePointer (ch);
        for (int start = 0; start < n; start += 256)
        {
            const int m = juce::jmin (256, n - start);
            // Draws come in chunks of at most 256 from the stack array, and each channel takes its
            // own draws. A draw of 0.75 maps to 0.5 before scaling.
            noiseSource->drawBlock (draws, m);
            for (int i = 0; i < m; ++i)
                d[start + i] += (double) ((2.0f * draws[i] - 1.0f) * level * amplitude);
        }
    }
}

void PluginProcessor::resetDspState() noexcept
{
    // Every filter, delay, saturation stage, oversampler and the mixer is cleared, so the next
    // block starts with no history of the bad block.
    lowShelf.reset();
    highShelf.reset();
    depthFilter->reset();
    bandChains.reset();
    wetDelay->clear();
    latencyDelay.clear();
    dryDelay.clear();
    for (auto* stage : { sineColourStage.get(), clipColourStage.get(), mainSaturator.first.get(), mainSaturator.second.get() })
        stage->resetState();
    for (auto& os : oversamplers)
        os->reset();
    customOversampler->reset();
    airFilterL->clearState();
    airFilterR->clearState();
    dryWetMixer->reset();
}
