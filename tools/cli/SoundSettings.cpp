#include "SoundSettings.h"
#include "Engine/SignalPath.h"
#include "Library/PresetFiles.h"
#include "CliError.h"
#include "Base/PlatformPaths.h"
#include "Base/StateDocument.h"

namespace
{
juce::MemoryBlock readPreset (const juce::File& file)
{
    if (file.isDirectory())
        fail ("preset " + quoted (file) + " is a folder");
    juce::MemoryBlock bytes;
    if (! file.exists())
        fail ("preset file not found: " + quoted (file));
    if (const auto error = StateDocument::readFile (file, bytes); error.isNotEmpty())
        fail ("cannot read preset " + quoted (file) + ": " + error);
    const auto parsed = StateDocument::parse (bytes.getData(), bytes.getSize(), Globals::PluginNameInPresetFile);
    if (parsed.xml == nullptr)
        fail (quoted (file) + " is not a preset: " + parsed.error);
    if (parsed.truncated)
        fail (quoted (file) + " is not a preset: it is truncated");
    return bytes;
}

float parseValue (const juce::String& text, const ParameterInfo& info)
{
    const auto s = text.trim().toStdString();
    char* end = nullptr;
    const double value = std::strtod (s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || ! std::isfinite (value))
        fail ("not a number for " + juce::String (info.id) + ": '" + text + "'");
    if (value < (double) info.minimum || value > (double) info.maximum)
        fail ("value " + text.trim() + " for " + juce::String (info.id) + " is outside " + juce::String (info.minimum) + " to "
              + juce::String (info.maximum));
    return (float) value;
}
} // namespace

bool SoundSettings::parse (const juce::StringArray& args, int& i, const juce::File& cwd)
{
    const auto& option = args[i];
    auto next = [&]() -> juce::String {
        if (i + 1 >= args.size())
            fail ("missing value after " + option);
        return args[++i];
    };

    if (option == "--preset")
        preset = cwd.getChildFile (next());
    else if (option == "--default-preset")
        machineDefaultPreset = true;
    else if (option == "--set")
    {
        const auto setting = next();
        if (! setting.containsChar ('='))
            fail ("--set expects ID=VALUE, got '" + setting + "'");
        const auto id = setting.upToFirstOccurrenceOf ("=", false, false).trim();
        const int index = parameterIndexOf (id);
        if (index < 0)
            fail ("unknown parameter ID '" + id + "' (fb12 params lists them)");
        values.emplace_back (id, parseValue (setting.fromFirstOccurrenceOf ("=", false, false), parameterTable()[(size_t) index]));
    }
    else if (option == "--seed")
    {
        const auto text = next().trim();
        if (! text.containsOnly ("0123456789") || text.isEmpty() || text.length() > 15)
            fail ("--seed expects a whole number from 0 to 999999999999999, got '" + text + "'");
        seed = text.getLargeIntValue();
    }
    else
        return false;
    return true;
}

void SoundSettings::load()
{
    if (machineDefaultPreset)
    {
        const auto file = defaultPresetFile();
        if (file == juce::File())
            fail ("there is no Default preset in " + quoted (PlatformPaths::presetRootFolder()));
        defaultBytes = readPreset (file);
    }
    if (preset != juce::File())
        presetBytes = readPreset (preset);
}

juce::File SoundSettings::defaultPresetFile() const
{
    const auto found = PresetFiles::findDefaultPresets (PlatformPaths::presetRootFolder());
    return found.isEmpty() ? juce::File() : found.getLast();
}

std::unique_ptr<PluginProcessor> SoundSettings::makeProcessor() const
{
    auto processor = std::make_unique<PluginProcessor> (PluginProcessor::DefaultPreset::skip);
    for (auto* bytes : { &defaultBytes, &presetBytes })
        if (! bytes->isEmpty())
            processor->setStateInformation (bytes->getData(), (int) bytes->getSize());
    for (const auto& [id, value] : values)
    {
        auto* parameter = processor->getParameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    return processor;
}

void SoundSettings::seedNoise (PluginProcessor& processor) const
{
    if (seed)
        processor.getSignalPath().noiseSource->setSeed (*seed);
}

juce::String SoundSettings::usage()
{
    return "[--preset FILE] [--default-preset] [--set ID=VALUE]... [--seed N]";
}
