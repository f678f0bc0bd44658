#include "PluginProcessor.h"
#include "../Engine/SignalPath.h"
#include "../Engine/LevelMatcher.h"
#include "../Engine/AnalyserFeed.h"
#include "../Engine/ResponseFollower.h"
#include "../Base/PlatformPaths.h"

namespace
{
juce::String describeSystem()
{
#if JUCE_MAC
    return "Mac OSX " + juce::SystemStats::getOperatingSystemName().fromFirstOccurrenceOf ("Mac OSX ", false, false);
#else
    // On Linux the framework names the kernel ("Linux 6.1..."): keep that.
    return juce::SystemStats::getOperatingSystemName();
#endif
}

constexpr int latencyReportTimerID = 1;
} // namespace

PluginProcessor::PluginProcessor (DefaultPreset defaultPreset)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      signalPath (std::make_unique<SignalPath> (getMainBusNumInputChannels(), getMainBusNumOutputChannels())),
      levelMatcher (std::make_unique<LevelMatcher> (*signalPath)),
      analyser (std::make_unique<AnalyserFeed>()),
      // No undo manager: nothing undoes, and one attached to the parameter state
      // would record every automated value for the rest of the session.
      parameterState (*this, nullptr, Globals::PluginNameInPresetFile, createParameterLayout())
{
    presetFolder = PlatformPaths::presetRootFolder();

    formatText = getWrapperTypeDescription (wrapperType);
    systemText = describeSystem();

    // The Standalone's A/B slots come back with it (a host keeps the settings in use).
    if (wrapperType == wrapperType_Standalone)
    {
        compareSlots.keepIn (PlatformPaths::userSettingsFile (Globals::PluginFolderName + "_Compare.settings"));
        compareSlots.restore();
    }

    for (auto& id : parameterIDs)
        parameterState.addParameterListener (id, this);

    if (defaultPreset == DefaultPreset::load)
        loadDefaultPreset();

    setProcessingPrecision (doublePrecision);
    // Latency changes made off the message thread reach the host within 100 ms.
    startTimer (latencyReportTimerID, 100);
}

PluginProcessor::~PluginProcessor()
{
    // A host may destroy the processor on a thread of its own while the framework's
    // message thread runs a timer of ours or of the parameter state, both of which write
    // the state tree (a host that loaded and unloaded the LV2 crashed now and then in
    // such a write). Hold the message thread until every member is gone, as the
    // framework's VST3 wrapper does around its instance.
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && ! mm->currentThreadHasLockedMessageManager())
        teardownLock.emplace();

    stopTimer (0);
    stopTimer (latencyReportTimerID);
    for (auto& id : parameterIDs)
        parameterState.removeParameterListener (id, this);
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    const auto& table = parameterTable();

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& info = table[i];
        parameterIDs.add (info.id);
        const auto name = juce::translate (info.name);
        const float defaultValue = info.defaultValue;
        const auto textRule = info.textRule;
        const auto parseRule = info.parseRule;

        if (info.isSwitch)
        {
            auto attributes = juce::AudioParameterBoolAttributes()
                                  .withStringFromValueFunction ([textRule] (bool on, int) {
                                      return parameterValueToText (textRule, on ? 1.0f : 0.0f);
                                  })
                                  .withValueFromStringFunction ([parseRule] (const juce::String& text) {
                                      return parameterTextToValue (parseRule, text) != 0.0f;
                                  });
            layout.add (std::make_unique<SwitchParameter> (juce::ParameterID { info.id, 1 }, name, defaultValue != 0.0f, attributes));
        }
        else
        {
            auto attributes = juce::AudioParameterFloatAttributes()
                                  .withStringFromValueFunction ([textRule] (float v, int) {
                                      return parameterValueToText (textRule, v);
                                  })
                                  .withValueFromStringFunction ([parseRule] (const juce::String& text) {
                                      return parameterTextToValue (parseRule, text);
                                  });
            juce::NormalisableRange<float> range (info.minimum, info.maximum, info.interval, info.skew, false);
            layout.add (std::make_unique<ContinuousParameter> (juce::ParameterID { info.id, 1 }, name, range, defaultValue, attributes));
        }
    }
    return layout;
}

//==============================================================================
juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    return bypassParameter;
}

