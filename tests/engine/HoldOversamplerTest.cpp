// The factor-2 oversampler's hold and decimator.
#include "SignalSupport.h"
#include "DSP/Oversampling/HoldOversampler.h"

#include <gtest/gtest.h>

TEST (Decimator, DesignHas84CoefficientsSummingToOneWithAHalfSampleCentre)
{
    Decimator<double> d;
    const float fs = 48000.0f;
    d.initialize (fs, 0.43f * fs, 2, 80);
    ASSERT_EQ (d.getLength(), 84u);
    const double* c = d.getCoefficients();
    EXPECT_EQ (c[0], 0.0);
    EXPECT_EQ (c[1], 0.0);
    double sum = 0.0;
    for (size_t i = 0; i < 84; ++i)
        sum += c[i];
    EXPECT_NEAR (sum, 1.0, 1.0e-7);
    // Linear phase about 42.5: after the two leading zeros the design is symmetric
    // with its two largest taps in the middle. With the newest sample at tap 83 the
    // delay is 40.5 samples at the doubled rate.
    for (size_t i = 2; i < 84; ++i)
        EXPECT_NEAR (c[i], c[85 - i], 1.0e-15) << i;
    for (size_t i = 2; i < 84; ++i)
        EXPECT_LE (std::abs (c[i]), c[42]) << i;
}

TEST (Decimator, PassesTheBaseBandAndRemovesWhatWouldAlias)
{
    // Sines at the doubled rate, in radians per input sample: below the base rate's
    // Nyquist frequency (pi / 2) they pass unchanged, above it they must not fold back.
    struct Case
    {
        double omega;
        double lowest, highest;
    };
    const Case cases[] = { { 0.1 * juce::MathConstants<double>::pi, 0.9999, 1.0001 },
                           { 0.3 * juce::MathConstants<double>::pi, 0.9999, 1.0001 },
                           { 0.55 * juce::MathConstants<double>::pi, 0.0, 1.0e-4 },
                           { 0.8 * juce::MathConstants<double>::pi, 0.0, 1.0e-4 } };
    for (const auto& c : cases)
    {
        Decimator<double> d;
        d.initialize (48000.0f, 0.43f * 48000.0f, 2, 80);
        std::vector<double> in (8000), out (4000);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = std::sin (c.omega * (double) i);
        d.decimate (in.data(), out.data(), out.size());
        // The amplitude from the mean square over whole periods past the filter's
        // start: the samples need not fall on the crests.
        double sumOfSquares = 0.0;
        for (size_t i = 100; i < 4000; ++i)
            sumOfSquares += out[i] * out[i];
        const double peak = std::sqrt (2.0 * sumOfSquares / 3900.0);
        EXPECT_GE (peak, c.lowest) << c.omega;
        EXPECT_LE (peak, c.highest) << c.omega;
    }
}

TEST (Decimator, ConstantInConstantOut)
{
    Decimator<double> d;
    d.initialize (44100.0f, 0.43f * 44100.0f, 2, 80);
    std::vector<double> in (400, 0.75), out (200);
    d.decimate (in.data(), out.data(), 200);
    for (size_t i = 42; i < 200; ++i) // once the 84-sample history is full
        EXPECT_NEAR (out[i], 0.75, 1.0e-7) << i;
}

TEST (HoldOversampler, ZeroOrderHoldRepeatsEachSampleAndRestartsEachBlock)
{
    HoldOversampler os;
    os.prepare (48000.0, 4, 2);
    juce::AudioBuffer<float> in (2, 3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 3; ++i)
            in.setSample (ch, i, (float) (10 * ch + i + 1));
    for (int block = 0; block < 2; ++block)
    {
        os.upsample (in, 3);
        const float expected[] { 1, 1, 2, 2, 3, 3 };
        for (int k = 0; k < 6; ++k)
        {
            EXPECT_EQ (os.upsampled.getSample (0, k), expected[k]);
            EXPECT_EQ (os.upsampled.getSample (1, k), expected[k] + 10.0f);
        }
        EXPECT_EQ (os.holdStates[0].phase, 1.0);
    }
}
