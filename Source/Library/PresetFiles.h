#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The preset library's primitive steps: finding Default presets, preset keys and
// names, and the atomic write of a preset file. It knows nothing of the plug-in.
class PresetFiles
{
public:
    // The "Default" preset files of a folder (any letter case), or of its whole tree.
    static juce::Array<juce::File> findDefaultPresets (const juce::File& folder, bool searchSubfolders = false);

    // "Drums/Punchy" for <root>/Drums/Punchy.FB12preset.
    static juce::String presetKeyFor (const juce::File& presetFile, const juce::File& root);
    static juce::File fileForPresetKey (const juce::String& key, const juce::File& root);
    // The name a key shows ("B" for "A/B"); empty when the state names no preset.
    static juce::String presetNameForKey (const juce::String& key);
    static bool isDefaultPresetName (const juce::String& nameWithoutExtension);
    static bool isPresetFile (const juce::File& f);
    // The folder itself (letter case aside, as the library compares folders) or
    // anything below it.
    static bool isSameOrInside (const juce::File& candidate, const juce::File& folder);
    static juce::String makeLegalName (const juce::String& text);

    // A new file for "Save as" in folder: name, else name(2), name(3) ... never an existing file.
    static juce::File saveAsTarget (const juce::File& folder, const juce::String& name);
    // "Set Default Size": the window size entries of every Default preset below the
    // folder take this size (a missing entry is added at the base size). Only the
    // Default presets are rewritten, each read with the checks of any state. Done
    // under the library's lock, waited for briefly: answers why nothing was written.
    static juce::String storeWindowSizeInDefaults (const juce::File& folder, int width, int height, float baseWidth, float baseHeight);

    // How long the message thread waits for another instance's short hold of the
    // library's lock before it reports the library busy (it never writes without it).
    static constexpr int lockWaitMs = 250;

    // Writes bytes through a temporary file swapped into place: on failure the old
    // file stays as it was. The hook lets tests make the swap fail.
    static bool writePresetFile (const juce::File& target, const juce::MemoryBlock& bytes);
    static std::function<bool (const juce::File& temp, const juce::File& target)> replaceHookForTests;
};
