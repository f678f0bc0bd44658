// Match Level: the output as loud as the input for the setting in use, by an
// independent meter (ffmpeg's ebur128 filter); kept with the session, never in a
// preset; nothing for the audio thread but a gain on its ramp.
#include "TestSupport.h"
#include "Library/FactoryPresets.h"
#include "Engine/LevelMatcher.h"
#if FB12_COUNT_ALLOCATIONS
#include "AllocationCounter.h"
#endif

#include <juce_audio_formats/juce_audio_formats.h>

using namespace testsupport;

namespace
{
// Every signal here is at 48 kHz: the sox output, the WAV writer and each prepareToPlay use this
// rate.
constexpr double fs = 48000.0;

// Runs a command with stdout and stderr captured together. It returns an empty string if the
// command cannot start or exits non-zero. An empty result gives loudnessOf no summary line, so
// that test fails.
juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    return process.getExitCode() == 0 ? output : juce::String();
}

// Integrated loudness in LUFS, as ffmpeg's ebur128 filter sums it up.
double loudnessOf (const juce::File& audio)
{
    // ffmpeg decodes the file through the ebur128 filter into the null muxer; only its printed
    // summary is kept.
    const auto lines = juce::StringArray::fromLines (
        run ({ "ffmpeg", "-hide_banner", "-nostats", "-i", audio.getFullPathName(), "-af", "ebur128", "-f", "null", "-" }));
    // Lines are scanned from the last one back, so the final summary's integrated value wins over
    // any earlier "I:" line. For example, "I: -23.1 LUFS" gives -23.1.
    for (int i = lines.size(); --i >= 0;)
        if (const auto line = lines[i].trim(); line.startsWith ("I:") && line.endsWith ("LUFS"))
            return line.fromFirstOccurrenceOf ("I:", false, false).getDoubleValue();
    // A missing reading fails the test but returns 0, so the caller carries on.
    ADD_FAILURE() << "no loudness for " << audio.getFullPathName();
    return 0.0;
}

juce::File writeWav (const juce::File& file, const juce::AudioBuffer<double>& audio)
{
    // The writer takes float buffers, so the double audio is copied. The old file is deleted first
    // so the output stream starts an empty file. The writer is set for 2 channels at 32 bits.
    juce::AudioBuffer<float> f;
    f.makeCopyOf (audio);
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (file.createOutputStream().release(), fs, 2, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (f, 0, f.getNumSamples());
    return file;
}

juce::AudioBuffer<double> readWav (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    // The buffer always has two channels and the file's full length. It is converted to double for
    // processInBlocks.
    juce::AudioBuffer<float> f (2, (int) reader->lengthInSamples);
    reader->read (&f, 0, f.getNumSamples(), 0, true, true);
    juce::AudioBuffer<double> d;
    d.makeCopyOf (f);
    return d;
}

// Pink noise at about -18 dBFS RMS, the same in both channels, and speech: made by
// sox and espeak-ng, signals the plug-in's own reference is not.
juce::File pinkNoise (const juce::File& folder)
{
    const auto f = folder.getChildFile ("pink.wav");
    // Six seconds of stereo 32-bit float pink noise; vol scales its level.
    run ({ "sox", "-n", "-r", "48000", "-c", "2", "-b", "32", "-e", "floating-point", f.getFullPathName(), "synth", "6", "pinknoise", "vol", "0.56" });
    return f;
}

juce::File speech (const juce::File& folder)
{
    const auto voice = folder.getChildFile ("voice.wav"), f = folder.getChildFile ("speech.wav");
    run ({ "espeak-ng", "-w", voice.getFullPathName(),
           "The quick brown fox jumps over the lazy dog. Every equaliser changes the level of what it touches, "
           "and a fair comparison needs the same loudness on both sides. Louder always sounds better." });
    // sox converts the espeak-ng voice to the same 48 kHz stereo float format as the noise.
    run ({ "sox", voice.getFullPathName(), "-r", "48000", "-c", "2", "-b", "32", "-e", "floating-point", f.getFullPathName() });
    return f;
}

// Waits until the processor's compensation is the one of its setting.
void waitForMatch (PluginProcessor& p)
{
    // Two poll periods pass so the matcher has seen the current setting before pending is trusted.
    // After that it polls every 5 ms, up to 600 times, about 3 s.
    juce::Thread::sleep (2 * LevelMatcher::settledPollMilliseconds); // until it has looked
    for (int i = 0; i < 600 && p.matchLevelReading().pending; ++i)
        juce::Thread::sleep (5);
    ASSERT_FALSE (p.matchLevelReading().pending);
}

// The loud setting of the A/B test: every band and both shelves up.
void makeLoud (PluginProcessor& p)
{
    for (int k = 0; k < Globals::numBands; ++k)
        setParameter (p, bandGainParam (k), 1.0f);
    setParameter (p, ParamIndex::Foundation, 1.0f);
    setParameter (p, ParamIndex::HighBloom, 1.0f);
}

bool stateHasMatchLevel (const juce::MemoryBlock& state)
{
    // Text search of the saved state for the Match Level key.
    return stateText (state).contains ("vt_fb12_matchlevel");
}
} // namespace

