#include "SignalPath.h"

namespace
{
constexpr float sineColourAmount = 0.00849919859f; // about -41.41 dB
constexpr float clipColourAmount = 0.00641919998f; // about -43.85 dB
// The factor-2 path's delay: the hold's half sample at 2x and the decimator's 40.5.
constexpr int customOversamplerLatency = 20;
} // namespace

SignalPath::SignalPath (int numInputChannels, int numOutputChannels)
    : inputChannels (numInputChannels), outputChannels (numOutputChannels)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        liveValues[i] = table[i].defaultValue;

    wetDelay = std::make_unique<StereoDelayLine> (44101);
    sineColourStage = std::make_unique<CascadeShaper> (dspContext);
    clipColourStage = std::make_unique<CascadeShaper> (dspContext);
    for (size_t i = 0; i < oversamplers.size(); ++i)
    {
        // The wet path must arrive exactly at the latency the dry path is delayed by,
        // or a blend of the two combs.
        oversamplers[i] = std::make_unique<HalfBandOversampler> ((size_t) juce::jmax (1, numInputChannels), i);
        oversamplers[i]->setWholeSampleLatency (true);
    }
    customOversampler = std::make_unique<HoldOversampler>();
    grainNoise = std::make_unique<WhiteNoise>();
    airFilterL = std::make_unique<AirLowPass> (dspContext);
    airFilterR = std::make_unique<AirLowPass> (dspContext);
    depthFilter = std::make_unique<ParametricFilter> (ParametricFilter::HighPass);
    dryWetMixer = std::make_unique<DryWetBlend>();
}

SignalPath::~SignalPath() = default;

void SignalPath::setChannelCounts (int numInputChannels, int numOutputChannels) noexcept
{
    inputChannels.store (numInputChannels, std::memory_order_relaxed);
    outputChannels.store (numOutputChannels, std::memory_order_relaxed);
    markDirty (dirtyValues); // the split routing depends on the input's channels
}

void SignalPath::prepare (double sampleRate, int maxBlock)
{
    maxBlock = juce::jmax (1, maxBlock);
    const int N = inputChannels.load (std::memory_order_relaxed);
    const int outChannels = outputChannels.load (std::memory_order_relaxed);
    processSpec = { sampleRate, (juce::uint32) maxBlock, (juce::uint32) N };
    preparedBlockSize = maxBlock;
    specSampleRate = sampleRate;

    dspContext.setSampleRate (sampleRate);
    dspContext.setOversampleRatio (1);

    sineColourStage->prepare (sampleRate);
    sineColourStage->selectCascade (CascadeShaper::SineCascade);
    clipColourStage->prepare (sampleRate);
    clipColourStage->selectCascade (CascadeShaper::ClipCascade);
    sineColourStage->setVolume (sineColourAmount);
    clipColourStage->setVolume (clipColourAmount);

    customOversampler->prepare (sampleRate, maxBlock, N);
    oversampledBuffer.setSize (juce::jmax (N, outChannels), 2 * maxBlock);
    singlePrecisionCopy.setSize (juce::jmax (1, N), maxBlock);

    // The dry line only ever delays by an oversampler's latency: a ring just
    // longer than the longest (and than two blocks, so a block wraps at most once)
    // gives the same output as a one-second ring and stays in the cache.
    int longestLatency = customOversamplerLatency;
    for (auto& os : oversamplers)
        longestLatency = juce::jmax (longestLatency, (int) os->getLatencyInSamples());
    dryDelay.prepare (processSpec, juce::jmax (longestLatency + 1, 2 * maxBlock));
    dryDelay.useRamp = false;

    for (auto& os : oversamplers)
    {
        os->initProcessing ((size_t) maxBlock);
        os->numChannels = (size_t) juce::jmax (1, N);
        os->reset();
    }
    oversamplersReady = true;
    resting = false;
    silentInputSamples = 0;

    ramps.prepare (sampleRate);
    updateOS();

    depthFilter->prepare (processSpec);
    wetDelay->prepare (processSpec);
    wetDelay->useRamp = true;

    takeBlockSettings();
    updateQ (selectedQTable (block));

    designSampleRate = sampleRate;

    lowShelf.prepare (processSpec);
    lowShelf.setQ (1.0f);
    lowShelf.updateCoefficients();
    lowShelf.setFrequency (Globals::centreFrequencies[0] > 0.0f ? Globals::centreFrequencies[0] : 5.0f);
    lowShelf.updateCoefficients();

    // Levels restored before this preparation (a project loaded before playback)
    // sound from the first sample: the preparation resets each ramp onto its target.
    for (int k = 0; k < Globals::numBands; ++k)
        bandChains.setGainLinear (k, (double) value (bandGainParam (k)));
    bandChains.prepare (sampleRate);

    highShelf.prepare (processSpec);
    highShelf.setQ (0.5f);
    highShelf.updateCoefficients();
    highShelf.setFrequency (Globals::centreFrequencies[13] > 0.0f ? Globals::centreFrequencies[13] : 5.0f);
    highShelf.updateCoefficients();

    updateCoefficients();

    dryWetMixer->prepare ({ sampleRate, (juce::uint32) maxBlock, (juce::uint32) juce::jmax (1, N) },
                          (double) value (ParamIndex::Blend));

    const int bufferChannels = juce::jmax (1, N, outChannels);
    wetSum.setSize (bufferChannels, maxBlock);
    wetSum.clear();
    highShelfBranch.setSize (bufferChannels, maxBlock);
    highShelfBranch.clear();
    dryBuffer.setSize (bufferChannels, maxBlock);
    fadeScratch.setSize (bufferChannels, maxBlock);
    tiltRows.setSize (Globals::numFilterSlots, maxBlock);

    mainSaturator.prepare (sampleRate);

    // Every derived setting follows the new rate.
    markDirty (dirtyAll);
}

