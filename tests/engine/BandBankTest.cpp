// The fast band bank against a plain reference built from the framework's own
// gain and biquad processors, one band at a time.
#include "SignalSupport.h"
#include "Engine/BandBank.h"

#include <gtest/gtest.h>

namespace
{
using Duplicator = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<double>, juce::dsp::IIR::Coefficients<double>>;
using Chain = juce::dsp::ProcessorChain<juce::dsp::Gain<double>, Duplicator, Duplicator>;

// a0 is set to 1, so the design's a1 and a2 are used as given.
juce::dsp::IIR::Coefficients<double>::Ptr toCoefficients (const FilterBankDesign::Biquad& b)
{
    return new juce::dsp::IIR::Coefficients<double> (b.b0, b.b1, b.b2, 1.0, b.a1, b.a2);
}
} // namespace

TEST (BandBank, FastPathMatchesThePlainChainsPerBand)
{
    const double fs = 44100.0;
    const int block = 256, blocks = 40;
    const auto tilt = FilterBankDesign::tiltGains (37.0f);
    // Band k feeds the left channel unless k is a multiple of 3, and the right channel when k is
    // even. So band 0 goes right only, band 1 left only, band 2 both, and band 3 neither.
    std::array<std::array<double, 2>, 12> route {};
    for (int k = 0; k < 12; ++k)
        route[(size_t) k] = { k % 3 == 0 ? 0.0 : 1.0, k % 2 == 0 ? 1.0 : 0.0 };

    BandBank bank;
    bank.prepare (fs);
    juce::OwnedArray<Chain> chains;
    for (int k = 0; k < 12; ++k)
    {
        // Bands use table entries 1 to 12, and the tilt below is indexed the same way.
        const auto design = FilterBankDesign::designBand (Globals::centreFrequencies[(size_t) k + 1], Globals::qTableC[k + 1], fs);
        bank.setCoefficients (k, design);
        auto* chain = chains.add (new Chain());
        chain->prepare ({ fs, (juce::uint32) block, 2 });
        chain->get<0>().setRampDurationSeconds ((double) 0.1f);
        *chain->get<1>().state = *toCoefficients (design.skirt);
        *chain->get<2>().state = *toCoefficients (design.sharpness);
        chain->reset();
        // The gains run from 0.1 to 0.925 in steps of 0.075.
        const double level = 0.1 + 0.075 * k;
        bank.setGainLinear (k, level);
        chain->get<0>().setGainLinear (level);
    }

    const auto input = testsupport::makeNoise (2, block * blocks, 12, 0.5);
    double worst = 0.0, peak = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        juce::AudioBuffer<double> in (2, block), fast (2, block), reference (2, block);
        for (int ch = 0; ch < 2; ++ch)
            in.copyFrom (ch, 0, input, ch, b * block, block);
        fast.clear();
        reference.clear();
        bank.setRouting (route);
        bank.processAndSum (in.getArrayOfReadPointers(), fast.getArrayOfWritePointers(), 2, block, BranchTilt { tilt.data() });

        for (int k = 0; k < 12; ++k)
        {
            juce::AudioBuffer<double> branch;
            branch.makeCopyOf (in);
            // In the reference, the tilt is applied before the band's gain and biquads.
            branch.applyGain (tilt[(size_t) k + 1]);
            juce::dsp::AudioBlock<double> audio (branch);
            chains[k]->process (juce::dsp::ProcessContextReplacing<double> (audio));
            for (int ch = 0; ch < 2; ++ch)
                if (route[(size_t) k][(size_t) ch] != 0.0)
                    reference.addFrom (ch, 0, branch, ch, 0, block);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
            {
                worst = std::max (worst, std::abs (fast.getSample (ch, i) - reference.getSample (ch, i)));
                peak = std::max (peak, std::abs (reference.getSample (ch, i)));
            }
    }
    EXPECT_GT (peak, 0.1);
    // The tolerance is relative to the largest reference sample. The peak check keeps an
    // all-silent output from passing.
    EXPECT_LE (worst, 1.0e-9 * peak);
}
