#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <optional>

// The values a plug-in state keeps beside its parameters: the preset it came from
// and its modified mark, the editor's size, the "RND" Q table and the version of the
// editor that last opened it. Each is a child of the state's tree, found by its
// key whatever its case. A value written for the first time is appended, one
// already there is changed in place: a state's children keep the order they were
// first written in, and so its bytes. Every access holds the state's lock (hosts
// save from worker threads while the editor writes).
class ExtraValues
{
public:
    ExtraValues (juce::ValueTree& state, juce::CriticalSection& stateLock) : tree (state), lock (stateLock) {}

    // "folder/name" of the preset under the library; empty when the state names none.
    juce::String presetKey() const;
    void setPresetKey (const juce::String& key);

    // The settings were changed after their preset was loaded or saved.
    bool modifiedMark() const;
    void setModifiedMark (bool on);

    // The editor's size; 0 where none is stored or it is not a number. Whole pixels
    // are stored as integers ("1400"), the first Default's base size as decimals
    // ("332.5"): both kinds stay as they were written.
    double windowWidth() const;
    double windowHeight() const;
    void setWindowSize (int width, int height);
    void setWindowSize (double width, double height);
    // The size entries as stored (nothing where there are none), to carry the size
    // the user gave across a load of a state that has none.
    std::pair<juce::var, juce::var> storedWindowSize() const;
    void setStoredWindowSize (const std::pair<juce::var, juce::var>& size);

    // One slot of the "RND" Q table; nothing where the state has no finite number.
    std::optional<double> randomQ (int slot) const;
    void setRandomQ (int slot, float q);

    // This instance's aids to listening and looking, Match Level and the response
    // overlay: an entry each only while it is on, so a state saved with them off has
    // the bytes it had before there were any. They are never written into a preset
    // (withoutListeningAids).
    bool matchLevel() const;
    void setMatchLevel (bool on);
    bool responseOverlay() const;
    void setResponseOverlay (bool open);
    static void withoutListeningAids (juce::ValueTree& state);

    juce::String editorVersion() const;
    void setEditorVersion (const juce::String& version);

    // Whether a state's tree holds any of the values.
    static bool anyIn (const juce::ValueTree& state);
    // Longer than any value a real state holds (a preset key is a path below the
    // library): such a value is dropped as a state comes in, so what is saved from
    // it stays within what is read.
    static constexpr int longestValue = 4096;
    static void dropOverlongValues (juce::ValueTree& state);

    // Sets the size in a preset file's document without making it a state first
    // (the library rewrites the Default presets this way): each size entry takes
    // the size; a missing one is added at the base size.
    static void setWindowSizeInPreset (juce::XmlElement& presetRoot, double width, double height,
                                       float baseWidth, float baseHeight);

private:
    void setAid (const juce::String& key, bool on);
    static void remove (juce::ValueTree& state, const juce::String& key);
    juce::var read (const juce::String& type, const juce::String& key) const;
    void write (const juce::String& type, const juce::String& key, const juce::var& value);

    juce::ValueTree& tree;
    juce::CriticalSection& lock;
};
