/*
 * Carries out the library's actions for the plug-in through a PresetHost, keeping the current
 * preset's file and key in step with the key stored in the host's state. The modified mark and its
 * watch work as a pair: each clear of the mark stops the host's watch and restarts this object's
 * timer, and the timer's tick starts the watch again. Saves lock the root folder and go through
 * the atomic preset write. Renames, drops and deletions then update the favourite stars and the
 * current preset through followMove or forgetRemoved.
 */
#include "PresetLibrary.h"
#include "DesktopTrash.h"
#include "FactoryPresets.h"
#include "PresetFiles.h"
#include "../Base/FolderLock.h"
#include "../Base/Globals.h"
#include "../Base/PlatformPaths.h"
#include "../Base/StateDocument.h"

// Every preset written goes through the atomic write, so a failed write leaves the
// old file as it was; a rename or delete that fails leaves both names as they were.

namespace
{
constexpr int watchDelayMs = 1000; // a load's or save's own changes have passed by then
// While another program holds the library at start, the factory install is tried again at this
// period until one attempt finds it free.
constexpr int installRetryMs = 500;
} // namespace

// The stars come from this user's settings file, which on Linux may first take over a file from
// its earlier place.
PresetLibrary::PresetLibrary (PresetHost& h) : host (h), stars (PresetFavorites::settingsFile())
{
    rootFolder = PlatformPaths::presetRootFolder();
    favoritesItemFolder = rootFolder.getChildFile ("FAV");
    if (! rootFolder.isDirectory())
        rootFolder.createDirectory();
    // Both callbacks capture this object, so the destructor clears them.
    stars.onChanged = [this] { listeners.call ([] (Listener& l) { l.favoritesChanged(); }); };
    stars.onProblem = [this] (const juce::String& problem) { listeners.call ([&] (Listener& l) { l.favoritesProblem (problem); }); };
    installRetry.action = [this] { installFactoryPresets(); };
    // The wait of 0 means a busy library is never waited for here; the retry timer takes over.
    installFactoryPresets();
    // The state restored at start also gets a second before edits set the mark.
    startTimer (watchDelayMs);
    host.setModified (host.extraValues().modifiedMark());
}

PresetLibrary::~PresetLibrary()
{
    stopTimer();
    stars.onChanged = nullptr;
    stars.onProblem = nullptr;
}

void PresetLibrary::installFactoryPresets()
{
    // Never waits at start for another program holding the library: tried again
    // a moment later.
    installRetry.stopTimer();
    // The retry timer is stopped first, so it keeps firing only while the library stays busy.
    if (FactoryPresets::installInto (rootFolder, host.makeFactoryPresetStates(), 0).busy)
        installRetry.startTimer (installRetryMs);
}

bool PresetLibrary::isRoot (const juce::File& folder) const
{
    // Letter case is ignored here, as PresetFiles::isSameOrInside compares folders.
    return folder.getFullPathName().equalsIgnoreCase (rootFolder.getFullPathName());
}

bool PresetLibrary::isWritable() const
{
    return (rootFolder.isDirectory() || rootFolder.createDirectory().wasOk()) && rootFolder.hasWriteAccess();
}

//==============================================================================
juce::String PresetLibrary::takePresetFromState()
{
    // The shown key is always taken, even an empty one, so stateNamesAnotherPreset stays false
    // afterwards. For an empty key, `current` keeps its old file.
    shownKey = host.extraValues().presetKey();
    // A state without the entry names no preset.
    const auto name = PresetFiles::presetNameForKey (shownKey);
    // For the key "Drums/Punchy" the name is "Punchy" and the file is <root>/Drums/Punchy plus the
    // preset extension.
    if (name.isNotEmpty())
        current = PresetFiles::fileForPresetKey (shownKey, rootFolder);
    return name;
}

bool PresetLibrary::stateNamesAnotherPreset() const
{
    // A difference means the state was replaced without the library: by a host program change or a
    // state load.
    return host.extraValues().presetKey() != shownKey;
}

juce::File PresetLibrary::fileOfStatePreset() const
{
    return PresetFiles::fileForPresetKey (host.extraValues().presetKey(), rootFolder);
}

