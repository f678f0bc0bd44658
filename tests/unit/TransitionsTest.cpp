// Changes of levels and switches while audio plays: no clicks, no audio from before
// the change, and the same steady sound as if the setting had been there all along.
#include "TestSupport.h"

using namespace testsupport;

namespace
{
// The rate every processor is prepared at and the sine is made at. A change lands only on a block
// start, so changeAt below must be a multiple of blockSize: 24064 is 94 blocks of 256.
constexpr double fs = 48000.0;
constexpr int blockSize = 256;

using Settings = ParameterValues;

// One case of the click test. play() renders it twice, once jumping from `from` to `to` and once
// holding `to` from the start, and the two results are compared.
struct Change
{
    // Shown by SCOPED_TRACE, so a failure names its case.
    const char* label;
    Settings base;  // before and after
    ParamIndex id;  // the parameter that jumps...
    float from, to; // ... from its minimum to its maximum, or back
    // Only Grain sets this false, so Grain alone is checked for clicks without comparing its
    // steady state with the reference render.
    bool sameSteadyState = true;
};

// Some bands, the shelves and a little of everything, so that each change is heard.
Settings busy()
{
    return {
        { ParamIndex::Band125, 1.0f },
        { ParamIndex::Band250, 0.6f },
        { ParamIndex::Band1000, 0.5f },
        { ParamIndex::Foundation, 0.5f },
        { ParamIndex::HighBloom, 0.3f },
    };
}

// Takes the base by value and appends to the copy, so the caller's list is untouched. play()
// applies entries in order, so a later entry for an id already present is the one that holds.
Settings plus (Settings s, const Settings& more)
{
    s.insert (s.end(), more.begin(), more.end());
    return s;
}

std::vector<Change> changes()
{
    // busy() already sets Foundation, HighBloom and Band125. For those cases `from` still wins,
    // because play() sets c.id after the base.
    const auto b = busy();
    return {
        { "Density off", b, ParamIndex::Density, 0.9f, 0.0f },
        { "Density on", b, ParamIndex::Density, 0.0f, 0.9f },
        { "mute", b, ParamIndex::Mute125, 0.0f, 1.0f },
        { "split", b, ParamIndex::Split, 1.0f, 0.0f },
        { "Delta Vol", b, ParamIndex::DeltaVol, -12.0f, 12.0f },
        { "polarity", b, ParamIndex::PolarityFlip, 0.0f, 1.0f },
        { "PAR/DELTA", b, ParamIndex::ParDelta, 0.0f, 1.0f },
        { "Blend, parallel", plus (b, { { ParamIndex::ParDelta, 1.0f } }), ParamIndex::Blend, 0.0f, 1.0f },
        { "Blend, crossfaded", b, ParamIndex::Blend, 0.0f, 1.0f },
        { "Main Out", b, ParamIndex::MainOut, -12.0f, 12.0f },
        { "bypass on", b, ParamIndex::Bypass, 0.0f, 1.0f },
        { "bypass off", b, ParamIndex::Bypass, 1.0f, 0.0f },
        { "Focus", b, ParamIndex::Focus, -100.0f, 100.0f },
        { "Foundation", b, ParamIndex::Foundation, 0.0f, 1.0f },
        { "High Bloom", b, ParamIndex::HighBloom, 0.0f, 1.0f },
        { "band level", b, ParamIndex::Band125, 0.0f, 1.0f },
        { "Time L on", plus (b, { { ParamIndex::TimeL, 20.0f } }), ParamIndex::TimeLOn, 0.0f, 1.0f },
        { "Time L off", plus (b, { { ParamIndex::TimeL, 20.0f } }), ParamIndex::TimeLOn, 1.0f, 0.0f },
        { "Air on", plus (b, { { ParamIndex::AirFreq, 6500.0f }, { ParamIndex::AirRes, 1.0f } }), ParamIndex::AirOn, 0.0f, 1.0f },
        { "Air off", plus (b, { { ParamIndex::AirFreq, 6500.0f }, { ParamIndex::AirRes, 1.0f } }), ParamIndex::AirOn, 1.0f, 0.0f },
        { "Depth on", plus (b, { { ParamIndex::DepthFreq, 180.0f }, { ParamIndex::DepthRes, 1.0f } }), ParamIndex::DepthOn, 0.0f, 1.0f },
        { "Depth off", plus (b, { { ParamIndex::DepthFreq, 180.0f }, { ParamIndex::DepthRes, 1.0f } }), ParamIndex::DepthOn, 1.0f, 0.0f },
        { "Grain", b, ParamIndex::Grain, 0.0f, 1.0f, false },
        { "OS on", b, ParamIndex::OsOn, 0.0f, 1.0f },
        { "OS Type", plus (b, { { ParamIndex::OsOn, 1.0f } }), ParamIndex::OsType, 0.0f, 2.0f },
        { "Q table C", plus (b, { { ParamIndex::QA, 0.0f } }), ParamIndex::QC, 0.0f, 1.0f },
        { "TX", b, ParamIndex::TX, 0.0f, 4.0f },
        { "Air", plus (b, { { ParamIndex::AirOn, 1.0f } }), ParamIndex::AirFreq, 20000.0f, 6500.0f },
        { "Depth", plus (b, { { ParamIndex::DepthOn, 1.0f } }), ParamIndex::DepthFreq, 10.0f, 180.0f },
    };
}

// Plays a sine, setting `id` to `value` before the block that starts at changeAt.
juce::AudioBuffer<double> play (const Change& c, float initial, int changeAt, int length)
{
    // A fresh processor for every render, so no state from one render reaches the next.
    PluginProcessor p (PluginProcessor::DefaultPreset::skip);
    for (const auto& [id, v] : c.base)
        setParameter (p, id, v);
    // Set after the base, so the starting value overrides a base entry for the same id: Foundation
    // starts here at 0.0, not at busy()'s 0.5.
    setParameter (p, c.id, initial);
    p.prepareToPlay (fs, blockSize);
    // A fixed seed gives the changed and steady renders the same grain noise, so they can be
    // compared sample for sample.
    p.getSignalPath().grainNoise->setSeed (99);

    // Two channels of a 125 Hz sine at amplitude 0.5, processed in place block by block.
    auto audio = makeSine (2, length, 125.0, fs, 0.5);
    juce::MidiBuffer midi;
    // With changeAt = -1 no block start matches, so the steady render keeps its initial value,
    // c.to, all the way through.
    forEachBlock (audio, blockSize, [&] (juce::AudioBuffer<double>& block, int start) {
        // The new value is set before the processor sees the block that starts at changeAt.
        if (start == changeAt)
            setParameter (p, c.id, c.to);
        p.processBlock (block, midi);
    });
    return audio;
}

// A click shows as a jump between neighbouring samples that is larger than the signal's own. For a
// 125 Hz sine at 48 kHz that step is at most about 2π·125/48000 ≈ 0.016 of its amplitude. The
// start is clamped to 1 so that i − 1 stays inside the buffer, and every channel counts.
double largestStep (const juce::AudioBuffer<double>& b, int from, int to)
{
    double worst = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = juce::jmax (1, from); i < to; ++i)
            worst = std::max (worst, std::abs (b.getSample (ch, i) - b.getSample (ch, i - 1)));
    return worst;
}
} // namespace