int SignalPath::latencySamples() const noexcept
{
    return latencyFor (value (ParamIndex::OsOn) != 0.0f, value (ParamIndex::OsType));
}

int SignalPath::latencyFor (bool osOn, float type) const noexcept
{
    if (! osOn)
        return 0;
    if (type == 0.0f)
        return customOversamplerLatency;
    if (type == 1.0f || type == 2.0f)
        return (int) oversamplers[(size_t) oversamplerIndexFor (osOn, type, specSampleRate.load())]->getLatencyInSamples();
    return 0;
}

int SignalPath::oversamplerIndexFor (bool osOn, float type, double fs) noexcept
{
    if (! osOn)
        return 0;
    if (type == 1.0f)
        return 1;
    if (type == 2.0f)
    {
        if (fs <= 48000.0)
            return 3;
        if (fs >= 88200.0 && fs <= 96000.0)
            return 2;
        return 1;
    }
    return 0;
}

SignalPath::SaturationPath SignalPath::saturationPathFor (bool osOn, float type) noexcept
{
    if (! osOn)
        return pathPlain;
    if (type == 0.0f)
        return pathCustom;
    if (type == 1.0f || type == 2.0f)
        return pathFramework;
    return pathNone;
}

void SignalPath::updateOS()
{
    const bool osOn = isOn (ParamIndex::OsOn);
    const float type = value (ParamIndex::OsType);
    applyOversamplingChoice (saturationPathFor (osOn, type), oversamplerIndexFor (osOn, type, specSampleRate.load()),
                             latencyFor (osOn, type));
    ramps.duck.setCurrentAndTargetValue (1.0);
    duckHoldSamples = 0;
}

void SignalPath::applyOversamplingChoice (SaturationPath path, int index, int latency) noexcept
{
    appliedPath = path;
    oversamplerIndex = index;
    appliedLatency = latency;
    dryDelay.setDelaySamples (latency);
}

FB12_BLOCK_CODE void SignalPath::followOversamplingChoice (int numSamples) noexcept
{
    const bool osOn = block.on (ParamIndex::OsOn);
    const float type = block[ParamIndex::OsType];
    const auto path = saturationPathFor (osOn, type);
    const int index = oversamplerIndexFor (osOn, type, specSampleRate.load());
    auto& duck = ramps.duck;

    if (path == appliedPath && index == oversamplerIndex)
    {
        // Silent while the path that came in fills (its filters start from
        // nothing), then fade in; also a change taken back while fading out.
        if (duckHoldSamples > 0)
            duckHoldSamples -= numSamples;
        else
            duck.setTargetValue (1.0);
        return;
    }
    if (! ramps.started)
    {
        applyOversamplingChoice (path, index, latencyFor (osOn, type));
        return;
    }
    // Another path or latency cannot be switched without a jump: fade the output
    // out on the old path, switch while it is silent, and fade in on the new one.
    if (duck.getTargetValue() != 0.0)
    {
        duck.setTargetValue (0.0);
        return;
    }
    if (duck.isSmoothing())
        return;

    // The path coming in holds audio from when it last ran.
    if (path == pathFramework)
        oversamplers[(size_t) index]->reset();
    else if (path == pathCustom)
        customOversampler->reset();
    const int latency = latencyFor (osOn, type);
    applyOversamplingChoice (path, index, latency);
    duckHoldSamples = 2 * latency;
}
