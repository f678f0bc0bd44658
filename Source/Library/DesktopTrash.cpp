#include "DesktopTrash.h"
#include "../Base/PlatformPaths.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace DesktopTrash
{
juce::File homeTrash()
{
    const auto dataHome = PlatformPaths::userDataFolder();
    return dataHome != juce::File() ? dataHome.getChildFile ("Trash") : juce::File();
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
// The trash info's Path: the absolute path, percent-encoded byte by byte.
juce::String encodePath (const juce::String& path)
{
    juce::String out;
    for (auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = (unsigned char) *p;
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
            out << (char) c;
        else if (c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out << (char) c;
        else
            out << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return out;
}

// Claims "<name>.trashinfo" in info/ for the first free name, exclusively, so two
// deletes of equal names never share an entry.
bool claimInfoFile (const juce::File& info, const juce::File& files, const juce::String& name, juce::File& claimed, juce::File& slot)
{
    for (int n = 1; n < 10000; ++n)
    {
        const auto candidate = n == 1 ? name : name + "." + juce::String (n);
        if (files.getChildFile (candidate).exists())
            continue;
        const auto infoFile = info.getChildFile (candidate + ".trashinfo");
        const int fd = ::open (infoFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return false;
        }
        ::close (fd);
        claimed = infoFile;
        slot = files.getChildFile (candidate);
        return true;
    }
    return false;
}
} // namespace

bool moveToTrash (const juce::File& item)
{
    if (! item.exists())
        return false;
    const auto trash = homeTrash();
    if (trash == juce::File())
        return false; // no home to keep a trash in
    const auto files = trash.getChildFile ("files"), info = trash.getChildFile ("info");
    if (! files.createDirectory() || ! info.createDirectory())
        return false;

    juce::File infoFile, slot;
    if (! claimInfoFile (info, files, item.getFileName(), infoFile, slot))
        return false;

    const auto text = "[Trash Info]\nPath=" + encodePath (item.getFullPathName()) + "\nDeletionDate="
                      + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
    // A plain rename: across file systems it fails and the item stays where it was.
    if (infoFile.replaceWithText (text, false, false, "\n")
        && std::rename (item.getFullPathName().toRawUTF8(), slot.getFullPathName().toRawUTF8()) == 0)
        return true;
    infoFile.deleteFile();
    return false;
}
#else
bool moveToTrash (const juce::File& item)
{
    return item.exists() && item.moveToTrash();
}
#endif
} // namespace DesktopTrash