void PresetLibrary::followState()
{
    // A state that names no preset leaves the current file as it was; only the mark and the watch
    // follow it.
    if (PresetFiles::presetNameForKey (host.extraValues().presetKey()).isNotEmpty())
        pointAt (fileOfStatePreset());
    host.setModified (host.extraValues().modifiedMark());
    // Stopping the watch and restarting the timer keeps the loaded state's own parameter reports
    // from setting the mark.
    host.stopModificationWatch();
    startTimer (watchDelayMs);
}

void PresetLibrary::pointAt (const juce::File& file)
{
    // The key goes into the state too, so a saved session or A/B copy names this preset.
    shownKey = PresetFiles::presetKeyFor (file, rootFolder);
    host.extraValues().setPresetKey (shownKey);
    current = file;
    listeners.call ([&file] (Listener& l) { l.currentPresetChanged (file); });
}

void PresetLibrary::followMove (const juce::File& from, const juce::File& to)
{
    // The stars follow the move whether or not the current preset was inside it.
    stars.change ([from, to] (juce::StringArray& list) { PresetFavorites::move (list, from, to); });
    if (current == juce::File() || ! PresetFiles::isSameOrInside (current, from))
        return;
    // With the folder <root>/A renamed to <root>/B, a current <root>/A/x becomes <root>/B/x.
    pointAt (to.getChildFile (current.getRelativePathFrom (from)));
}

void PresetLibrary::forgetRemoved (const juce::File& removed)
{
    stars.change ([removed] (juce::StringArray& list) { PresetFavorites::remove (list, removed); });
    if (current == juce::File() || ! PresetFiles::isSameOrInside (current, removed))
        return;
    // The mark is set both in the stored values and on the host, so it survives a session save.
    host.extraValues().setModifiedMark (true);
    host.setModified (true);
}

//==============================================================================
juce::String PresetLibrary::load (const juce::File& file)
{
    // A FIFO, a giant or damaged bytes leave the settings and the current preset
    // as they were.
    juce::MemoryBlock bytes;
    auto error = StateDocument::readFile (file, bytes);
    if (error.isEmpty())
        error = StateDocument::parse (bytes.getData(), bytes.getSize(), Globals::PluginNameInPresetFile).error;
    if (error.isEmpty())
        host.readState (bytes.getData(), (int) bytes.getSize());
    return error;
}

void PresetLibrary::adopt (const juce::File& file, bool loaded)
{
    // The flag lets clearMarkIfAsked clear the mark once more after the host's late reports of the
    // loaded values.
    if (loaded)
        clearAsked = true;
    clearModifiedMark();
    pointAt (file);
}

void PresetLibrary::clearModifiedMark()
{
    host.extraValues().setModifiedMark (false);
    host.setModified (false);
    host.stopModificationWatch();
    startTimer (watchDelayMs);
}

bool PresetLibrary::clearMarkIfAsked()
{
    // std::exchange resets the flag, so one load or save clears the mark at most once.
    if (! std::exchange (clearAsked, false))
        return false;
    clearModifiedMark();
    return true;
}

void PresetLibrary::timerCallback()
{
    // The changes a load or a save made have passed: watch for real edits.
    watchForEdits();
}

void PresetLibrary::watchForEdits()
{
    // The timer serves as a one-shot: once the watch runs, nothing more is to be done until the
    // next clear.
    stopTimer();
    host.startModificationWatch();
}

//==============================================================================
juce::String PresetLibrary::recordInto (const juce::File& file, const char* failed)
{
    const bool wasModified = host.isModified();
    // Clearing before writeState makes the written state store a mark of 0; a failed write puts
    // the old mark back.
    clearModifiedMark(); // the stored mark is 0 in every written preset
    juce::MemoryBlock bytes;
    host.writeState (bytes);
    {
        // See PresetFiles::storeWindowSizeInDefaults; held elsewhere past the short
        // wait, the save is refused rather than written without it.
        const FolderLock lock (rootFolder, PresetFiles::lockWaitMs);
        // Without the lock the write is never tried.
        const bool written = lock.isHeld() && PresetFiles::writePresetFile (file, bytes);
        if (! written)
        {
            // Nothing was saved: the settings keep their mark.
            host.extraValues().setModifiedMark (wasModified);
            host.setModified (wasModified);
            // A missing root also leaves the lock unheld; that case gets the plain failure text
            // instead of "busy".
            if (! lock.isHeld() && rootFolder.isDirectory())
                return "Another program holds the preset library " + rootFolder.getFullPathName().quoted ('\'') + ". Nothing was saved: try again in a moment.";
            return failed;
        }
    }
    clearAsked = true; // as after a load
    pointAt (file);
    return {};
}

