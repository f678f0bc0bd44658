#pragma once

#include "PresetFavorites.h"
#include <juce_events/juce_events.h>

// This instance's stars: the favourites as last read from the shared file, with the
// user's changes shown at once. A change is written under the settings folder's
// lock as soon as that lock is free; the message thread never waits for another
// process that holds it, and nothing is ever written without it.
class FavoriteStars : private juce::Timer
{
public:
    explicit FavoriteStars (juce::File file);
    // A change still waiting gets one last, short wait for the lock.
    ~FavoriteStars() override;

    const juce::StringArray& list() const noexcept { return shown; }

    // The list as the file holds it now (another instance's stars), with the
    // changes not yet written on top.
    void reload();
    // Changes the list: shown at once, written when the lock can be had.
    void change (std::function<void (juce::StringArray&)> edit);
    bool hasUnwrittenChanges() const noexcept { return ! pending.empty(); }
    // Writes the waiting changes, waiting up to lockWaitMs for the lock; true when
    // nothing is left waiting.
    bool writeWaitingChanges (int lockWaitMs);

    // Told when the list changed other than by this instance's own change (another
    // instance's stars arrived with a write or a reload).
    std::function<void()> onChanged;
    // Told once per cause when the changes cannot be written yet (the lock is held
    // by another program for a while, or the file is refused); they stay waiting.
    std::function<void (const juce::String&)> onProblem;

private:
    void timerCallback() override;
    void report (const juce::String& problem);

    PresetFavorites::Store store;
    juce::StringArray shown;
    std::vector<std::function<void (juce::StringArray&)>> pending;
    juce::uint32 waitingSince = 0;
    juce::String lastReported;

    JUCE_DECLARE_NON_COPYABLE (FavoriteStars)
};