void PluginProcessor::numChannelsChanged()
{
    signalPath->setChannelCounts (getMainBusNumInputChannels(), getMainBusNumOutputChannels());
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
void PluginProcessor::prepareToPlay (double sampleRate, int maxBlock)
{
    maxBlock = juce::jmax (1, maxBlock);
    const int inputs = getMainBusNumInputChannels(), outputs = getMainBusNumOutputChannels();
    signalPath->setChannelCounts (inputs, outputs);
    signalPath->prepare (sampleRate, maxBlock);
    doubleScratch.setSize (juce::jmax (1, inputs, outputs), maxBlock);

    // Replaying every parameter makes all derived settings consistent with the new rate.
    for (auto& id : parameterIDs)
        if (auto* value = parameterState.getRawParameterValue (id))
            parameterChanged (id, value->load());
    signalPath->applyPendingSettings();

    setLatencySamples (signalPath->latencySamples());
}

double PluginProcessor::getTailLengthSeconds() const
{
    return signalPath->tailSeconds();
}

void PluginProcessor::processInChunks (juce::AudioBuffer<double>& buffer, bool bypassed)
{
    const int total = buffer.getNumSamples();
    const int prepared = signalPath->maximumBlockSize();
    const int chunk = prepared > 0 ? prepared : total;
    for (int start = 0; start < total; start += chunk)
    {
        const int len = juce::jmin (chunk, total - start);
        doubleView.setDataToReferTo (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, len);
        if (bypassed)
            signalPath->processBypassed (doubleView);
        else
            signalPath->process (doubleView);
    }
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    if (buffer.getNumSamples() < 1)
        return;
    analyser->takeInput (buffer, getTotalNumInputChannels());
    processInChunks (buffer, false);
    analyser->takeOutput (buffer, getTotalNumOutputChannels());
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    if (buffer.getNumSamples() < 1)
        return;
    analyser->takeInput (buffer, getTotalNumInputChannels());
    processInChunks (buffer, true);
    analyser->takeOutput (buffer, getTotalNumOutputChannels());
}

namespace
{
// Runs fn over a double copy of the float buffer, chunk by chunk through a
// preallocated scratch buffer, and writes the result back. view is set to refer to
// each chunk of the scratch buffer (kept between calls: building a buffer object
// every block costs more than a short block's conversion).
template <typename Fn>
void processFloatThroughDouble (juce::AudioBuffer<float>& buffer, juce::AudioBuffer<double>& scratch,
                                juce::AudioBuffer<double>& view, int chunk, Fn&& fn)
{
    const int total = buffer.getNumSamples();
    const int chans = juce::jmin (buffer.getNumChannels(), scratch.getNumChannels());
    chunk = juce::jmin (chunk > 0 ? chunk : total, scratch.getNumSamples() > 0 ? scratch.getNumSamples() : total);
    if (chans == 0 || chunk <= 0)
        return;

    for (int start = 0; start < total; start += chunk)
    {
        const int len = juce::jmin (chunk, total - start);
        view.setDataToReferTo (scratch.getArrayOfWritePointers(), chans, 0, len);
        for (int ch = 0; ch < chans; ++ch)
        {
            const float* src = buffer.getReadPointer (ch, start);
            double* dst = view.getWritePointer (ch);
            for (int i = 0; i < len; ++i)
                dst[i] = (double) src[i];
        }
        fn (view);
        for (int ch = 0; ch < chans; ++ch)
        {
            const double* src = view.getReadPointer (ch);
            float* dst = buffer.getWritePointer (ch, start);
            for (int i = 0; i < len; ++i)
                dst[i] = (float) src[i];
        }
    }
}
} // namespace

FB12_BLOCK_CODE void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (buffer.getNumSamples() < 1)
        return;
    analyser->takeInput (buffer, getTotalNumInputChannels());
    // Silence through a resting path is silence: no conversion either way.
    if (signalPath->restsThrough (buffer))
        buffer.clear();
    else
        processFloatThroughDouble (buffer, doubleScratch, doubleView, signalPath->maximumBlockSize(),
                                   [this] (juce::AudioBuffer<double>& b) { signalPath->process (b); });
    analyser->takeOutput (buffer, getTotalNumOutputChannels());
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (buffer.getNumSamples() < 1)
        return;
    analyser->takeInput (buffer, getTotalNumInputChannels());
    processFloatThroughDouble (buffer, doubleScratch, doubleView, signalPath->maximumBlockSize(),
                               [this] (juce::AudioBuffer<double>& b) { signalPath->processBypassed (b); });
    analyser->takeOutput (buffer, getTotalNumOutputChannels());
}

float PluginProcessor::getMirror (ParamIndex p) const noexcept
{
    return signalPath->value (p);
}

void PluginProcessor::setMirror (ParamIndex p, float v) noexcept
{
    signalPath->setValue (p, v);
}

//==============================================================================
void PluginProcessor::startModificationWatch()
{
    modificationWatch = true;
    startTimer (0, 1000);
}

void PluginProcessor::stopModificationWatch()
{
    stopTimer (0);
    modificationWatch = false;
    modifiedMarkPending = false; // a change waiting from before the stop is not an edit
}

void PluginProcessor::timerCallback (int timerID)
{
    if (timerID == 0)
    {
        markPendingModification();
    }
    else if (timerID == latencyReportTimerID)
    {
        if (latencyReportPending.exchange (false))
            reportLatencyIfChanged();
    }
}

void PluginProcessor::reportLatencyIfChanged()
{
    const int latency = signalPath->latencySamples();
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}

//==============================================================================
FactoryPresets::StateMaker PluginProcessor::factoryPresetStates()
{
    // One processor serves every preset: back to the initial values, then the settings.
    auto processor = std::make_shared<std::unique_ptr<PluginProcessor>>();
    return [processor] (const FactoryPresets::Preset& preset) {
        if (*processor == nullptr)
            *processor = std::make_unique<PluginProcessor> (DefaultPreset::skip);
        auto& p = **processor;
        auto& state = p.getParameterState();
        for (auto* parameter : p.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        for (const auto& [id, value] : preset.settings)
            if (auto* parameter = state.getParameter (id))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        p.extraValues().setPresetKey (preset.key());
        juce::MemoryBlock bytes;
        p.getStateInformation (bytes);
        return bytes;
    };
}
