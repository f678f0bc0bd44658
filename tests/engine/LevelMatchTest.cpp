// Match Level's measurement on its own: repeatable, bounded, finite for every
// setting a user can make, and the saturation's level-dependence included.
#include "Engine/LevelMatch.h"
#include "Engine/SignalPath.h"

#include <gtest/gtest.h>

namespace
{
// Starts from the values of a freshly built SignalPath and overwrites only the listed parameters,
// by index; an empty list gives the defaults, and a parameter listed twice keeps its last value.
PathSetting settingOf (std::initializer_list<std::pair<ParamIndex, float>> changes)
{
    SignalPath defaults (2, 2);
    auto s = PathSetting::of (defaults);
    for (const auto& [p, v] : changes)
        s.values[(size_t) p] = v;
    return s;
}
} // namespace

TEST (LevelMatch, EverySettingGetsAFiniteGainWithinTheCaps)
{
    struct Case
    {
        const char* label;
        PathSetting setting;
        double rate;
        bool capped;
    };
    // Fully wet with every band muted and both Foundation and HighBloom at zero, this case is one
    // of the two expected to come out capped.
    std::initializer_list<std::pair<ParamIndex, float>> silent = { { ParamIndex::Blend, 1.0f } };
    auto mutedAll = settingOf (silent);
    for (int k = 0; k < Globals::numBands; ++k)
        mutedAll.values[(size_t) bandMuteParam (k)] = 1.0f;
    mutedAll.values[(size_t) ParamIndex::Foundation] = 0.0f;
    mutedAll.values[(size_t) ParamIndex::HighBloom] = 0.0f;
    const Case cases[] = {
        { "initial settings", settingOf ({}), 48000.0, false },
        { "every band muted, fully wet", mutedAll, 48000.0, true },
        { "near silence: fully wet at the lowest Delta Vol", settingOf ({ { ParamIndex::Blend, 1.0f }, { ParamIndex::DeltaVol, -60.0f } }), 48000.0, true },
        { "Grain, the noise counted", settingOf ({ { ParamIndex::Grain, 1.0f } }), 48000.0, false },
        { "both delays at their longest", settingOf ({ { ParamIndex::TimeLOn, 1.0f }, { ParamIndex::TimeROn, 1.0f }, { ParamIndex::TimeL, 99.0f } }), 48000.0, false },
        { "OS type 0", settingOf ({ { ParamIndex::OsOn, 1.0f }, { ParamIndex::OsType, 0.0f }, { ParamIndex::Density, 1.0f } }), 48000.0, false },
        { "OS type 2 at 96 kHz", settingOf ({ { ParamIndex::OsOn, 1.0f }, { ParamIndex::OsType, 2.0f }, { ParamIndex::Density, 1.0f } }), 96000.0, false },
        { "44.1 kHz", settingOf ({ { ParamIndex::Band1000, 1.0f } }), 44100.0, false },
        { "192 kHz", settingOf ({ { ParamIndex::Band1000, 1.0f } }), 192000.0, false },
        { "8 kHz", settingOf ({ { ParamIndex::Band1000, 1.0f } }), 8000.0, false },
    };
    // One LevelMatch serves every case, so a result that depended on an earlier measurement would
    // show up here.
    LevelMatch match;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The optional must hold a value before it is read; ASSERT_TRUE ends the case instead of
        // dereferencing an empty result.
        const auto r = match.measure (c.setting, c.rate);
        ASSERT_TRUE (r.has_value());
        EXPECT_TRUE (std::isfinite (r->gainDecibels));
        EXPECT_LE (r->gainDecibels, LevelMatch::mostBoostDecibels);
        EXPECT_GE (r->gainDecibels, LevelMatch::mostCutDecibels);
        // The gain is streamed on failure, so a wrong capped flag shows how far the gain landed
        // from the cap.
        EXPECT_EQ (r->capped, c.capped) << r->gainDecibels;
    }
}

TEST (LevelMatch, TheSameSettingAlwaysGivesTheSameGainAndTheTrimsAreLeftOut)
{
    // The second instance has measured nothing, so it checks the result against a LevelMatch with
    // no earlier work.
    LevelMatch match, another;
    const auto busy = settingOf ({ { ParamIndex::Band250, 1.0f }, { ParamIndex::Grain, 1.0f }, { ParamIndex::OsOn, 1.0f }, { ParamIndex::Density, 1.0f } });
    const auto first = match.measure (busy, 48000.0);
    match.measure (settingOf ({ { ParamIndex::Band4000, 1.0f } }), 48000.0); // nothing of it rings on
    // EXPECT_EQ on doubles: the repeat has to be bit-identical, not merely close, after another
    // setting was measured in between.
    EXPECT_EQ (match.measure (busy, 48000.0)->gainDecibels, first->gainDecibels);
    EXPECT_EQ (another.measure (busy, 48000.0)->gainDecibels, first->gainDecibels);

    // Main Out is the user's trim on top, bypass and delta are not the setting's sound.
    auto trimmed = busy;
    trimmed.values[(size_t) ParamIndex::MainOut] = -12.0f;
    trimmed.values[(size_t) ParamIndex::Bypass] = 1.0f;
    trimmed.values[(size_t) ParamIndex::ParDelta] = 1.0f;
    // Main Out, Bypass and ParDelta differ from busy, yet sameSoundAs must count the two settings
    // as one sound and measure must give the same gain.
    EXPECT_TRUE (trimmed.sameSoundAs (busy));
    EXPECT_EQ (match.measure (trimmed, 48000.0)->gainDecibels, first->gainDecibels);
}

TEST (LevelMatch, TheSaturationAtTheReferenceLevelIsIncluded)
{
    // Density drives the reference into the saturation: the gain differs from the same
    // setting without it, and a measurement given up midway says so.
    LevelMatch match;
    const auto clean = match.measure (settingOf ({ { ParamIndex::Band1000, 1.0f } }), 48000.0);
    const auto driven = match.measure (settingOf ({ { ParamIndex::Band1000, 1.0f }, { ParamIndex::Density, 1.0f } }), 48000.0);
    // Adding Density to the same Band1000 setting must move the gain by more than 0.1 dB.
    EXPECT_GT (std::abs (driven->gainDecibels - clean->gainDecibels), 0.1);
    int blocks = 0;
    // The callback returns true from its eleventh call on; measure must then give no value instead
    // of a partial result.
    EXPECT_FALSE (match.measure (settingOf ({}), 48000.0, [&] { return ++blocks > 10; }).has_value());
}