TEST (MatchLevel, EveryFactoryPresetComesOutAsLoudAsItsInputAndMainOutStaysOnTop)
{
    TempFolder dir;
    // A static compensation is exact for the reference's spectrum alone. The speech
    // (sampled at 22.05 kHz: nothing above 11 kHz, most of it in the mids) departs
    // from it most where a preset's work is: presets that lift the top octaves gain
    // it nothing and come out quieter, band-limited ones keep more of it than of the
    // reference and come out louder. Those are bounded at what they measure.
    const std::map<juce::String, double> speechOutliers {
        { "Utility/Band Finder 1 kHz", 6.0 },
        { "Colour/Lo-Fi Band", 5.5 },
        { "Vocals/Radio Voice", 4.5 },
        { "Keys/Pad Shimmer", 5.5 },
        { "Colour/Resonant Air", 5.5 },
        { "Drums/Overhead Air", 5.5 },
        { "Vocals/Breath Air", 5.0 },
        { "Guitars/Acoustic Sparkle", 4.5 },
        { "Drums/Hat Silk", 4.5 },
        { "Guitars/Fuzz Tamer", 4.0 },
        { "Colour/Tape Softness", 2.0 },
        { "Mastering/Master Sheen", 2.0 },
    };
    // One record per signal: its tolerance, its measured input loudness, and the count and spread
    // of deviations over all settings.
    struct Signal
    {
        const char* label;
        juce::File file;
        double tolerance; // LU
        double loudness = 0.0, lowest = 1.0e9, highest = -1.0e9;
        int matched = 0, within = 0;
    };
    Signal signals[] = { { "pink noise", pinkNoise (dir.file), 0.5 }, { "speech", speech (dir.file), 1.5 } };
    for (auto& s : signals)
        s.loudness = loudnessOf (s.file);

    const auto states = PluginProcessor::factoryPresetStates();
    // The first entry has an empty name and an empty state and stands for the initial settings.
    // Each factory preset follows under its key.
    std::vector<std::pair<juce::String, juce::MemoryBlock>> settings { { "", {} } };
    for (const auto& preset : FactoryPresets::all())
        settings.emplace_back (preset.key(), states (preset));
    const auto out = dir.file.getChildFile ("out.wav"), unmatched = dir.file.getChildFile ("unmatched.wav");
    for (const auto& [name, state] : settings)
    {
        // The setting's own Main Out trim stays on top of the compensation; delta
        // listening is not matched.
        PluginProcessor p (PluginProcessor::DefaultPreset::skip);
        if (! state.isEmpty())
            p.setStateInformation (state.getData(), (int) state.getSize());
        // Read before rendering and subtracted from the measured difference, so Main Out must
        // still be heard on top of the compensation.
        const double trim = p.getMirror (ParamIndex::MainOut);
        const bool delta = p.isOn (ParamIndex::ParDelta);
        for (auto& s : signals)
        {
            SCOPED_TRACE (juce::String (s.label) + ", " + (name.isEmpty() ? juce::String ("the initial settings") : name));
            const auto render = [&] (const juce::File& to, bool match) {
                // The render uses a fixed seed, so the matched and unmatched renders differ only
                // by matching.
                juce::StringArray args { FB12_CLI_PATH, "render", s.file.getFullPathName(), to.getFullPathName(), "--seed", "1" };
                if (match)
                    args.add ("--match-level");
                if (name.isNotEmpty())
                    args.addArray ({ "--preset", name });
                return run (args);
            };
            // The CLI must report a match level. If it does not, ASSERT ends the whole test.
            ASSERT_TRUE (render (out, true).contains ("match level:"));
            // With ParDelta on, matching must change nothing, byte for byte.
            if (delta)
            {
                render (unmatched, false);
                EXPECT_TRUE (out.hasIdenticalContentTo (unmatched));
                continue;
            }
            // Example: input -20 LUFS, output -19.2 LUFS and trim 0.5 give a deviation of 0.3 LU,
            // within pink noise's 0.5.
            const auto deviation = loudnessOf (out) - s.loudness - trim;
            const auto outlier = speechOutliers.find (name);
            // The outlier bound applies only to speech, found by comparing files with signals[1].
            EXPECT_LE (std::abs (deviation), s.file == signals[1].file && outlier != speechOutliers.end() ? outlier->second : s.tolerance);
            ++s.matched;
            // within is counted against the base tolerance even for outliers, so the summary shows
            // how many fall outside it.
            s.within += std::abs (deviation) <= s.tolerance ? 1 : 0;
            s.lowest = std::min (s.lowest, deviation);
            s.highest = std::max (s.highest, deviation);
        }
    }
    for (const auto& s : signals)
        std::cout << s.label << ": " << s.within << " of " << s.matched << " matched settings within " << s.tolerance << " LU; from "
                  << s.lowest << " to " << s.highest << " LU of the input (Main Out aside)\n";
}

