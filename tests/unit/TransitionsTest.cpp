// Changes of levels and switches while audio plays: no clicks, no audio from before
// the change, and the same steady sound as if the setting had been there all along.
#include "TestSupport.h"

using namespace testsupport;

namespace
{
using P = PluginProcessor;
constexpr double fs = 48000.0;
constexpr int blockSize = 256;

using Settings = std::vector<std::pair<juce::String, float>>;

struct Change
{
    const char* label;
    Settings base;          // before and after
    juce::String id;        // the parameter that jumps...
    float from, to;         // ... from its minimum to its maximum, or back
    bool sameSteadyState = true;
};

// Some bands, the shelves and a little of everything, so that each change is heard.
Settings busy()
{
    return { { P::p125HzGainSldr, 1.0f }, { P::p250HzGainSldr, 0.6f }, { P::p1000HzGainSldr, 0.5f },
             { P::pLSGainSldr, 0.5f },   { P::pHSGainSldr, 0.3f } };
}

Settings plus (Settings s, const Settings& more)
{
    s.insert (s.end(), more.begin(), more.end());
    return s;
}

std::vector<Change> changes()
{
    const auto b = busy();
    return {
        { "Density off", b, P::pDriveSldr, 0.9f, 0.0f },
        { "Density on", b, P::pDriveSldr, 0.0f, 0.9f },
        { "mute", b, P::pMute125HzBtn, 0.0f, 1.0f },
        { "split", b, P::pSplitBtn, 1.0f, 0.0f },
        { "Delta Vol", b, P::pWetVolSldr, -12.0f, 12.0f },
        { "polarity", b, P::pPhaseFlipBtn, 0.0f, 1.0f },
        { "PAR/DELTA", b, P::pSumBtn, 0.0f, 1.0f },
        { "Blend, parallel", plus (b, { { P::pSumBtn, 1.0f } }), P::pMixSldr, 0.0f, 1.0f },
        { "Blend, crossfaded", b, P::pMixSldr, 0.0f, 1.0f },
        { "Main Out", b, P::pMainOutSldr, -12.0f, 12.0f },
        { "bypass on", b, P::pBypassBtn, 0.0f, 1.0f },
        { "bypass off", b, P::pBypassBtn, 1.0f, 0.0f },
        { "Focus", b, P::pTiltSldr, -100.0f, 100.0f },
        { "Foundation", b, P::pLSGainSldr, 0.0f, 1.0f },
        { "High Bloom", b, P::pHSGainSldr, 0.0f, 1.0f },
        { "band level", b, P::p125HzGainSldr, 0.0f, 1.0f },
        { "Time L on", plus (b, { { P::pLeftDelaySldr, 20.0f } }), P::pLeftDelayActBtn, 0.0f, 1.0f },
        { "Time L off", plus (b, { { P::pLeftDelaySldr, 20.0f } }), P::pLeftDelayActBtn, 1.0f, 0.0f },
        { "Air on", plus (b, { { P::pLpfFreqSldr, 6500.0f }, { P::pLpfResSldr, 1.0f } }), P::pLpfActBtn, 0.0f, 1.0f },
        { "Air off", plus (b, { { P::pLpfFreqSldr, 6500.0f }, { P::pLpfResSldr, 1.0f } }), P::pLpfActBtn, 1.0f, 0.0f },
        { "Depth on", plus (b, { { P::pHpfFreqSldr, 180.0f }, { P::pHpfResSldr, 1.0f } }), P::pHpfActBtn, 0.0f, 1.0f },
        { "Depth off", plus (b, { { P::pHpfFreqSldr, 180.0f }, { P::pHpfResSldr, 1.0f } }), P::pHpfActBtn, 1.0f, 0.0f },
        { "Floor Noise", b, P::pFloorNoiseBtn, 0.0f, 1.0f, false },
        { "OS on", b, P::pOsBtn, 0.0f, 1.0f },
        { "OS Type", plus (b, { { P::pOsBtn, 1.0f } }), P::pOsTypeSldr, 0.0f, 2.0f },
        { "Q table C", plus (b, { { P::pABtn, 0.0f } }), P::pCBtn, 0.0f, 1.0f },
        { "TX", b, P::pTXSldr, 0.0f, 4.0f },
        { "Air", plus (b, { { P::pLpfActBtn, 1.0f } }), P::pLpfFreqSldr, 20000.0f, 6500.0f },
        { "Depth", plus (b, { { P::pHpfActBtn, 1.0f } }), P::pHpfFreqSldr, 10.0f, 180.0f },
    };
}

// Plays a sine, setting `id` to `value` before the block that starts at changeAt.
juce::AudioBuffer<double> play (const Change& c, float initial, int changeAt, int length)
{
    PluginProcessor p (PluginProcessor::DefaultPreset::skip);
    for (const auto& [id, v] : c.base)
        setParameter (p, id, v);
    setParameter (p, c.id, initial);
    p.prepareToPlay (fs, blockSize);
    p.getSignalPath().noiseSource->setSeed (99);

    auto audio = makeSine (2, length, 125.0, fs, 0.5);
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += blockSize)
    {
        if (start == changeAt)
            setParameter (p, c.id, c.to);
        juce::AudioBuffer<double> view (audio.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, length - start));
        p.processBlock (view, midi);
    }
    return audio;
}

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
    const int changeAt = 24064, length = 24064 + 96000; // half a second in, two seconds after
    for (const auto& c : changes())
    {
        SCOPED_TRACE (c.label);
        const auto changed = play (c, c.from, changeAt, length);
        const auto steady = play (c, c.to, -1, length);

        // The sine's own largest step, before the change and in the new setting.
        const double natural = std::max (largestStep (changed, changeAt - 4800, changeAt), largestStep (steady, changeAt, changeAt + 4800));
        ASSERT_GT (natural, 0.0);
        EXPECT_LT (largestStep (changed, changeAt - 1, changeAt + 9600), 2.0 * natural + 1.0e-6);

        if (c.sameSteadyState)
            EXPECT_LT (maxAbsDifference (changed, steady, length - 24000), 1.0e-6) << "the steady state differs";
    }
}

