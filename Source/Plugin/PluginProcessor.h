#pragma once

#include <optional>

#include <juce_audio_processors/juce_audio_processors.h>

#include "../Base/Globals.h"
#include "../State/SwitchReporter.h"
#include "../State/CompareSlots.h"
#include "../Base/ParameterTable.h"
#include "../Library/FactoryPresets.h"
#include "../Library/PresetHost.h"
#include "InlineDisplay.h"

#include <atomic>
#include <utility>

class SignalPath;
class LevelMatcher;
class AnalyserFeed;
class ResponseFollower;

class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer,
                        public PresetHost,
                        public InlineDisplaySource
{
    // Held while a host destroys the processor away from the message thread; declared
    // first, so it is released only after every other member is gone.
    std::optional<juce::MessageManagerLock> teardownLock;

public:
    // Hosts get the shared Default preset loaded at construction; tools that must not
    // depend on (or touch) the machine's preset folder start from the initial values.
    enum class DefaultPreset
    {
        load,
        skip
    };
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
    // The host's programs: the Default, then every factory preset in the table's order
    // (hosts store the number, so the list only ever grows at its end). Choosing one
    // loads the same state as the preset in the browser.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void numChannelsChanged() override;
    void timerCallback (int timerID) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    // The values the state keeps beside the parameters.
    ExtraValues& extraValues() override { return extras; }

    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameterState; }
    const juce::StringArray& getParameterIDs() const noexcept { return parameterIDs; }

    // Live value of a parameter in real units, as the signal path reads it.
    float getMirror (ParamIndex p) const noexcept;
    // Overrides the live value without touching the parameter (the editor's mute-row inversion).
    void setMirror (ParamIndex p, float v) noexcept;
    bool isOn (ParamIndex p) const noexcept { return getMirror (p) != 0.0f; }

    // Match Level: the output trimmed to the input's loudness for the setting in
    // use, measured off the audio thread. Kept in the host's state, never in a
    // preset, not a parameter. Message thread.
    void setMatchLevel (bool on);
    bool isMatchLevelOn() const noexcept;
    // The gain applied now; pending while a new setting's is measured.
    struct MatchLevelReading
    {
        double gainDecibels = 0.0;
        bool capped = false, pending = false;
    };
    MatchLevelReading matchLevelReading() const noexcept;

    // The host's small picture of the response curve (InlineDisplaySource): the curve
    // is followed on a thread of its own from the first picture asked for on.
    juce::Image renderInlineDisplay (int width, int maxHeight) override;

    // What the editor's analyser hears: each block's input and output, while it listens.
    AnalyserFeed& analyserFeed() noexcept { return *analyser; }

    // The engine: every DSP object and the block's processing.
    SignalPath& getSignalPath() noexcept { return *signalPath; }
    const SignalPath& getSignalPath() const noexcept { return *signalPath; }

    // A new "RND" Q table (the editor's draw): used at once and stored in the state.
    void setRandomQTable (const std::array<float, Globals::numFilterSlots>& values);
    std::array<float, Globals::numFilterSlots> getRandomQTable() const noexcept;

    // What the preset browser sees of the plug-in (PresetHost). The modification
    // watch behind the preset-modified mark runs on timer 0.
    // A preset holds the sound, not this instance's listening aids (Match Level):
    // it is saved without them, and loading one leaves them as they are.
    void writeState (juce::MemoryBlock& destination) override { saveState (destination, false); }
    void readState (const void* data, int sizeInBytes) override { loadState (data, sizeInBytes, true); }
    bool isModified() const override { return modifiedMark; }
    void setModified (bool on) override { modifiedMark = on; }
    void startModificationWatch() override;
    void stopModificationWatch() override;
    // The factory presets' states, made by one fresh processor (created at the first
    // call) from the initial values: for the library to store.
    static FactoryPresets::StateMaker factoryPresetStates();
    FactoryPresets::StateMaker makeFactoryPresetStates() override { return factoryPresetStates(); }

private:
    juce::StringArray parameterIDs;
    FactoryPresets::StateMaker programStates; // made on the first program chosen
    // Holds the live values (the mirrors): made before the parameter state.
    std::unique_ptr<SignalPath> signalPath;
    std::unique_ptr<LevelMatcher> levelMatcher; // stops before the path goes
    std::unique_ptr<AnalyserFeed> analyser;
    std::unique_ptr<ResponseFollower> inlineCurve; // the host's GUI thread's; stops before the path goes
    juce::AudioProcessorValueTreeState parameterState;
    // Guards the state tree between hosts saving from worker threads and the editor
    // writing extra values on the message thread. Never taken on the audio thread.
    juce::CriticalSection stateLock;
    ExtraValues extras { parameterState.state, stateLock };
    SwitchReporter switchReporter { getParameters() }; // after the parameters exist
    // Hosts ask for it on every block: looked up once.
    juce::AudioProcessorParameter* const bypassParameter { parameterState.getParameter (parameterIdOf (ParamIndex::Bypass)) };
    // After a program change the host hears every value again, once its own call has
    // returned: a VST3 host changes the program from inside its parameter callback,
    // where the framework's wrapper passes no change on.
    struct AfterProgramChange : juce::AsyncUpdater
    {
        explicit AfterProgramChange (PluginProcessor& p) : processor (p) {}
        void handleAsyncUpdate() override { processor.reportEveryValueToTheHost(); }
        PluginProcessor& processor;
    } afterProgramChange { *this };

public:
    // The host is to hear that the session changed: the editor flips InfoDump, the
    // hidden switch, at its next tick (message thread).
    void requestInfoDumpFlip() noexcept { infoDumpFlipRequested = true; }
    bool takeInfoDumpFlipRequest() noexcept { return std::exchange (infoDumpFlipRequested, false); }

    // What the About card shows: the plug-in format and the system.
    juce::String formatText;
    juce::String systemText;
    // The A/B compare. A switch stores the settings in use, with an edit not yet
    // marked as modified, in the slot it leaves, and loads the other slot when that
    // holds anything (the browser then shows the loaded state's preset and mark).
    CompareSlots compareSlots;
    void switchCompareSlot (int to);
    // Stores the settings in use in the slot not in use.
    void copyToInactiveCompareSlot();

private:
    // Creates the Default preset in the library when it holds none, then loads every
    // Default preset found there.
    void loadDefaultPreset();
    juce::File presetFolder; // the preset library's root folder
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void keepCurrentValuesWhereUnreadable (juce::ValueTree& tree);
    void saveState (juce::MemoryBlock& destination, bool withListeningAids);
    // keepListeningAids: a preset, program or A/B slot leaves Match Level as it is.
    void loadState (const void* data, int sizeInBytes, bool keepListeningAids);
    // The state, saved as it is, would be read back.
    static bool fitsTheReader (const juce::XmlElement& state);
    void reportEveryValueToTheHost();
    void restoreRandomQTableFromState();
    void processInChunks (juce::AudioBuffer<double>& buffer, bool bypassed);
    void reportLatencyIfChanged();
    void markPendingModification();

    std::atomic<bool> modificationWatch { false };
    std::atomic<bool> modifiedMarkPending { false }; // an edit since the last tick of the watch
    bool modifiedMark = false;
    bool infoDumpFlipRequested = false;
    std::atomic<bool> latencyReportPending { false };
    juce::AudioBuffer<double> doubleScratch; // the float callback's double copy
    juce::AudioBuffer<double> doubleView;    // refers to the chunk a callback is processing

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