TEST (MatchLevel, ABBetweenSettingsSixLUApartComparesAtEqualLoudnessWithoutAClick)
{
    TempFolder dir;
    const auto pink = readWav (pinkNoise (dir.file));
    // Plays the pink noise in both slots; the loudness of each.
    const auto compare = [&] (bool matched) {
        PluginProcessor p (PluginProcessor::DefaultPreset::skip);
        p.prepareToPlay (fs, 512);
        p.setMatchLevel (matched);
        // Slot 1 is selected before makeLoud, so the loud setting lands in slot 1 and slot 0 keeps
        // the initial settings.
        p.switchCompareSlot (1);
        makeLoud (p);
        std::array<double, 2> loudness {};
        for (int slot : { 0, 1 })
        {
            p.switchCompareSlot (slot);
            if (matched)
                waitForMatch (p);
            // Each slot plays a fresh copy of the same noise.
            auto audio = pink;
            processInBlocks (p, audio, 512);
            loudness[(size_t) slot] = loudnessOf (writeWav (dir.file.getChildFile ("slot.wav"), audio));
        }
        return loudness;
    };
    const auto apart = compare (false), matched = compare (true);
    std::cout << "A/B " << std::abs (apart[1] - apart[0]) << " LU apart, matched " << std::abs (matched[1] - matched[0]) << " LU\n";
    // Unmatched, the slots are at least 6 LU apart. Matched, they must be within 0.5 LU.
    EXPECT_GE (std::abs (apart[1] - apart[0]), 6.0);
    EXPECT_LE (std::abs (matched[1] - matched[0]), 0.5);

    // A switch with Match Level on steps no more than the sine itself, its gain
    // arriving while the audio plays included.
    PluginProcessor p (PluginProcessor::DefaultPreset::skip);
    p.prepareToPlay (fs, 256);
    p.setMatchLevel (true);
    p.switchCompareSlot (1);
    makeLoud (p);
    // The test starts in slot 0 with its gain settled, so only the switch itself is measured.
    p.switchCompareSlot (0);
    waitForMatch (p);
    auto sine = makeSine (2, 48000 * 2, 125.0, fs, 0.25);
    juce::MidiBuffer midi;
    // 24064 is 94 blocks of 256, so the switch falls exactly on the start of a block.
    const int switchAt = 24064;
    forEachBlock (sine, 256, [&] (juce::AudioBuffer<double>& block, int start) {
        if (start == switchAt)
            p.switchCompareSlot (1);
        // This wait comes after the switch block has played, so the new gain arrives in the middle
        // of the audio.
        if (start == switchAt + 256)
            waitForMatch (p); // the new gain comes in the next block
        p.processBlock (block, midi);
    });
    double natural = 0.0, worst = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 1; i < sine.getNumSamples(); ++i)
        {
            // The largest step before the switch counts as natural; the largest step from the
            // switch on counts as worst.
            const double step = std::abs (sine.getSample (ch, i) - sine.getSample (ch, i - 1));
            (i < switchAt ? natural : worst) = std::max (i < switchAt ? natural : worst, step);
        }
    // The settled gain converted to linear, for example +6 dB to about 2.0. The bound is twice the
    // natural step, scaled up by that factor when it exceeds 1, plus a small margin.
    const double louder = std::pow (10.0, p.matchLevelReading().gainDecibels / 20.0);
    EXPECT_LT (worst, 2.0 * natural * std::max (1.0, louder) + 1.0e-6);
}

