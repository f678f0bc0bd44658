// The Air low-pass model and its Sallen-Key stage.
#include "SignalSupport.h"
#include "DSP/Air/AirLowPass.h"

#include <gtest/gtest.h>

// The three cases cover each branch of the clamp: 20000 at 44100 stays under 0.49 × 44100 = 21609
// and passes unchanged; at 32000 the ceiling is 0.49 × 32000 = 15680; 5 Hz is under the 20 Hz
// floor. The g check is the prewarped tan(pi × fc / fs), with fc and fs rounded to float first.
TEST (SallenKey, ClampsCutoffToTheModelRange)
{
    struct Case
    {
        double rate, requested, used;
    };
    for (const auto& c : { Case { 44100.0, 20000.0, 20000.0 }, Case { 32000.0, 20000.0, 15680.0 }, Case { 48000.0, 5.0, 20.0 } })
    {
        analog::SampleRateContext ctx;
        ctx.setSampleRate (c.rate);
        SallenKeyFilter f (ctx);
        f.setParameters (c.requested, 0.0);
        EXPECT_FLOAT_EQ (f.cutoff, (float) c.used) << c.rate;
        EXPECT_FLOAT_EQ (f.g, (float) std::tan (juce::MathConstants<double>::pi * (double) (float) c.used / (double) (float) c.rate));
    }
}

// A unit step held for 20000 samples reads the DC gain, which must stay 1 at every resonance
// tried.
TEST (SallenKey, UnityAtDcAndRollOffAboveCutoff)
{
    analog::SampleRateContext ctx;
    ctx.setSampleRate (48000.0);
    for (double resonance : { 0.0, 0.45, 0.9 })
    {
        SallenKeyFilter f (ctx);
        f.setParameters (1000.0, resonance);
        float y = 0.0f;
        for (int i = 0; i < 20000; ++i)
            y = f.tick (1.0f);
        EXPECT_NEAR (y, 1.0f, 1.0e-4f) << resonance;

        // Well above the cutoff a two-pole low-pass falls 12 dB per octave.
        SallenKeyFilter g (ctx);
        g.setParameters (1000.0, resonance);
        double peak = 0.0;
        // The 8 kHz sine sits three octaves above the 1 kHz cutoff, so it should be about 36 dB
        // down, near 0.016 in amplitude.
        for (int i = 0; i < 48000; ++i)
        {
            const float out = g.tick ((float) std::sin (2.0 * juce::MathConstants<double>::pi * 8000.0 * i / 48000.0));
            // Only the second half second counts, so the filter's start-up transient is left out
            // of the peak.
            if (i > 24000)
                peak = std::max (peak, (double) std::abs (out));
        }
        EXPECT_LT (peak, 0.03) << resonance;
    }
}

TEST (AirLowPass, SmoothsTargetsWithTenHertzAndBlocksDc)
{
    analog::SampleRateContext ctx;
    ctx.setSampleRate (44100.0);
    AirLowPass air (ctx);
    // The pole of a 10 Hz one-pole at 44100 Hz is exp(-2·pi·10/44100) ≈ 0.99858. The smoothers and
    // the DC blocker must hold this exact float.
    const float p = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 10.0 / 44100.0);
    EXPECT_EQ (air.block.cutoffSmoother.p, p);
    EXPECT_EQ (air.block.dcBlocker.p, p);

    air.setCutoffTarget (12000.0f);
    air.setResonanceTarget (0.45f);
    double y = 0.0;
    // One step from 0 gives (1 - p) × 12000 ≈ 17.1.
    for (int i = 0; i < 1; ++i)
        y = air.process (0.5);
    // One step of the 10 Hz one-pole from 0 towards 12000.
    EXPECT_NEAR (air.block.cutoffSmoother.y, (1.0 - p) * 12000.0, 0.01);
    // One more second is about 63 time constants of the 10 Hz smoother (about 15.9 ms each), so
    // both targets are reached.
    for (int i = 0; i < 44100; ++i)
        y = air.process (0.5);
    EXPECT_NEAR (air.block.cutoffSmoother.y, 12000.0f, 0.5f);
    EXPECT_NEAR (air.block.resonanceSmoother.y, 0.45f, 1.0e-4f);
    EXPECT_NEAR (y, 0.0, 1.0e-3); // the DC blocker removes a constant input

    // The context tells its clients about a new rate.
    ctx.setSampleRate (96000.0);
    // Only the context is told the new rate, yet the smoother's pole is expected to follow.
    EXPECT_EQ (air.block.cutoffSmoother.p, (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 10.0 / 96000.0));
    EXPECT_EQ (air.block.sallenKey.context.getSampleRate(), 96000.0);
}

namespace
{
// The per-sample Air step written out literally. Every rounding to single precision
// goes through a volatile float, so no optimiser can keep the wider value instead
// (one did, in the smoothers).
struct LiteralAirStep
{
    explicit LiteralAirStep (double rate)
        : fs ((float) rate), p ((float) std::exp (-2.0 * juce::MathConstants<double>::pi * 10.0 / rate))
    {
    }

    // The cast goes through a volatile, so the rounding to float happens at this point.
    static float toFloat (double v)
    {
        volatile float f = (float) v;
        return f;
    }

