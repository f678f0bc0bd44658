#include "PluginProcessor.h"
#include "../Base/StateDocument.h"
#include "../Engine/SignalPath.h"

// parameterChanged may run on any thread (host automation, the editor, a state
// restore, even the audio thread). It hands the value to the signal path, which
// marks the derived settings stale and rebuilds them at the start of its next
// block, so it never runs with a half-replaced coefficient set.

void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const int index = parameterIndexOf (parameterID);
    if (index < 0)
        return;
    const auto p = (ParamIndex) index;

    if (modificationWatch.load() && p != ParamIndex::Bypass && p != ParamIndex::InfoDump)
        modifiedMarkPending = true;

    if (p == ParamIndex::InfoDump)
        return;

    signalPath->setValue (p, newValue);

    if (p == ParamIndex::Bypass || p == ParamIndex::OsOn || p == ParamIndex::OsType)
    {
        // The audio thread follows the oversampling choice from its block settings;
        // hosts must hear about latency on the message thread only.
        if (juce::MessageManager::existsAndIsCurrentThread())
            reportLatencyIfChanged();
        else
            latencyReportPending = true;
    }
}

void PluginProcessor::setRandomQTable (const std::array<float, Globals::numFilterSlots>& values)
{
    signalPath->setRandomQTable (values);
    for (int i = 0; i < Globals::numFilterSlots; ++i)
        extras.setRandomQ (i, values[(size_t) i]);
}

std::array<float, Globals::numFilterSlots> PluginProcessor::getRandomQTable() const noexcept
{
    return signalPath->getRandomQTable();
}

void PluginProcessor::restoreRandomQTableFromState()
{
    // The state's own "RND" values, or the table's start values when it has none. A
    // set holding a value the draw cannot produce (1e-40 would silence the bands) is
    // refused: the current values stay.
    auto values = Globals::qTableB.snapshot();
    std::array<float, Globals::numFilterSlots> stored {};
    bool complete = true;
    for (int i = 0; i < Globals::numFilterSlots && complete; ++i)
    {
        const auto v = extras.randomQ (i);
        if (v.has_value() && ! Globals::isDrawableRandomQ (*v))
            return;
        complete = v.has_value();
        stored[(size_t) i] = complete ? (float) *v : 0.0f;
    }
    if (complete)
        values = stored;
    signalPath->setRandomQTable (values);
}
