/*
 * Keeps the favourites list shown by this instance and writes the user's edits to the shared
 * store. Each edit is applied to the shown list at once and queued. Every write attempt replays
 * the whole queue onto the list read under the store's lock, so edits from other instances
 * survive. Failed attempts retry on a 100 ms timer. The destructor makes one last attempt, waiting
 * up to 250 ms.
 */
#include "FavoriteStars.h"

namespace
{
constexpr int retryMs = 100;
constexpr juce::uint32 reportAfterMs = 2000; // another instance holds the lock for milliseconds
constexpr int lastWaitMs = 250;
} // namespace

FavoriteStars::FavoriteStars (juce::File file) : store (std::move (file))
{
    reload();
}

FavoriteStars::~FavoriteStars()
{
    stopTimer();
    if (! pending.empty())
        writeWaitingChanges (lastWaitMs);
}

void FavoriteStars::reload()
{
    juce::StringArray list;
    if (const auto problem = store.read (list); problem.isNotEmpty())
        report (problem);
    // Queued edits are replayed so that a reload does not undo changes that are not yet written.
    for (auto& edit : pending)
        edit (list);
    if (list != shown)
    {
        shown = std::move (list);
        if (onChanged)
            onChanged();
    }
}

void FavoriteStars::change (std::function<void (juce::StringArray&)> edit)
{
    edit (shown);
    // Only the first edit of a waiting run sets the clock, so the two-second delay counts from the
    // oldest unwritten change.
    if (pending.empty())
        waitingSince = juce::Time::getMillisecondCounter();
    pending.push_back (std::move (edit));
    if (! writeWaitingChanges (0))
        startTimer (retryMs);
}

bool FavoriteStars::writeWaitingChanges (int lockWaitMs)
{
    if (pending.empty())
        return true;
    PresetFavorites::Store::Problem problem;
    const auto written = store.update (
        [this] (juce::StringArray& list) {
            for (auto& edit : pending)
                edit (list);
        },
        lockWaitMs, &problem);
    if (! written)
    {
        // A refused file is reported at once; a lock held elsewhere is reported only after two
        // seconds of waiting.
        if (! problem.lockHeldElsewhere)
            report (problem.text + " Your favourites are kept here and saved once it is repaired or removed.");
        else if (juce::Time::getMillisecondCounter() - waitingSince >= reportAfterMs)
            report (problem.text + " Your favourites are kept and saved as soon as it lets go.");
        return false;
    }
    pending.clear();
    stopTimer();
    // Clearing this lets the same problem be reported again if it comes back later.
    lastReported = {};
    const bool othersChanged = *written != shown;
    shown = *written;
    if (othersChanged && onChanged)
        onChanged();
    return true;
}

void FavoriteStars::timerCallback()
{
    writeWaitingChanges (0);
}

void FavoriteStars::report (const juce::String& problem)
{
    if (problem == lastReported)
        return;
    lastReported = problem;
    if (onProblem)
        onProblem (problem);
}
