// ParametricFilter and its smoothed filter core, measured against closed forms.
#include "SignalSupport.h"
#include "DSP/Filters/ParametricFilter.h"

#include <gtest/gtest.h>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

// Settles the filter on silence so the smoothers reach their targets.
void settle (ParametricFilter& f, int blocks = 400)
{
    // The buffer is as long as the filter's maximumBlockSize; it is cleared on each pass because
    // process writes its output into it.
    juce::AudioBuffer<double> b (2, (int) f.maximumBlockSize);
    for (int i = 0; i < blocks; ++i)
    {
        b.clear();
        // With makeFilter's 512-sample blocks, the default 400 blocks are 204,800 samples, over
        // four seconds at 48 kHz.
        f.process (b);
    }
}

// Magnitude of the applied (smoothed) biquad of channel ch at frequency hz.
double appliedMagnitude (const ParametricFilter& f, int ch, double hz)
{
    const auto& core = f.filters[(size_t) ch];
    // The coefficients are read in the order b0, b1, b2, a0, a1, a2; index 3, a0, is skipped, so
    // the ratio below takes it as 1.
    const double b0 = core.getAppliedCoefficient (0), b1 = core.getAppliedCoefficient (1), b2 = core.getAppliedCoefficient (2);
    const double a1 = core.getAppliedCoefficient (4), a2 = core.getAppliedCoefficient (5);
    // This is z to the minus one at the given frequency: at 0 Hz it is 1, so the ratio becomes
    // (b0+b1+b2)/(1+a1+a2), and at Nyquist it is -1.
    const std::complex<double> z = std::polar (1.0, -2.0 * pi * hz / f.sampleRate);
    return std::abs ((b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z));
}

// Measured RMS gain of a sine through the filter after it has settled.
double measuredGain (ParametricFilter& f, double hz)
{
    const int n = 48000;
    // One second of a 0.5-amplitude sine on both channels, fed in 512-sample blocks; the 128
    // samples past the 93rd block are never processed.
    auto s = testsupport::makeSine (2, n, hz, f.sampleRate, 0.5);
    juce::AudioBuffer<double> block (2, 512);
    double outPower = 0.0, inPower = 0.0;
    for (int start = 0; start + 512 <= n; start += 512)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, s, ch, start, 512);
        f.process (block);
        // Only blocks starting after sample 24,000 count, that is from 24,064 on, so the filter's
        // start-up transient stays out; only channel 0 is summed.
        if (start > n / 2)
        {
            const double rmsOut = block.getRMSLevel (0, 0, 512), rmsIn = s.getRMSLevel (0, start, 512);
            outPower += rmsOut * rmsOut;
            inPower += rmsIn * rmsIn;
        }
    }
    // The ratio of summed powers is a power gain; its square root is the amplitude gain that
    // appliedMagnitude gives.
    return std::sqrt (outPower / inPower);
}

ParametricFilter makeFilter (ParametricFilter::FilterType type, float freq, float q, float gain, double fs = 48000.0)
{
    ParametricFilter f (type);
    f.prepare ({ fs, 512, 2 });
    f.setFrequency (freq);
    f.setQ (q);
    f.setGain (gain);
    // Coefficients are computed and then settled, so the applied (smoothed) values have reached
    // their targets before anything is measured.
    f.updateCoefficients();
    settle (f);
    return f;
}

// One block of noise through a freshly prepared filter of the given type.
struct NoiseRun
{
    juce::AudioBuffer<double> in, out;
};

NoiseRun runNoiseThrough (ParametricFilter::FilterType type, float freq, int channels, int n)
{
    // Neither Q nor gain is set, and the filter is not settled: the noise runs through the filter
    // as it stands right after prepare.
    ParametricFilter f (type);
    f.prepare ({ 48000.0, (juce::uint32) n, (juce::uint32) channels });
    f.setFrequency (freq);
    f.updateCoefficients();
    NoiseRun run { testsupport::makeNoise (channels, n), {} };
    // The output starts as a copy of the input and is filtered in place, so both stay available
    // for comparison.
    run.out = run.in;
    f.process (run.out);
    return run;
}
} // namespace

TEST (ParametricFilter, ShelfPlateausAtDcAndNyquist)
{
    auto high = makeFilter (ParametricFilter::HighShelf, 7600.0f, 0.5f, 7.0f);
    // The gain is linear: 20 log10(7) is 16.90 dB, reached at Nyquist, while DC passes at exactly
    // unity.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (appliedMagnitude (high, 0, 24000.0)), 16.90, 0.01);
    EXPECT_NEAR (appliedMagnitude (high, 1, 0.0), 1.0, 1.0e-9);

    auto low = makeFilter (ParametricFilter::LowShelf, 88.0f, 1.0f, 2.2f);
    // Likewise 20 log10(2.2) is 6.85 dB at DC for the low shelf.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (appliedMagnitude (low, 0, 0.0)), 6.85, 0.01);
    EXPECT_NEAR (appliedMagnitude (low, 1, 24000.0), 1.0, 1.0e-9);

    // The running filter agrees with its coefficients.
    EXPECT_NEAR (measuredGain (high, 15000.0), appliedMagnitude (high, 0, 15000.0), 0.01);
}

