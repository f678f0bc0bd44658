// The factory presets: the table, every preset as a file through the real reader and
// the real processor, and their arrival in a library that already has the user's files.
#include "TestSupport.h"
#include "Library/FactoryPresets.h"
#include "Base/StateDocument.h"
#include "DSP/Noise/PinkNoise.h"

using namespace testsupport;

namespace
{
// Pink noise (Paul Kellet's filter over white noise) at -12 dBFS peak, stereo.
juce::AudioBuffer<double> pinkNoise (int samples)
{
    // The generator is seeded with a fixed value of 12, so every run gets the same noise and the
    // pairwise comparisons below see identical input.
    juce::AudioBuffer<double> out (2, samples);
    juce::Random random (12);
    for (int ch = 0; ch < 2; ++ch)
        fillPinkNoise (random, out.getWritePointer (ch), samples);
    // Scales both channels so that their shared peak is exactly 0.25. That is 20·log10(0.25) ≈ -12
    // dBFS.
    out.applyGain (0.25 / out.getMagnitude (0, samples));
    return out;
}
} // namespace

// Every preset must sit in one of the nine listed folders, have no unknown keys, and carry a
// description and at least one setting. No two presets may share a key or an identical set of
// settings.
TEST (FactoryPresets, TheTableHoldsFortyDistinctPresetsInFoldersByUse)
{
    const auto presets = FactoryPresets::all();
    EXPECT_GE (presets.size(), 40u);
    const juce::StringArray folders { "Drums", "Bass", "Guitars", "Keys", "Vocals", "Mix Bus", "Mastering", "Colour", "Utility" };
    juce::StringArray keys, settings;
    for (const auto& p : presets)
    {
        SCOPED_TRACE (p.key().toStdString());
        EXPECT_TRUE (folders.contains (p.folder));
        EXPECT_TRUE (p.unknownKeys.isEmpty()) << p.unknownKeys.joinIntoString (" ");
        EXPECT_FALSE (p.description.isEmpty());
        EXPECT_FALSE (p.settings.empty());
        // Renders the settings as sorted "id=value" strings, so two presets with the same values
        // compare equal whatever order the pairs come in.
        juce::StringArray text;
        for (const auto& [id, value] : p.settings)
            text.add (id + "=" + juce::String (value));
        text.sort (false);
        EXPECT_FALSE (keys.contains (p.key())) << "two presets of one name";
        EXPECT_FALSE (settings.contains (text.joinIntoString (" "))) << "two presets with the same settings";
        keys.add (p.key());
        settings.add (text.joinIntoString (" "));
    }
}

