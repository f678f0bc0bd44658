#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <optional>

// The per-user favourites: a properties file holding the favourite preset paths,
// one per line, under the key "favoritePresets". Every instance of the plug-in of
// one user shares it, so a change is made to what is on disk at that moment, under
// a lock, and never to an instance's older copy.
namespace PresetFavorites
{
inline const char* const settingsKey = "favoritePresets";
// Far above a real list (a thousand stars take about 100 KB); a larger file is
// refused unread, and so is never written over.
constexpr size_t maximumFileBytes = 256 << 10;

juce::PropertiesFile::Options settingsOptions();

// Where this user's favourites live: the redirected settings folder when one is
// set; on Linux $XDG_CONFIG_HOME (else ~/.config) + "Vantorra/FB12
// Tesselon_Presets.settings"; elsewhere the framework's per-user settings folder.
juce::File settingsFile();

// On Linux earlier versions kept the file in a folder in the home's root
// (~/Vantorra): it moves to the settings folder once, unless a file is there
// already or it is not a regular file.
void takeOverEarlierFile (const juce::File& earlier, const juce::File& current);

// The stored list from the stored text: blank lines dropped, duplicates dropped
// ignoring case (first kept).
juce::StringArray parse (const juce::String& stored);

// The file on disk. Read with the checks of any file from outside (a FIFO, a deep
// or huge document is refused at once); written atomically, only under the lock.
class Store
{
public:
    // Why an update wrote nothing.
    struct Problem
    {
        bool lockHeldElsewhere = false; // worth trying again soon
        juce::String text;
    };

    explicit Store (juce::File file);

    const juce::File& getFile() const noexcept { return file; }

    // The list as it is on disk now; empty where there is none or it is refused.
    juce::StringArray read() const;
    // The same, with why it was refused (nothing for a missing file).
    juce::String read (juce::StringArray& list) const;
    // Applies the change to the list on disk under the lock, writes it back with
    // every other entry of the file, and returns the list as written. Nothing is
    // written, and nothing returned, when the lock is not had within the wait
    // (another process holds it), the file is refused or the write fails: `problem`
    // then says why.
    std::optional<juce::StringArray> update (const std::function<void (juce::StringArray&)>& change, int lockWaitMs = 3000,
                                             Problem* problem = nullptr) const;

private:
    juce::File file;
};

bool containsExactly (const juce::StringArray& favorites, const juce::File& file);
void add (juce::StringArray& favorites, const juce::File& file);
// Removes every entry naming the file, or anything inside it when it is a folder,
// ignoring case.
void remove (juce::StringArray& favorites, const juce::File& file);
// Every entry naming the item, or anything inside it, names its new place.
void move (juce::StringArray& favorites, const juce::File& from, const juce::File& to);
} // namespace PresetFavorites
