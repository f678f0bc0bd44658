#pragma once

#include "LevelMatch.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>
#include <mutex>

class SignalPath;

// Keeps Match Level's compensation in a live signal path true while it is on: a
// thread of its own looks at the path's setting every few milliseconds, measures a
// new one (LevelMatch) and hands the gain to the path, which ramps to it. A change
// that arrives during a measurement supersedes it; settings measured before (the
// other A/B slot, a preset tried a moment ago) are remembered and applied at once.
// While it is off, the thread is gone and the path's gain is unity.
class LevelMatcher : private juce::Thread
{
public:
    explicit LevelMatcher (SignalPath& livePath);
    ~LevelMatcher() override;

    // Any thread but the audio thread.
    void setEnabled (bool on);
    bool isEnabled() const noexcept { return enabled.load(); }

    // What the path applies now. pending: the setting has changed since and its
    // gain is still being measured.
    struct Status
    {
        double gainDecibels = 0.0;
        bool capped = false, pending = false;
    };
    Status status() const noexcept;

    // How often the thread looks for a new setting: often while settings change,
    // less once none has for a second (a new gain still arrives within 100 ms).
    static constexpr int pollMilliseconds = 5, settledPollMilliseconds = 25;
    static constexpr juce::uint32 settledAfterMilliseconds = 1000;
    // Settings remembered, most recent first.
    static constexpr size_t rememberedSettings = 32;

private:
    void run() override;
    void apply (const LevelMatch::Result& result);

    SignalPath& path;
    LevelMatch measurement;
    std::mutex switching; // never taken on the audio thread
    std::atomic<bool> enabled { false };
    std::atomic<double> appliedDecibels { 0.0 };
    std::atomic<bool> appliedCapped { false }, measuring { false };

    struct Remembered
    {
        PathSetting setting;
        double sampleRate;
        LevelMatch::Result result;
    };
    std::deque<Remembered> remembered; // the thread's own

    JUCE_DECLARE_NON_COPYABLE (LevelMatcher)
};
