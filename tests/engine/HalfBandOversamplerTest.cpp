// The fast half-band oversampler against the framework's oversampler it replaces.
#include "SignalSupport.h"
#include "DSP/Oversampling/HalfBandOversampler.h"

#include <gtest/gtest.h>

TEST (HalfBandOversampler, MatchesTheFrameworkOversamplerBitForBit)
{
    // Irregular block sizes up to the prepared maximum, with the oversampled block
    // shaped in place between up and down as the signal path does, then a reset.
    constexpr int maxBlock = 96, channels = 2;
    // Each size is at most the prepared maximum of 96.
    const int blockSizes[] { 96, 1, 7, 64, 3, 96, 50 };
    // Factors 0 to 3 mean 1×, 2×, 4× and 8× oversampling.
    for (size_t factor = 0; factor <= 3; ++factor)
    {
        SCOPED_TRACE ("factor 2^" + std::to_string (factor));
        // The framework instance uses equiripple FIR half-band filters, maximum quality and
        // non-integer latency. The fast one must report the same latency and factor.
        juce::dsp::Oversampling<double> framework (channels, factor,
                                                   juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false);
        HalfBandOversampler fast (channels, factor);
        framework.initProcessing (maxBlock);
        fast.initProcessing (maxBlock);
        EXPECT_EQ (fast.getLatencyInSamples(), framework.getLatencyInSamples());
        EXPECT_EQ (fast.getOversamplingFactor(), framework.getOversamplingFactor());

        const auto input = testsupport::makeNoise (channels, 4000, 8, 0.8);
        int position = 0;
        for (int round = 0; round < 12; ++round)
            for (int n : blockSizes)
            {
                juce::AudioBuffer<double> a (channels, n), b (channels, n);
                for (int ch = 0; ch < channels; ++ch)
                {
                    // Reading from position mod 3000 with at most 96 samples keeps every copy
                    // inside the 4000-sample noise.
                    a.copyFrom (ch, 0, input, ch, position % 3000, n);
                    b.copyFrom (ch, 0, input, ch, position % 3000, n);
                }
                position += n;

                juce::dsp::AudioBlock<double> blockA (a), blockB (b);
                auto upA = framework.processSamplesUp (blockA);
                auto upB = fast.processSamplesUp (blockB);
                ASSERT_EQ (upA.getNumSamples(), upB.getNumSamples());
                for (size_t ch = 0; ch < (size_t) channels; ++ch)
                    for (size_t i = 0; i < upA.getNumSamples(); ++i)
                    {
                        // The upsampled samples must already agree exactly before shaping.
                        ASSERT_EQ (upA.getSample ((int) ch, (int) i), upB.getSample ((int) ch, (int) i)) << "up " << i;
                        // Something nonlinear in between, like the saturation.
                        const double shaped = std::tanh (2.0 * upA.getSample ((int) ch, (int) i));
                        upA.setSample ((int) ch, (int) i, shaped);
                        upB.setSample ((int) ch, (int) i, shaped);
                    }
                framework.processSamplesDown (blockA);
                fast.processSamplesDown (blockB);
                // Downsampling writes back into a and b, so the two buffers themselves are
                // compared.
                ASSERT_EQ (testsupport::maxAbsDifference (a, b), 0.0) << "block of " << n;
            }

        // After a reset, a silent block must give the same output from both, so no state is left
        // over in either.
        framework.reset();
        fast.reset();
        juce::AudioBuffer<double> a (channels, 16), b (channels, 16);
        a.clear();
        b.clear();
        juce::dsp::AudioBlock<double> blockA (a), blockB (b);
        framework.processSamplesUp (blockA);
        fast.processSamplesUp (blockB);
        framework.processSamplesDown (blockA);
        fast.processSamplesDown (blockB);
        EXPECT_EQ (testsupport::maxAbsDifference (a, b), 0.0) << "after reset";
    }
}