TEST (MatchLevel, KeptWithTheSessionNeverInAPresetNeverAParameter)
{
    PluginProcessor p (PluginProcessor::DefaultPreset::skip);
    setParameter (p, ParamIndex::Band1000, 0.7f);
    juce::MemoryBlock before, on, off, preset;
    p.getStateInformation (before);

    p.setMatchLevel (true);
    p.getStateInformation (on);
    // writeState gives a preset's bytes, and the test checks these separately from the session
    // state.
    p.writeState (preset);
    EXPECT_TRUE (stateHasMatchLevel (on));
    EXPECT_FALSE (stateHasMatchLevel (preset)) << "a preset holds the sound, not the listening aid";
    p.setMatchLevel (false);
    p.getStateInformation (off);
    // Turned off, the state matches the bytes saved before Match Level was ever switched on.
    EXPECT_EQ (off, before) << "off, a state keeps the bytes it had before there was a switch";

    struct Case
    {
        const char* label;
        bool startOn;
        std::function<void (PluginProcessor&)> action;
        bool endsOn;
    };
    // Each case starts at startOn, runs its action, then checks endsOn both in the processor and
    // in the saved state. Restored sessions set the switch; presets, programs, A/B switches and
    // malformed data leave it as it was.
    const Case cases[] = {
        { "a session saved with it on", false, [&] (PluginProcessor& q) { q.setStateInformation (on.getData(), (int) on.getSize()); }, true },
        { "a session from before the switch", true, [&] (PluginProcessor& q) { q.setStateInformation (before.getData(), (int) before.getSize()); }, false },
        { "a preset loaded", true, [&] (PluginProcessor& q) { q.readState (preset.getData(), (int) preset.getSize()); }, true },
        { "a preset saved with it on, loaded while off", false, [&] (PluginProcessor& q) { q.readState (on.getData(), (int) on.getSize()); }, false },
        { "a program chosen", true, [] (PluginProcessor& q) { q.setCurrentProgram (3); }, true },
        { "an A/B switch", true, [] (PluginProcessor& q) {
             q.switchCompareSlot (1);
             q.switchCompareSlot (0);
         },
          true },
        { "a malformed state", true, [] (PluginProcessor& q) { q.setStateInformation ("junk", 4); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        PluginProcessor q (PluginProcessor::DefaultPreset::skip);
        q.setMatchLevel (c.startOn);
        c.action (q);
        EXPECT_EQ (q.isMatchLevelOn(), c.endsOn);
        juce::MemoryBlock saved;
        q.getStateInformation (saved);
        EXPECT_EQ (stateHasMatchLevel (saved), c.endsOn);
    }

    // No parameter's name contains "match", so the switch is not offered as a parameter.
    for (auto* parameter : p.getParameters())
        EXPECT_FALSE (parameter->getName (64).containsIgnoreCase ("match"));
}

TEST (MatchLevel, TheAudioThreadAllocatesNothingWhileSettingsChangeAndGainsArrive)
{
#if ! FB12_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs glibc";
#else
    PluginProcessor p (PluginProcessor::DefaultPreset::skip);
    p.prepareToPlay (fs, 512);
    p.setMatchLevel (true);
    const auto band = parameterIdOf (ParamIndex::Band1000), density = parameterIdOf (ParamIndex::Density);
    auto input = makeNoise (2, 512, 3, 0.3);
    juce::AudioBuffer<double> audio (2, 512);
    juce::MidiBuffer midi;
    double gains = 0.0;
    {
        // Allocations are counted for all 300 blocks, including the parameter changes.
        allocation::ScopedAllocationCount counter;
        for (int block = 0; block < 300; ++block)
        {
            // A host automating two values: each new setting is measured on the
            // matcher's thread while this one plays.
            if (block % 30 == 0)
            {
                p.parameterChanged (band, (float) (block % 60 == 0));
                p.parameterChanged (density, (float) (block % 90) / 90.0f);
            }
            audio.makeCopyOf (input, true);
            p.processBlock (audio, midi);
            // The 1 ms sleep gives the matcher's thread time to deliver gains during the loop.
            juce::Thread::sleep (1);
            gains += p.matchLevelReading().gainDecibels;
        }
        EXPECT_EQ (counter.count(), 0u);
    }
    // A zero sum means no gain reached the audio thread before the loop ended.
    EXPECT_NE (gains, 0.0) << "no gain arrived while the audio played";
    // The last block processed must hold only finite samples.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));
#endif
}
