#pragma once

#include <juce_dsp/juce_dsp.h>

#include "../DSP/Air/AirLowPass.h"
#include "../DSP/Drive/CascadeShaper.h"
#include "../DSP/Oversampling/HalfBandOversampler.h"
#include "../DSP/Delay/StereoDelayLine.h"
#include "../DSP/Filters/ParametricFilter.h"
#include "../DSP/Drive/DensitySaturator.h"
#include "../DSP/Mix/DryWetBlend.h"
#include "../DSP/Oversampling/HoldOversampler.h"
#include "../DSP/Noise/WhiteNoise.h"
#include "../Base/Globals.h"
#include "../Base/ParameterTable.h"
#include "BlockSettings.h"
#include "ChangeRamps.h"
#include "BandBank.h"
#include "LastResult.h"

#include <atomic>
#include <functional>

// The whole signal path of the plug-in: every DSP object, the live parameter values
// it reads, the per-block snapshot of them, the ramps that carry changes to the
// output, the Q tables and the oversampling path. It knows nothing of hosts or of
// the parameter state: whoever owns it hands it values (setValue, from any thread)
// and double-precision blocks (process, on the audio thread).
//
// Member files: SignalPath.cpp (the block), SignalPathPreparation.cpp (preparation,
// the oversampling choice and latency), SignalPathSettings.cpp (values, stale marks
// and the filters' settings), SignalPathTail.cpp (the tail estimate),
// SignalPathSilence.cpp (resting in digital silence).
class SignalPath
{
public:
    // Builds every object for a nominal 44.1 kHz; prepare sets the real rate.
    SignalPath (int numInputChannels, int numOutputChannels);
    ~SignalPath();

    // Sizes every buffer for blocks of up to maxBlock samples and resets the ramps.
    // Every derived setting is marked stale and applied at the next block (or by
    // applyPendingSettings).
    void prepare (double sampleRate, int maxBlock);
    // The bus layout, when it changes while audio is stopped.
    void setChannelCounts (int numInputChannels, int numOutputChannels) noexcept;
    // The longest block process takes (the prepared size, or 0 before preparation).
    int maximumBlockSize() const noexcept { return preparedBlockSize; }

    // One block of at most maximumBlockSize() samples, in place.
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    // The host's bypass: the input delayed as the processed signal is.
    void processBypassed (juce::AudioBuffer<double>& buffer) noexcept
    {
        resting = false; // the dry line takes in what the host plays
        dryDelay.process (buffer);
    }

    // Digital silence: once the input has been silent for longer than every tail
    // and the output has faded far below hearing (and nothing is moving: no ramp,
    // no glide, no noise floor), every state is set to its silent value and the path
    // rests. While it rests, a silent block with no new setting gives silence
    // without running anything; anything else wakes it, and the block is processed
    // from those silent states.
    bool isResting() const noexcept { return resting; }
    // Whether the path may rest (it may by default). A measurement of the filters'
    // response turns it off: ending a tail's last steady offset would put a step of
    // its own into the impulse response it reads.
    void setRestAllowed (bool allowed) noexcept { restAllowed = allowed; }
    // True when process would only clear this block: resting, no new setting, and
    // the input channels of the block hold nothing but zeros.
    template <typename Sample>
    bool restsThrough (const juce::AudioBuffer<Sample>& buffer) const noexcept
    {
        return resting && ! glidesMoveAtRest && pendingSettings.load (std::memory_order_relaxed) == 0 && isSilence (buffer);
    }

    //==============================================================================
    // Live values in real units (0 or 1 for switches). Any thread: the value is stored
    // and its derived settings marked stale; the audio thread takes both at its next block.
    void setValue (ParamIndex p, float v) noexcept
    {
        liveValues[(size_t) p] = v;
        markChanged (p);
    }
    float value (ParamIndex p) const noexcept { return liveValues[(size_t) p].get(); }
    bool isOn (ParamIndex p) const noexcept { return value (p) != 0.0f; }
    // Marks the settings derived from p stale: one atomic operation, any thread.
    void markChanged (ParamIndex p) noexcept;
    // Applies every stale setting. The audio thread's, at the start of each block;
    // the owner may call it after preparing, before audio runs.
    void applyPendingSettings() noexcept;

    // Match Level's compensation: a gain on top of Main Out, reached through Main
    // Out's ramp; not applied while delta listening is on. Any thread.
    void setLevelMatchGain (double gain) noexcept
    {
        levelMatchGain.store (gain, std::memory_order_relaxed);
        markDirty (dirtyValues);
    }
    // The rate of the last preparation.
    double sampleRate() const noexcept { return specSampleRate.load (std::memory_order_relaxed); }

    // The latency the live settings give (the oversampling path's), in samples.
    int latencySamples() const noexcept;
    // The longest the live settings can ring on after the input stops.
    double tailSeconds() const noexcept;

