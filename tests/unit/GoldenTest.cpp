// Guards the sound: short renders of fixed settings compared with stored values.
// Set FB12_UPDATE_GOLDEN=1 to rewrite the stored files on purpose.
#include "TestSupport.h"

using namespace testsupport;

namespace
{

struct GoldenCase
{
    const char* name;
    std::vector<std::pair<juce::String, float>> settings;
};

std::vector<GoldenCase> goldenCases()
{
    return {
        { "defaults", {} },
        { "bands_and_shelves", {
                                   { parameterIdOf (ParamIndex::Band125), 0.9f },
                                   { parameterIdOf (ParamIndex::Band700), 0.5f },
                                   { parameterIdOf (ParamIndex::Band2800), 0.8f },
                                   { parameterIdOf (ParamIndex::Foundation), 0.7f },
                                   { parameterIdOf (ParamIndex::HighBloom), 0.4f },
                                   { parameterIdOf (ParamIndex::Focus), -40.0f },
                                   { parameterIdOf (ParamIndex::Mute1000), 1.0f },
                                   { parameterIdOf (ParamIndex::QA), 0.0f },
                                   { parameterIdOf (ParamIndex::QC), 1.0f },
                               } },
        { "split_delay_density", {
                                     { parameterIdOf (ParamIndex::Band250), 0.8f },
                                     { parameterIdOf (ParamIndex::Band350), 0.8f },
                                     { parameterIdOf (ParamIndex::TimeLOn), 1.0f },
                                     { parameterIdOf (ParamIndex::TimeROn), 1.0f },
                                     { parameterIdOf (ParamIndex::TimeL), 3.0f },
                                     { parameterIdOf (ParamIndex::TimeR), 7.5f },
                                     { parameterIdOf (ParamIndex::Density), 0.9f },
                                     { parameterIdOf (ParamIndex::TX), 4.0f },
                                     { parameterIdOf (ParamIndex::QA), 0.0f },
                                     { parameterIdOf (ParamIndex::QB), 1.0f },
                                 } },
        { "air_depth_parallel", {
                                    { parameterIdOf (ParamIndex::Band4000), 1.0f },
                                    { parameterIdOf (ParamIndex::AirOn), 1.0f },
                                    { parameterIdOf (ParamIndex::AirFreq), 8000.0f },
                                    { parameterIdOf (ParamIndex::AirRes), 0.8f },
                                    { parameterIdOf (ParamIndex::DepthOn), 1.0f },
                                    { parameterIdOf (ParamIndex::DepthFreq), 120.0f },
                                    { parameterIdOf (ParamIndex::DepthRes), 0.6f },
                                    { parameterIdOf (ParamIndex::ParDelta), 1.0f },
                                    { parameterIdOf (ParamIndex::PolarityFlip), 1.0f },
                                    { parameterIdOf (ParamIndex::DeltaVol), 4.0f },
                                    { parameterIdOf (ParamIndex::MainOut), -3.0f },
                                } },
        { "oversampled_0_noise", {
                                     { parameterIdOf (ParamIndex::Band1400), 0.7f },
                                     { parameterIdOf (ParamIndex::OsOn), 1.0f },
                                     { parameterIdOf (ParamIndex::OsType), 0.0f },
                                     { parameterIdOf (ParamIndex::Density), 1.0f },
                                     { parameterIdOf (ParamIndex::FloorNoise), 1.0f },
                                     { parameterIdOf (ParamIndex::Blend), 0.8f },
                                 } },
        { "oversampled_1", { { parameterIdOf (ParamIndex::Band500), 0.7f }, { parameterIdOf (ParamIndex::OsOn), 1.0f }, { parameterIdOf (ParamIndex::OsType), 1.0f }, { parameterIdOf (ParamIndex::Density), 0.6f } } },
        { "oversampled_2", { { parameterIdOf (ParamIndex::Band2000), 0.7f }, { parameterIdOf (ParamIndex::OsOn), 1.0f }, { parameterIdOf (ParamIndex::OsType), 2.0f }, { parameterIdOf (ParamIndex::Density), 0.6f } } },
        { "bypass", { { parameterIdOf (ParamIndex::Bypass), 1.0f }, { parameterIdOf (ParamIndex::OsOn), 1.0f } } },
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
