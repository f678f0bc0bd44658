/*
 * Collects the options that set up the sound: a preset given by file, library name or factory
 * name, the machine's Default preset, parameter values and a noise seed. It then loads the preset
 * bytes and builds a processor from them. parse runs while the arguments are read and load runs
 * after that; makeProcessor and seedNoise come once load has filled in the bytes.
 */
#include "SoundSettings.h"
#include "Engine/SignalPath.h"
#include "Library/FactoryPresets.h"
#include "Library/PresetFiles.h"
#include "CliError.h"
#include "Base/PlatformPaths.h"
#include "Base/StateDocument.h"
#include "TypedParameters.h"

namespace
{
// Checks run in order (folder, existence, readability, parse), so each failure gets its own
// message; the unparsed bytes are returned for setStateInformation.
juce::MemoryBlock readPreset (const juce::File& file)
{
    if (file.isDirectory())
        fail ("preset " + quoted (file) + " is a folder");
    juce::MemoryBlock bytes;
    if (! file.exists())
        fail ("preset not found: " + quoted (file) + " is no file, and no preset of the library or the factory has that name (fb12 presets lists them)");
    if (const auto error = StateDocument::readFile (file, bytes); error.isNotEmpty())
        fail ("cannot read preset " + quoted (file) + ": " + error);
    const auto parsed = StateDocument::parse (bytes.getData(), bytes.getSize(), Globals::PluginNameInPresetFile);
    if (parsed.xml == nullptr)
        fail (quoted (file) + " is not a preset: " + parsed.error);
    if (parsed.truncated)
        fail (quoted (file) + " is not a preset: it is truncated");
    return bytes;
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

    // Returns false for options it does not own and leaves them to the caller; next() moves i past
    // each value it takes.
    if (option == "--preset")
        choosePreset (next(), cwd);
    else if (option == "--default-preset")
        machineDefaultPreset = true;
    else if (option == "--set")
    {
        const auto setting = next();
        if (! setting.containsChar ('='))
            fail ("--set expects NAME=VALUE or ID=VALUE, got '" + setting + "'");
        // The key is what comes before the first '=' and the value is everything after it:
        // "Mix=1=2" gives Mix the value "1=2".
        const auto key = setting.upToFirstOccurrenceOf ("=", false, false).trim();
        const int index = TypedParameters::find (key);
        if (index < 0)
            fail ("unknown parameter '" + key + "'; the nearest names are '" + TypedParameters::nearest (key).joinIntoString ("', '")
                  + "' (fb12 params lists them)");
        const auto& info = parameterTable()[(size_t) index];
        const auto text = setting.fromFirstOccurrenceOf ("=", false, false);
        // Repeats are all kept in order; makeProcessor applies them in turn, so the last one for a
        // parameter wins.
        values.emplace_back (info.id, TypedParameters::isId (key) ? TypedParameters::parseStored (info, text) : TypedParameters::parseTyped (info, text));
    }
    else if (option == "--seed")
    {
        const auto text = next().trim();
        // One to fifteen digits with no sign, so the value fits a 64-bit integer.
        if (! text.containsOnly ("0123456789") || text.isEmpty() || text.length() > 15)
            fail ("--seed expects a whole number from 0 to 999999999999999, got '" + text + "'");
        seed = text.getLargeIntValue();
    }
    else
        return false;
    return true;
}

void SoundSettings::choosePreset (const juce::String& text, const juce::File& cwd)
{
    preset = cwd.getChildFile (text);
    // Each --preset replaces the choice before it, whether that was a file or a factory preset.
    factoryPreset = {};
    // An existing path, an absolute path or a name with the preset extension stays a file, and
    // load reports it if it is missing.
    if (preset.exists() || juce::File::isAbsolutePath (text) || text.endsWithIgnoreCase (Globals::PresetExtension))
        return;
    if (const auto inLibrary = PresetFiles::fileForPresetKey (text.trim(), PlatformPaths::presetRootFolder()); inLibrary.existsAsFile())
    {
        preset = inLibrary;
        return;
    }
    // A name that matches no library preset is tried against the factory keys, ignoring case; with
    // no match the cwd-relative file stays, for load to reject.
    for (const auto& p : FactoryPresets::all())
        if (p.key().equalsIgnoreCase (text.trim()))
        {
            factoryPreset = p.key();
            preset = juce::File();
            return;
        }
}

juce::String SoundSettings::presetName() const
{
    if (factoryPreset.isNotEmpty())
        return PresetFiles::presetNameForKey (factoryPreset);
    return preset != juce::File() ? preset.getFileNameWithoutExtension() : juce::String();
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
    if (factoryPreset.isNotEmpty())
        for (const auto& p : FactoryPresets::all())
            if (p.key() == factoryPreset)
                presetBytes = PluginProcessor::factoryPresetStates() (p);
}

juce::File SoundSettings::defaultPresetFile() const
{
    const auto found = PresetFiles::findDefaultPresets (PlatformPaths::presetRootFolder());
    // When several Default presets are found, the last one is used.
    return found.isEmpty() ? juce::File() : found.getLast();
}

std::unique_ptr<PluginProcessor> SoundSettings::makeProcessor() const
{
    auto processor = std::make_unique<PluginProcessor> (PluginProcessor::DefaultPreset::skip);
    // The Default preset comes first, then the chosen preset over it, then the --set values, so
    // each later source overrides the earlier ones.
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
    // Without --seed the noise keeps whatever seed the processor already has.
    if (seed)
        processor.getSignalPath().grainNoise->setSeed (*seed);
}

juce::String SoundSettings::usage()
{
    return "[--preset FILE|NAME] [--default-preset] [--set NAME=VALUE]... [--seed N]";
}
