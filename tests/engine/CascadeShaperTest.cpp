// The cascade waveshaper: the clip and sine cascades, their volume and DC blockers,
// and the arithmetic they keep.
#include "SignalSupport.h"
#include "DSP/Drive/CascadeShaper.h"
#include "DSP/Filters/ThirdOf.h"

#include <gtest/gtest.h>
#include <cstring>

TEST (CascadeShaper, ClipCascadeLimitsAtUnityAndHasSlope2p13)
{
    analog::SampleRateContext ctx;
    CascadeShaper s (ctx);
    for (double x : { 1.0, 1.5, 10.0 })
    {
        EXPECT_FLOAT_EQ ((float) s.satClipCascade (x, 0), 0.630957365f);
        EXPECT_FLOAT_EQ ((float) s.satClipCascade (-x, 0), -0.630957365f);
    }
    EXPECT_NEAR (s.satClipCascade (1.0e-4, 0) / 1.0e-4, 3.375 * 0.630957365, 1.0e-3);
}

TEST (CascadeShaper, SineCascadeStartsSilentAndBlocksDc)
{
    analog::SampleRateContext ctx;
    ctx.setSampleRate (48000.0);
    CascadeShaper s (ctx);
    s.setDCBlockerHpfFreq (10.0f);
    EXPECT_NEAR (s.satStageCascade (0.0, 0), 0.0, 1.0e-6);

    // A constant input settles to no DC after the blocker.
    double y = 1.0;
    for (int i = 0; i < 48000 * 2; ++i)
        y = s.satStageCascade (0.2, 1);
    EXPECT_NEAR (y, 0.0, 1.0e-4);
}

TEST (CascadeShaper, VolumeSwitchesRendersAndRampsOver50ms)
{
    analog::SampleRateContext ctx;
    ctx.setSampleRate (48000.0);
    CascadeShaper s (ctx);
    s.prepare (48000.0);
    s.setVolume (0.5f);
    EXPECT_TRUE (s.isRendering());
    EXPECT_EQ (s.getVolumeSmoother (0).getTargetValue(), 0.5);

    std::vector<double> samples (2400, 0.3);
    s.processChannel (samples.data(), 1200, 0);
    EXPECT_NEAR (s.getVolumeSmoother (0).getCurrentValue(), 0.25, 1.0e-9); // halfway through 2400 steps

    // Turning it off fades it out over the same ramp before it stops rendering.
    for (float v : { 0.0001f, 0.0f, -1.0f })
    {
        s.setVolume (v);
        EXPECT_EQ (s.getVolumeSmoother (0).getTargetValue(), 0.0) << v;
    }
    EXPECT_TRUE (s.isRendering());
    std::vector<double> fading (2400, 0.3);
    s.processChannel (fading.data(), 2400, 0);
    s.finishFadeOut (1);
    EXPECT_FALSE (s.isRendering());
    for (size_t i = 1; i < fading.size(); ++i)
        EXPECT_LT (std::abs (fading[i] - fading[i - 1]), 1.0e-3) << i;
    std::vector<double> untouched (64, 0.3);
    s.processChannel (untouched.data(), 64, 0);
    EXPECT_EQ (untouched[10], 0.3);

    // Raising it again ramps up from silence.
    s.setVolume (0.5f);
    EXPECT_TRUE (s.isRendering());
    EXPECT_EQ (s.getVolumeSmoother (0).getCurrentValue(), 0.0);

    // Raising it again resumes from the smoother's current value.
    const double from = s.getVolumeSmoother (0).getCurrentValue();
    s.setVolume (2.0f);
    EXPECT_EQ (s.getVolumeSmoother (0).getTargetValue(), 1.0);
    s.processChannel (samples.data(), 1, 0);
    EXPECT_NEAR (s.getVolumeSmoother (0).getCurrentValue(), from + (1.0 - from) / 2400.0, 1.0e-12);

    // A third channel is never touched.
    std::vector<double> third (16, 0.4);
    s.processChannel (third.data(), 16, 2);
    EXPECT_EQ (third[0], 0.4);
}