    //==============================================================================
    // Q tables. The current one follows the switches alone (the first of "A", "B",
    // "C", "RND" that is on; table B when none is); the "RND" values are this
    // instance's own.
    enum QType
    {
        QTableA = 0,
        QTableB = 1,
        QTableC = 2,
        QTableRnd = 3
    };
    static int selectedQTable (const BlockSettings& settings) noexcept;
    // New "RND" values: used from the next block.
    void setRandomQTable (const std::array<float, Globals::numFilterSlots>& values) noexcept;
    std::array<float, Globals::numFilterSlots> getRandomQTable() const noexcept { return randomQ.snapshot(); }

    static int oversamplerIndexFor (bool osOn, float osType, double sampleRate) noexcept;

    //==============================================================================
    // The DSP objects, open for inspection by tests and tools.
    analog::SampleRateContext dspContext;
    ParametricFilter lowShelf { ParametricFilter::LowShelf };
    BandBank bandChains;
    ParametricFilter highShelf { ParametricFilter::HighShelf };
    std::unique_ptr<StereoDelayLine> wetDelay;
    std::unique_ptr<CascadeShaper> sineColourStage, clipColourStage;
    DensitySaturator mainSaturator { dspContext };
    std::array<std::unique_ptr<HalfBandOversampler>, 4> oversamplers;
    int oversamplerIndex = 0;
    std::unique_ptr<HoldOversampler> customOversampler;
    std::unique_ptr<WhiteNoise> grainNoise;
    std::unique_ptr<AirLowPass> airFilterL, airFilterR;
    std::unique_ptr<ParametricFilter> depthFilter;
    StereoDelayLine dryDelay { 4 }; // the input at the oversampling path's latency
    std::unique_ptr<DryWetBlend> dryWetMixer;

    // Inspection point for tests: sees the summed branches of each block before the
    // delay. Set only while audio is stopped; never set by the plug-in itself.
    std::function<void (const juce::AudioBuffer<double>&, int numSamples)> branchSumTap;

private:
    // Where the saturation runs: plain, through the factor-2 oversampler, through a
    // framework oversampler (oversamplerIndex), or not at all (an unknown OS Type).
    enum SaturationPath
    {
        pathPlain,
        pathCustom,
        pathFramework,
        pathNone
    };
    static SaturationPath saturationPathFor (bool osOn, float osType) noexcept;

    void updateOS();
    void updateQ (int type) noexcept;
    void updateCoefficients() noexcept; // the bands' designs and levels
    void updateBandGains() noexcept;
    void takeBlockSettings() noexcept;
    void followOversamplingChoice (int numSamples) noexcept;
    void applyOversamplingChoice (SaturationPath path, int index, int latency) noexcept;
    int latencyFor (bool osOn, float osType) const noexcept;
    // From parameter values to the filters' settings, for the block's updates and the
    // tail estimate alike.
    static float txBlockerFrequency (float txIndex) noexcept;
    static float depthQFor (float depthRes) noexcept { return 4.5f * depthRes + 0.5f; }
    static constexpr float airResMin = 0.0f, airResMax = 1.0f;
    static float airResonanceFor (float airRes) noexcept { return 0.9f * (airRes - airResMin) / (airResMax - airResMin); }

    // dryIsInput: the dry signal is buffer itself (no latency, no bypass fade).
    void processWet (juce::AudioBuffer<double>& buffer, bool dryIsInput) noexcept;
    void setRampTargets() noexcept;
    void resetWetState() noexcept;
    void applyWetGain (int numChannels, int n) noexcept;
    void mixDryAndWet (juce::AudioBuffer<double>& buffer, int numChannels, int n) noexcept;
    void resetDspState() noexcept;
    // Every filter's, saturation stage's and oversampler's state to silence.
    void clearFilterStates() noexcept;

