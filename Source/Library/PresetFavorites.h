#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The per-user favourites: a properties file holding the favourite preset paths,
// one per line, under the key "favoritePresets". Every instance of the plug-in of
// one user shares it, so a change is made to what is on disk at that moment, under
// a lock, and never to an instance's older copy.
namespace PresetFavorites
{
inline const char* const settingsKey = "favoritePresets";

juce::PropertiesFile::Options settingsOptions();

// Where this user's favourites live: the redirected settings folder when one is
// set; on Linux $XDG_CONFIG_HOME (else ~/.config) + "Vantorra/FB12
// Tesselon_Presets.settings"; elsewhere the framework's per-user settings folder.
juce::File settingsFile();

// On Linux earlier versions kept the file in a folder in the home's root
// (~/Vantorra): it moves to the settings folder once, unless a file is there already.
void takeOverEarlierFile (const juce::File& earlier, const juce::File& current);

// The stored list: blank lines dropped, duplicates dropped ignoring case (first kept).
juce::StringArray load (juce::PropertiesFile* settings);

class Store
{
public:
    explicit Store (juce::File file);

    const juce::File& getFile() const noexcept { return file; }

    // The list as it is on disk now.
    juce::StringArray read() const;
    // Applies the change to the list on disk under the lock, writes it back with
    // every other entry of the file, and returns the list as written.
    juce::StringArray update (const std::function<void (juce::StringArray&)>& change) const;

private:
    juce::File file;
};

bool containsExactly (const juce::StringArray& favorites, const juce::File& file);
void add (juce::StringArray& favorites, const juce::File& file);
// Removes every entry naming the file, ignoring case.
void remove (juce::StringArray& favorites, const juce::File& file);
} // namespace PresetFavorites
