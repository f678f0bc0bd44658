#pragma once

#include <juce_core/juce_core.h>

// One pass over a folder of the preset library, from the directory entries alone
// (no stat per entry where the file system names the type), so a folder of
// thousands of presets lists in a few milliseconds. Names starting with a dot are
// hidden; links are left out, never followed.
namespace FolderScan
{
struct Entries
{
    juce::Array<juce::File> folders, files; // in the order the folder lists them
};

Entries read (const juce::File& folder);
} // namespace FolderScan
