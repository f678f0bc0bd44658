#include "Commands.h"
#include "CliError.h"
#include "Base/Globals.h"
#include "Base/PlatformPaths.h"
#include "Library/FactoryPresets.h"
#include "Library/FolderScan.h"
#include "Library/PresetFiles.h"

#include <iostream>
#include <map>

namespace
{
// Every preset file below a library folder, links and hidden names left out.
void collect (const juce::File& folder, const juce::File& root, std::map<juce::String, juce::File>& found, int depth = 0)
{
    if (depth > 32)
        return;
    const auto entries = FolderScan::read (folder);
    for (const auto& f : entries.files)
        if (f.hasFileExtension (Globals::PresetExtension))
            found.emplace (PresetFiles::presetKeyFor (f, root), f);
    for (const auto& sub : entries.folders)
        collect (sub, root, found, depth + 1);
}

juce::String jsonString (const juce::String& text)
{
    return juce::JSON::toString (juce::var (text));
}
} // namespace

// fb12 presets [--json]: the presets --preset takes by name, the user's library and
// the factory's, each name once ("folder/name"); a name in both is the library's.
int runPresets (const juce::StringArray& args)
{
    const bool json = args.size() == 2 && args[1] == "--json";
    if (args.size() > 2 || (args.size() == 2 && ! json))
        fail ("presets takes only --json, got '" + args[1] + "'");

    std::map<juce::String, juce::File> library;
    if (const auto root = PlatformPaths::presetRootFolder(); root.isDirectory())
        collect (root, root, library);
    std::map<juce::String, bool> names; // name -> from the factory
    for (const auto& p : FactoryPresets::all())
        names[p.key()] = true;
    for (const auto& [key, file] : library)
        names.emplace (key, false);

    if (! json)
    {
        for (const auto& [key, factory] : names)
            std::cout << key << '\n';
        return 0;
    }
    std::cout << "[";
    bool first = true;
    for (const auto& [key, factory] : names)
    {
        const auto inLibrary = library.find (key);
        std::cout << (first ? "\n" : ",\n") << "  {\"name\": " << jsonString (key) << ", \"factory\": " << (factory ? "true" : "false")
                  << ", \"file\": " << (inLibrary != library.end() ? jsonString (inLibrary->second.getFullPathName()) : juce::String ("null")) << "}";
        first = false;
    }
    std::cout << "\n]\n";
    return 0;
}