TEST (CascadeShaper, DcBlockerCoefficientForEachTxCorner)
{
    analog::SampleRateContext ctx;
    ctx.setSampleRate (44100.0);
    CascadeShaper s (ctx);
    for (float fc : { 3.0f, 10.0f, 15.0f, 20.0f, 30.0f })
    {
        s.setDCBlockerHpfFreq (fc);
        EXPECT_EQ (s.getDCBlockerCoefficient (0), (float) std::exp (-2.0 * juce::MathConstants<double>::pi * fc / 44100.0));
        EXPECT_EQ (s.getDCBlockerCoefficient (1), s.getDCBlockerCoefficient (0));
    }
}

TEST (CascadeShaper, SineCascadeStaysWithinTheLicenceOfTheCorrectlyRoundedSine)
{
    // The reference: each sine the exact value rounded to single precision. The
    // stage's single-precision polynomial is within a float step of it (checked for
    // every float below pi/4 when it was chosen); the cascade of three, each step
    // widened by the next sine's slope and the gain, stays within 1e-6 of full
    // scale, what a render may move.
    auto reference = [] (float a) {
        auto sinf = [] (float x) { return (float) std::sin ((double) x); };
        float s = sinf (a);
        float s2 = s * s, s4 = s2 * s2;
        const float x1 = s + s4 * s4 - 0.1f;
        s = sinf (x1);
        s2 = s * s;
        const float x2 = s + s2 * s2 - 0.1f;
        s = sinf (x2);
        return (s * s + s - 0.1f) * CascadeShaper::kAltGainCompensate;
    };
    analog::SampleRateContext ctx;
    CascadeShaper stage (ctx);
    juce::Random r (5);
    float worst = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        const float a = (r.nextFloat() - 0.5f) * (i < 19000 ? 0.1f : 4.0f); // a few beyond the polynomial's range
        const float y = (float) stage.satStageCascade (a, 2);               // channel 2: no DC blocker
        const float expected = reference (a);
        worst = std::max (worst, std::abs (y - expected));
    }
    EXPECT_LE (worst, 1.0e-6f);
}

TEST (CascadeShaper, SteadyClipRunMatchesTheSampleBySampleRender)
{
    analog::SampleRateContext ctx;
    ctx.setSampleRate (48000.0);
    CascadeShaper block (ctx), single (ctx);
    for (auto* s : { &block, &single })
    {
        s->prepare (48000.0);
        s->setVolume (0.7f);
        std::vector<double> settle (4800, 0.0);
        s->processChannel (settle.data(), 4800, 0); // past the 50 ms ramp
    }
    juce::Random r (17);
    std::vector<double> data (100000), expected (100000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = expected[i] = (r.nextDouble() - 0.5) * (i % 7 == 0 ? 4.0 : (i % 5 == 0 ? 1.0e-6 : 1.0));
    block.processChannel (data.data(), (int) data.size(), 0);
    for (auto& x : expected)
        single.satRender (x, 0);
    for (size_t i = 0; i < data.size(); ++i)
        ASSERT_EQ (data[i], expected[i]) << i;
}

namespace
{
// How many single-precision values from 0 to 1 (every square a clip stage meets) get
// a third without the divider that differs from the division's.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__ ((target ("fma")))
#endif
std::uint64_t
thirdsDifferingFromTheDivision()
{
    std::uint64_t differing = 0;
    for (std::uint32_t bits = 0; bits <= 0x3f800000u; ++bits) // +0 up to 1.0f
    {
        float f;
        std::memcpy (&f, &bits, sizeof f);
        const double x = f;
        differing += thirds::thirdOf<true> (x) != x / 3.0 ? 1u : 0u;
    }
    return differing;
}
} // namespace

TEST (CascadeShaper, ThirdsWithoutTheDividerHaveTheDivisionsBitsForEverySquare)
{
    if (! thirds::fusedInHardware)
        GTEST_SKIP() << "no fused multiply-add on this processor: the clip stage divides";
    EXPECT_EQ (thirdsDifferingFromTheDivision(), 0u);
}