TEST (Transitions, EveryLevelAndSwitchChangeIsFreeOfClicks)
{
    // 24064 / 48000 ≈ 0.501 s, on a block start; 96000 more samples at 48 kHz make the two seconds
    // after it.
    const int changeAt = 24064, length = 24064 + 96000; // half a second in, two seconds after
    for (const auto& c : changes())
    {
        SCOPED_TRACE (c.label);
        const auto changed = play (c, c.from, changeAt, length);
        // The reference: the same settings with c.to from the first sample and no change.
        const auto steady = play (c, c.to, -1, length);

        // The sine's own largest step, before the change and in the new setting.
        const double natural = std::max (largestStep (changed, changeAt - 4800, changeAt), largestStep (steady, changeAt, changeAt + 4800));
        // `natural` is the larger of the steps in the 0.1 s (4800 samples) before the change and
        // in the reference's 0.1 s after it, so either setting's own slope is allowed. A zero
        // would mean silence, where the bound below proves nothing.
        ASSERT_GT (natural, 0.0);
        // The window starts one sample before the change, so the step into the first changed
        // sample counts, and runs 0.2 s (9600 samples) past it. The 1e-6 keeps the bound from
        // collapsing when natural is tiny.
        EXPECT_LT (largestStep (changed, changeAt - 1, changeAt + 9600), 2.0 * natural + 1.0e-6);

        if (c.sameSteadyState)
        {
            // The last 24000 samples (half a second) of both renders must agree within 1e-6: once
            // the transition has settled, the change leaves no trace.
            EXPECT_LT (maxAbsDifference (changed, steady, length - 24000), 1.0e-6) << "the steady state differs";
        }
    }
}

