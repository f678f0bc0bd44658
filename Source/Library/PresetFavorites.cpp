#include "PresetFavorites.h"
#include "../Base/FolderLock.h"
#include "../Base/Globals.h"
#include "../Base/PlatformPaths.h"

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
    o.millisecondsBeforeSaving = -1; // written at once, under the lock, by Store::update
    o.processLock = nullptr;
    return o;
}

juce::File settingsFile()
{
    const auto o = settingsOptions();
    const auto current = PlatformPaths::userSettingsFile (o.applicationName + "." + o.filenameSuffix);
#if JUCE_LINUX || JUCE_BSD
    // Where the framework's default put it on Linux, in a folder in the home's root.
    const auto home = PlatformPaths::homeFolder();
    if (PlatformPaths::userSettingsFolder() == juce::File() && current != juce::File() && home != juce::File())
        takeOverEarlierFile (home.getChildFile (Globals::MakerFolderName).getChildFile (current.getFileName()), current);
#endif
    return current;
}

void takeOverEarlierFile (const juce::File& earlier, const juce::File& current)
{
    if (! earlier.existsAsFile() || earlier.isSymbolicLink() || current.exists())
        return;
    if (! current.getParentDirectory().createDirectory())
        return;
    const FolderLock lock (current.getParentDirectory());
    if (current.exists())
        return;
    if (earlier.moveFileTo (current))
    {
        // The folder the plug-in made there goes too, when nothing else is in it.
        if (const auto oldFolder = earlier.getParentDirectory(); oldFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
            oldFolder.deleteFile();
    }
}

juce::StringArray load (juce::PropertiesFile* settings)
{
    juce::StringArray list;
    if (settings == nullptr)
        return list;
    list.addLines (settings->getValue (settingsKey, {}));
    for (int i = list.size(); --i >= 0;)
        if (list[i].trim().isEmpty())
            list.remove (i);
    list.removeDuplicates (true);
    return list;
}

Store::Store (juce::File f) : file (std::move (f)) {}

juce::StringArray Store::read() const
{
    if (file == juce::File())
        return {};
    juce::PropertiesFile settings (file, settingsOptions());
    return load (&settings);
}

juce::StringArray Store::update (const std::function<void (juce::StringArray&)>& change) const
{
    if (file == juce::File())
        return {};
    file.getParentDirectory().createDirectory();
    const FolderLock lock (file.getParentDirectory());
    // Read inside the lock: whatever another instance wrote a moment ago is kept.
    juce::PropertiesFile settings (file, settingsOptions());
    auto list = load (&settings);
    change (list);
    settings.setValue (settingsKey, list.joinIntoString ("\n"));
    settings.saveIfNeeded();
    return list;
}

bool containsExactly (const juce::StringArray& favorites, const juce::File& file)
{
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
