#pragma once

#include <juce_core/juce_core.h>
#include <utility>
#include <vector>

// The file work behind the browser's drag and drop: which drops are allowed and
// what they do. Plain functions on the file system, so they are testable alone.
namespace PresetDrops
{
struct Outcome
{
    bool changed = false;    // something was moved or copied
    juce::String alertTitle; // empty when nothing is to be reported
    juce::String alertMessage;
    std::vector<std::pair<juce::File, juce::File>> moves; // each item moved: from, to
};

// A drag description: {"kind": "files", "paths": [...]} or {"kind": "dir", "path": ...}.
juce::var describeFiles (const juce::StringArray& paths);
juce::var describeFolder (const juce::File& folder);

bool isDraggablePreset (const juce::File& f);
bool acceptsDrag (const juce::var& description, const juce::File& targetFolder);
Outcome drop (const juce::var& description, const juce::File& targetFolder, bool copy);

// Files dropped from the operating system: always copied, never overwriting.
bool acceptsFileImport (const juce::StringArray& paths, const juce::File& targetFolder);
Outcome importFiles (const juce::StringArray& paths, const juce::File& targetFolder);
} // namespace PresetDrops
