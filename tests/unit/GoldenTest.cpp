// Guards the sound: short renders of fixed settings compared with stored values.
// Set FB12_UPDATE_GOLDEN=1 to rewrite the stored files on purpose.
#include "TestSupport.h"

using namespace testsupport;

namespace
{
using P = PluginProcessor;

struct GoldenCase
{
    const char* name;
    std::vector<std::pair<juce::String, float>> settings;
};

std::vector<GoldenCase> goldenCases()
{
    return {
        { "defaults", {} },
        { "bands_and_shelves", { { P::p125HzGainSldr, 0.9f }, { P::p750HzGainSldr, 0.5f }, { P::p2800HzGainSldr, 0.8f },
                                 { P::pLSGainSldr, 0.7f }, { P::pHSGainSldr, 0.4f }, { P::pTiltSldr, -40.0f },
                                 { P::pMute1000HzBtn, 1.0f }, { P::pABtn, 0.0f }, { P::pCBtn, 1.0f } } },
        { "split_delay_density", { { P::p250HzGainSldr, 0.8f }, { P::p350HzGainSldr, 0.8f }, { P::pLeftDelayActBtn, 1.0f },
                                   { P::pRightDelayActBtn, 1.0f }, { P::pLeftDelaySldr, 3.0f }, { P::pRightDelaySldr, 7.5f },
                                   { P::pDriveSldr, 0.9f }, { P::pTXSldr, 4.0f }, { P::pABtn, 0.0f }, { P::pBBtn, 1.0f } } },
        { "air_depth_parallel", { { P::p4000HzGainSldr, 1.0f }, { P::pLpfActBtn, 1.0f }, { P::pLpfFreqSldr, 8000.0f },
                                  { P::pLpfResSldr, 0.8f }, { P::pHpfActBtn, 1.0f }, { P::pHpfFreqSldr, 120.0f },
                                  { P::pHpfResSldr, 0.6f }, { P::pSumBtn, 1.0f }, { P::pPhaseFlipBtn, 1.0f },
                                  { P::pWetVolSldr, 4.0f }, { P::pMainOutSldr, -3.0f } } },
        { "oversampled_0_noise", { { P::p1400HzGainSldr, 0.7f }, { P::pOsBtn, 1.0f }, { P::pOsTypeSldr, 0.0f },
                                   { P::pDriveSldr, 1.0f }, { P::pFloorNoiseBtn, 1.0f }, { P::pMixSldr, 0.8f } } },
        { "oversampled_1", { { P::p500HzGainSldr, 0.7f }, { P::pOsBtn, 1.0f }, { P::pOsTypeSldr, 1.0f }, { P::pDriveSldr, 0.6f } } },
        { "oversampled_2", { { P::p2000HzGainSldr, 0.7f }, { P::pOsBtn, 1.0f }, { P::pOsTypeSldr, 2.0f }, { P::pDriveSldr, 0.6f } } },
        { "bypass", { { P::pBypassBtn, 1.0f }, { P::pOsBtn, 1.0f } } },
    };
}

juce::Array<double> render (const GoldenCase& c)
{
    PluginProcessor p;
    for (auto& [id, v] : c.settings)
        setParameter (p, id, v);
    p.prepareToPlay (48000.0, 256);
    p.getSignalPath().noiseSource->setSeed (1234);
    auto audio = makeNoise (2, 8192, 77, 0.5);
    processInBlocks (p, audio, 256);

    juce::Array<double> picked;
    for (int i = 0; i < audio.getNumSamples(); i += 64)
        for (int ch = 0; ch < 2; ++ch)
            picked.add (audio.getSample (ch, i));
    return picked;
}

juce::File goldenFile (const char* name)
{
    return juce::File (FB12_GOLDEN_DIR).getChildFile (juce::String (name) + ".txt");
}
} // namespace

TEST (Golden, RendersOfFixedSettingsStayAsRecorded)
{
    const bool update = juce::SystemStats::getEnvironmentVariable ("FB12_UPDATE_GOLDEN", {}) == "1";
    for (const auto& c : goldenCases())
    {
        SCOPED_TRACE (c.name);
        const auto values = render (c);
        const auto file = goldenFile (c.name);
        if (update)
        {
            juce::StringArray lines;
            for (double v : values)
                lines.add (juce::String::formatted ("%.17g", v));
            ASSERT_TRUE (file.replaceWithText (lines.joinIntoString ("\n") + "\n"));
            continue;
        }

        juce::StringArray lines;
        lines.addLines (file.loadFileAsString().trim());
        ASSERT_EQ (lines.size(), values.size()) << "missing or stale " << file.getFullPathName();
        double worst = 0.0;
        for (int i = 0; i < values.size(); ++i)
            worst = std::max (worst, std::abs (values[i] - lines[i].getDoubleValue()));
        // Room for another processor's or platform's last-bit rounding, nothing audible.
        EXPECT_LT (worst, 1.0e-7);
    }
}
