#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "DSP/DriveStage.h"
#include "DSP/HalfBandOversampler.h"
#include "DSP/MDelayLine2.h"
#include "DSP/MSIIR.h"
#include "DSP/MainSaturator.h"
#include "DSP/MixUtil.h"
#include "DSP/OverSampling.h"
#include "DSP/WhiteNoise.h"
#include "BlockSettings.h"
#include "ChangeRamps.h"
#include "FilterBank.h"
#include "Globals.h"
#include "SwitchReporter.h"
#include "ParameterTable.h"
#include "PresetManager/PMUtils.h"
#include "PresetManager/FactoryPresets.h"
#include "PresetManager/PresetHost.h"

#include <atomic>

class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer,
                        public PresetHost
{
public:
    // Hosts get the shared Default preset loaded at construction; tools that must not
    // depend on (or touch) the machine's preset folder start from the initial values.
    enum class DefaultPreset { load, skip };
    explicit PluginProcessor (DefaultPreset defaultPreset = DefaultPreset::load);
    ~PluginProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return Globals::ProjectName; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }
    // The longest the current settings can ring on after the input stops.
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Named so that hosts and validators list the one program by name.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void timerCallback (int timerID) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    // Parameter IDs, in table order.
    static const juce::String pInfoDump, pBypassBtn, pLpfResSldr, pLpfFreqSldr, pHpfResSldr, pHpfFreqSldr,
        pLSGainSldr, pHSGainSldr, p125HzGainSldr, p175HzGainSldr, p250HzGainSldr, p350HzGainSldr, p500HzGainSldr,
        p750HzGainSldr, p1000HzGainSldr, p1400HzGainSldr, p2000HzGainSldr, p2800HzGainSldr, p4000HzGainSldr,
        p5600HzGainSldr, pSplitBtn, pMixSldr, pABtn, pBBtn, pCBtn, pRandBtn, pWetVolSldr, pMainOutSldr,
        pLeftDelaySldr, pRightDelaySldr, pFloorNoiseBtn, pTiltSldr, pMute125HzBtn, pMute175HzBtn, pMute250HzBtn,
        pMute350HzBtn, pMute500HzBtn, pMute750HzBtn, pMute1000HzBtn, pMute1400HzBtn, pMute2000HzBtn,
        pMute2800HzBtn, pMute4000HzBtn, pMute5600HzBtn, pOsBtn, pOsTypeSldr, pPhaseFlipBtn, pDriveSldr,
        pLeftDelayActBtn, pRightDelayActBtn, pTXSldr, pLpfActBtn, pHpfActBtn, pSumBtn;

    //==============================================================================
    // Keyed extra values of the state tree.
    void setEXTRAState (juce::var value, juce::String key, juce::String treeType);
    juce::var getEXTRAState (juce::String key, juce::String treeType);
    static bool valueTreeHasExtra (const juce::ValueTree& tree);

    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameterState; }
    const juce::StringArray& getParameterIDs() const noexcept { return parameterIDs; }

    // Live value of a parameter in real units, as the signal path reads it.
    float getMirror (ParamIndex p) const noexcept { return mirrors[(size_t) p].get(); }
    // Overrides the live value without touching the parameter (the editor's mute-row inversion).
    void setMirror (ParamIndex p, float v) noexcept;
    bool isOn (ParamIndex p) const noexcept { return getMirror (p) != 0.0f; }

    //==============================================================================
    // Signal path (SignalPath.cpp).
    void processBlockInDouble (juce::AudioBuffer<double>& buffer);
    void processWet (juce::AudioBuffer<double>& buffer);

    // Preparation and oversampling (Preparation.cpp).
    void updateOS();
    int computeLatency() const noexcept;
    static int oversamplerIndexFor (bool osOn, float osType, double sampleRate) noexcept;

    // Filter bank (ParameterHandling.cpp). The Q tables belong to this instance: the
    // current one follows the switches alone (the first of "A", "B", "C", "RND" that
    // is on; table B when none is), and the "RND" values travel with the state.
    enum QType { QTableA = 0, QTableB = 1, QTableC = 2, QTableRnd = 3 };
    void updateQ (int type) noexcept;
    void updateCoefficients() noexcept;
    static int selectedQTable (const BlockSettings& settings) noexcept;
    // A new "RND" table (the editor's draw): used at once and stored in the state.
    void setRandomQTable (const std::array<float, Globals::numFilterSlots>& values);
    std::array<float, Globals::numFilterSlots> getRandomQTable() const noexcept { return qValuesForBtnR.snapshot(); }
    std::array<float, Globals::numFilterSlots> getCurrentQTable() const noexcept { return qArray.snapshot(); }

    // Applies every derived setting marked stale by parameterChanged. Runs on the
    // audio thread at the start of each block, and at the end of prepareToPlay.
    void applyPendingSettings() noexcept;

    // What the preset browser sees of the plug-in (PresetHost). The modification
    // watch behind the preset-modified mark runs on timer 0.
    void writeState (juce::MemoryBlock& destination) override { getStateInformation (destination); }
    void readState (const void* data, int sizeInBytes) override { setStateInformation (data, sizeInBytes); }
    juce::var getExtraValue (const juce::String& key) override { return getEXTRAState (key, Globals::pEXTRATree); }
    void setExtraValue (const juce::String& key, const juce::var& value) override { setEXTRAState (value, key, Globals::pEXTRATree); }
    bool isModified() const override { return redDotState; }
    void setModified (bool on) override { redDotState = on; }
    void startModificationWatch() override;
    void stopModificationWatch() override;
    // The factory presets' states, made by one fresh processor (created at the first
    // call) from the initial values: for the library to store.
    static FactoryPresets::StateMaker factoryPresetStates();
    FactoryPresets::StateMaker makeFactoryPresetStates() override { return factoryPresetStates(); }

    //==============================================================================
    juce::String storedVersion;
    const float airResMin = 0.0f, airResMax = 1.0f, airFreqMin = 6500.0f, airFreqMax = 20000.0f;
    const float depthResMin = 0.0f, depthResMax = 1.0f, depthFreqMin = 10.0f, depthFreqMax = 180.0f;