TEST (FactoryPresets, EveryPresetLoadsAndSoundsBelowFullScaleOnPinkNoiseAndUnlikeAnyOther)
{
    TempFolder library;
    const auto presets = FactoryPresets::all();
    // Into an empty library the install must write one file per preset and skip none.
    ASSERT_EQ (FactoryPresets::installInto (library.file, PluginProcessor::factoryPresetStates()).written, (int) presets.size());
    // Two seconds at 48 kHz: 96000 samples per channel.
    const auto noise = pinkNoise (48000 * 2);
    std::vector<std::pair<juce::String, juce::AudioBuffer<double>>> sounds;
    {
        // Processed first, with the default preset skipped, so that every preset must also sound
        // different from the untouched initial state.
        PluginProcessor initial (PluginProcessor::DefaultPreset::skip);
        initial.prepareToPlay (48000.0, 512);
        auto audio = noise;
        processInBlocks (initial, audio, 512);
        sounds.emplace_back ("the initial settings", audio);
    }
    for (const auto& p : presets)
    {
        SCOPED_TRACE (p.key().toStdString());
        // Presets are expected on disk as <library>/<folder>/<name>.FB12preset.
        const auto file = library.file.getChildFile (p.folder + "/" + p.name + ".FB12preset");
        juce::MemoryBlock bytes;
        // readFile signals success by returning an empty error string.
        ASSERT_EQ (StateDocument::readFile (file, bytes), juce::String());
        ASSERT_NE (StateDocument::parse (bytes.getData(), bytes.getSize(), "FB12").xml, nullptr);

        PluginProcessor processor (PluginProcessor::DefaultPreset::skip);
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (processor.extraValues().presetKey(), p.key());
        // Each stored parameter is converted from its normalised 0..1 value back to its real range
        // and must match the table within 1e-4.
        for (const auto& [id, value] : p.settings)
            EXPECT_NEAR (processor.getParameterState().getParameter (id)->convertFrom0to1 (
                             processor.getParameterState().getParameter (id)->getValue()),
                         value, 1.0e-4)
                << id;

        processor.prepareToPlay (48000.0, 512);
        auto audio = noise;
        processInBlocks (processor, audio, 512);
        double peak = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));
                peak = std::max (peak, std::abs (audio.getSample (ch, i)));
            }
        EXPECT_LT (peak, 1.0) << "clips a -12 dBFS pink-noise input";
        // Takes the RMS of channel 0 over samples 24000 to 72000, which skips the first half
        // second while the processor settles.
        EXPECT_GT (audio.getRMSLevel (0, 24000, 48000), 0.003) << "silent";
        sounds.emplace_back (p.key(), audio);
    }

    // Each one is heard: its output differs from every other's (and from the initial
    // settings') by at least -40 dB of the input over the second second.
    const double input = noise.getRMSLevel (0, 48000, 48000);
    // Every unordered pair is compared. With 40 presets plus the initial settings that is 41
    // sounds, giving 41·40/2 = 820 pairs.
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b)
        {
            double sum = 0.0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 48000; i < 96000; ++i)
                {
                    const double d = sounds[a].second.getSample (ch, i) - sounds[b].second.getSample (ch, i);
                    sum += d * d;
                }
            // The sum runs over 2 channels × 48000 samples = 96000 terms. The RMS difference must
            // exceed 1% of the input RMS, which is -40 dB.
            EXPECT_GT (std::sqrt (sum / 96000.0), 0.01 * input) << sounds[a].first << " sounds like " << sounds[b].first;
        }
}

TEST (FactoryPresets, ArriveWithoutOverwritingTheUsersFilesAndDeletedOnesStayDeleted)
{
    TempFolder library;
    const auto presets = FactoryPresets::all();
    const auto mine = library.file.getChildFile ("Drums/Kick Punch.FB12preset");
    mine.getParentDirectory().createDirectory();
    mine.replaceWithText ("the user's own");

    // The file the user already has at Kick Punch's path is neither counted nor replaced, so one
    // fewer file is written.
    EXPECT_EQ (FactoryPresets::installInto (library.file, PluginProcessor::factoryPresetStates()).written, (int) presets.size() - 1);
    EXPECT_EQ (mine.loadFileAsString(), "the user's own");

    // Deleted by the user: it does not come back.
    const auto deleted = library.file.getChildFile ("Bass/Growl Mid.FB12preset");
    ASSERT_TRUE (deleted.deleteFile());
    // A second install writes nothing. The preset is already recorded in the library's list, so
    // its missing file is not restored.
    EXPECT_EQ (FactoryPresets::installInto (library.file, PluginProcessor::factoryPresetStates()).written, 0);
    EXPECT_FALSE (deleted.exists());

    // A later version's new preset (one the list does not know yet) arrives.
    const auto list = library.file.getChildFile (".factory-presets");
    // Removes the entry from .factory-presets (written back with "\n" line endings) and deletes
    // the file. The next install treats it as unknown and writes exactly that one.
    list.replaceWithText (list.loadFileAsString().replace ("Utility/Polarity Scoop\n", ""), false, false, "\n");
    const auto added = library.file.getChildFile ("Utility/Polarity Scoop.FB12preset");
    ASSERT_TRUE (added.deleteFile());
    EXPECT_EQ (FactoryPresets::installInto (library.file, PluginProcessor::factoryPresetStates()).written, 1);
    EXPECT_TRUE (added.existsAsFile());
}
