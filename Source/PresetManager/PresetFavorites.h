#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The per-user favourites store: a properties file holding the favourite preset
// paths, one per line, under the key "favoritePresets".
namespace PresetFavorites
{
inline const char* const settingsKey = "favoritePresets";

juce::PropertiesFile::Options settingsOptions();
// Opens the store where the framework puts per-user settings (or the redirected folder).
std::unique_ptr<juce::PropertiesFile> openSettings();

// The stored list: blank lines dropped, duplicates dropped ignoring case (first kept).
juce::StringArray load (juce::PropertiesFile* settings);
void save (juce::PropertiesFile* settings, const juce::StringArray& favorites);

bool containsExactly (const juce::StringArray& favorites, const juce::File& file);
void add (juce::StringArray& favorites, const juce::File& file);
// Removes every entry naming the file, ignoring case.
void remove (juce::StringArray& favorites, const juce::File& file);
} // namespace PresetFavorites
