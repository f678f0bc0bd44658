#pragma once

#include "FavoriteStars.h"
#include "PresetDrops.h"
#include "PresetHost.h"

#include <juce_events/juce_events.h>

// The preset library as the plug-in uses it, with no GUI: its folders, the preset
// the settings came from (what the name strip shows) with the modified mark and
// the watch that sets it, loading and recording presets, and every change to the
// library's files, drops included. The editor owns it; the browser and the name
// strip are views it is given: they ask it, listen to it and show what it answers.
// An action refused or failed changes nothing and answers why, in words the views
// translate and show.
class PresetLibrary : private juce::Timer
{
public:
    // What the views hear of the library.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The current preset became another file, or its file moved.
        virtual void currentPresetChanged (const juce::File&) {}
        // Another instance's stars arrived (with a write or a reload).
        virtual void favoritesChanged() {}
        // The stars cannot be written yet (said once per cause); they stay waiting.
        virtual void favoritesProblem (const juce::String&) {}
    };
    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    // Makes the library's root folder where it is missing and adds the factory
    // presets it does not have yet (none over a file, none the user deleted).
    explicit PresetLibrary (PresetHost& host);
    ~PresetLibrary() override;

    const juce::File& root() const noexcept { return rootFolder; }
    // The tree's item that lists the favourites (no folder on disk).
    const juce::File& favoritesFolder() const noexcept { return favoritesItemFolder; }
    // This user's stars. Every file action below keeps them naming their presets: a
    // preset or folder renamed or moved takes its stars along, one deleted (to the
    // trash or for good) takes them away; a copy is not starred.
    FavoriteStars& favorites() noexcept { return stars; }
    bool isRoot (const juce::File& folder) const;
    // The root exists (or can be made) and can be written: presets can be saved.
    bool isWritable() const;

    //==============================================================================
    // The current preset: its file, and the key the state stores for it.
    const juce::File& currentFile() const noexcept { return current; }
    const juce::String& currentKey() const noexcept { return shownKey; }
    // The current preset becomes the one the state names, where it names one;
    // answers its name, or nothing.
    juce::String takePresetFromState();
    // The state names another preset than the current one: a host loaded a
    // program or a state.
    bool stateNamesAnotherPreset() const;
    // The file the state's preset key names.
    juce::File fileOfStatePreset() const;
    // After another state was loaded (A/B compare, a program): the current preset
    // is the one it names, the mark the state's own; edits count again a second later.
    void followState();

    //==============================================================================
    // A preset's settings become the plug-in's. A file that is not a readable
    // preset changes nothing: the answer says why.
    juce::String load (const juce::File& file);
    // The settings are now the file's (it was loaded or written): the current
    // preset, with no mark. After a load the mark is cleared once more at the
    // editor's next tick, after the host's reports of the loaded values.
    void adopt (const juce::File& file, bool loaded);
    void clearModifiedMark();
    // Answers whether it cleared it.
    bool clearMarkIfAsked();
    bool isModified() const { return host.isModified(); }
    // Edits set the mark from now on (what the timer does a second after a load,
    // a save or a cleared mark).
    void watchForEdits();

    //==============================================================================
    // Writes the current settings over a preset (making its folder if it went).
    juce::String saveOver (const juce::File& file);
    // Writes them as a new preset of an accepted name into a folder; never over a
    // file (a taken name gets a number). Answers the file written.
    juce::Result saveAsNew (const juce::File& folder, const juce::String& name, juce::File& written);
    // Renames a preset or a folder to an accepted name; the current preset follows
    // its file. Answers the new file, or nothing where the name did not change.
    juce::Result renamePreset (const juce::File& file, const juce::String& name, juce::File& renamed);
    juce::Result renameFolder (const juce::File& folder, const juce::String& name, juce::File& renamed);
    // To the trash, where the user can restore it; false where the trash cannot
    // take it (nothing changed).
    bool moveToTrash (const juce::File& item);
    juce::Result deleteForGood (const juce::File& item);
    // A new folder inside a folder, "New Folder" or the first free "New Folder (n)".
    juce::Result newFolderIn (const juce::File& folder, juce::File& created);
    // "Set Default Size": the window's size into every Default preset of the library
    // (PresetFiles::storeWindowSizeInDefaults); answers why nothing was written.
    juce::String storeWindowSizeInDefaults (int width, int height, float baseWidth, float baseHeight);

    // A drag from the browser dropped on a folder: presets or a folder moved (or
    // copied), the current preset and the stars following what moved.
    PresetDrops::Outcome drop (const juce::var& description, const juce::File& folder, bool copy);
    // Files from a file manager dropped on a folder: copied, never over a file.
    PresetDrops::Outcome importFiles (const juce::StringArray& paths, const juce::File& folder);

private:
    // The current preset and the stars follow a preset or a folder that moved.
    void followMove (const juce::File& from, const juce::File& to);
    void timerCallback() override;
    void installFactoryPresets();
    // Writes the current settings as a preset file, which becomes the current
    // preset; answers why nothing was written (`failed` for a failed write).
    juce::String recordInto (const juce::File& file, const char* failed);
    void pointAt (const juce::File& file);
    // Renames a file or folder unless the new name is taken; the current preset follows.
    juce::Result moveWithin (const juce::File& from, const juce::File& to, const char* taken, const char* failed, juce::File& moved);
    // A preset or folder went: the current preset's settings are now unsaved (the
    // mark), and the stars inside it go.
    void forgetRemoved (const juce::File& removed);

    PresetHost& host;
    juce::ListenerList<Listener> listeners;
    juce::File rootFolder, favoritesItemFolder;
    FavoriteStars stars;
    juce::File current;
    juce::String shownKey;
    bool clearAsked = false;

    struct Retry : juce::Timer
    {
        std::function<void()> action;
        void timerCallback() override { action(); }
    } installRetry;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
