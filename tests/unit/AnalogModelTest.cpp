// The Air module: Sallen-Key model, smoothing and the shared context.
#include "TestSupport.h"
#include "DSP/DriveStage.h"

// Each case below gives a rate, a requested cutoff and the cutoff the filter must report.
TEST (SallenKey, ClampsCutoffToTheModelRange)
{
    struct Case { double rate, requested, used; };
    // At 44.1 kHz a 20 kHz request passes as asked, at 32 kHz it comes back as 15680 Hz (0.49 ×
    // 32000), and a 5 Hz request is raised to 20 Hz.
    for (const auto& c : { Case { 44100.0, 20000.0, 20000.0 }, Case { 32000.0, 20000.0, 15680.0 }, Case { 48000.0, 5.0, 20.0 } })
    {
        stk::Stk ctx;
        ctx.setSampleRate (c.rate);
        SallenKeyFilter f (ctx);
        f.setParameters (c.requested, 0.0);
        EXPECT_FLOAT_EQ (f.cutoff, (float) c.used) << c.rate;
        // The gain must equal tan(π·cutoff/rate) with both values first rounded to float, so it
        // follows the cutoff used rather than the one requested.
        EXPECT_FLOAT_EQ (f.g, (float) std::tan (juce::MathConstants<double>::pi * (double) (float) c.used / (double) (float) c.rate));
    }
}

TEST (SallenKey, UnityAtDcAndRollOffAboveCutoff)
{
    stk::Stk ctx;
    ctx.setSampleRate (48000.0);
    for (double resonance : { 0.0, 0.45, 0.9 })
    {
        SallenKeyFilter f (ctx);
        f.setParameters (1000.0, resonance);
        float y = 0.0f;
        // Twenty thousand samples of a constant 1 let each resonance settle, so the last output
        // shows the gain at DC.
        for (int i = 0; i < 20000; ++i)
            y = f.tick (1.0f);
        EXPECT_NEAR (y, 1.0f, 1.0e-4f) << resonance;

        // Well above the cutoff a two-pole low-pass falls 12 dB per octave.
        SallenKeyFilter g (ctx);
        g.setParameters (1000.0, resonance);
        double peak = 0.0;
        // 8 kHz lies three octaves above the 1 kHz cutoff, so 12 dB per octave gives about −36 dB,
        // roughly 0.016 in amplitude, under the 0.03 bound.
        for (int i = 0; i < 48000; ++i)
        {
            const float out = g.tick ((float) std::sin (2.0 * juce::MathConstants<double>::pi * 8000.0 * i / 48000.0));
            // Only the second half second counts, so the start-up transient cannot set the peak.
            if (i > 24000)
                peak = std::max (peak, (double) std::abs (out));
        }
        EXPECT_LT (peak, 0.03) << resonance;
    }
}

TEST (MultiModeVCF, SmoothsTargetsWithTenHertzAndBlocksDc)
{
    stk::Stk ctx;
    ctx.setSampleRate (44100.0);
    MultiModeVCF air (ctx);
    air.selectModel (4);
    // The pole of a 10 Hz one-pole at 44.1 kHz, about 0.99858; EXPECT_EQ needs both stored
    // coefficients to equal this double expression rounded to float, bit for bit.
    const float p = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 10.0 / 44100.0);
    EXPECT_EQ (air.block.cutoffSmoother.p, p);
    EXPECT_EQ (air.block.dcBlocker.p, p);

    air.setCutoffTarget (12000.0f);
    air.setResonanceTarget (0.45f);
    double y = 0.0;
    // The loop runs once, so the smoother has taken exactly one step: (1 − p) · 12000 ≈ 17.1 Hz.
    for (int i = 0; i < 1; ++i)
        y = air.process (0.5);
    // One step of the 10 Hz one-pole from 0 towards 12000.
    EXPECT_NEAR (air.block.cutoffSmoother.y, (1.0 - p) * 12000.0, 0.01);
    // One more second is about 63 time constants of a 10 Hz one-pole (15.9 ms each), so both
    // smoothers sit on their targets.
    for (int i = 0; i < 44100; ++i)
        y = air.process (0.5);
    EXPECT_NEAR (air.block.cutoffSmoother.y, 12000.0f, 0.5f);
    EXPECT_NEAR (air.block.resonanceSmoother.y, 0.45f, 1.0e-4f);
    EXPECT_NEAR (y, 0.0, 1.0e-3); // the DC blocker removes a constant input

    // The context tells its clients about a new rate.
    ctx.setSampleRate (96000.0);
    // Only the context's rate is changed here; the filter's smoother pole must follow without any
    // call on the filter itself.
    EXPECT_EQ (air.block.cutoffSmoother.p, (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 10.0 / 96000.0));
    EXPECT_EQ (air.block.sallenKey.context.getSampleRate(), 96000.0);
}

TEST (StkContext, IgnoresNonPositiveRatesAndRegistersOnce)
{
    stk::Stk ctx;
    struct Counter : stk::DSPClient
    {
        int calls = 0;
        void sampleRateChanged (double, double) override { ++calls; }
    } client;
    ctx.registerClient (&client);
    // Registering the same client a second time must not add an entry, which the size of one below
    // checks.
    ctx.registerClient (&client);
    ctx.setSampleRate (0.0);
    // A rate of 0 is ignored and 44100 is the rate already held, so only the change to 48000
    // reaches the client.
    ctx.setSampleRate (44100.0); // unchanged
    ctx.setSampleRate (48000.0);
    EXPECT_EQ (client.calls, 1);
    EXPECT_EQ (ctx.getClients().size(), 1u);
    ctx.unregisterClient (&client);
    EXPECT_TRUE (ctx.getClients().empty());
}

TEST (MultiModeVCF, BlockAndPairedRunsEqualTheSampleStep)
{
    stk::Stk ctx;
    ctx.setSampleRate (48000.0);
    MultiModeVCF a (ctx), b (ctx), c (ctx);
    for (auto* f : { &a, &b, &c })
    {
        f->setCutoffTarget (7000.0f);
        f->setResonanceTarget (0.7f);
    }
    auto input = testsupport::makeNoise (2, 3000, 3, 0.6);
    // The copies are taken before the loop below overwrites channel 0 of the input in place.
    auto blockwise = input, paired = input;
    for (int i = 0; i < 3000; ++i)
        input.setSample (0, i, a.process (input.getSample (0, i)));
    b.processBlock (blockwise.getWritePointer (0), 3000);
    MultiModeVCF other (ctx);
    other.setCutoffTarget (9000.0f);
    // c is paired with a filter on another cutoff in the other channel, so equal output shows the
    // two channels of a pair do not mix.
    MultiModeVCF::processPair (c, other, paired.getWritePointer (0), paired.getWritePointer (1), 3000);
    for (int i = 0; i < 3000; ++i)
    {
        ASSERT_EQ (blockwise.getSample (0, i), input.getSample (0, i)) << "at " << i;
        ASSERT_EQ (paired.getSample (0, i), input.getSample (0, i));
    }
    // Beyond equal samples, the internal state after 3000 samples must match too, so the paths
    // would also continue alike.
    EXPECT_EQ (b.block.sallenKey.s1, a.block.sallenKey.s1);
    EXPECT_EQ (c.block.cutoffSmoother.y, a.block.cutoffSmoother.y);
}
