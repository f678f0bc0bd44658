#pragma once

#include "Plugin/PluginProcessor.h"

// The options that choose what the processor sounds like, shared by the commands
// that run it: --preset FILE, --default-preset, --set ID=VALUE and --seed N.
struct SoundSettings
{
    juce::File preset;
    bool machineDefaultPreset = false;
    std::vector<std::pair<juce::String, float>> values;
    std::optional<juce::int64> seed;

    // Takes the option at args[i] (and its value) when it is one of these; i then
    // points at the last argument used.
    bool parse (const juce::StringArray& args, int& i, const juce::File& cwd);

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