    template <typename Sample>
    bool isSilence (const juce::AudioBuffer<Sample>& buffer) const noexcept
    {
        if (buffer.hasBeenCleared())
            return true;
        const int channels = juce::jmin (buffer.getNumChannels(), inputChannels.load (std::memory_order_relaxed));
        // In runs of 32: within a run one comparison a sample as vector code, and a
        // sound (whose first run is almost never all zeros) is found at once.
        constexpr int run = 32;
        const int n = buffer.getNumSamples();
        for (int ch = 0; ch < channels; ++ch)
        {
            const Sample* d = buffer.getReadPointer (ch);
            if (n > 0 && d[0] != Sample())
                return false;
            for (int start = 0; start < n; start += run)
            {
                int sounding = 0;
                for (int i = start, end = juce::jmin (n, start + run); i < end; ++i)
                    sounding |= (int) (d[i] != Sample());
                if (sounding != 0)
                    return false;
            }
        }
        return true;
    }
    // Nothing that a block would move but the signal states: ramps, glides and fades
    // have arrived, no path switch is pending and the noise floor is off.
    bool isSteady() const noexcept;
    // The shelves' or Depth's coefficient glides would still move on a silent block.
    bool glidesMoveOnSilence() const noexcept;
    // A silent block while resting with glides on their way: their steps alone.
    void advanceGlidesAtRest (int numChannels, int n) noexcept;
    // Rests after this block when it may: see isResting.
    void restIfSilent (juce::AudioBuffer<double>& output, bool inputWasSilent) noexcept;
    // Each channel of the block is below the rest level, or a steady offset (one value,
    // as at the end of the block before) small enough to end.
    bool mayEnd (const juce::AudioBuffer<double>& block) noexcept;
    void restInSilence() noexcept;
    // The wet path's sections, in the order a block runs them.
    void updateBandRouting() noexcept;
    BranchTilt tiltForBlock (int n, std::array<const double*, Globals::numFilterSlots>& rows) noexcept;
    void sumBranches (const juce::AudioBuffer<double>& input, int numChannels, int n, const BranchTilt& tilt) noexcept;
    void saturate (int numChannels, int n) noexcept;
    // Fills wetSum with the low-shelf difference and highShelfBranch with the high one.
    void splitShelfBranches (const juce::AudioBuffer<double>& input, int numChannels, int n, const BranchTilt& tilt) noexcept;
    void runAirAndDepth (int numChannels, int n) noexcept;
    void runSaturationStages (const juce::dsp::AudioBlock<double>& audio) noexcept;
    void runOversampledSaturation (int numSamples) noexcept;
    // Grain: the noise floor, white noise at -40 dB (raised by a positive Delta Vol)
    // that follows the input's level.
    void addGrain (const juce::AudioBuffer<double>& input, int numSamples) noexcept;

    // clang-format off
    enum DirtyBits : uint32_t
    {
        dirtyAir = 1u << 0, dirtyDepth = 1u << 1, dirtyLowShelf = 1u << 2, dirtyHighShelf = 1u << 3,
        dirtyBandGains = 1u << 4, dirtyBandCoefficients = 1u << 5, dirtyMix = 1u << 6,
        dirtyDelayL = 1u << 8, dirtyDelayR = 1u << 9, dirtyDensity = 1u << 10, dirtyTX = 1u << 11,
        dirtyValues = 1u << 12, // any live value: the block's snapshot is retaken
        dirtyAll = 0xffffffffu
    };
    // clang-format on
    static uint32_t settingsDerivedFrom (ParamIndex p) noexcept;
    void markDirty (uint32_t bits) noexcept { pendingSettings.fetch_or (bits, std::memory_order_acq_rel); }

    std::array<juce::Atomic<float>, numParameters> liveValues;
    std::atomic<uint32_t> pendingSettings { dirtyAll };
    Globals::QTable currentQ { Globals::qTableB.snapshot() };
    Globals::QTable randomQ { Globals::qTableB.snapshot() };
    std::atomic<int> inputChannels, outputChannels;

    // Audio-thread state: the block's settings, the ramps of its changes, and the
    // oversampling path and latency the block actually runs with.
    BlockSettings block;
    ChangeRamps ramps;
    LastResult<float> wetLevelGain, mainOutGain, grainGain;
    LastResult<std::array<double, Globals::numFilterSlots>> tiltGains;
    SaturationPath appliedPath = pathPlain;
    int appliedLatency = 0, duckHoldSamples = 0;
    bool wetNeedsReset = false;
    bool blockSettingsChanged = true, routingStale = true; // since the ramp targets, the routing were set
    bool tiltSteady = false;                               // the tilt ramps have arrived at steadyTilt
    std::array<double, Globals::numFilterSlots> steadyTilt {};
    bool oversamplersReady = false;
    bool resting = false;
    bool glidesMoveAtRest = false; // resting, with glides still stepping each block
    bool restAllowed = true;
    juce::int64 silentInputSamples = 0; // since the input last held a sound
    // Each channel's value where the last block checked for a rest held one value.
    std::array<double, 2> steadyOffsets { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN() };
    std::atomic<double> levelMatchGain { 1.0 };
    std::atomic<double> designSampleRate { 48000.0 };
    std::atomic<double> specSampleRate { 44100.0 };
    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    int preparedBlockSize = 0;

    juce::AudioBuffer<double> wetSum;
    juce::AudioBuffer<double> highShelfBranch; // the high shelf's difference; the low one starts wetSum
    juce::AudioBuffer<double> oversampledBuffer;
    juce::AudioBuffer<float> singlePrecisionCopy;
    juce::AudioBuffer<double> tiltRows;    // per-sample tilt gains while "Focus" ramps
    juce::AudioBuffer<double> fadeScratch; // the other side of a crossfade
    juce::AudioBuffer<double> dryBuffer;

    JUCE_DECLARE_NON_COPYABLE (SignalPath)
};