private:
    juce::StringArray parameterIDs;
    int numPrograms = 1;
    std::array<juce::Atomic<float>, numParameters> mirrors;
    juce::AudioProcessorValueTreeState parameterState;
    // Guards the state tree between hosts saving from worker threads and the editor
    // writing extra values on the message thread. Never taken on the audio thread.
    juce::CriticalSection stateLock;
    SwitchReporter switchReporter { getParameters() }; // after the parameters exist

public:
    PMUtils pmUtils;
    std::atomic<bool> redDotPending { false };
    bool hostNotifyPending = false;

    //==============================================================================
    // DSP members.
    stk::Stk dspContext;
    juce::AudioBuffer<double> wetSum;
    juce::AudioBuffer<double> highShelfBranch; // the high shelf's difference; the low one starts wetSum
    MSIIR lowShelf { MSIIR::LowShelf };
    BandBank bandChains;
    MSIIR highShelf { MSIIR::HighShelf };
    std::unique_ptr<MDelayLine2> wetDelay;
    std::unique_ptr<DriveStage> sineColourStage, clipColourStage;
    MainSaturator mainSaturator { dspContext };
    std::array<std::unique_ptr<HalfBandOversampler>, 4> oversamplers;
    int oversamplerIndex = 0;
    std::unique_ptr<OverSampling> customOversampler;
    juce::AudioBuffer<double> oversampledBuffer;
    juce::AudioBuffer<float> singlePrecisionCopy;
    std::unique_ptr<WhiteNoise> noiseSource;
    std::unique_ptr<MultiModeVCF> airFilterL, airFilterR;
    std::unique_ptr<MSIIR> depthFilter;
    MDelayLine2 latencyDelay { 4 };
    MDelayLine2 dryDelay { 4 };
    std::unique_ptr<DSPMixer> dryWetMixer;

    bool redDotState = false;

    juce::String formatText;
    juce::String systemText;
    juce::MemoryBlock compareSlotA, compareSlotB;
    int activeCompareSlot = 0;

    // Inspection point for tests: sees the summed branches of each block before the
    // delay. Set only while audio is stopped; never set by the plug-in itself.
    std::function<void (const juce::AudioBuffer<double>&, int numSamples)> branchSumTap;

