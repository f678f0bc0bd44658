/*
 * A background thread keeps Match Level's gain current. run polls the live path. When the setting
 * (ignoring Main Out, bypass and delta) or the rate differs from the last one applied, it takes a
 * remembered result or measures a new one. It then publishes the result through atomics and the
 * path. setEnabled starts and stops the thread under a mutex, and status reads the atomics from
 * any thread.
 */
#include "LevelMatcher.h"
#include "SignalPath.h"

#include <cmath>

LevelMatcher::LevelMatcher (SignalPath& livePath) : juce::Thread ("FB12 level match"), path (livePath)
{
}

LevelMatcher::~LevelMatcher()
{
    // The thread must end before path and measurement, which run uses, go away.
    stopThread (2000);
}

void LevelMatcher::setEnabled (bool on)
{
    // A host may load a state on its own thread while the editor's menu switches it.
    const std::lock_guard<std::mutex> lock (switching);
    // Setting the same value again does nothing. The mutex keeps one start from interleaving with
    // a stop.
    if (enabled.exchange (on) == on)
        return;
    if (on)
    {
        startThread (juce::Thread::Priority::low);
        return;
    }
    // The thread stops before the reset, so run cannot apply a gain after the path is set back to
    // unity.
    stopThread (2000);
    path.setLevelMatchGain (1.0);
    appliedDecibels = 0.0;
    appliedCapped = false;
    measuring = false;
}

LevelMatcher::Status LevelMatcher::status() const noexcept
{
    return { appliedDecibels.load(), appliedCapped.load(), measuring.load() };
}

void LevelMatcher::apply (const LevelMatch::Result& result)
{
    appliedDecibels = result.gainDecibels;
    appliedCapped = result.capped;
    path.setLevelMatchGain (std::pow (10.0, result.gainDecibels / 20.0));
}

void LevelMatcher::run()
{
    std::optional<PathSetting> applied;
    double appliedRate = 0.0;
    auto lastChange = juce::Time::getMillisecondCounter();
    while (! threadShouldExit())
    {
        const auto rate = path.sampleRate();
        const auto setting = PathSetting::of (path);
        if (applied && applied->sameSoundAs (setting) && appliedRate == rate)
        {
            measuring = false;
            // Quick while the user turns knobs, rarely once nothing has changed for a while.
            const bool settled = juce::Time::getMillisecondCounter() - lastChange > settledAfterMilliseconds;
            wait (settled ? settledPollMilliseconds : pollMilliseconds);
            continue;
        }
        // Restarting this clock on every change keeps polling at 5 ms until a second passes with
        // no change.
        lastChange = juce::Time::getMillisecondCounter();

        measuring = true;
        auto known = std::find_if (remembered.begin(), remembered.end(),
                                   [&] (const Remembered& r) { return r.sampleRate == rate && r.setting.sameSoundAs (setting); });
        std::optional<LevelMatch::Result> result;
        if (known != remembered.end())
        {
            result = known->result;
            // Erased here and pushed to the front below, which makes it the most recent.
            remembered.erase (known);
        }
        else
        {
            // Given up as soon as the setting moves on: the next round measures that.
            result = measurement.measure (setting, rate, [&] {
                return threadShouldExit() || path.sampleRate() != rate || ! PathSetting::of (path).sameSoundAs (setting);
            });
        }
        // An abandoned measurement leaves applied as it was, so the next round measures the new
        // setting.
        if (! result)
            continue;
        remembered.push_front ({ setting, rate, *result });
        // The oldest of more than 32 settings is dropped.
        if (remembered.size() > rememberedSettings)
            remembered.pop_back();
        apply (*result);
        applied = setting;
        appliedRate = rate;
    }
}
