/*
 * Lists one folder's subfolders and regular files with opendir and readdir. It skips every name
 * that starts with a dot, and it calls lstat only when the directory entry gives no type.
 */
#include "FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

namespace FolderScan
{
Entries read (const juce::File& folder)
{
    Entries entries;
    DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8());
    if (dir == nullptr)
        return entries;
    const auto base = folder.getFullPathName() + "/";
    while (auto* entry = ::readdir (dir))
    {
        if (entry->d_name[0] == '.')
            continue;
        auto type = entry->d_type;
        // The entry's name is one path component: no path parsing is needed.
        const auto child = juce::File::createFileWithoutCheckingPath (base + juce::String::fromUTF8 (entry->d_name));
        if (type == DT_UNKNOWN)
        {
            struct stat info = {};
            // An entry that vanished or cannot be examined is skipped.
            if (::lstat (child.getFullPathName().toRawUTF8(), &info) != 0)
                continue;
            // Anything that is neither a folder nor a regular file is counted as a link and left
            // out below.
            type = S_ISDIR (info.st_mode) ? DT_DIR : S_ISREG (info.st_mode) ? DT_REG
                                                                            : DT_LNK;
        }
        if (type == DT_DIR)
            entries.folders.add (child);
        else if (type == DT_REG)
            entries.files.add (child);
    }
    ::closedir (dir);
    return entries;
}
} // namespace FolderScan