juce::String PresetLibrary::saveOver (const juce::File& file)
{
    // A preset another instance deleted meanwhile is written again: the user asked
    // for the setting under that name, and nothing else is in its place.
    const char* failed = "Couldn't overwrite the selected preset!";
    // createDirectory also succeeds when the folder already exists, so only a folder that cannot
    // be made refuses the save.
    if (file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return failed;
    return recordInto (file, failed);
}

juce::Result PresetLibrary::saveAsNew (const juce::File& folder, const juce::String& name, juce::File& written)
{
    if (! folder.isDirectory())
        return juce::Result::fail ("Destination folder is invalid.");
    // If "Pad" is taken, the target becomes "Pad(2)", and so on.
    const auto target = PresetFiles::saveAsTarget (folder, name);
    if (const auto problem = recordInto (target, "Couldn't write the preset file."); problem.isNotEmpty())
        return juce::Result::fail (problem);
    written = target;
    return juce::Result::ok();
}

juce::Result PresetLibrary::renamePreset (const juce::File& file, const juce::String& name, juce::File& renamed)
{
    return moveWithin (file, file.getSiblingFile (name + Globals::PresetExtension), "A file with that name already exists.",
                       "Could not rename preset.", renamed);
}

juce::Result PresetLibrary::renameFolder (const juce::File& folder, const juce::String& name, juce::File& renamed)
{
    return moveWithin (folder, folder.getSiblingFile (name), "A folder with that name already exists.", "Could not rename folder.", renamed);
}

juce::Result PresetLibrary::moveWithin (const juce::File& from, const juce::File& to, const char* taken, const char* failed, juce::File& moved)
{
    // Renaming to the same name succeeds without setting `moved` or touching the stars.
    if (to == from)
        return juce::Result::ok();
    if (to.exists())
        return juce::Result::fail (taken);
    if (! from.moveFileTo (to))
        return juce::Result::fail (failed);
    moved = to;
    followMove (from, to);
    return juce::Result::ok();
}

bool PresetLibrary::moveToTrash (const juce::File& item)
{
    if (! DesktopTrash::moveToTrash (item))
        return false;
    // Stars and the mark change only when the item is really gone from its old place.
    if (! item.exists())
        forgetRemoved (item);
    return true;
}

juce::Result PresetLibrary::deleteForGood (const juce::File& item)
{
    const bool deleted = item.isDirectory() ? item.deleteRecursively() : item.deleteFile();
    // Even a delete that reports failure forgets the item once it no longer exists.
    if (! item.exists())
        forgetRemoved (item);
    return deleted ? juce::Result::ok() : juce::Result::fail ("Could not delete it. Check permissions.");
}

PresetDrops::Outcome PresetLibrary::drop (const juce::var& description, const juce::File& folder, bool copy)
{
    auto outcome = PresetDrops::drop (description, folder, copy);
    // Only moves are listed, so copies leave the stars and the current preset alone.
    for (const auto& [from, to] : outcome.moves)
        followMove (from, to);
    return outcome;
}

PresetDrops::Outcome PresetLibrary::importFiles (const juce::StringArray& paths, const juce::File& folder)
{
    // Imports are copies, so nothing needs to follow them.
    return PresetDrops::importFiles (paths, folder);
}

juce::String PresetLibrary::storeWindowSizeInDefaults (int width, int height, float baseWidth, float baseHeight)
{
    return PresetFiles::storeWindowSizeInDefaults (rootFolder, width, height, baseWidth, baseHeight);
}

juce::Result PresetLibrary::newFolderIn (const juce::File& folder, juce::File& created)
{
    // The result is ignored: a folder that cannot be made makes the createDirectory below fail.
    folder.createDirectory();
    auto target = folder.getChildFile ("New Folder");
    // With "New Folder" and "New Folder (2)" present, the loop stops at "New Folder (3)".
    for (int n = 2; target.exists(); ++n)
        target = folder.getChildFile ("New Folder (" + juce::String (n) + ")");
    const auto made = target.createDirectory();
    if (made.wasOk())
        created = target;
    return made;
}
