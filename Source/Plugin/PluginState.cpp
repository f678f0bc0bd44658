#include "PluginProcessor.h"
#include "../Engine/LevelMatcher.h"
#include "../Base/StateDocument.h"
#include "../Library/PresetFiles.h"

// The plug-in's one document: the parameter state's tree with its keyed extra
// values. Hosts save it from worker threads while the editor writes extra values on
// the message thread, so every access to the tree goes through stateLock.

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    saveState (destData, true);
}

void PluginProcessor::saveState (juce::MemoryBlock& destData, bool withListeningAids)
{
    // A host may have just written a switch with a value between 0 and 1 and read
    // its own copy right after the save: it hears the exact value first.
    switchReporter.reportBeforeSave();
    // Likewise the values of a program just chosen, where the thread allows.
    if (juce::MessageManager::existsAndIsCurrentThread())
        afterProgramChange.handleUpdateNowIfNeeded();

    juce::ValueTree state;
    {
        const juce::ScopedLock sl (stateLock);
        state = parameterState.copyState();
    }
    if (! withListeningAids)
        ExtraValues::withoutListeningAids (state);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    loadState (data, sizeInBytes, false);
}

void PluginProcessor::loadState (const void* data, int sizeInBytes, bool keepListeningAids)
{
    const bool matching = isMatchLevelOn();
    const bool overlayOpen = extras.responseOverlay();
    if (sizeInBytes <= 0)
        return;
    const auto parsed = StateDocument::parse (data, (size_t) sizeInBytes, parameterState.state.getType().toString());
    if (parsed.xml == nullptr)
        return;
    auto tree = juce::ValueTree::fromXml (*parsed.xml);
    if (! tree.isValid())
        return;
    // What is saved from this state must load again: the writer escapes characters
    // a reader accepts raw (">" becomes four), so a state near the limit grows past it.
    ExtraValues::dropOverlongValues (tree);
    if (auto xml = tree.createXml(); xml == nullptr || ! fitsTheReader (*xml))
        return;

    {
        const juce::ScopedLock sl (stateLock);
        keepCurrentValuesWhereUnreadable (tree);
        parameterState.replaceState (tree);
        reportEveryValueToTheHost();
        restoreRandomQTableFromState();
    }
    // A state from before Match Level, or saved with it off, has no entry: off.
    if (keepListeningAids)
    {
        extras.setMatchLevel (matching);
        extras.setResponseOverlay (overlayOpen);
    }
    else
        levelMatcher->setEnabled (extras.matchLevel());
}

void PluginProcessor::setMatchLevel (bool on)
{
    extras.setMatchLevel (on);
    levelMatcher->setEnabled (on);
}

bool PluginProcessor::isMatchLevelOn() const noexcept
{
    return levelMatcher->isEnabled();
}

PluginProcessor::MatchLevelReading PluginProcessor::matchLevelReading() const noexcept
{
    const auto status = levelMatcher->status();
    return { status.gainDecibels, status.capped, status.pending };
}

bool PluginProcessor::fitsTheReader (const juce::XmlElement& state)
{
    juce::MemoryBlock saved;
    copyXmlToBinary (state, saved);
    return StateDocument::parse (saved.getData(), saved.getSize(), state.getTagName()).error.isEmpty();
}

void PluginProcessor::keepCurrentValuesWhereUnreadable (juce::ValueTree& tree)
{
    // A value that is not a finite number (text, "nan", "inf") would reach the signal
    // path as it is and could silence it for good: that parameter keeps its value.
    static const juce::Identifier valueProperty ("value");
    for (auto child : tree)
    {
        if (! child.hasType (Globals::ParameterChildType) || ! child.hasProperty (valueProperty))
            continue;
        const auto id = child["id"].toString();
        if (parameterIndexOf (id) < 0 || StateDocument::finiteNumber (child[valueProperty]))
            continue;
        if (auto* current = parameterState.getRawParameterValue (id))
            child.setProperty (valueProperty, (double) current->load(), nullptr);
    }
}

void PluginProcessor::reportEveryValueToTheHost()
{
    // The restore skips every parameter whose value did not change, so a host that
    // keeps its own copy of the values is told every value the state holds.
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void PluginProcessor::loadDefaultPreset()
{
    auto defaults = PresetFiles::findDefaultPresets (presetFolder);

    if (defaults.isEmpty() && presetFolder.createDirectory().wasOk())
    {
        extras.setPresetKey ("Default");
        extras.setWindowSize (1167.0, 332.5);

        // Only ever through the atomic write: a failed write leaves no empty Default
        // behind, so the next instance tries again.
        juce::MemoryBlock bytes;
        getStateInformation (bytes);
        const auto file = presetFolder.getChildFile ("Default" + Globals::PresetExtension);
        if (PresetFiles::writePresetFile (file, bytes))
            defaults.add (file);
    }

    for (auto& f : defaults)
    {
        juce::MemoryBlock bytes;
        if (StateDocument::readFile (f, bytes).isEmpty())
            setStateInformation (bytes.getData(), (int) bytes.getSize());
    }
}

//==============================================================================
void PluginProcessor::markPendingModification()
{
    // An edit made less than a tick ago belongs to the settings it was made in.
    if (modifiedMarkPending.exchange (false))
    {
        extras.setModifiedMark (true);
        modifiedMark = true;
    }
}

void PluginProcessor::switchCompareSlot (int to)
{
    markPendingModification();
    stopModificationWatch(); // the load below is no edit; the browser starts the watch again
    getStateInformation (compareSlots.slot (compareSlots.active()));
    compareSlots.setActive (to);
    if (const auto& from = compareSlots.slot (to); ! from.isEmpty())
        loadState (from.getData(), (int) from.getSize(), true);
    compareSlots.store(); // the browser then shows the loaded state's preset and mark
}

void PluginProcessor::copyToInactiveCompareSlot()
{
    markPendingModification();
    getStateInformation (compareSlots.slot (1 - compareSlots.active()));
    compareSlots.store();
}
