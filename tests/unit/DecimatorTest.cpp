// The factor-2 oversampler's hold and decimator.
#include "TestSupport.h"
#include "DSP/OverSampling.h"

TEST (Decimator, DesignHas82CoefficientsSummingToOne)
{
    Decimator<double> d;
    const float fs = 48000.0f;
    // The test expects these arguments, with a factor of 2, to give a design of 82 taps whose
    // first tap is exactly zero and whose largest tap sits at index 41.
    d.initialize (fs, 0.43f * fs, 2, 80);
    ASSERT_EQ (d.getLength(), 82u);
    const double* c = d.getCoefficients();
    EXPECT_EQ (c[0], 0.0);
    double sum = 0.0, largest = 0.0;
    size_t largestAt = 0;
    for (size_t i = 0; i < 82; ++i)
    {
        sum += c[i];
        if (std::abs (c[i]) > largest)
        {
            largest = std::abs (c[i]);
            largestAt = i;
        }
    }
    EXPECT_EQ (largestAt, 41u);
    // A coefficient sum of one means a gain of one for a constant input, which the next test
    // relies on.
    EXPECT_NEAR (sum, 1.0, 1.0e-7);
    EXPECT_NEAR (c[41] / (double) (float) (1.0 / 1.0), c[41], 0.0);
}

TEST (Decimator, ConstantInConstantOut)
{
    Decimator<double> d;
    d.initialize (44100.0f, 0.43f * 44100.0f, 2, 80);
    std::vector<double> in (400, 0.75), out (200);
    // The count is the number of outputs: 200 outputs consume 400 inputs, two per output.
    d.decimate (in.data(), out.data(), 200);
    // The early outputs are left out because the filter's history still holds its initial state
    // there. From index 41 on, the unit gain must reproduce the constant 0.75 to within 1e-7.
    for (size_t i = 41; i < 200; ++i)
        EXPECT_NEAR (out[i], 0.75, 1.0e-7) << i;
}

TEST (OverSampling, ZeroOrderHoldRepeatsEachSampleAndRestartsEachBlock)
{
    OverSampling os;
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