TEST (Transitions, NothingFromBeforeASwitchReachesTheOutput)
{
    struct Case { const char* label; Settings settings; juce::String id; float off, on; };
    // Wet only, bands muted, Focus up: the wet signal is the input scaled, without a
    // long memory, so that after a stretch of silence any sound is old audio.
    const Settings wet { { P::pMixSldr, 1.0f }, { P::pTiltSldr, 100.0f }, { P::pMute125HzBtn, 1.0f } };
    const Case cases[] = {
        { "delay side", plus (wet, { { P::pLeftDelaySldr, 99.0f }, { P::pRightDelaySldr, 60.0f }, { P::pRightDelayActBtn, 1.0f } }),
          P::pLeftDelayActBtn, 0.0f, 1.0f },
        { "bypass, OS type 2", plus (wet, { { P::pOsBtn, 1.0f }, { P::pOsTypeSldr, 2.0f } }), P::pBypassBtn, 1.0f, 0.0f },
        { "bypass, OS type 0", plus (wet, { { P::pOsBtn, 1.0f }, { P::pOsTypeSldr, 0.0f } }), P::pBypassBtn, 1.0f, 0.0f },
        { "Air", plus (wet, { { P::pLpfResSldr, 1.0f } }), P::pLpfActBtn, 0.0f, 1.0f },
        { "Depth", plus (wet, { { P::pHpfResSldr, 1.0f }, { P::pHpfFreqSldr, 10.0f } }), P::pHpfActBtn, 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        PluginProcessor p (PluginProcessor::DefaultPreset::skip);
        for (const auto& [id, v] : c.settings)
            setParameter (p, id, v);
        setParameter (p, c.id, c.on);
        p.prepareToPlay (fs, blockSize);

        auto loud = makeNoise (2, 24000, 5, 0.8);
        processInBlocks (p, loud, blockSize);
        setParameter (p, c.id, c.off);
        juce::AudioBuffer<double> silence (2, 4096);
        silence.clear();
        processInBlocks (p, silence, blockSize);
        setParameter (p, c.id, c.on);

        juce::AudioBuffer<double> after (2, 9600);
        after.clear();
        processInBlocks (p, after, blockSize);
        // Silence in, silence out: the saturation stages leave a DC residue near
        // -110 dB that a filter coming in rings on; audio from before would be loud.
        EXPECT_LT (after.getMagnitude (0, after.getNumSamples()), 1.0e-4);
    }
}

TEST (Transitions, ReportedTailCoversTheDecayOfTheLongestSettings)
{
    struct Case { const char* label; Settings settings; };
    const Case cases[] = {
        { "defaults", {} },
        { "longest delay", { { P::pLeftDelayActBtn, 1.0f }, { P::pLeftDelaySldr, 99.0f }, { P::p125HzGainSldr, 1.0f } } },
        { "resonant Air and Depth", { { P::pLpfActBtn, 1.0f }, { P::pLpfResSldr, 1.0f }, { P::pLpfFreqSldr, 6500.0f },
                                      { P::pHpfActBtn, 1.0f }, { P::pHpfResSldr, 1.0f }, { P::pHpfFreqSldr, 10.0f } } },
        { "everything", { { P::pLeftDelayActBtn, 1.0f }, { P::pLeftDelaySldr, 99.0f }, { P::pRightDelayActBtn, 1.0f },
                          { P::pRightDelaySldr, 99.0f }, { P::pLpfActBtn, 1.0f }, { P::pLpfResSldr, 1.0f },
                          { P::pHpfActBtn, 1.0f }, { P::pHpfResSldr, 1.0f }, { P::pHpfFreqSldr, 10.0f }, { P::pTXSldr, 0.0f },
                          { P::p125HzGainSldr, 1.0f }, { P::pOsBtn, 1.0f }, { P::pOsTypeSldr, 2.0f }, { P::pDriveSldr, 1.0f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        PluginProcessor p (PluginProcessor::DefaultPreset::skip);
        // The shelves and a band up, heard wet only: the impulse reaches every filter.
        for (auto [id, v] : { std::pair { &P::pLSGainSldr, 1.0f }, { &P::pHSGainSldr, 1.0f }, { &P::p125HzGainSldr, 1.0f },
                              { &P::pMixSldr, 1.0f } })
            setParameter (p, *id, v);
        for (const auto& [id, v] : c.settings)
            setParameter (p, id, v);
        p.prepareToPlay (fs, blockSize);
        // Past the fades of the first preparation and the glide of the delay time
        // towards 99 ms (0.05 samples a sample), then one impulse.
        juce::AudioBuffer<double> settle (2, (int) (2.2 * fs));
        settle.clear();
        processInBlocks (p, settle, blockSize);

        const int length = (int) (fs * 6.0);
        juce::AudioBuffer<double> response (2, length);
        response.clear();
        response.setSample (0, 0, 1.0);
        response.setSample (1, 0, 1.0);
        processInBlocks (p, response, blockSize);

        int last = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                if (std::abs (response.getSample (ch, i)) > std::pow (10.0, -90.0 / 20.0))
                    last = std::max (last, i);
        const double tail = p.getTailLengthSeconds();
        EXPECT_GT (last, 0);
        EXPECT_GE (tail * fs, (double) last) << "rings for " << last / fs << " s, reports " << tail << " s";
        EXPECT_LT (tail, 5.0);
    }
}
