// The follower of a live path's curve: each new setting gets its curve, and an
// oversampled one first the quick curve without the oversampler, then the exact one.
#include "Engine/ResponseFollower.h"
#include "Engine/SignalPath.h"

#include <gtest/gtest.h>
#include <atomic>

namespace
{
// Waits up to ten seconds for the follower to have published at least count curves.
bool waitFor (const std::atomic<int>& published, int count)
{
    for (int i = 0; i < 1000 && published.load() < count; ++i)
        juce::Thread::sleep (10);
    return published.load() >= count;
}
} // namespace

TEST (ResponseFollower, FollowsTheSettingAndGivesTheExactCurveOnceItHoldsStill)
{
    SignalPath live (2, 2);
    live.prepare (48000.0, 512);
    const auto frequencies = ResponseCurve::logFrequencies (64);
    std::atomic<int> published { 0 };
    ResponseFollower follower (live, frequencies, [&] { ++published; });
    ASSERT_TRUE (waitFor (published, 1));
    EXPECT_EQ (follower.latest()->decibels, ResponseCurve::measure (PathSetting::of (live), 48000.0, frequencies)->decibels);

    // Oversampled, with the top raised: the quick curve, then the exact one.
    live.setValue (ParamIndex::Band5600, 1.0f);
    live.setValue (ParamIndex::OsOn, 1.0f);
    live.setValue (ParamIndex::OsType, 2.0f);
    const int before = published.load();
    ASSERT_TRUE (waitFor (published, before + 2));
    // Until it holds still (it may have seen the three values change one by one).
    for (int seen = -1; seen != published.load();)
    {
        seen = published.load();
        juce::Thread::sleep (300);
    }
    const auto exact = ResponseCurve::measure (PathSetting::of (live), 48000.0, frequencies);
    EXPECT_EQ (follower.latest()->decibels, exact->decibels);
}
