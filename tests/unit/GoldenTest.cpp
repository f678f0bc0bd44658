// Guards the sound: renders of fixed settings compared with stored samples, which
// stay as they were recorded: the last bits may move (a faster kernel, a sum in
// another order) by at most 1e-6 of full scale, -120 dB, far below any converter's
// resolution, and never further however many such changes come.
// FB12_RECORD_REFERENCE=1 records them again: only ever on purpose, for a change of
// the sound itself.
#include "ReferenceRenders.h"

#include <map>

using namespace testsupport;

namespace
{

juce::Array<double> render (const ReferenceSetting& c)
{
    PluginProcessor p;
    for (auto& [id, v] : c.values)
        setParameter (p, id, v);
    p.prepareToPlay (48000.0, 256);
    p.getSignalPath().grainNoise->setSeed (1234);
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

bool recording()
{
    return juce::SystemStats::getEnvironmentVariable ("FB12_RECORD_REFERENCE", {}) == "1";
}

// How far a render may stray from its stored reference.
constexpr double lastBitsLicence = 1.0e-6;

// Every 64th sample of the sound of a grid render (and of the first 4096 samples
// after it, while a tail rings), both channels. beforeSecondSound: how many of them
// come before a second stretch of sound.
juce::StringArray pickedSamples (const juce::AudioBuffer<float>& audio, const GridSetting& s, double rate, int& beforeSecondSound)
{
    const int gapStart = gridSoundSamples + 4096, gapEnd = gridSoundSamples + (int) (s.silentGapSeconds * rate);
    juce::StringArray picked;
    beforeSecondSound = 0;
    for (int i = 0; i < audio.getNumSamples(); i += 64)
        if (i < gapStart || i >= gapEnd)
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            {
                picked.add (juce::String::formatted ("%.9g", (double) audio.getSample (ch, i)));
                beforeSecondSound += s.silentGapSeconds > 0.0 && i >= gapEnd ? 0 : 1;
            }
    return picked;
}
} // namespace

TEST (Golden, RendersOfFixedSettingsStayAsRecorded)
{
    const bool update = recording();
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
        EXPECT_LE (worst, lastBitsLicence);
    }
}

// The grid of settings, block sizes and rates of the bit-exact hashes, through the
// float callback in stereo, as hosts call it.
TEST (Golden, TheGridStaysWithinTheLicenceOfItsReferences)
{
    const auto file = juce::File (FB12_GOLDEN_DIR).getChildFile ("grid_reference.txt");
    std::map<juce::String, juce::StringArray> stored;
    juce::StringArray lines, written;
    lines.addLines (file.loadFileAsString().trim());
    for (auto& line : lines)
    {
        auto fields = juce::StringArray::fromTokens (line, " ", {});
        if (fields.isEmpty())
            continue;
        const auto key = fields[0];
        fields.remove (0);
        stored[key] = fields;
    }
    for (const auto& s : gridSettings())
        for (int block : { 1, 37, 256, 4096 })
            for (double rate : { 44100.0, 96000.0 })
            {
                const auto key = juce::String (s.name) + "/" + juce::String (block) + "/" + juce::String ((int) rate);
                SCOPED_TRACE (key);
                int beforeSecondSound = 0;
                const auto picked = pickedSamples (renderGrid<float> (s, 2, block, rate), s, rate, beforeSecondSound);
                written.add (key + " " + picked.joinIntoString (" "));
                if (recording())
                    continue;
                const auto& reference = stored[key];
                ASSERT_EQ (reference.size(), picked.size()) << "missing or stale " << file.getFullPathName();
                // In one-sample blocks the path now rests in the silence, where the
                // references' path stayed awake (its coefficient glides, stepped at
                // that block size's rate, take minutes to arrive): its second sound
                // starts from silent states, as after any rest, instead of from the
                // first sound's last traces (a steady offset of up to 2e-5 the rest
                // ends). The silence tests hold that second sound to a fresh path's.
                const int compared = block == 1 ? beforeSecondSound : picked.size();
                double worst = 0.0;
                for (int i = 0; i < compared; ++i)
                    worst = std::max (worst, std::abs (picked[i].getDoubleValue() - reference[i].getDoubleValue()));
                EXPECT_LE (worst, lastBitsLicence);
            }
    if (recording())
    {
        ASSERT_TRUE (file.replaceWithText (written.joinIntoString ("\n") + "\n"));
    }
}