TEST (ParametricFilter, HighPassCornerAndBandPassCentre)
{
    const double fs = 48000.0;
    // One Q below and one well above 0.707, so the corner gain equal to Q is checked on both sides
    // of a flat response.
    for (float q : { 0.5f, 5.0f })
    {
        auto hp = makeFilter (ParametricFilter::HighPass, 1000.0f, q, 1.0f, fs);
        EXPECT_NEAR (appliedMagnitude (hp, 0, 1000.0), (double) q, 1.0e-6) << "Q " << q; // |H(fc)| = Q
        // The running filter must agree within one percent of Q.
        EXPECT_NEAR (measuredGain (hp, 1000.0), (double) q, 0.01 * q);
    }
    auto bp = makeFilter (ParametricFilter::BandPass, 2000.0f, 3.0f, 1.0f, fs);
    // The band-pass peaks at unity at its centre, whatever its Q.
    EXPECT_NEAR (appliedMagnitude (bp, 0, 2000.0), 1.0, 1.0e-9);
}

TEST (ParametricFilter, FrequencyIsLimitedBelowNyquist)
{
    ParametricFilter f (ParametricFilter::HighPass);
    f.prepare ({ 44100.0, 512, 2 });
    // 30 kHz lies above the 22,050 Hz Nyquist frequency; the design must come out exactly as at
    // 0.476 times the rate, 20,991.6 Hz.
    f.setFrequency (30000.0f);
    f.setQ (0.707f);
    double capped[6], expected[6];
    ASSERT_TRUE (f.designChannel (0, capped));
    f.setFrequency ((float) (0.476 * 44100.0));
    ASSERT_TRUE (f.designChannel (0, expected));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (capped[i], expected[i]);
}

TEST (ParametricFilter, SmootherConstantScalesWithRateAndBlockAndSnaps)
{
    struct Case
    {
        double rate;
        juce::uint32 block;
        double k;
    };
    // 11,289,600 is 44,100 times 256, so the first case gives exactly 0.001f, and 48 kHz with
    // 512-sample blocks gives about 0.00218.
    for (const auto& c : { Case { 44100.0, 256, (double) 0.001f }, Case { 48000.0, 512, (double) 0.001f * 48000.0 * 512.0 / 11289600.0 } })
    {
        gliding::Filter f;
        f.prepare ({ c.rate, c.block, 1 });
        EXPECT_DOUBLE_EQ (f.getSmootherK(), c.k);
    }

    // A step in b0 from 1 to 2 is 63 % done after about 1/k samples and then snaps exactly.
    gliding::Filter f;
    f.prepare ({ 44100.0, 256, 1 });
    const double target[6] { 2.0, 0.0, 0.0, 1.0, 0.0, 0.0 };
    gliding::Coefficients c;
    c.assignImpl<6> (target);
    f.setCoefficients (c);
    std::vector<double> in (1000, 0.0), out (1000);
    f.process (in.data(), out.data(), 1000);
    // After 1,000 samples at k = 0.001 the step is 1 - e^-1, about 63 %, complete, so b0 should be
    // near 1.632.
    EXPECT_NEAR (f.getAppliedCoefficient (0), 1.0 + (1.0 - std::exp (-1.0)), 0.01);
    std::vector<double> more (20000, 0.0), moreOut (20000);
    f.process (more.data(), moreOut.data(), 20000);
    // After 21,000 samples a plain exponential would still be about e^-21 short of 2; exact
    // equality shows the smoother snaps to its target.
    EXPECT_EQ (f.getAppliedCoefficient (0), 2.0);
}

TEST (ParametricFilter, ThirdChannelPassesAndZeroA0Silences)
{
    // Three channels: the first two must be filtered, while channel 2 must come out sample for
    // sample as it went in.
    const auto run = runNoiseThrough (ParametricFilter::HighPass, 2000.0f, 3, 256);
    EXPECT_GT (testsupport::maxAbsDifference (run.out, run.in), 0.01);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ (run.out.getSample (2, i), run.in.getSample (2, i));

    const double zeroA0[6] { 1.0, 0.5, 0.25, 0.0, 0.1, 0.1 };
    gliding::Coefficients c;
    c.assignImpl<6> (zeroA0);
    // With a0 at index 3 equal to zero, assignImpl must leave every coefficient at zero rather
    // than divide by it.
    for (int i = 0; i < c.size(); ++i)
        EXPECT_EQ (c[i], 0.0);
}
