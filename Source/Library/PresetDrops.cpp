/*
 * Describes drag sources as vars and carries out drops into a folder of the preset library. A
 * "files" description lists preset paths, and a "dir" description names one folder. acceptsDrag
 * decides whether a drop may happen, and drop then copies or moves. The Outcome it returns says
 * whether anything changed, lists each move as a pair of source and destination, and holds an
 * alert when something failed. acceptsFileImport and importFiles apply the same file rules to
 * paths from outside, and they only copy.
 */
#include "PresetDrops.h"
#include "../Base/Globals.h"
#include "PresetFiles.h"

namespace PresetDrops
{
juce::var describeFiles (const juce::StringArray& paths)
{
    juce::Array<juce::var> list;
    for (auto& p : paths)
        list.add (p);
    auto* o = new juce::DynamicObject();
    o->setProperty ("kind", "files");
    o->setProperty ("paths", list);
    return juce::var (o);
}

juce::var describeFolder (const juce::File& folder)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("kind", "dir");
    o->setProperty ("path", folder.getFullPathName());
    return juce::var (o);
}

// Default-named presets cannot be dragged.
bool isDraggablePreset (const juce::File& f)
{
    return f.existsAsFile() && f.hasFileExtension (Globals::PresetExtension)
           && ! PresetFiles::isDefaultPresetName (f.getFileNameWithoutExtension());
}

namespace
{
juce::StringArray pathsOf (const juce::var& description)
{
    juce::StringArray out;
    // A description without a "paths" array gives an empty list.
    if (auto* list = description["paths"].getArray())
        for (auto& p : *list)
            out.add (p.toString());
    return out;
}

// Copies the folder's files and subfolders; links are left out, never followed.
bool copyTreeWithoutLinks (const juce::File& source, const juce::File& destination)
{
    if (! destination.createDirectory())
        return false;
    for (const auto& f : source.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
    {
        if (f.isSymbolicLink())
            continue;
        const auto target = destination.getChildFile (f.getFileName());
        // The copy stops at the first failure; copyFolderAtomically then removes what was staged.
        if (! (f.isDirectory() ? copyTreeWithoutLinks (f, target) : f.copyFileTo (target)))
            return false;
    }
    return true;
}

// The copy is made beside the destination and renamed into place when complete,
// so a failure leaves nothing half-done.
bool copyFolderAtomically (const juce::File& source, const juce::File& destination)
{
    // The staging name starts with a dot, so FolderScan::read leaves it out while the copy is in
    // progress; getNonexistentSibling avoids clashing with an earlier staging folder.
    const auto staging = destination.getSiblingFile ("." + destination.getFileName() + ".copying")
                             .getNonexistentSibling (false);
    if (copyTreeWithoutLinks (source, staging) && staging.moveFileTo (destination))
        return true;
    staging.deleteRecursively (false);
    return false;
}
} // namespace

bool acceptsDrag (const juce::var& description, const juce::File& target)
{
    const auto kind = description["kind"].toString();
    if (kind == "dir")
    {
        const juce::File source (description["path"].toString());
        // Into itself or one of its own subfolders is refused, copy or move.
        return source.isDirectory() && ! PresetFiles::isSameOrInside (target, source);
    }
    if (kind == "files")
        return acceptsFileImport (pathsOf (description), target); // the same rule as files from outside
    return false;
}

Outcome drop (const juce::var& description, const juce::File& target, bool copy)
{
    Outcome result;
    if (description["kind"].toString() == "files")
    {
        bool failed = false;
        for (auto& p : pathsOf (description))
        {
            const juce::File source (p);
            const auto destination = target.getChildFile (source.getFileName());
            // An existing destination is never overwritten; it counts as a failure, and the other
            // files still go ahead.
            const bool ok = ! destination.exists() && (copy ? source.copyFileTo (destination) : source.moveFileTo (destination));
            failed = failed || ! ok;
            result.changed = result.changed || ok;
            if (ok && ! copy)
                result.moves.emplace_back (source, destination);
        }
        if (failed)
        {
            result.alertTitle = copy ? "Copy Preset" : "Move Preset";
            result.alertMessage = juce::String ("Some files could not be ") + (copy ? "copied." : "moved.");
        }
        return result;
    }

    // Any kind other than "files" is handled as a folder drop.
    const juce::File source (description["path"].toString());
    const auto destination = target.getChildFile (source.getFileName());
    const juce::String title = copy ? "Copy Folder" : "Move Folder";
    if (destination.exists())
    {
        result.alertTitle = title;
        result.alertMessage = "A folder with the same name already exists here.";
        return result;
    }
    // A folder move is a single rename, while a copy is staged so that a failure leaves no partial
    // folder at the destination.
    const bool ok = copy ? copyFolderAtomically (source, destination) : source.moveFileTo (destination);
    if (! ok)
    {
        result.alertTitle = title;
        result.alertMessage = juce::String (copy ? "Copy" : "Move") + " failed. Check permissions or disk.";
        return result;
    }
    result.changed = true;
    if (! copy)
        result.moves.emplace_back (source, destination);
    return result;
}

bool acceptsFileImport (const juce::StringArray& paths, const juce::File& target)
{
    // An empty list is refused, as is a target that is not an existing folder.
    if (! target.isDirectory() || paths.isEmpty())
        return false;
    for (auto& p : paths)
        if (! juce::File::isAbsolutePath (p) || ! isDraggablePreset (juce::File (p)))
            return false;
    return true;
}

Outcome importFiles (const juce::StringArray& paths, const juce::File& target)
{
    Outcome result;
    if (! target.isDirectory())
        return result;
    bool failed = false;
    for (auto& p : paths)
    {
        const juce::File source (p);
        // Relative or missing paths are counted as failures rather than resolved against the
        // working directory.
        if (! juce::File::isAbsolutePath (p) || ! source.existsAsFile())
        {
            failed = true;
            continue;
        }
        const auto destination = target.getChildFile (source.getFileName());
        // As with drops, an existing file is never replaced.
        const bool ok = ! destination.exists() && source.copyFileTo (destination);
        failed = failed || ! ok;
        result.changed = result.changed || ok;
    }
    if (failed)
    {
        result.alertTitle = "Import Preset";
        result.alertMessage = "Some files could not be copied.";
    }
    return result;
}
} // namespace PresetDrops
