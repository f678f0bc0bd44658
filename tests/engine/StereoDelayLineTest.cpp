// The left/right delay line: lengths, ring wraps, block sizes, ramps and bypass.
#include "SignalSupport.h"
#include "DSP/Delay/StereoDelayLine.h"

#include <gtest/gtest.h>

namespace
{
// A unit sample at index 0 on every channel, zeros elsewhere.
juce::AudioBuffer<double> impulse (int channels, int n)
{
    juce::AudioBuffer<double> b (channels, n);
    b.clear();
    for (int ch = 0; ch < channels; ++ch)
        b.setSample (ch, 0, 1.0);
    return b;
}

// Exact comparison with 1.0 works because a whole-sample delay copies values; -1 means the impulse
// never appeared.
int impulsePosition (const juce::AudioBuffer<double>& b, int ch)
{
    for (int i = 0; i < b.getNumSamples(); ++i)
        if (b.getSample (ch, i) == 1.0)
            return i;
    return -1;
}
} // namespace

TEST (StereoDelayLine, FixedLengthsPutTheImpulseWhereExpected)
{
    // Length 0 must pass the impulse through undelayed; every length is shorter than the
    // 512-sample block, so the impulse lands inside it.
    for (int length : { 0, 1, 20, 300 })
    {
        StereoDelayLine d;
        d.prepare ({ 48000.0, 512, 2 });
        d.setDelaySamples (length);
        auto b = impulse (2, 512);
        d.process (b);
        EXPECT_EQ (impulsePosition (b, 0), length);
        EXPECT_EQ (impulsePosition (b, 1), length);
    }
}

TEST (StereoDelayLine, LongStreamsMatchAPlainDelayAcrossRingWrapsAndBlockSizes)
{
    // A 100-sample ring makes every block cross the wrap point; blocks longer than
    // the ring minus the delay take the sample-by-sample path.
    constexpr int total = 1000;
    juce::Random random (11);
    std::vector<double> input (total);
    for (auto& x : input)
        x = random.nextDouble() - 0.5;

    for (int length : { 1, 37, 99 })
        for (int blockSize : { 1, 7, 64, 100, 150 })
        {
            SCOPED_TRACE ("length " + std::to_string (length) + ", block " + std::to_string (blockSize));
            StereoDelayLine d;
            d.prepare ({ 100.0, (juce::uint32) blockSize, 1 });
            d.setDelaySamples (length);
            double worst = 0.0;
            for (int start = 0; start < total; start += blockSize)
            {
                // The last block is cut short when total is not a multiple of blockSize: 6 samples
                // for 7, 40 for 64, 100 for 150.
                const int n = std::min (blockSize, total - start);
                juce::AudioBuffer<double> b (1, n);
                std::copy_n (input.data() + start, n, b.getWritePointer (0));
                d.process (b);
                for (int i = 0; i < n; ++i)
                {
                    const int t = start + i;
                    // Before length samples have passed, a plain delay outputs zeros.
                    const double expected = t >= length ? input[(size_t) (t - length)] : 0.0;
                    worst = std::max (worst, std::abs (b.getSample (0, i) - expected));
                }
            }
            // The difference must be exactly zero: the delay has to copy samples without
            // interpolating.
            EXPECT_EQ (worst, 0.0);
        }
}

