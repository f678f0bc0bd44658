// The dry/wet blend: its sine law and the framework mixer's samples.
#include "SignalSupport.h"
#include "DSP/Mix/DryWetBlend.h"

#include <gtest/gtest.h>

TEST (DryWetBlend, SineLawAfterTheRamp)
{
    for (double blend : { 0.0, 0.5, 1.0 })
    {
        DryWetBlend m;
        // Starting from 1 - blend makes the ramp run for 0 and 1. At 0.5 the start already equals
        // the target.
        m.prepare ({ 48000.0, 480, 2 }, 1.0 - blend); // start elsewhere so the ramp runs
        m.setWetProportion (blend);
        juce::AudioBuffer<double> dry (2, 480), wet (2, 480);
        for (int block = 0; block < 6; ++block) // 60 ms > 50 ms ramp
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                juce::FloatVectorOperations::fill (dry.getWritePointer (ch), 1.0, 480);
                juce::FloatVectorOperations::fill (wet.getWritePointer (ch), 0.25, 480);
            }
            m.mix (dry, wet);
        }
        // At blend 0.5, both gains are sin(pi/4) ≈ 0.7071, so the result is 1 × 0.7071 + 0.25 ×
        // 0.7071 ≈ 0.884.
        const double expected = std::sin (juce::MathConstants<double>::halfPi * (1.0 - blend))
                                + 0.25 * std::sin (juce::MathConstants<double>::halfPi * blend);
        // Channel 1's last sample comes after 2880 samples, well past the ramp.
        EXPECT_NEAR (dry.getSample (1, 479), expected, 1.0e-12) << blend;
    }
}

TEST (DryWetBlend, GivesTheFrameworkMixersSamples)
{
    // The framework's sine-law mixer without wet latency is the reference, through a
    // ramp, a steady stretch and a reset, at odd block lengths.
    juce::dsp::DryWetMixer<double> reference;
    reference.setMixingRule (juce::dsp::DryWetMixingRule::sin3dB);
    reference.setWetMixProportion (1.0);
    reference.prepare ({ 44100.0, 512, 2 });
    reference.setWetMixProportion (0.3);
    DryWetBlend m;
    m.prepare ({ 44100.0, 512, 2 }, 0.3);

    juce::Random r (9);
    // Lengths of 37 and 1 put ramp steps across odd block edges. At 64, both are reset and sent to
    // 0.9, so the ramp after a reset is compared too.
    for (int length : { 512, 37, 1, 300, 512, 512, 512, 64 })
    {
        if (length == 64)
        {
            reference.reset();
            m.reset();
            reference.setWetMixProportion (0.9);
            m.setWetProportion (0.9);
        }
        juce::AudioBuffer<double> dry (2, length), wet (2, length);
        for (auto* b : { &dry, &wet })
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    b->setSample (ch, i, r.nextDouble() - 0.5);
        // The reference writes its mix into a copy of wet, while the blend writes its result over
        // dry.
        auto expected = wet;
        reference.pushDrySamples (juce::dsp::AudioBlock<double> (dry));
        reference.mixWetSamples (juce::dsp::AudioBlock<double> (expected));
        m.mix (dry, wet);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (dry.getSample (ch, i), expected.getSample (ch, i)) << length << " " << ch << " " << i;
    }
}
