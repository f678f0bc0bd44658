#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>
#include <vector>

// The factory presets, from the table in presets/factory.tsv compiled into the
// plug-in. Each is the initial state with a few settings changed, stored under its
// folder in the preset library.
namespace FactoryPresets
{
struct Preset
{
    juce::String folder, name, description;
    std::vector<std::pair<juce::String, float>> settings; // parameter ID, real value
    juce::StringArray unknownKeys;                        // keys the table names but no parameter has

    // The preset key in the state: "folder/name", or the name of one at the root.
    juce::String key() const { return folder.isEmpty() ? name : folder + "/" + name; }
};

std::vector<Preset> all();

// Makes the state bytes of one preset, as the plug-in would save it: the plug-in
// supplies it (PluginProcessor::factoryPresetStates), the library only stores them.
using StateMaker = std::function<juce::MemoryBlock (const Preset&)>;

struct InstallResult
{
    int written = 0;
    juce::String error; // the first thing that could not be read or written, if any
    bool busy = false;  // another instance held the library's lock past the wait: nothing done
};

// Writes the factory presets into a preset library: only those not installed there
// before (a list in the hidden file ".factory-presets" remembers them, so a preset
// the user deleted stays deleted), and never over a file that exists. Instances
// installing at once take turns, each waiting up to lockWaitMs for the others. A
// list that cannot be read writes nothing.
InstallResult installInto (const juce::File& root, const StateMaker& stateOf, int lockWaitMs = 3000);
} // namespace FactoryPresets
