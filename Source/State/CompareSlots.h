#pragma once

#include <juce_core/juce_core.h>

// The A/B compare: two whole plug-in states (the bytes of a state save), one of
// which is the settings in use. The slot in use is out of date while it is active;
// it is written when the user leaves it. The Standalone keeps the slots in a file of
// its own between runs (a host keeps only the settings in use).
class CompareSlots
{
public:
    juce::MemoryBlock& slot (int index) noexcept { return index == 1 ? b : a; }
    const juce::MemoryBlock& slot (int index) const noexcept { return index == 1 ? b : a; }
    int active() const noexcept { return activeSlot; }
    void setActive (int index) noexcept { activeSlot = index == 1 ? 1 : 0; }

    // The file that keeps the slots; none by default (nothing is kept).
    void keepIn (const juce::File& file) { storeFile = file; }
    const juce::File& file() const noexcept { return storeFile; }

    // Reads the slots from the file. A missing, unreadable or malformed file changes
    // nothing and says why (nothing when there was no file).
    juce::String restore();
    // Writes the slots over the file, atomically; false when that failed (the old
    // file is then as it was) or there is no file to keep them in.
    bool store() const;

private:
    juce::MemoryBlock a, b;
    int activeSlot = 0;
    juce::File storeFile;
};