    // Both targets are smoothed first, then the cutoff is clamped to 20 Hz .. 0.49 fs, then the
    // coefficients are built. The input is scaled by gain and passed through the DC blocker. Two
    // outputs are formed from the two states, and each state becomes twice its new output minus
    // its old value. The result is divided by gain again.
    double step (double sample, float cutTarget, float resTarget)
    {
        cut = toFloat ((double) (p * cut) + (1.0 - (double) p) * (double) cutTarget);
        res = toFloat ((double) (p * res) + (1.0 - (double) p) * (double) resTarget);

        float fc = toFloat ((double) cut);
        if ((double) fc > 0.49 * (double) fs)
            fc = toFloat (0.49 * (double) fs);
        else if (fc < 20.0f)
            fc = 20.0f;
        const float g = toFloat (std::tan (juce::MathConstants<double>::pi * (double) fc / (double) fs));
        const float k = toFloat (2.0 * (double) res);
        const float h = 1.0f / ((1.0f + g) * (1.0f + g) - k * g);
        const float kh = k * h, opgh = toFloat ((1.0 + (double) g) * (double) h);
        const float opghg = opgh * g, hg = h * g, hg2 = hg * g;

        // Scaling by gain here and dividing the output by it means the filter core and the DC
        // blocker both run on the scaled signal.
        const float x = toFloat ((double) gain * sample);
        dc = toFloat ((double) (p * dc) + (1.0 - (double) p) * (double) x);
        const float in = x - dc;
        const float y1 = in * opghg + s1 * opgh + s2 * kh;
        const float y2 = in * hg2 + s1 * hg + s2 * opgh;
        s1 = toFloat (2.0 * ((double) y1 - (double) (k * y2)) - (double) s1);
        s2 = toFloat (2.0 * (double) y2 - (double) s2);
        return (double) (y2 / gain);
    }

    const float fs, p, gain = std::pow (10.0f, -0.6f);
    float cut = 0.0f, res = 0.0f, dc = 0.0f, s1 = 0.0f, s2 = 0.0f;
};
} // namespace

// Every path runs the same left input: per sample, in blocks and as the left lane of a pair. All
// three must match the literal reference bit for bit.
TEST (AirLowPass, EveryRunFollowsTheWrittenArithmeticThroughTheGlideAndAfter)
{
    // Long enough for the smoothers to settle, so the settled stereo loop runs too;
    // then a new cutoff on the left: the settled state it had is no longer valid.
    // The right filter has other targets: the lanes must not mix.
    constexpr int total = 96000, change = 48000, block = 480;
    analog::SampleRateContext ctx;
    ctx.setSampleRate (48000.0);
    AirLowPass perSample (ctx), single (ctx), left (ctx), right (ctx);
    // These three get identical targets. Only the right filter differs, with a 9000 Hz cutoff and
    // no resonance target set.
    const std::array<AirLowPass*, 3> leftFilters { &perSample, &single, &left };
    for (auto* f : leftFilters)
    {
        f->setCutoffTarget (7000.0f);
        f->setResonanceTarget (0.7f);
    }
    right.setCutoffTarget (9000.0f);
    auto leftCutoffAt = [] (int i) { return i < change ? 7000.0f : 5000.0f; };
    LiteralAirStep reference (48000.0), rightReference (48000.0);
    const auto input = testsupport::makeNoise (2, total, 5, 0.6);
    // Each copy is processed in place by its own path.
    auto blockwise = input, paired = input;
    for (int start = 0; start < total; start += block)
    {
        if (start == change)
        {
            // After one second both lanes have settled, so the settled path is expected. A new
            // left target must rule it out until the glide ends.
            EXPECT_TRUE (SettledAirLanes::canRun (left, right));
            left.setCutoffTarget (leftCutoffAt (start));
            single.setCutoffTarget (leftCutoffAt (start));
            EXPECT_FALSE (SettledAirLanes::canRun (left, right));
        }
        single.processBlock (blockwise.getWritePointer (0, start), block);
        AirLowPass::processPair (left, right, paired.getWritePointer (0, start), paired.getWritePointer (1, start), block);
    }
    // A further second lets the 5000 Hz glide settle, so the pair can use the settled path again.
    EXPECT_TRUE (SettledAirLanes::canRun (left, right));

    for (int i = 0; i < total; ++i)
    {
        if (i == change)
            perSample.setCutoffTarget (leftCutoffAt (i));
        const double expected = reference.step (input.getSample (0, i), leftCutoffAt (i), 0.7f);
        // ASSERT_EQ compares exact doubles. The first mismatching sample stops the loop, so its
        // index is the one reported.
        ASSERT_EQ (perSample.process (input.getSample (0, i)), expected) << "at " << i;
        ASSERT_EQ (blockwise.getSample (0, i), expected) << "at " << i;
        ASSERT_EQ (paired.getSample (0, i), expected) << "at " << i;
        // The right filter never had a resonance target set, so its reference uses 0.
        ASSERT_EQ (paired.getSample (1, i), rightReference.step (input.getSample (1, i), 9000.0f, 0.0f)) << "at " << i;
    }
}
