// The command-line renderer, run as a separate process.
#include "TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
struct Result
{
    int exitCode;
    juce::String output;
};

Result runCli (const juce::StringArray& args)
{
    juce::ChildProcess process;
    juce::StringArray command { FB12_CLI_PATH };
    command.addArray (args);
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "could not start" };
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { (int) process.getExitCode(), output };
}

juce::File writeTestWav (const juce::File& folder, int channels, int numSamples = 24000)
{
    auto file = folder.getChildFile ("in.wav");
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        file.createOutputStream().release(), 48000.0, (unsigned int) channels, 24, {}, 0));
    auto noise = testsupport::makeNoise (channels, numSamples, 4, 0.3);
    juce::AudioBuffer<float> f (channels, numSamples);
    f.makeCopyOf (noise);
    writer->writeFromAudioSampleBuffer (f, 0, numSamples);
    return file;
}
} // namespace

TEST (Cli, ParamsListsTheTableTabSeparated)
{
    const auto r = runCli ({ "params" });
    ASSERT_EQ (r.exitCode, 0);
    juce::StringArray lines;
    lines.addLines (r.output.trim());
    ASSERT_EQ (lines.size(), 54);
    EXPECT_EQ (lines[0], "1\tvt_fb12_dumpinfo_btn\tInfoDump\t0\t1\t0\t");
    EXPECT_EQ (lines[3], "4\tvt_fb12_lpffreq_sldr\tAir\t6500\t20000\t20000\t20.0 kHz");
    EXPECT_EQ (lines[13], "14\tvt_fb12_750hz_sldr\t700 Hz\t0\t1\t0\t0  ");
}

TEST (Cli, RenderProcessesTheFileLikeAHostAndWritesTheState)
{
    testsupport::TempFolder dir;
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        const auto in = writeTestWav (dir.file, channels);
        const auto out = dir.file.getChildFile ("out.wav");
        const auto state = dir.file.getChildFile ("state.bin");
        const auto r = runCli ({ "render", in.getFullPathName(), out.getFullPathName(), "--set", "vt_fb12_os_btn=1",
                                 "--set", "vt_fb12_tilt_sldr=-20", "--block", "100", "--state-out", state.getFullPathName() });
        ASSERT_EQ (r.exitCode, 0) << r.output;
        EXPECT_TRUE (r.output.contains ("latency: 20 samples"));

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (out));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ ((int) reader->numChannels, channels);
        EXPECT_EQ (reader->sampleRate, 48000.0);
        EXPECT_EQ (reader->lengthInSamples, 24000);
        EXPECT_EQ (reader->bitsPerSample, 32u);
        EXPECT_TRUE (reader->usesFloatingPointData);

        // The state carries the settings; loading it into a processor restores them.
        juce::MemoryBlock bytes;
        ASSERT_TRUE (state.loadFileAsData (bytes));
        PluginProcessor p;
        p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (p.getMirror (ParamIndex::Focus), -20.0f);
        EXPECT_EQ (p.getMirror (ParamIndex::OsOn), 1.0f);
        out.deleteFile();
    }
}

TEST (Cli, BadInputIsRefusedWithOneLineAndNoOutputFile)
{
    testsupport::TempFolder dir;
    const auto in = writeTestWav (dir.file, 2, 4800).getFullPathName();
    const auto threeChannels = [&] {
        auto f = dir.file.getChildFile ("three.wav");
        std::unique_ptr<juce::AudioFormatWriter> w (juce::WavAudioFormat().createWriterFor (f.createOutputStream().release(), 48000.0, 3, 16, {}, 0));
        juce::AudioBuffer<float> b (3, 100);
        b.clear();
        w->writeFromAudioSampleBuffer (b, 0, 100);
        return f.getFullPathName();
    }();
    const auto notAudio = dir.file.getChildFile ("notes.txt");
    notAudio.replaceWithText ("not audio");

    struct Case { const char* label; juce::StringArray extra; juce::String input; const char* mentions; };
    const Case cases[] = {
        { "missing input", {}, dir.file.getChildFile ("missing.wav").getFullPathName(), "not found" },
        { "unreadable input", {}, notAudio.getFullPathName(), "cannot read" },
        { "unknown parameter", { "--set", "vt_fb12_nope=1" }, in, "unknown parameter" },
        { "value out of range", { "--set", "vt_fb12_tilt_sldr=101" }, in, "outside" },
        { "not a number", { "--set", "vt_fb12_tilt_sldr=abc" }, in, "not a number" },
        { "three channels", {}, threeChannels, "mono or stereo" },
        { "block size zero", { "--block", "0" }, in, "block size" },
        { "unknown option", { "--frobnicate" }, in, "unknown option" },
        { "missing preset", { "--preset", "/nonexistent/x.FB12preset" }, in, "preset" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto out = dir.file.getChildFile ("refused.wav");
        juce::StringArray args { "render", c.input, out.getFullPathName() };
        args.addArray (c.extra);
        const auto r = runCli (args);
        EXPECT_EQ (r.exitCode, 2);
        EXPECT_TRUE (r.output.trim().startsWith ("fb12: ")) << r.output;
        EXPECT_EQ (r.output.trim().indexOfChar ('\n'), -1) << r.output;
        EXPECT_TRUE (r.output.containsIgnoreCase (c.mentions)) << r.output;
        EXPECT_FALSE (out.exists());
        // No temporary file left behind either.
        EXPECT_EQ (dir.file.findChildFiles (juce::File::findFiles, false, "*refused*").size(), 0);
    }
}
