#pragma once

#include "Plugin/PluginProcessor.h"

// The options that choose what the processor sounds like, shared by the commands
// that run it: --preset FILE|NAME, --default-preset, --set NAME=VALUE and --seed N.
struct SoundSettings
{
    juce::File preset;          // a preset file, where --preset names one
    juce::String factoryPreset; // the key of a factory preset, where --preset names one
    bool machineDefaultPreset = false;
    std::vector<std::pair<juce::String, float>> values;
    std::optional<juce::int64> seed;

    // Takes the option at args[i] (and its value) when it is one of these; i then
    // points at the last argument used.
    bool parse (const juce::StringArray& args, int& i, const juce::File& cwd);

    // What --preset names: a file path as given; else a preset of the user's library
    // by "folder/name"; else a factory preset by "folder/name". A name none of them
    // has stays a path, reported as not found.
    void choosePreset (const juce::String& text, const juce::File& cwd);
    // The preset's name for titles, or nothing.
    juce::String presetName() const;

    // Reads and checks the preset files; throws CliError when one is not a preset.
    void load();
    // The machine's Default preset file, or none.
    juce::File defaultPresetFile() const;

    // A processor that starts from the initial values (the machine's Default preset
    // only when asked), then takes the presets and the values in that order.
    std::unique_ptr<PluginProcessor> makeProcessor() const;

    // Applies the noise seed; after prepareToPlay, which draws none.
    void seedNoise (PluginProcessor&) const;

    static juce::String usage();

private:
    juce::MemoryBlock defaultBytes, presetBytes;
};