private:
    // Where the saturation runs: plain, through the factor-2 oversampler, through a
    // framework oversampler (oversamplerIndex), or not at all (an unknown OS Type).
    enum SaturationPath { pathPlain, pathCustom, pathFramework, pathNone };
    static SaturationPath saturationPathFor (bool osOn, float osType) noexcept;

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void keepCurrentValuesWhereUnreadable (juce::ValueTree& tree);
    void reportEveryValueToTheHost();
    void restoreRandomQTableFromState();
    void takeBlockSettings() noexcept;
    void followOversamplingChoice (int numSamples) noexcept;
    void applyOversamplingChoice (SaturationPath path, int index, int latency) noexcept;
    int latencyFor (bool osOn, float osType) const noexcept;
    // From parameter values to the filters' settings, for the audio thread's updates
    // and the tail estimate alike.
    static float txBlockerFrequency (float txIndex) noexcept;
    static float depthQFor (float depthRes) noexcept { return 4.5f * depthRes + 0.5f; }
    float airResonanceFor (float airRes) const noexcept { return 0.9f * (airRes - airResMin) / (airResMax - airResMin); }
    void setRampTargets() noexcept;
    void resetWetState() noexcept;
    void applyWetGain (int numChannels, int n) noexcept;
    void mixDryAndWet (juce::AudioBuffer<double>& buffer, int numChannels, int n) noexcept;
    void resetDspState() noexcept;
    // Fills wetSum with the low-shelf difference and highShelfBranch with the high one.
    void splitShelfBranches (const juce::AudioBuffer<double>& input, int numChannels, int n, const BranchTilt& tilt) noexcept;
    void runAirAndDepth (int numChannels, int n) noexcept;
    void runSaturationStages (juce::dsp::AudioBlock<double> block) noexcept;
    void runOversampledSaturation (int numSamples) noexcept;
    void addNoiseFloor (const juce::AudioBuffer<double>& input, int numSamples) noexcept;
    void processInChunks (juce::AudioBuffer<double>& buffer, bool bypassed);
    void reportLatencyIfChanged();

    enum DirtyBits : uint32_t
    {
        dirtyAir = 1u << 0, dirtyDepth = 1u << 1, dirtyLowShelf = 1u << 2, dirtyHighShelf = 1u << 3,
        dirtyBandGains = 1u << 4, dirtyBandCoefficients = 1u << 5, dirtyMix = 1u << 6,
        dirtyDelayL = 1u << 8, dirtyDelayR = 1u << 9, dirtyDensity = 1u << 10, dirtyTX = 1u << 11,
        dirtyAll = 0xffffffffu
    };
    void markDirty (uint32_t bits) noexcept { pendingSettings.fetch_or (bits, std::memory_order_acq_rel); }

    std::atomic<uint32_t> pendingSettings { dirtyAll };
    Globals::QTable qArray { Globals::qValuesForBtnB.snapshot() };
    Globals::QTable qValuesForBtnR { Globals::qValuesForBtnB.snapshot() };

    // Audio-thread state: the block's settings, the ramps of its changes, and the
    // oversampling path and latency the block actually runs with.
    BlockSettings block;
    ChangeRamps ramps;
    SaturationPath appliedPath = pathPlain;
    int appliedLatency = 0, duckHoldSamples = 0;
    bool wetNeedsReset = false;
    juce::AudioBuffer<double> tiltRows;   // per-sample tilt gains while "Focus" ramps
    juce::AudioBuffer<double> fadeScratch; // the other side of a crossfade
    std::atomic<bool> modificationWatch { false };
    std::atomic<bool> latencyReportPending { false };
    std::atomic<double> designSampleRate { 48000.0 };
    std::atomic<double> specSampleRate { 44100.0 };
    bool oversamplersReady = false;
    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    juce::AudioBuffer<double> doubleScratch; // the float callback's double copy
    juce::AudioBuffer<double> dryBuffer;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
