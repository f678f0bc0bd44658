#include "PresetFavorites.h"
#include "../Base/FolderLock.h"
#include "../Base/Globals.h"
#include "../Base/PlatformPaths.h"
#include "../Base/StateDocument.h"

namespace PresetFavorites
{
namespace
{
// The framework's properties file: <PROPERTIES><VALUE name=".." val=".."/>...
const char* const fileTag = "PROPERTIES";
const char* const valueTag = "VALUE";

juce::XmlElement* favoritesEntry (juce::XmlElement& document)
{
    for (auto* e : document.getChildWithTagNameIterator (valueTag))
        if (e->getStringAttribute ("name") == settingsKey)
            return e;
    return nullptr;
}

// The file's document, a new one where there is no file; nothing where it is refused.
std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file, juce::String& problem)
{
    if (! file.exists() && ! file.isSymbolicLink())
        return std::make_unique<juce::XmlElement> (fileTag);
    auto parsed = StateDocument::readXmlFile (file, maximumFileBytes, fileTag);
    if (parsed.error == StateDocument::emptyFileError)
        return std::make_unique<juce::XmlElement> (fileTag);
    if (parsed.xml == nullptr)
        problem = "The favourites file " + file.getFullPathName().quoted ('\'') + " cannot be read: " + parsed.error + ".";
    return std::move (parsed.xml);
}

juce::StringArray listIn (juce::XmlElement& document)
{
    const auto* entry = favoritesEntry (document);
    return entry != nullptr ? parse (entry->getStringAttribute ("val")) : juce::StringArray();
}
} // namespace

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
    o.millisecondsBeforeSaving = -1; // earlier versions wrote it at once, under the lock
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
    // A FIFO or device left there stays where it is: moved, it would be read at
    // every start.
    if (! StateDocument::isRegularFile (earlier) || earlier.isSymbolicLink() || current.exists() || current.isSymbolicLink())
        return;
    if (! current.getParentDirectory().createDirectory())
        return;
    const FolderLock lock (current.getParentDirectory(), 0);
    if (! lock.isHeld() || current.exists())
        return; // another instance is at work there: the next start takes it over
    if (earlier.moveFileTo (current))
    {
        // The folder the plug-in made there goes too, when nothing else is in it.
        if (const auto oldFolder = earlier.getParentDirectory(); oldFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
            oldFolder.deleteFile();
    }
}

juce::StringArray parse (const juce::String& stored)
{
    juce::StringArray list;
    list.addLines (stored);
    for (int i = list.size(); --i >= 0;)
        if (list[i].trim().isEmpty())
            list.remove (i);
    list.removeDuplicates (true);
    return list;
}

Store::Store (juce::File f) : file (std::move (f)) {}

juce::StringArray Store::read() const
{
    juce::StringArray list;
    read (list);
    return list;
}

juce::String Store::read (juce::StringArray& list) const
{
    list.clear();
    if (file == juce::File())
        return {};
    juce::String problem;
    if (auto document = readDocument (file, problem))
        list = listIn (*document);
    return problem;
}

std::optional<juce::StringArray> Store::update (const std::function<void (juce::StringArray&)>& change, int lockWaitMs,
                                                Problem* problem) const
{
    const auto fail = [problem] (const juce::String& why, bool lockHeldElsewhere = false) -> std::optional<juce::StringArray> {
        if (problem != nullptr)
            *problem = { lockHeldElsewhere, why };
        return std::nullopt;
    };
    if (file == juce::File())
        return fail ("There is no folder for this user's settings.");
    file.getParentDirectory().createDirectory();
    const FolderLock lock (file.getParentDirectory(), lockWaitMs);
    if (! lock.isHeld())
        return fail ("Another program holds the settings folder " + file.getParentDirectory().getFullPathName().quoted ('\'') + ".", true);

    // Read inside the lock: whatever another instance wrote a moment ago is kept.
    juce::String refused;
    const auto document = readDocument (file, refused);
    if (document == nullptr)
        return fail (refused); // never written over: the user's list may be in it
    auto list = listIn (*document);
    change (list);
    auto* entry = favoritesEntry (*document);
    if (entry == nullptr)
    {
        entry = document->createNewChildElement (valueTag);
        entry->setAttribute ("name", settingsKey);
    }
    entry->setAttribute ("val", list.joinIntoString ("\n"));
    // Through a temporary file: a failed write leaves the old one as it was.
    if (! document->writeTo (file, {}))
        return fail ("The favourites file " + file.getFullPathName().quoted ('\'') + " cannot be written.");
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

namespace
{
bool isSameOrInside (const juce::String& entry, const juce::File& item)
{
    const auto path = item.getFullPathName();
    return entry.equalsIgnoreCase (path) || entry.startsWithIgnoreCase (path + juce::File::getSeparatorString());
}
} // namespace

void remove (juce::StringArray& favorites, const juce::File& file)
{
    for (int i = favorites.size(); --i >= 0;)
        if (isSameOrInside (favorites[i], file))
            favorites.remove (i);
}

void move (juce::StringArray& favorites, const juce::File& from, const juce::File& to)
{
    const auto fromPath = from.getFullPathName(), toPath = to.getFullPathName();
    for (auto& entry : favorites)
        if (isSameOrInside (entry, from))
            entry = toPath + entry.substring (fromPath.length());
    favorites.removeDuplicates (true);
}
} // namespace PresetFavorites