TEST (Transitions, NothingFromBeforeASwitchReachesTheOutput)
{
    struct Case
    {
        const char* label;
        Settings settings;
        ParamIndex id;
        float off, on;
    };
    // Wet only, bands muted, Focus up: the wet signal is the input scaled, without a
    // long memory, so that after a stretch of silence any sound is old audio.
    const Settings wet { { ParamIndex::Blend, 1.0f }, { ParamIndex::Focus, 100.0f }, { ParamIndex::Mute125, 1.0f } };
    const Case cases[] = {
        { "delay side", plus (wet, { { ParamIndex::TimeL, 99.0f }, { ParamIndex::TimeR, 60.0f }, { ParamIndex::TimeROn, 1.0f } }),
          ParamIndex::TimeLOn, 0.0f, 1.0f },
        { "bypass, OS type 2", plus (wet, { { ParamIndex::OsOn, 1.0f }, { ParamIndex::OsType, 2.0f } }), ParamIndex::Bypass, 1.0f, 0.0f },
        { "bypass, OS type 0", plus (wet, { { ParamIndex::OsOn, 1.0f }, { ParamIndex::OsType, 0.0f } }), ParamIndex::Bypass, 1.0f, 0.0f },
        { "Air", plus (wet, { { ParamIndex::AirRes, 1.0f } }), ParamIndex::AirOn, 0.0f, 1.0f },
        { "Depth", plus (wet, { { ParamIndex::DepthRes, 1.0f }, { ParamIndex::DepthFreq, 10.0f } }), ParamIndex::DepthOn, 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A fresh processor for each case. The switch is on before prepareToPlay, so the loud
        // noise passes through the switched path.
        PluginProcessor p (PluginProcessor::DefaultPreset::skip);
        for (const auto& [id, v] : c.settings)
            setParameter (p, id, v);
        setParameter (p, c.id, c.on);
        p.prepareToPlay (fs, blockSize);

        // Half a second of loud noise (24000 samples at 48 kHz) fills the delays and filter states
        // with audio.
        auto loud = makeNoise (2, 24000, 5, 0.8);
        processInBlocks (p, loud, blockSize);
        // Switched off, then 4096 samples (about 85 ms) of silence, then on again. Because the
        // input is silent from here on, anything heard afterwards can only come from the noise.
        setParameter (p, c.id, c.off);
        juce::AudioBuffer<double> silence (2, 4096);
        silence.clear();
        processInBlocks (p, silence, blockSize);
        setParameter (p, c.id, c.on);

        juce::AudioBuffer<double> after (2, 9600);
        after.clear();
        // The 0.2 s after switching back on. The magnitude limit below, 1e-4, is -80 dB, well
        // above the residue its comment names.
        processInBlocks (p, after, blockSize);
        // Silence in, silence out: the saturation stages leave a DC residue near
        // -110 dB that a filter coming in rings on; audio from before would be loud.
        EXPECT_LT (after.getMagnitude (0, after.getNumSamples()), 1.0e-4);
    }
}

TEST (Transitions, ReportedTailCoversTheDecayOfTheLongestSettings)
{
    struct Case
    {
        const char* label;
        Settings settings;
    };
    const Case cases[] = {
        { "defaults", {} },
        { "longest delay", { { ParamIndex::TimeLOn, 1.0f }, { ParamIndex::TimeL, 99.0f }, { ParamIndex::Band125, 1.0f } } },
        { "resonant Air and Depth", {
                                        { ParamIndex::AirOn, 1.0f },
                                        { ParamIndex::AirRes, 1.0f },
                                        { ParamIndex::AirFreq, 6500.0f },
                                        { ParamIndex::DepthOn, 1.0f },
                                        { ParamIndex::DepthRes, 1.0f },
                                        { ParamIndex::DepthFreq, 10.0f },
                                    } },
        { "everything", {
                            { ParamIndex::TimeLOn, 1.0f },
                            { ParamIndex::TimeL, 99.0f },
                            { ParamIndex::TimeROn, 1.0f },
                            { ParamIndex::TimeR, 99.0f },
                            { ParamIndex::AirOn, 1.0f },
                            { ParamIndex::AirRes, 1.0f },
                            { ParamIndex::DepthOn, 1.0f },
                            { ParamIndex::DepthRes, 1.0f },
                            { ParamIndex::DepthFreq, 10.0f },
                            { ParamIndex::TX, 0.0f },
                            { ParamIndex::Band125, 1.0f },
                            { ParamIndex::OsOn, 1.0f },
                            { ParamIndex::OsType, 2.0f },
                            { ParamIndex::Density, 1.0f },
                        } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A fresh processor for each case. The shelves, a band and Blend are set before the case's
        // own settings, which can override them.
        PluginProcessor p (PluginProcessor::DefaultPreset::skip);
        // The shelves and a band up, heard wet only: the impulse reaches every filter.
        for (auto [id, v] : { std::pair { ParamIndex::Foundation, 1.0f }, { ParamIndex::HighBloom, 1.0f }, { ParamIndex::Band125, 1.0f }, { ParamIndex::Blend, 1.0f } })
            setParameter (p, id, v);
        for (const auto& [id, v] : c.settings)
            setParameter (p, id, v);
        // The case's settings are in place before preparing.
        p.prepareToPlay (fs, blockSize);
        // Past the fades of the first preparation and the glide of the delay time
        // towards 99 ms (0.05 samples a sample), then one impulse.
        juce::AudioBuffer<double> settle (2, (int) (2.2 * fs));
        settle.clear();
        // 2.2 s is 105600 samples. The glide alone to 99 ms (4752 samples), at 0.05 samples a
        // sample, takes 95040 samples, about 1.98 s.
        processInBlocks (p, settle, blockSize);

        const int length = (int) (fs * 6.0);
        juce::AudioBuffer<double> response (2, length);
        response.clear();
        // A unit impulse on both channels at the first sample of six seconds of silence.
        response.setSample (0, 0, 1.0);
        response.setSample (1, 0, 1.0);
        processInBlocks (p, response, blockSize);

        // The index of the last sample on either channel above -90 dB, which is 10^(-4.5) ≈ 3.2e-5
        // in linear terms.
        int last = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                if (std::abs (response.getSample (ch, i)) > std::pow (10.0, -90.0 / 20.0))
                    last = std::max (last, i);
        const double tail = p.getTailLengthSeconds();
        EXPECT_GT (last, 0);
        // The reported tail, in samples, must reach that index: a ring lasting until sample 96000
        // needs at least 2.0 s reported.
        EXPECT_GE (tail * fs, (double) last) << "rings for " << last / fs << " s, reports " << tail << " s";
        // The report must stay under 5 s, inside the 6 s that is recorded, so it cannot pass by
        // claiming more than the window can check.
        EXPECT_LT (tail, 5.0);
    }
}
