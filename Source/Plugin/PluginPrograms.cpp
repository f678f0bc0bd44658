#include "PluginProcessor.h"

// The host's programs: program 0 is the Default (the initial settings), program n
// the n-th factory preset of the table. The current program is the one the state's
// preset name names, so a restored state brings its program back with it and a
// host setting the program it reads back loads nothing.

namespace
{
const std::vector<FactoryPresets::Preset>& programPresets()
{
    static const auto presets = [] {
        std::vector<FactoryPresets::Preset> list (1);
        list[0].name = "Default";
        for (auto& preset : FactoryPresets::all())
            list.push_back (std::move (preset));
        return list;
    }();
    return presets;
}
} // namespace

int PluginProcessor::getNumPrograms()
{
    return (int) programPresets().size();
}

const juce::String PluginProcessor::getProgramName (int index)
{
    const auto& presets = programPresets();
    return juce::isPositiveAndBelow (index, (int) presets.size()) ? presets[(size_t) index].key() : juce::String();
}

int PluginProcessor::getCurrentProgram()
{
    const auto key = extras.presetKey();
    const auto& presets = programPresets();
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].key() == key)
            return (int) i;
    return 0;
}

void PluginProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, getNumPrograms()))
        return;
    if (programStates == nullptr)
        programStates = factoryPresetStates();
    // A load, not an edit: no modified mark (the browser watches again once it follows).
    stopModificationWatch();
    const auto bytes = programStates (programPresets()[(size_t) index]);
    // A program holds no editor size: the window keeps the one the user gave it.
    const auto windowSize = extras.storedWindowSize();
    loadState (bytes.getData(), (int) bytes.getSize(), true);
    extras.setStoredWindowSize (windowSize);
    modifiedMark = false;
    afterProgramChange.triggerAsyncUpdate();
}