TEST (StereoDelayLine, BlocksLongerThanTheRingKeepItsLatestSamples)
{
    // Undelayed blocks two and a half times the ring (a tiny rate, a host's long
    // block), then a delay: it reads the samples just before, as a plain delay would.
    juce::Random random (12);
    std::vector<double> input (1050);
    for (auto& x : input)
        x = random.nextDouble() - 0.5;
    StereoDelayLine d;
    d.prepare ({ 100.0, 250, 1 }, 100);
    d.setDelaySamples (0);
    auto run = [&] (int start, int n) {
        juce::AudioBuffer<double> b (1, n);
        std::copy_n (input.data() + start, n, b.getWritePointer (0));
        d.process (b);
        return b;
    };
    for (int start = 0; start < 1000; start += 250)
    {
        const auto out = run (start, 250);
        for (int i = 0; i < 250; ++i)
            ASSERT_EQ (out.getSample (0, i), input[(size_t) (start + i)]);
    }
    // The first 30 outputs must be inputs 970 to 999, the end of the last 250-sample block, so the
    // ring has to hold the latest samples of a block longer than itself.
    d.setDelaySamples (30);
    const auto out = run (1000, 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (out.getSample (0, i), input[(size_t) (1000 + i - 30)]) << i;
}

TEST (StereoDelayLine, PreparedAgainAtALowerRateTheDelayStaysInsideTheRing)
{
    // 99 ms ramped towards at 48 kHz, then a host prepares at 100 Hz (a ring of 100):
    // every output sample is one the input gave (or the cleared ring's zero).
    StereoDelayLine d;
    d.prepare ({ 48000.0, 4096, 1 });
    d.useRamp = true;
    // 99 ms at 48 kHz is 4,752 samples; eight 4,096-sample blocks give the ramp time to pass 100,
    // which the assertion below requires.
    d.setDelayTimeMs (0, 99.0);
    juce::AudioBuffer<double> ones (1, 4096);
    for (int block = 0; block < 8; ++block)
    {
        juce::FloatVectorOperations::fill (ones.getWritePointer (0), 1.0, 4096);
        d.process (ones);
    }
    ASSERT_GT (d.lastWholeDelay[0], 100);

    d.prepare ({ 100.0, 64, 1 });
    // After the new prepare the ramp's current length has to fit inside the smaller ring.
    EXPECT_LT (d.rampCurrent[0], (double) d.capacity);
    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<double> b (1, 64);
        juce::FloatVectorOperations::fill (b.getWritePointer (0), 1.0, 64);
        d.process (b);
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (b.getSample (0, i) == 0.0 || b.getSample (0, i) == 1.0) << block << " " << i;
    }
}

TEST (StereoDelayLine, RampsSettleJustBelowTheirTargets)
{
    double current = 0.0;
    for (int i = 0; i < 5000; ++i)
        StereoDelayLine::stepRamp (current, 44.0);
    // Ramping up from 0, 5,000 steps end just short of 44, and the truncated whole delay is 43.
    EXPECT_DOUBLE_EQ (current, 43.99999999999964);
    EXPECT_EQ ((int) current, 43);

    current = 44.0;
    for (int i = 0; i < 5000; ++i)
        StereoDelayLine::stepRamp (current, 10.0);
    // Ramping down from 44, the value ends 0.05 below the target of 10, and its whole delay is 9.
    EXPECT_NEAR (current, 9.95, 1.0e-9);
    EXPECT_EQ ((int) current, 9);
}

TEST (StereoDelayLine, BypassedSideIsUntouchedAndKeepsItsStaleRing)
{
    StereoDelayLine d;
    d.prepare ({ 1000.0, 16, 2 });
    d.setDelaySamples (4);
    auto first = testsupport::makeNoise (2, 16, 3);
    // With a delay of 4, this noise block leaves its last four samples in both rings.
    d.process (first);

    d.bypass[0] = true;
    auto second = testsupport::makeNoise (2, 16, 4);
    const auto in = second;
    // Only the left side is bypassed: it must pass unchanged, and the bypassed block must not be
    // written to its ring.
    d.process (second);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (second.getSample (0, i), in.getSample (0, i));
    EXPECT_GT (testsupport::maxAbsDifference (second, in), 0.0); // right side still delayed

    // Re-enabled, the first four samples come from before the bypass.
    const auto firstIn = testsupport::makeNoise (2, 16, 3);
    d.bypass[0] = false;
    juce::AudioBuffer<double> third (2, 4);
    third.clear();
    d.process (third);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (third.getSample (0, i), firstIn.getSample (0, 12 + i));
}

TEST (StereoDelayLine, LengthsFromMillisecondsAndPrepareKeepsTargets)
{
    StereoDelayLine d;
    d.prepare ({ 44100.0, 512, 2 });
    d.setDelayTimeMs (0, 99.0);
    // 99 ms at 44.1 kHz is 4,365.9 samples; the ramp target keeps only the whole part, 4,365.
    EXPECT_NEAR (d.delayLength[0], 4365.9, 1.0e-9);
    EXPECT_EQ (d.rampTarget[0], 4365.0);
    d.setDelayTimeMs (1, 5000.0);
    // 5,000 ms would be 220,500 samples; the length is limited to 44,099, one sample under a
    // second.
    EXPECT_EQ (d.delayLength[1], 44099.0);

    d.useRamp = true;
    juce::AudioBuffer<double> b (2, 512);
    b.clear();
    d.process (b);
    const int used = d.lastWholeDelay[0];
    d.prepare ({ 44100.0, 256, 2 });
    EXPECT_EQ (d.rampTarget[0], 4365.0);
    // Preparing again keeps the ramp's target and restarts the ramp from the whole delay used
    // last, so the delay does not jump.
    EXPECT_EQ (d.rampCurrent[0], (double) used);
}
