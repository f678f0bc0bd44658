/*
 * Stores favourite presets as full paths in a per-user properties file. openSettings opens that
 * file, in the redirected folder when PlatformPaths supplies one. load reads the list, callers
 * edit it with add and remove, and save writes it back joined by newlines. A null settings pointer
 * makes load return an empty list and save do nothing.
 */
#include "PresetFavorites.h"
#include "../Globals.h"
#include "../PlatformPaths.h"

namespace PresetFavorites
{
juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options o;
    o.applicationName = Globals::PluginFolderName + "_Presets";
    o.filenameSuffix = "settings";
    o.folderName = Globals::MakerFolderName;
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    // Changes reach the disk 200 ms after the last setValue rather than on every call.
    o.millisecondsBeforeSaving = 200;
    o.processLock = nullptr;
    return o;
}

std::unique_ptr<juce::PropertiesFile> openSettings()
{
    const auto options = settingsOptions();
    const auto redirected = PlatformPaths::userSettingsFolder();
    // An empty File means no redirect, so the framework's default location from the options is
    // used.
    if (redirected != juce::File())
    {
        const auto file = redirected.getChildFile (options.folderName)
                              .getChildFile (options.applicationName + "." + options.filenameSuffix);
        return std::make_unique<juce::PropertiesFile> (file, options);
    }
    return std::make_unique<juce::PropertiesFile> (options);
}

juce::StringArray load (juce::PropertiesFile* settings)
{
    juce::StringArray list;
    if (settings == nullptr)
        return list;
    list.addLines (settings->getValue (settingsKey, {}));
    // Walking backwards keeps each removal from shifting an entry that is still to be checked.
    for (int i = list.size(); --i >= 0;)
        if (list[i].trim().isEmpty())
            list.remove (i);
    // Passing true makes duplicate removal ignore case, keeping the first spelling.
    list.removeDuplicates (true);
    return list;
}

void save (juce::PropertiesFile* settings, const juce::StringArray& favorites)
{
    if (settings != nullptr)
        settings->setValue (settingsKey, favorites.joinIntoString ("\n"));
}

bool containsExactly (const juce::StringArray& favorites, const juce::File& file)
{
    // The match is case-sensitive, so add stores a path that differs only in letter case as a new
    // entry, while remove drops both.
    return favorites.contains (file.getFullPathName(), false);
}

void add (juce::StringArray& favorites, const juce::File& file)
{
    if (! containsExactly (favorites, file))
        favorites.add (file.getFullPathName());
}

void remove (juce::StringArray& favorites, const juce::File& file)
{
    const auto path = file.getFullPathName();
    for (int i = favorites.size(); --i >= 0;)
        if (favorites[i].equalsIgnoreCase (path))
            favorites.remove (i);
}
} // namespace PresetFavorites
