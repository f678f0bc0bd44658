// Guards the sound: short renders of fixed settings compared with stored values.
// Set FB12_UPDATE_GOLDEN=1 to rewrite the stored files on purpose.
#include "TestSupport.h"
#include "ReferenceSettings.h"

using namespace testsupport;

namespace
{

juce::Array<double> render (const ReferenceSetting& c)
{
    PluginProcessor p;
    for (auto& [id, v] : c.values)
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
    for (const auto& c : referenceSettings())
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
