#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The preset library's primitive steps: the Default preset, preset keys and the
// atomic write of a preset file.
class PMUtils
{
public:
    // Creates the Default preset if the folder holds none, then loads it.
    void loadDefaultPreset (juce::AudioProcessor& processor);

    // "Drums/Punchy" for <root>/Drums/Punchy.FB12preset.
    static juce::String presetKeyFor (const juce::File& presetFile, const juce::File& root);
    static juce::File fileForPresetKey (const juce::String& key, const juce::File& root);
    static bool isDefaultPresetName (const juce::String& nameWithoutExtension);
    static bool isPresetFile (const juce::File& f);
    static juce::String makeLegalName (const juce::String& text);

    // Writes bytes through a temporary file swapped into place: on failure the old
    // file stays as it was. The hook lets tests make the swap fail.
    static bool writePresetFile (const juce::File& target, const juce::MemoryBlock& bytes);
    static std::function<bool (const juce::File& temp, const juce::File& target)> replaceHookForTests;

    juce::File presetFolder;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    juce::UndoManager* undoManager = nullptr;
};
