// The command-line renderer, run as a separate process on files in a temporary folder.
#include "TestSupport.h"
#include "CliRunner.h"
#include "Library/FactoryPresets.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared for posix_spawn, which hands this process's environment on, so variables set here with
// setenv reach the spawned renderer.
extern char** environ;

namespace
{
using Result = testsupport::CliResult;
using testsupport::runCli;

// Only stderr, to see that errors and warnings go there.
Result runCliStderr (const juce::StringArray& args) { return runCli (args, true); }

juce::File writeWav (const juce::File& file, int channels, int numSamples, double rate = 48000.0, int seed = 4)
{
    // JUCE's FileOutputStream appends to an existing file, so the old one is deleted first; the
    // parent folder is created so paths such as sub/c.wav work.
    file.deleteFile();
    file.getParentDirectory().createDirectory();
    // The writer takes ownership of the released stream and completes the file when it is
    // destroyed at the end of the function.
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        file.createOutputStream().release(), rate, (unsigned int) channels, 24, {}, 0));
    // Noise of amplitude 0.3 from the given seed, copied into a float buffer for the writer.
    auto noise = testsupport::makeNoise (channels, numSamples, seed, 0.3);
    juce::AudioBuffer<float> f (channels, numSamples);
    f.makeCopyOf (noise);
    writer->writeFromAudioSampleBuffer (f, 0, numSamples);
    return file;
}

// A WAV file written byte by byte: any format tag, rate and claimed data size.
juce::File writeRawWav (const juce::File& file, int formatTag, int bits, juce::uint32 rate, juce::uint32 claimedDataBytes,
                        int actualDataBytes)
{
    juce::MemoryOutputStream out;
    // A 4-bit format gives bits / 8 = 0, so jmax keeps one byte per channel, a block align of 2
    // for stereo.
    const int channels = 2, blockAlign = channels * juce::jmax (1, bits / 8);
    out.write ("RIFF", 4);
    // The RIFF size is 36 plus the claimed data size: "WAVE" (4), the fmt chunk's name and size
    // (8) and body (16), the data chunk's name and size (8); the claim, not the bytes written,
    // sets it.
    out.writeInt (36 + (int) claimedDataBytes);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort ((short) formatTag);
    out.writeShort ((short) channels);
    out.writeInt ((int) rate);
    // Byte rate is rate × block align, e.g. 48000 × 4 = 192000 for 16-bit stereo.
    out.writeInt ((int) (rate * (juce::uint32) blockAlign));
    out.writeShort ((short) blockAlign);
    out.writeShort ((short) bits);
    out.write ("data", 4);
    // The data chunk's size may claim more than follows, e.g. 400000 claimed over 4000 bytes,
    // which the lying-header cases use.
    out.writeInt ((int) claimedDataBytes);
    for (int i = 0; i < actualDataBytes; ++i)
        out.writeByte ((char) (i * 7));
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

juce::File writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // replaceWithData puts exactly these bytes in place of any existing file of that name.
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

juce::int64 lengthOf (const juce::File& wav)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wav));
    // -1 for a file no reader accepts, so a comparison with an expected length fails instead of
    // crashing.
    return reader == nullptr ? -1 : reader->lengthInSamples;
}

juce::AudioBuffer<float> readWav (const juce::File& wav)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wav));
    if (reader == nullptr)
    {
        // An unreadable file records a failure and returns an empty buffer, so the caller's
        // sample-count checks fail rather than touch a null reader.
        ADD_FAILURE() << "cannot read " << wav.getFullPathName();
        return {};
    }
    juce::AudioBuffer<float> b ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Reads every sample from the start; the two flags ask for both the left and the right
    // channel.
    reader->read (&b, 0, b.getNumSamples(), 0, true, true);
    return b;
}

// Every entry below a folder with its kind, size, link target and content hash.
std::map<juce::String, juce::String> snapshot (const juce::File& folder)
{
    std::map<juce::String, juce::String> entries;
    // A recursive walk over files and folders; hidden names are skipped, which leaves out the
    // dot-named temporary files that hasTemporaryFiles looks for separately.
    for (const auto& e : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
    {
        const auto f = e.getFile();
        juce::String d;
        // A link is described by its target and not followed, so replacing a link with a regular
        // file shows up as a change.
        if (f.isSymbolicLink())
            d = "link to " + f.getLinkedTarget().getFullPathName();
        else if (f.isDirectory())
            d = "folder";
        else
        {
            juce::MemoryBlock m;
            f.loadFileAsData (m);
            // Files are told apart by size and a 64-bit hash of their Base64 text, so equal
            // snapshots mean no entry was added, removed or rewritten with other bytes.
            d = juce::String ((juce::int64) m.getSize()) + " " + juce::String (m.toBase64Encoding().hashCode64());
        }
        // Keys are paths relative to the folder, so two snapshots of the same folder compare entry
        // by entry.
        entries[f.getRelativePathFrom (folder)] = d;
    }
    return entries;
}

bool hasTemporaryFiles (const juce::File& folder)
{
    // A recursive search for files matching ".*fb12-*": a leading dot, then fb12- somewhere after
    // it.
    return folder.findChildFiles (juce::File::findFiles, true, ".*fb12-*").size() > 0;
}

juce::MemoryBlock validPresetBytes()
{
    // Skipping the Default preset keeps these bytes independent of whatever the shared folder
    // holds.
    PluginProcessor p (PluginProcessor::DefaultPreset::skip);
    juce::MemoryBlock m;
    p.getStateInformation (m);
    return m;
}

// An AIFF or AIFF-C file written byte by byte: 16-bit stereo at 48 kHz, any claimed
// frame count, with or without its sound data chunk.
juce::File writeRawAiff (const juce::File& file, bool compressed, juce::uint32 claimedFrames, int actualFrames, bool withSoundData)
{
    juce::MemoryOutputStream body;
    body.write (compressed ? "AIFC" : "AIFF", 4);
    body.write ("COMM", 4);
    // A COMM body is 18 bytes (channels 2, frames 4, bits 2, rate 10); AIFF-C adds a 4-byte
    // compression type and a 2-byte empty name, giving 24.
    body.writeIntBigEndian (compressed ? 24 : 18);
    body.writeShortBigEndian (2);
    // The claimed frame count is written unchecked, so it may exceed what the SSND chunk carries,
    // or there may be no SSND at all.
    body.writeIntBigEndian ((int) claimedFrames);
    body.writeShortBigEndian (16);
    const unsigned char rate48k[10] = { 0x40, 0x0e, 0xbb, 0x80, 0, 0, 0, 0, 0, 0 };
    body.write (rate48k, 10);
    if (compressed)
    {
        body.write ("NONE", 4);
        body.writeShort (0); // an empty name, padded
    }
    if (withSoundData)
    {
        body.write ("SSND", 4);
        // SSND's size counts its 8 bytes of offset and block size plus 4 bytes per 16-bit stereo
        // frame: 1000 frames make 4008.
        body.writeIntBigEndian (8 + actualFrames * 4);
        body.writeIntBigEndian (0);
        body.writeIntBigEndian (0);
        for (int i = 0; i < actualFrames * 4; ++i)
            body.writeByte ((char) (i * 13));
    }
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    // The FORM size is the body's byte count, form type included, so only the COMM claim can
    // disagree with the file.
    out.writeIntBigEndian ((int) body.getDataSize());
    out << body.getMemoryBlock();
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

// A 16-bit stereo WAV with a chunk of the given name and size (and body) before
// its data, or without a data chunk.
juce::File writeWavWithChunk (const juce::File& file, const char* chunk, juce::uint32 claimedSize, int bodyBytes, bool withData)
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt (0);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort (2);
    out.writeInt (48000);
    // 16-bit stereo at 48 kHz: block align 4 and byte rate 192000.
    out.writeInt (48000 * 4);
    out.writeShort (4);
    out.writeShort (16);
    out.write (chunk, 4);
    // The extra chunk's declared size and its body may disagree, e.g. 0xffffffff declared over 16
    // bytes, or an odd size of 3 written with no pad byte after it.
    out.writeInt ((int) claimedSize);
    for (int i = 0; i < bodyBytes; ++i)
        out.writeByte ('x');
    if (withData)
    {
        out.write ("data", 4);
        // 4000 bytes of data, 1000 frames of 16-bit stereo, placed after the extra chunk when
        // asked for.
        out.writeInt (4000);
        for (int i = 0; i < 4000; ++i)
            out.writeByte ((char) i);
    }
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

// An audio file built chunk by chunk: each chunk's declared size may differ from
// the bytes that follow it.
struct RawChunk
{
    const char* name;
    // The size written into the chunk's header; it need not match the body's length.
    juce::uint32 declared;
    // The bytes that follow the header; an odd count gets one zero pad byte when written.
    juce::MemoryBlock body;
};

juce::File writeChunks (const juce::File& file, bool bigEndian, const char* head, const char* form, const std::vector<RawChunk>& chunks)
{
    juce::MemoryOutputStream body;
    // The form type ("WAVE", "AIFF" or "AIFC") opens the body, since the container's size counts
    // it.
    body.write (form, 4);
    for (const auto& c : chunks)
    {
        body.write (c.name, 4);
        if (bigEndian)
            body.writeIntBigEndian ((int) c.declared);
        else
            body.writeInt ((int) c.declared);
        body << c.body;
        // Padding follows the real body length, not the declared size, so a false declaration does
        // not also shift the chunks after it.
        if (c.body.getSize() & 1)
            body.writeByte (0);
    }
    juce::MemoryOutputStream out;
    out.write (head, 4);
    // The container's own size comes from the bytes written, so only the chunks' declarations can
    // be false.
    if (bigEndian)
        out.writeIntBigEndian ((int) body.getDataSize());
    else
        out.writeInt ((int) body.getDataSize());
    out << body.getMemoryBlock();
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

// A chunk that declares its true length.
RawChunk chunk (const char* name, const juce::MemoryBlock& body) { return { name, (juce::uint32) body.getSize(), body }; }
// A chunk that declares any size over a zero-filled body of bodyBytes bytes, 8 unless given.
RawChunk declaring (const char* name, juce::uint32 declared, int bodyBytes = 8) { return { name, declared, juce::MemoryBlock ((size_t) bodyBytes, true) }; }

constexpr int oddFileFrames = 4800; // stereo: 9,600 samples

juce::MemoryBlock wavFormat (int bits)
{
    juce::MemoryOutputStream o;
    o.writeShort (1);
    o.writeShort (2);
    o.writeInt (48000);
    // Byte rate and block align follow from bits by integer division: 16 bits give 192000 and 4, 7
    // bits give 84000 and 1.
    o.writeInt (48000 * 2 * bits / 8);
    o.writeShort ((short) (2 * bits / 8));
    o.writeShort ((short) bits);
    return o.getMemoryBlock();
}

// The 80-bit sample rate and the rest of an AIFF COMM chunk.
juce::MemoryBlock aiffFormat (juce::uint32 frames, int bits, const char* compression = nullptr)
{
    juce::MemoryOutputStream o;
    o.writeShortBigEndian (2);
    // Frames and bits go in as given, so a COMM may declare 0xffffffff frames or a sample size of
    // 0 or 33.
    o.writeIntBigEndian ((int) frames);
    o.writeShortBigEndian ((short) bits);
    const unsigned char rate48k[10] = { 0x40, 0x0e, 0xbb, 0x80, 0, 0, 0, 0, 0, 0 };
    o.write (rate48k, 10);
    if (compression != nullptr)
    {
        // A compression type makes this an AIFF-C COMM: the four-character type, then an empty
        // name of two zero bytes.
        o.write (compression, 4);
        o.writeShort (0);
    }
    return o.getMemoryBlock();
}

// Sound that is not silence: 16-bit samples, or 32-bit big-endian floats.
juce::MemoryBlock samples16 (bool bigEndian)
{
    juce::MemoryOutputStream o;
    for (int i = 0; i < oddFileFrames * 2; ++i)
    {
        // 9600 interleaved samples of 8000 × sin(i × 0.01), the same values in either byte order,
        // so a WAV and an AIFF built from them carry one sound.
        const auto v = (short) (8000.0 * std::sin (i * 0.01));
        bigEndian ? o.writeShortBigEndian (v) : o.writeShort (v);
    }
    return o.getMemoryBlock();
}

juce::MemoryBlock floats32BigEndian()
{
    juce::MemoryOutputStream o;
    for (int i = 0; i < oddFileFrames * 2; ++i)
        o.writeFloatBigEndian (0.25f * (float) std::sin (i * 0.01));
    return o.getMemoryBlock();
}

juce::MemoryBlock soundData (const juce::MemoryBlock& samples)
{
    // An SSND body starts with an offset and a block size, both 0 here, before the samples.
    juce::MemoryBlock m (8, true); // offset and block size 0
    m.append (samples.getData(), samples.getSize());
    return m;
}

// Runs the renderer with arguments given as raw bytes (not necessarily UTF-8).
int runCliRaw (const std::vector<std::string>& args)
{
    // Arguments pass as std::string bytes, never through juce::String, so a name holding the byte
    // 0xff reaches the renderer as it is.
    const std::string exe = FB12_CLI_PATH;
    std::vector<char*> argv { const_cast<char*> (exe.c_str()) };
    for (auto& a : args)
        argv.push_back (const_cast<char*> (a.c_str()));
    argv.push_back (nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init (&quiet);
    // Standard output and errors go to /dev/null; only the exit status is returned.
    posix_spawn_file_actions_addopen (&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int started = posix_spawn (&pid, exe.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&quiet);
    int status = 0;
    // -1 when spawning or waiting fails, and below also when the child ended by a signal rather
    // than an exit.
    if (started != 0 || waitpid (pid, &status, 0) != pid)
        return -1;
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}
} // namespace

TEST (Cli, ParamsListsTheTableTabSeparated)
{
    const auto r = runCli ({ "params" });
    ASSERT_EQ (r.exitCode, 0);
    juce::StringArray lines;
    lines.addLines (r.output.trim());
    // One line per parameter, 54 in all, each numbered from 1 in its first field.
    ASSERT_EQ (lines.size(), 54);
    // As stored, then as typed with --set NAME=VALUE: unit, range, default.
    EXPECT_EQ (lines[0], "1\tvt_fb12_dumpinfo_btn\tInfoDump\t0\t1\t0\t\ton/off\ton or off\toff");
    // Fields: number, ID, name, minimum, maximum and default as stored, the default as a host
    // displays it (empty for InfoDump above), then unit, range and default as --set takes them.
    EXPECT_EQ (lines[3], "4\tvt_fb12_lpffreq_sldr\tAir\t6500\t20000\t20000\t20.0 kHz\tHz\t6500 to 20000\t20000 Hz");
    EXPECT_EQ (lines[13], "14\tvt_fb12_750hz_sldr\t700 Hz\t0\t1\t0\t0  \t%\t0 to 100\t0 %");
    EXPECT_EQ (lines[27], "28\tvt_fb12_mainout_sldr\tMain Out\t-12\t12\t0\t0.0\tdB\t-12 to 12\t0 dB");
    // A choice parameter lists its words as unit and range, and its stored default 1 shows as the
    // word LM.
    EXPECT_EQ (lines[50], "51\tvt_fb12_tx_sldr\tTX\t0\t4\t1\tTX : LM\tLow/LM/Mid/MH/High\tLow, LM, Mid, MH, High\tLM");
}

TEST (Cli, RenderProcessesTheFileLikeAHostAndWritesTheState)
{
    testsupport::TempFolder dir;
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        const auto in = writeWav (dir.file.getChildFile ("in.wav"), channels, 24000);
        const auto out = dir.file.getChildFile ("out.wav");
        const auto state = dir.file.getChildFile ("state.bin");
        // Oversampling on and Focus at -20 by ID, processed in blocks of 100, with the final state
        // written to a file.
        const auto r = runCli ({ "render", in.getFullPathName(), out.getFullPathName(), "--set", "vt_fb12_os_btn=1",
                                 "--set", "vt_fb12_tilt_sldr=-20", "--block", "100", "--state-out", state.getFullPathName() });
        ASSERT_EQ (r.exitCode, 0) << r.output;
        // With oversampling switched on the renderer is expected to report 20 samples of latency.
        EXPECT_TRUE (r.output.contains ("latency: 20 samples"));

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (out));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ ((int) reader->numChannels, channels);
        // The output keeps the input's rate, channel count and length, written as 32-bit float
        // whatever the input's 24 bits.
        EXPECT_EQ (reader->sampleRate, 48000.0);
        EXPECT_EQ (reader->lengthInSamples, 24000);
        EXPECT_EQ (reader->bitsPerSample, 32u);
        EXPECT_TRUE (reader->usesFloatingPointData);

        // The state carries the settings; loading it into a processor restores them.
        juce::MemoryBlock bytes;
        ASSERT_TRUE (state.loadFileAsData (bytes));
        PluginProcessor p;
        // Loading the saved state into a fresh processor must bring back both settings;
        // vt_fb12_tilt_sldr is the ID of Focus.
        p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (p.getMirror (ParamIndex::Focus), -20.0f);
        EXPECT_EQ (p.getMirror (ParamIndex::OsOn), 1.0f);
        out.deleteFile();
    }
}

TEST (Cli, BadCallsAndFilesAreRefusedWithOneLineAndTouchNothing)
{
    testsupport::TempFolder dir;
    const auto& d = dir.file;
    const auto in = writeWav (d.getChildFile ("in.wav"), 2, 4800).getFullPathName();
    const auto out = d.getChildFile ("out.wav").getFullPathName();
    const auto three = [&] {
        auto f = d.getChildFile ("three.wav");
        // Three channels of silence at 16 bits: the channel count is the only thing wrong with
        // this file.
        std::unique_ptr<juce::AudioFormatWriter> w (juce::WavAudioFormat().createWriterFor (f.createOutputStream().release(), 48000.0, 3, 16, {}, 0));
        juce::AudioBuffer<float> b (3, 100);
        b.clear();
        w->writeFromAudioSampleBuffer (b, 0, 100);
        return f.getFullPathName();
    }();
    d.getChildFile ("notes.txt").replaceWithText ("not audio");
    d.getChildFile ("folder").createDirectory();
    d.getChildFile ("readonly.wav").replaceWithText ("keep me");
    // Made read-only, so its text must survive any call that names it as output.
    d.getChildFile ("readonly.wav").setReadOnly (true);
    const auto preset = writeBytes (d.getChildFile ("good.FB12preset"), validPresetBytes()).getFullPathName();
    const auto valid = validPresetBytes();
    juce::MemoryBlock wrongRoot;
    {
        // Every FB12 in the state's text becomes XY12, which renames the root element;
        // copyXmlToBinary packs it again so the framing itself is valid.
        auto xml = testsupport::stateText (valid).replace ("FB12", "XY12");
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), wrongRoot);
    }
    // 700 random bytes from a fixed seed.
    writeBytes (d.getChildFile ("random.FB12preset"), [] { juce::MemoryBlock m (700); juce::Random (3).fillBitsRandomly (m.getData(), m.getSize()); return m; }());
    writeBytes (d.getChildFile ("wrongroot.FB12preset"), wrongRoot);
    d.getChildFile ("empty.FB12preset").create();
    // The first half of a valid preset.
    writeBytes (d.getChildFile ("truncated.FB12preset"), juce::MemoryBlock (valid.getData(), valid.getSize() / 2));
    // Hand-written headers, each with one thing the renderer refuses: the format tag, the bit
    // depth or the rate, as the case labels below name.
    writeRawWav (d.getChildFile ("mulaw.wav"), 7, 8, 48000, 400, 400);
    writeRawWav (d.getChildFile ("adpcm.wav"), 0x11, 4, 48000, 400, 400);
    writeRawWav (d.getChildFile ("double.wav"), 3, 64, 48000, 1600, 1600);
    writeRawWav (d.getChildFile ("slow.wav"), 1, 16, 1, 400, 400);
    writeRawWav (d.getChildFile ("fast.wav"), 1, 16, 10000000, 400, 400);
    // A real FLAC or Ogg signature followed by junk, so the type is recognised but decoding fails.
    writeBytes (d.getChildFile ("sound.flac"), juce::MemoryBlock ("fLaC\0\0\0\"junkjunkjunk", 20));
    writeBytes (d.getChildFile ("sound.ogg"), juce::MemoryBlock ("OggS\0\2junkjunkjunkjunk", 22));
    auto path = [&] (const char* name) { return d.getChildFile (name).getFullPathName(); };

    struct Case
    {
        const char* label;
        juce::StringArray args;
        const char* mentions;
    };
    const Case cases[] = {
        { "no command", {}, "no command" },
        { "unknown command", { "mix" }, "unknown command" },
        { "params with junk", { "params", "extra", "junk" }, "no arguments" },
        { "render without files", { "render" }, "input and an output" },
        { "missing input", { "render", path ("missing.wav"), out }, "not found" },
        { "input is a folder", { "render", path ("folder"), out }, "is a folder" },
        { "not audio", { "render", path ("notes.txt"), out }, "not a WAV, AIFF, FLAC or Ogg file" },
        { "mu-law", { "render", path ("mulaw.wav"), out }, "-law" },
        { "IMA ADPCM", { "render", path ("adpcm.wav"), out }, "ADPCM" },
        { "64-bit float", { "render", path ("double.wav"), out }, "64-bit float" },
        { "FLAC that does not decode", { "render", path ("sound.flac"), out }, "(FLAC): libsndfile cannot decode it" },
        { "Ogg that does not decode", { "render", path ("sound.ogg"), out }, "(Ogg): libsndfile cannot decode it" },
        { "1 Hz", { "render", path ("slow.wav"), out }, "1 Hz, outside 8000 to 384000" },
        { "10 MHz", { "render", path ("fast.wav"), out }, "10000000 Hz, outside" },
        { "three channels", { "render", three, out }, "mono or stereo" },
        { "unknown parameter", { "render", in, out, "--set", "vt_fb12_nope=1" }, "unknown parameter" },
        { "value as typed", { "render", in, out, "--set", "vt_fb12_mix_sldr=1.0000001" }, "value 1.0000001 for" },
        { "not a number", { "render", in, out, "--set", "vt_fb12_tilt_sldr=abc" }, "not a number" },
        { "block size zero", { "render", in, out, "--block", "0" }, "block size" },
        { "block size 2^31", { "render", in, out, "--block", "2147483648" }, "1 to 65536" },
        { "block size ten million", { "render", in, out, "--block", "10000000" }, "1 to 65536" },
        { "bad seed", { "render", in, out, "--seed", "-4" }, "--seed" },
        { "unknown option", { "render", in, out, "--frobnicate" }, "unknown option" },
        { "missing preset", { "render", in, out, "--preset", path ("nope.FB12preset") }, "not found" },
        { "random bytes preset", { "render", in, out, "--preset", path ("random.FB12preset") }, "not a preset" },
        { "wrong root preset", { "render", in, out, "--preset", path ("wrongroot.FB12preset") }, "root element is <XY12>" },
        { "empty preset", { "render", in, out, "--preset", path ("empty.FB12preset") }, "empty" },
        { "truncated preset", { "render", in, out, "--preset", path ("truncated.FB12preset") }, "not a preset" },
        { "32-bit float into FLAC", { "render", in, path ("x.flac"), "--bits", "32f" }, "FLAC holds 16- or 24-bit samples" },
        { "MP3 out", { "render", in, path ("x.mp3") }, "cannot write .mp3 files" },
        { "a format it does not write", { "render", in, "-o", path ("batch"), "--format", "ogg" }, "--format takes wav, aiff or flac" },
        { "output is a folder", { "render", in, path ("folder") }, "is a folder" },
        { "output is read-only", { "render", in, path ("readonly.wav") }, "read-only" },
        { "output is the input", { "render", in, in }, "the output and the input are the same file" },
        { "state over the input", { "render", in, out, "--state-out", in }, "the state file and the input" },
        { "output over the preset", { "render", in, preset, "--preset", preset }, "the output and the preset" },
        { "state over the output", { "render", in, out, "--state-out", out }, "the state file and the output" },
        { "no Default preset", { "render", in, out, "--default-preset" }, "no Default preset" },
    };

    // The shared folder of this run does not exist: nothing may create it.
    const auto shared = d.getChildFile ("shared");
    // The renderer inherits this variable, here pointing at a folder that does not exist, so a
    // refused call must not create it.
    setenv ("FB12_COMMON_DOCUMENTS", shared.getFullPathName().toRawUTF8(), 1);
    // Taken once; after every refused call the folder must look exactly the same.
    const auto before = snapshot (d);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto r = runCliStderr (c.args);
        // Every refusal exits with 2 and writes a single line starting "fb12: " to stderr.
        EXPECT_EQ (r.exitCode, 2);
        EXPECT_TRUE (r.output.startsWith ("fb12: ")) << r.output;
        EXPECT_EQ (r.output.trim().indexOfChar ('\n'), -1) << r.output;
        EXPECT_TRUE (r.output.contains (c.mentions)) << r.output;
        EXPECT_EQ (snapshot (d), before) << "a refused call changed the folder";
    }
    EXPECT_FALSE (hasTemporaryFiles (d));
    EXPECT_FALSE (shared.exists());
    // Sets the variable to the folder PlatformPaths reports in this process, so later renders see
    // that shared folder.
    setenv ("FB12_COMMON_DOCUMENTS", PlatformPaths::commonDocumentsFolder().getFullPathName().toRawUTF8(), 1);
}

TEST (Cli, OutputsAreWrittenWhereTheyBelong)
{
    testsupport::TempFolder dir;
    const auto& d = dir.file;
    const auto in = writeWav (d.getChildFile ("in.wav"), 2, 4800).getFullPathName();

    // A device is written directly, never replaced by a regular file. As root a node of
    // our own stands in for /dev/null, so a fault cannot break the machine's.
    auto device = juce::File ("/dev/null");
    // mknod needs root; the node is made inside the test folder and checked with stat after the
    // render.
    if (geteuid() == 0)
    {
        device = d.getChildFile ("null");
        ASSERT_EQ (mknod (device.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)), 0);
    }
    auto r = runCli ({ "render", in, device.getFullPathName() });
    EXPECT_EQ (r.exitCode, 0) << r.output;
    struct stat info
    {};
    // After the render the path must still be a character device, not a regular file put in its
    // place.
    ASSERT_EQ (stat (device.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISCHR (info.st_mode));

    // A symbolic link is written through to its target, also one that does not exist yet.
    const auto target = d.getChildFile ("real.wav");
    const auto link = d.getChildFile ("link.wav");
    // The link points at a file that does not exist yet; a link already in place from an earlier
    // run is accepted too.
    ASSERT_TRUE (target.createSymbolicLink (link, false) || link.isSymbolicLink());
    r = runCli ({ "render", in, link.getFullPathName() });
    EXPECT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (link.isSymbolicLink());
    // Rendering through the link creates the target with the input's 4800 frames.
    EXPECT_EQ (lengthOf (target), 4800);
    // A second render, now over an existing target, must still leave the link in place.
    r = runCli ({ "render", in, link.getFullPathName(), "--set", "vt_fb12_mix_sldr=0" });
    EXPECT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (link.isSymbolicLink());

    // A header that claims more than the file holds renders what is there and says so,
    // also when it claims 0xFFFFFFFF bytes.
    const auto lyingOut = d.getChildFile ("lying-out.wav");
    // The 4000 real data bytes are 1000 frames of 16-bit stereo, whatever the header claims.
    for (juce::uint32 claimed : { 400000u, 0xffffffffu })
    {
        auto lying = writeRawWav (d.getChildFile ("lying.wav"), 1, 16, 48000, claimed, 4000);
        r = runCliStderr ({ "render", lying.getFullPathName(), lyingOut.getFullPathName() });
        EXPECT_EQ (r.exitCode, 0) << r.output;
        EXPECT_TRUE (r.output.contains ("warning: the header of")) << r.output;
        EXPECT_EQ (lengthOf (lyingOut), 1000);
        // 1000 frames of 32-bit float stereo are 8000 bytes plus a header, so under 10000 shows
        // nothing was padded out to the claim.
        EXPECT_LT (lyingOut.getSize(), 10000);
    }

    EXPECT_FALSE (hasTemporaryFiles (d));
}

TEST (Cli, InterruptedRenderLeavesNothingBehind)
{
    testsupport::TempFolder dir;
    // A minute of stereo, rendered below one sample per block with oversampling type 2, long
    // enough to be stopped mid-way.
    const auto in = writeWav (dir.file.getChildFile ("long.wav"), 2, 48000 * 60);
    const auto out = dir.file.getChildFile ("out.wav");
    for (int signal : { SIGTERM, SIGINT })
    {
        SCOPED_TRACE (signal);
        const std::string exe = FB12_CLI_PATH, inPath = in.getFullPathName().toStdString(), outPath = out.getFullPathName().toStdString();
        const char* argv[] = { exe.c_str(), "render", inPath.c_str(), outPath.c_str(), "--block", "1", "--set", "vt_fb12_os_btn=1",
                               "--set", "vt_fb12_ostype_sldr=2", nullptr };
        pid_t pid = 0;
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init (&quiet);
        posix_spawn_file_actions_addopen (&quiet, 1, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ (posix_spawn (&pid, exe.c_str(), &quiet, nullptr, const_cast<char**> (argv), environ), 0);
        posix_spawn_file_actions_destroy (&quiet);
        // Wait for the render to be under way (its temporary file exists), then stop it.
        for (int i = 0; i < 1000 && ! hasTemporaryFiles (dir.file); ++i)
            juce::Thread::sleep (10);
        ASSERT_TRUE (hasTemporaryFiles (dir.file));
        // A further 200 ms lets the render write into that file before the signal arrives.
        juce::Thread::sleep (200);
        kill (pid, signal);
        int status = 0;
        waitpid (pid, &status, 0);
        // The process must die of the signal itself; an exit status would mean it finished before
        // being stopped.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signal) << "finished before it was stopped";
        // Neither a temporary file nor the output may remain after the kill.
        EXPECT_FALSE (hasTemporaryFiles (dir.file));
        EXPECT_FALSE (out.exists());
    }
}

TEST (Cli, SeededRendersRepeatBitForBitAndIgnoreTheMachinesDefault)
{
    testsupport::TempFolder dir;
    const auto in = writeWav (dir.file.getChildFile ("in.wav"), 2, 9600);
    const auto a = dir.file.getChildFile ("a.wav"), b = dir.file.getChildFile ("b.wav"), c = dir.file.getChildFile ("c.wav");
    // Floor noise on, gain 12 dB and fully wet, so the seeded noise shapes the output.
    const juce::StringArray noise { "--set", "vt_fb12_noise_btn=1", "--set", "vt_fb12_outgain_sldr=12", "--set", "vt_fb12_mix_sldr=1" };

    // Another user's Default preset in the shared folder changes nothing...
    const auto defaultFile = PlatformPaths::presetRootFolder().getChildFile ("Default" + Globals::PresetExtension);
    juce::MemoryBlock original;
    // The current Default preset, empty if there is none, is kept to put back at the end.
    defaultFile.loadFileAsData (original);
    defaultFile.getParentDirectory().createDirectory();
    {
        PluginProcessor other (PluginProcessor::DefaultPreset::skip);
        testsupport::setParameter (other, ParamIndex::OsOn, 1.0f);
        testsupport::setParameter (other, ParamIndex::MainOut, -12.0f);
        juce::MemoryBlock bytes;
        other.getStateInformation (bytes);
        // A Default preset with oversampling on and Main Out at -12 dB, which would change latency
        // and level if it were applied.
        defaultFile.replaceWithData (bytes.getData(), bytes.getSize());
    }
    for (const auto& f : { a, b })
    {
        juce::StringArray args { "render", in.getFullPathName(), f.getFullPathName(), "--seed", "42" };
        args.addArray (noise);
        const auto r = runCli (args);
        ASSERT_EQ (r.exitCode, 0) << r.output;
        // A latency of 0 shows the Default preset, with its oversampling on, was not applied.
        EXPECT_TRUE (r.output.contains ("latency: 0 samples"));
    }
    juce::MemoryBlock ma, mb;
    a.loadFileAsData (ma);
    b.loadFileAsData (mb);
    // The same seed gives the same bytes, noise included.
    EXPECT_EQ (ma, mb);

    // ... unless asked for.
    juce::StringArray args { "render", in.getFullPathName(), c.getFullPathName(), "--default-preset" };
    const auto r = runCli (args);
    ASSERT_EQ (r.exitCode, 0) << r.output;
    // Asked for, the Default preset applies, and its oversampling brings the 20 samples of
    // latency.
    EXPECT_TRUE (r.output.contains ("latency: 20 samples"));
    // Puts back the earlier Default preset, or removes the written one if there was none before.
    if (original.isEmpty())
        defaultFile.deleteFile();
    else
        defaultFile.replaceWithData (original.getData(), original.getSize());
}

TEST (Cli, OutputLinesUpWithTheInputForEveryOversampling)
{
    testsupport::TempFolder dir;
    const auto in = dir.file.getChildFile ("click.wav");
    {
        std::unique_ptr<juce::AudioFormatWriter> w (juce::WavAudioFormat().createWriterFor (in.createOutputStream().release(), 48000.0, 2, 32, {}, 0));
        juce::AudioBuffer<float> b (2, 6000);
        b.clear();
        b.setSample (0, 4000, 0.5f); // after the dry fade-in of the first 50 ms
        b.setSample (1, 4000, 0.5f);
        w->writeFromAudioSampleBuffer (b, 0, b.getNumSamples());
    }
    const auto out = dir.file.getChildFile ("out.wav");
    // Oversampling off, then on with types 0, 1 and 2, each with and without --raw.
    for (const char* os : { "off", "0", "1", "2" })
    {
        for (bool raw : { false, true })
        {
            SCOPED_TRACE (juce::String (os) + (raw ? " raw" : ""));
            // Dry only: the output is the input, shifted by the latency unless aligned.
            juce::StringArray args { "render", in.getFullPathName(), out.getFullPathName(), "--set", "vt_fb12_mix_sldr=0" };
            if (juce::String (os) != "off")
                args.addArray ({ "--set", "vt_fb12_os_btn=1", "--set", juce::String ("vt_fb12_ostype_sldr=") + os });
            if (raw)
                args.add ("--raw");
            const auto r = runCli (args);
            ASSERT_EQ (r.exitCode, 0) << r.output;
            // getIntValue reads the leading number of the text after "latency: " in the renderer's
            // output.
            const int latency = r.output.fromFirstOccurrenceOf ("latency: ", false, false).getIntValue();
            const auto rendered = readWav (out);
            ASSERT_EQ (rendered.getNumSamples(), 6000);
            int peakAt = -1;
            // The last sample above 0.25 in the left channel marks where the click landed.
            for (int i = 0; i < rendered.getNumSamples(); ++i)
                if (std::abs (rendered.getSample (0, i)) > 0.25f)
                    peakAt = i;
            // Aligned output puts the click back at 4000; --raw leaves it latency samples later,
            // e.g. at 4020 for a latency of 20.
            EXPECT_EQ (peakAt, raw ? 4000 + latency : 4000);
        }
    }
}

namespace
{
// The plotted data: frequency, left dB, right dB.
std::map<double, std::pair<double, double>> readResponse (const juce::File& csv)
{
    std::map<double, std::pair<double, double>> rows;
    juce::StringArray lines;
    lines.addLines (csv.loadFileAsString().trim());
    for (int i = 1; i < lines.size(); ++i)
    {
        auto cells = juce::StringArray::fromTokens (lines[i], ",", {});
        // Rows are keyed by the parsed frequency, so rows.at(1000.0) below needs a row at exactly
        // 1000 Hz.
        rows[cells[0].getDoubleValue()] = { cells[1].getDoubleValue(), cells[2].getDoubleValue() };
    }
    return rows;
}

double sectionGainDb (const FilterBankDesign::Biquad& b, double hz, double fs)
{
    // z holds e^(−jω), standing for z^-1, so b1·z and a1·z are the one-sample-delay terms.
    const std::complex<double> z = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / fs); // z^-1
    // H = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) with a0 taken as 1; at 0 Hz z^-1 = 1
    // and this reduces to (b0 + b1 + b2) / (1 + a1 + a2).
    const auto h = (b.b0 + b.b1 * z + b.b2 * z * z) / (1.0 + b.a1 * z + b.a2 * z * z);
    return 20.0 * std::log10 (std::abs (h));
}
} // namespace

TEST (Cli, ResponseMatchesTheClosedFormOfABand)
{
    testsupport::TempFolder dir;
    const auto csv = dir.file.getChildFile ("band.csv");
    // One band at full level, fully wet, with the split switched off, so the plotted response is
    // that band's.
    const auto r = runCli ({ "response", csv.getFullPathName(), "--set", "vt_fb12_1000hz_sldr=1", "--set", "vt_fb12_mix_sldr=1",
                             "--set", "vt_fb12_split_btn=0" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    const auto rows = readResponse (csv);
    // The plot must hold more than 400 frequencies.
    ASSERT_GT (rows.size(), 400u);

    // The band passes its centre at unity on both sides (the always-on colour stages
    // add a few hundredths of a dB)...
    EXPECT_NEAR (rows.at (1000.0).first, 0.0, 0.1);
    EXPECT_NEAR (rows.at (1000.0).second, 0.0, 0.1);
    // ... and its skirt at 4 kHz is the product of its two sections (table A).
    const auto design = FilterBankDesign::designBand (1000.0f, Globals::qTableA[7], 48000.0);
    // Adding the two sections' gains in dB multiplies their magnitudes, the response of the two in
    // series.
    const double skirt = sectionGainDb (design.skirt, 4000.0, 48000.0) + sectionGainDb (design.sharpness, 4000.0, 48000.0);
    EXPECT_NEAR (rows.at (4000.0).first, skirt, 0.1);
    // A smooth low skirt: the measurement reads the filters, not what the path does
    // in silence after them (a rest ending the tail's last steady offset would put
    // ripples of many dB here).
    double previous = rows.begin()->second.first, largestStep = 0.0;
    // previous starts at the first row, so the first step is 0; each later step below 100 Hz
    // compares neighbouring rows.
    for (const auto& [hz, level] : rows)
        if (hz < 100.0)
        {
            largestStep = std::max (largestStep, std::abs (level.first - previous));
            previous = level.first;
        }
    EXPECT_LT (largestStep, 1.0);

    // PNG and SVG by the extension.
    for (const char* name : { "band.png", "band.svg" })
    {
        const auto file = dir.file.getChildFile (name);
        // The same command picks PNG or SVG from the output name's extension.
        ASSERT_EQ (runCli ({ "response", file.getFullPathName(), "--set", "vt_fb12_1000hz_sldr=1" }).exitCode, 0);
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto head = juce::String::fromUTF8 ((const char*) bytes.getData(), 5);
        // A PNG carries "PNG" in bytes 1 to 3 of its signature; the SVG must begin with "<svg ".
        EXPECT_TRUE (juce::String (name).endsWith ("png") ? head.substring (1, 4) == "PNG" : head == "<svg ") << name;
    }
}

TEST (Cli, ResponseRefusesBadOptionsWithOneLine)
{
    testsupport::TempFolder dir;
    const auto out = dir.file.getChildFile ("r.png").getFullPathName();
    struct Case
    {
        juce::StringArray args;
        const char* mentions;
    };
    const Case cases[] = {
        { { "response" }, "needs an output" },
        { { "response", dir.file.getChildFile ("r.jpg").getFullPathName() }, ".png, .svg or .csv" },
        { { "response", out, "--rate", "1000" }, "8000 to 384000" },
        { { "response", out, "--rate", "fast" }, "sample rate" },
        { { "response", out, "--rate" }, "missing value" },
        { { "response", out, "--set", "vt_fb12_tilt_sldr=500" }, "outside" },
        { { "response", out, "--colour", "red" }, "unknown option" },
        { { "response", dir.file.getChildFile ("no/such/folder/r.png").getFullPathName() }, "does not exist" },
    };
    for (const auto& c : cases)
    {
        const auto r = runCliStderr (c.args);
        EXPECT_EQ (r.exitCode, 2) << c.args.joinIntoString (" ");
        EXPECT_TRUE (r.output.startsWith ("fb12: ") && r.output.trim().indexOfChar ('\n') < 0) << r.output;
        EXPECT_TRUE (r.output.contains (c.mentions)) << r.output;
    }
    // No case may leave anything in the folder, not even a partial image.
    EXPECT_EQ (dir.file.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST (Cli, HostileFilesNeitherInventSoundNorLieAboutSuccess)
{
    testsupport::TempFolder dir;
    const auto& d = dir.file;
    auto path = [&] (const char* name) { return d.getChildFile (name).getFullPathName(); };
    const auto out = d.getChildFile ("out.wav");
    const auto in = writeWav (d.getChildFile ("in.wav"), 2, 4800).getFullPathName();

    // Files whose sound data cannot be reached: one clear line, no file.
    writeRawAiff (d.getChildFile ("lying.aiff"), false, 0x80000000u, 0, false);
    // A LIST declaring 0xffffffff bytes over 16, an odd 3-byte junk chunk without a pad byte, and
    // a file with no data chunk.
    writeWavWithChunk (d.getChildFile ("huge-chunk.wav"), "LIST", 0xffffffffu, 16, true);
    writeWavWithChunk (d.getChildFile ("odd-chunk.wav"), "junk", 3, 3, true);
    writeWavWithChunk (d.getChildFile ("no-data.wav"), "LIST", 4, 4, false);
    // A FIFO with no writer: opening it to read would wait, so a refusal by file type is expected.
    ASSERT_EQ (::mkfifo (path ("fifo.FB12preset").toRawUTF8(), 0600), 0);
    d.getChildFile ("sparse.FB12preset").create();
    // A 1 GiB file made by extending an empty one, with no data written into it.
    ASSERT_EQ (::truncate (path ("sparse.FB12preset").toRawUTF8(), 1 << 30), 0);
    struct Case
    {
        const char* label;
        juce::StringArray args;
        const char* mentions;
    };
    const Case refused[] = {
        { "AIFF claiming 2^31 frames, no sound data", { "render", path ("lying.aiff"), out.getFullPathName() }, "sound data cannot be found" },
        { "a chunk of 0xffffffff bytes before the data", { "render", path ("huge-chunk.wav"), out.getFullPathName() }, "sound data cannot be found" },
        { "an odd chunk without its pad byte", { "render", path ("odd-chunk.wav"), out.getFullPathName() }, "sound data cannot be found" },
        { "no data chunk", { "render", path ("no-data.wav"), out.getFullPathName() }, "sound data cannot be found" },
        { "a FIFO as preset", { "render", in, out.getFullPathName(), "--preset", path ("fifo.FB12preset") }, "not a regular file" },
        { "a 1 GB sparse preset", { "render", in, out.getFullPathName(), "--preset", path ("sparse.FB12preset") }, "larger than 1 MB" },
        { "the state onto a full device", { "render", in, out.getFullPathName(), "--state-out", "/dev/full" }, "cannot write state file" },
        { "the output onto a full device", { "render", in, "/dev/full" }, "cannot write output" },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.label);
        const auto r = runCliStderr (c.args);
        // Only a non-zero status is required here, not 2.
        EXPECT_NE (r.exitCode, 0);
        EXPECT_EQ (r.output.trim().indexOfChar ('\n'), -1) << r.output;
        EXPECT_TRUE (r.output.contains (c.mentions)) << r.output;
        // Each refusal must leave no output and no temporary file.
        EXPECT_FALSE (out.exists());
        EXPECT_FALSE (hasTemporaryFiles (d));
    }

    // The reader follows the content: AIFF-C, and AIFF named .wav.
    writeRawAiff (d.getChildFile ("sound.aifc"), true, 1000, 1000, true);
    writeRawAiff (d.getChildFile ("aiff-inside.wav"), false, 1000, 1000, true);
    for (auto* name : { "sound.aifc", "aiff-inside.wav" })
    {
        const auto r = runCliStderr ({ "render", path (name), out.getFullPathName() });
        EXPECT_EQ (r.exitCode, 0) << name << ": " << r.output;
        EXPECT_EQ (lengthOf (out), 1000) << name;
        out.deleteFile();
    }

    // A name that is not UTF-8 is refused rather than written as another file; a
    // 250-byte name is written under its own name.
    EXPECT_EQ (runCliRaw ({ "render", in.toStdString(), (d.getFullPathName() + "/v").toStdString() + "\xff.wav" }), 2);
    // No file starting with v may appear under any spelling of that name.
    EXPECT_TRUE (d.findChildFiles (juce::File::findFiles, false, "v*").isEmpty());
    // 246 letters plus ".wav" make a 250-byte name.
    const auto longName = d.getChildFile (juce::String::repeatedString ("n", 246) + ".wav");
    EXPECT_EQ (runCli ({ "render", in, longName.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (lengthOf (longName), 4800);

    // The Default preset is an input like any other: never the output.
    const auto shared = d.getChildFile ("shared");
    // The Default preset is placed under the shared folder that FB12_COMMON_DOCUMENTS names below.
    const auto defaultPreset = shared.getChildFile ("Vantorra/FB12 Tesselon/Presets/Default.FB12preset");
    defaultPreset.getParentDirectory().createDirectory();
    writeBytes (defaultPreset, validPresetBytes());
    setenv ("FB12_COMMON_DOCUMENTS", shared.getFullPathName().toRawUTF8(), 1);
    // Asks to write the render onto that Default preset while also loading it.
    const auto r = runCliStderr ({ "render", in, defaultPreset.getFullPathName(), "--default-preset" });
    setenv ("FB12_COMMON_DOCUMENTS", PlatformPaths::commonDocumentsFolder().getFullPathName().toRawUTF8(), 1);
    EXPECT_TRUE (r.output.contains ("the output and the Default preset are the same file")) << r.output;
    // The preset keeps its size, so it was not written over.
    EXPECT_EQ (defaultPreset.getSize(), (juce::int64) validPresetBytes().getSize());
}

TEST (Cli, OddButReadableAudioFilesRenderTheirSoundAndNothingElse)
{
    testsupport::TempFolder dir;
    const auto& d = dir.file;
    const auto wavData = chunk ("data", samples16 (false));
    const auto ssnd = chunk ("SSND", soundData (samples16 (true)));
    const auto floatSsnd = chunk ("SSND", soundData (floats32BigEndian()));
    const auto comm = chunk ("COMM", aiffFormat (oddFileFrames, 16));
    // The flag stands for big-endian: true builds an AIFF FORM, false a RIFF WAVE.
    const auto wav = [&] (std::vector<RawChunk> chunks) { return std::make_pair (false, chunks); };
    const auto aiff = [&] (std::vector<RawChunk> chunks) { return std::make_pair (true, chunks); };

    // Each odd file has a clean twin with the same sound; both must render alike.
    struct Case
    {
        const char* label;
        std::pair<bool, std::vector<RawChunk>> odd, clean;
        bool aifc = false;
        const char* warning = nullptr;
    };
    const auto cleanWav = wav ({ chunk ("fmt ", wavFormat (16)), wavData });
    const auto cleanAiff = aiff ({ comm, ssnd });
    std::vector<Case> cases;
    // A second COMM after the sound data, with a sample size of 0, 1 or 7, must not replace the
    // first.
    for (int bits : { 0, 1, 7 })
        cases.push_back ({ "AIFF, a second COMM after the sound data with a sample size of 0, 1 or 7",
                           aiff ({ comm, ssnd, chunk ("COMM", aiffFormat (oddFileFrames, bits)) }), cleanAiff });
    // Four metadata chunk names, each declaring 0xfffffffe or 0xffffffff bytes over an 8-byte
    // body.
    for (auto* name : { "bext", "smpl", "inst", "cue " })
        for (juce::uint32 size : { 0xfffffffeu, 0xffffffffu })
            cases.push_back ({ "WAV, a metadata chunk after the data declaring 4 GB",
                               wav ({ chunk ("fmt ", wavFormat (16)), wavData, declaring (name, size) }), cleanWav });
    cases.push_back ({ "AIFF, an INST chunk after the sound data declaring 4 GB", aiff ({ comm, ssnd, declaring ("INST", 0xffffffffu) }), cleanAiff });
    for (auto* name : { "JUNK", "fact", "PAD " })
        cases.push_back ({ "WAV, an empty chunk before the data", wav ({ chunk ("fmt ", wavFormat (16)), declaring (name, 0, 0), wavData }), cleanWav });
    for (int bits : { 7, 12 })
        cases.push_back ({ "WAV, a second fmt chunk after the data", wav ({ chunk ("fmt ", wavFormat (16)), wavData, chunk ("fmt ", wavFormat (bits)) }), cleanWav });
    cases.push_back ({ "AIFF, the COMM after the sound data", aiff ({ ssnd, comm }), cleanAiff });
    // The only case that expects a warning: the frame claim against the 4800 frames present.
    cases.push_back ({ "AIFF claiming 0xffffffff frames", aiff ({ chunk ("COMM", aiffFormat (0xffffffffu, 16)), ssnd }), cleanAiff, false,
                       "claims 4294967295 samples but the file holds 4800" });
    // AIFF-C float data declaring 0 or 33 bits; the twin declares 32, and aifc gives both files
    // the AIFC form type.
    for (int bits : { 0, 33 })
        cases.push_back ({ "AIFF-C fl32 with a wrong sample size", aiff ({ chunk ("COMM", aiffFormat (oddFileFrames, bits, "fl32")), floatSsnd }),
                           aiff ({ chunk ("COMM", aiffFormat (oddFileFrames, 32, "fl32")), floatSsnd }), true });

    const auto out = d.getChildFile ("out.wav"), reference = d.getChildFile ("reference.wav");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto write = [&] (const juce::File& f, const std::pair<bool, std::vector<RawChunk>>& file) {
            // The pair's flag picks the byte order and container; aifc picks the form type of an
            // AIFF.
            return file.first ? writeChunks (f, true, "FORM", c.aifc ? "AIFC" : "AIFF", file.second)
                              : writeChunks (f, false, "RIFF", "WAVE", file.second);
        };
        const auto odd = write (d.getChildFile ("odd.audio"), c.odd);
        const auto clean = write (d.getChildFile ("clean.audio"), c.clean);
        // The clean twin's render is the reference the odd file must match.
        ASSERT_EQ (runCli ({ "render", clean.getFullPathName(), reference.getFullPathName() }).exitCode, 0);
        const auto r = runCliStderr ({ "render", odd.getFullPathName(), out.getFullPathName() });
        ASSERT_EQ (r.exitCode, 0) << r.output;
        // A warning appears exactly when the case names one.
        EXPECT_EQ (r.output.contains ("warning"), c.warning != nullptr) << r.output;
        if (c.warning != nullptr)
        {
            EXPECT_TRUE (r.output.contains (c.warning)) << r.output;
        }
        const auto rendered = readWav (out), expected = readWav (reference);
        ASSERT_EQ (rendered.getNumSamples(), oddFileFrames);
        // A magnitude above 0.01 shows sound was read, not zeros.
        EXPECT_GT (rendered.getMagnitude (0, oddFileFrames), 0.01f) << "silence";
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (rendered.getReadPointer (ch), expected.getReadPointer (ch), sizeof (float) * oddFileFrames), 0);
        out.deleteFile();
        // No leftovers may remain after any case.
        EXPECT_FALSE (hasTemporaryFiles (d));
    }

    // Files whose sound cannot be had are refused in one line, with no output.
    struct Refused
    {
        const char* label;
        std::pair<bool, std::vector<RawChunk>> file;
        const char* mentions;
    };
    const Refused refused[] = {
        { "WAV with no frames", wav ({ chunk ("fmt ", wavFormat (16)), declaring ("data", 0, 0) }), "holds no sound" },
        { "AIFF with no frames", aiff ({ chunk ("COMM", aiffFormat (0, 16)), ssnd }), "holds no sound" },
        { "WAV without a format", wav ({ wavData }), "has no format chunk" },
        { "WAV whose only format declares 7 bits", wav ({ chunk ("fmt ", wavFormat (7)), wavData }), "7-bit PCM is not supported" },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.label);
        const auto f = c.file.first ? writeChunks (d.getChildFile ("odd.audio"), true, "FORM", "AIFF", c.file.second)
                                    : writeChunks (d.getChildFile ("odd.audio"), false, "RIFF", "WAVE", c.file.second);
        const auto r = runCliStderr ({ "render", f.getFullPathName(), out.getFullPathName() });
        EXPECT_EQ (r.exitCode, 2);
        EXPECT_EQ (r.output.trim().indexOfChar ('\n'), -1) << r.output;
        EXPECT_TRUE (r.output.contains (c.mentions)) << r.output;
        EXPECT_FALSE (out.exists());
    }
}

TEST (Cli, FactoryPresetsFailsLoudlyWhereItCannotReadOrWriteTheLibrary)
{
    struct Case
    {
        const char* label;
        std::function<void (const juce::File& library)> spoil;
        const char* mentions;
    };
    const Case cases[] = {
        // Root may write anywhere: a file where a folder must go stands for a folder it cannot write.
        { "a folder it cannot write", [] (const juce::File& library) { library.getChildFile ("Drums").replaceWithText ("a file"); }, "cannot write" },
        { "the list of offered presets is a FIFO", [] (const juce::File& library) {
             // The list file is made a FIFO, which has no writer and must be refused by type.
             ASSERT_EQ (::mkfifo (library.getChildFile (".factory-presets").getFullPathName().toRawUTF8(), 0600), 0);
         },
          "not a regular file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A fresh temporary library per case, so one case's damage does not carry into the next.
        testsupport::TempFolder library;
        c.spoil (library.file);
        const auto r = runCli ({ "factory-presets", library.file.getFullPathName() });
        // Both failures exit with 2 and a single line naming the problem.
        EXPECT_EQ (r.exitCode, 2);
        EXPECT_TRUE (r.output.startsWith ("fb12: ")) << r.output;
        EXPECT_EQ (r.output.trim().indexOfChar ('\n'), -1) << r.output;
        EXPECT_TRUE (r.output.contains (c.mentions)) << r.output;
    }
}

TEST (Cli, AFullDiskLeavesTheOldFileAsItWas)
{
    struct Case
    {
        const char* label;
        juce::StringArray args;
        const char* mentions;
    };
    // A 1 MB file system of our own, where the machine lets the test mount one.
    testsupport::TempFolder dir;
    const auto disk = dir.file.getChildFile ("disk");
    disk.createDirectory();
    // A 1 MiB tmpfs mounted on the folder, with mount's errors discarded.
    const auto mount = "mount -t tmpfs -o size=1m tmpfs '" + disk.getFullPathName() + "' 2>/dev/null";
    // Mounting needs root; without it, or when mounting fails, the test is skipped.
    if (geteuid() != 0 || std::system (mount.toRawUTF8()) != 0)
        GTEST_SKIP() << "cannot mount a small file system here (/dev/full covers the device case)";
    const auto in = writeWav (dir.file.getChildFile ("in.wav"), 2, 4800);
    const auto out = disk.getChildFile ("out.wav"), state = disk.getChildFile ("out.state");
    // Old contents that a failed render must leave in place.
    out.replaceWithText ("the old render");
    state.replaceWithText ("the old state");
    {
        // Fill the disk to its last byte: a state of a few kilobytes then fails only
        // when it is flushed, after every write call has succeeded.
        juce::FileOutputStream filler (disk.getChildFile ("filler"));
        const juce::MemoryBlock chunk (4096, true);
        // Writes 4 KiB blocks until a write fails or 4 MiB is reached, a cap above the disk's
        // size, so the loop ends with the disk full.
        while (filler.write (chunk.getData(), chunk.getSize()) && filler.getPosition() < (4 << 20))
        {}
    }
    const Case cases[] = {
        { "the state", { "render", in.getFullPathName(), "/dev/null", "--state-out", state.getFullPathName() }, "cannot write state file" },
        { "the output", { "render", in.getFullPathName(), out.getFullPathName() }, "cannot write output" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto r = runCliStderr (c.args);
        EXPECT_NE (r.exitCode, 0);
        EXPECT_TRUE (r.output.contains (c.mentions)) << r.output;
        // Both old files keep their text, so neither was truncated or replaced by a partial one.
        EXPECT_EQ (out.loadFileAsString(), "the old render");
        EXPECT_EQ (state.loadFileAsString(), "the old state");
        EXPECT_FALSE (hasTemporaryFiles (disk));
    }
    // Unmounts the small file system once both cases have run.
    std::system (("umount '" + disk.getFullPathName() + "'").toRawUTF8());
}

TEST (Cli, ParametersByNameAndUnitAndPresetsByName)
{
    testsupport::TempFolder dir;
    const auto in = writeWav (dir.file.getChildFile ("in.wav"), 2, 4800).getFullPathName();
    // Renders with the given options and returns the state bytes written, for comparing two ways
    // of naming one setting.
    const auto stateOf = [&] (const juce::StringArray& options) {
        const auto state = dir.file.getChildFile ("state.bin");
        juce::StringArray args { "render", in, dir.file.getChildFile ("out.wav").getFullPathName(), "--state-out", state.getFullPathName() };
        args.addArray (options);
        const auto r = runCli (args);
        EXPECT_EQ (r.exitCode, 0) << args.joinIntoString (" ") << ": " << r.output;
        juce::MemoryBlock bytes;
        state.loadFileAsData (bytes);
        return bytes;
    };

    // A name as hosts show it (case and spaces ignored), the value in the unit fb12
    // params prints, with or without the unit: the same state as the ID and the
    // stored value.
    struct Typed
    {
        const char* typed;
        const char* stored;
    };
    // Each left side is a host-style name with a value in its unit, each right side the ID and
    // stored value, e.g. Air=9.5kHz is 9500 and Depth=0.1k is 100.
    const Typed typed[] = {
        { "1000 Hz=80%", "vt_fb12_1000hz_sldr=0.8" },
        { "1000hz=80", "vt_fb12_1000hz_sldr=0.8" },
        { "Time L=12ms", "vt_fb12_ldelay_sldr=12" },
        { "Main Out=-3dB", "vt_fb12_mainout_sldr=-3" },
        { "main out = -3 dB", "vt_fb12_mainout_sldr=-3" },
        { "Air=9.5kHz", "vt_fb12_lpffreq_sldr=9500" },
        { "Air=9500 Hz", "vt_fb12_lpffreq_sldr=9500" },
        { "Depth=0.1k", "vt_fb12_hpffreq_sldr=100" },
        { "OS Type=2", "vt_fb12_ostype_sldr=2" },
        { "Split SW=off", "vt_fb12_split_btn=0" },
        { "Floor Noise=on", "vt_fb12_noise_btn=1" },
        { "TX=MH", "vt_fb12_tx_sldr=3" },
        { "Focus=-40", "vt_fb12_tilt_sldr=-40" },
    };
    for (const auto& t : typed)
    {
        SCOPED_TRACE (t.typed);
        // Equal state bytes mean the typed form set exactly the stored value.
        EXPECT_EQ (stateOf ({ "--set", t.typed }), stateOf ({ "--set", t.stored }));
    }

    // What cannot be meant is refused in one line naming the nearest names, the
    // range or the words allowed.
    struct Refused
    {
        const char* setting;
        const char* mentions;
    };
    // Each refusal names what is wrong: a misspelt name, a value out of range, a wrong unit or a
    // word not allowed; Air=9.5 is read as 9.5 Hz, below 6500.
    const Refused refused[] = {
        { "Mian Out=3", "the nearest names are 'Main Out'" },
        { "Main Out=-30dB", "outside -12 to 12 dB" },
        { "Main Out=3ms", "'3ms' is not a value for Main Out (-12 to 12 dB)" },
        { "1000 Hz=0.8k", "not a value for 1000 Hz (0 to 100 %)" },
        { "Split SW=maybe", "(on or off)" },
        { "TX=Loud", "(Low, LM, Mid, MH, High)" },
        { "Air=9.5", "outside 6500 to 20000 Hz" },
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE (r.setting);
        const auto result = runCliStderr ({ "render", in, dir.file.getChildFile ("refused.wav").getFullPathName(), "--set", r.setting });
        EXPECT_EQ (result.exitCode, 2);
        EXPECT_TRUE (result.output.contains (r.mentions)) << result.output;
        EXPECT_EQ (result.output.trim().indexOfChar ('\n'), -1);
        // A refused setting writes no output.
        EXPECT_FALSE (dir.file.getChildFile ("refused.wav").exists());
    }

    // A factory preset by its name sounds as its file; the list names it.
    const auto library = dir.file.getChildFile ("library");
    // Writes the factory library into the temporary folder, so one of its files can be named by
    // path.
    ASSERT_EQ (runCli ({ "factory-presets", library.getFullPathName() }).exitCode, 0);
    // Naming a preset by category and name gives the same state as loading its file.
    EXPECT_EQ (stateOf ({ "--preset", "Drums/Kick Punch" }), stateOf ({ "--preset", library.getChildFile ("Drums/Kick Punch.FB12preset").getFullPathName() }));
    const auto list = runCli ({ "presets" });
    EXPECT_EQ (list.exitCode, 0);
    EXPECT_TRUE (juce::StringArray::fromLines (list.output).contains ("Drums/Kick Punch"));
    const auto json = juce::JSON::parse (runCli ({ "presets", "--json" }).output);
    ASSERT_TRUE (json.isArray());
    // The JSON list holds at least the factory presets, and may hold more.
    EXPECT_GE (json.size(), (int) FactoryPresets::all().size());

    // Help where people look: the command's usage, exit status 0.
    for (const juce::StringArray& args : { juce::StringArray { "help" }, { "help", "render" }, { "render", "--help" }, { "presets", "-h" } })
    {
        SCOPED_TRACE (args.joinIntoString (" "));
        const auto r = runCli (args);
        EXPECT_EQ (r.exitCode, 0);
        EXPECT_TRUE (r.output.startsWith ("usage: fb12")) << r.output;
    }
}

TEST (Cli, ManyFilesRenderEachAsAloneAndFailOneByOne)
{
    testsupport::TempFolder dir;
    const auto& d = dir.file;
    const auto in = d.getChildFile ("in");
    writeWav (in.getChildFile ("a.wav"), 2, 9600, 48000.0, 1);
    writeWav (in.getChildFile ("b.wav"), 1, 4800, 44100.0, 2);
    writeWav (in.getChildFile ("sub/c.wav"), 2, 4800, 96000.0, 3);
    // A mu-law file, which the renderer refuses.
    writeRawWav (in.getChildFile ("broken.wav"), 7, 8, 48000, 400, 400); // mu-law: refused
    in.getChildFile ("notes.txt").replaceWithText ("not audio");
    const auto out = d.getChildFile ("out");
    // Settings by name, a band at 50 % and oversampling on, used for the batch and for each single
    // render.
    const juce::StringArray settings { "--set", "1000 Hz=50%", "--set", "OS SW=on" };

    // Every audio file of the folder and its sub-folders, two at a time: the good ones
    // written, the bad one named on stderr, the status says some failed.
    juce::StringArray batch { "render", in.getFullPathName(), "-r", "-o", out.getFullPathName(), "-j", "2" };
    batch.addArray (settings);
    const auto r = runCliStderr (batch);
    // Status 1 reports that some files failed, unlike 2 for a refused call.
    EXPECT_EQ (r.exitCode, 1) << r.output;
    // Four files count: a, b, sub/c and broken; notes.txt is not audio and is not counted.
    EXPECT_TRUE (r.output.contains ("broken.wav") && r.output.contains ("1 of 4 files failed")) << r.output;
    EXPECT_FALSE (out.getChildFile ("broken.wav").exists());
    // Neither the refused file nor the text file gets an output.
    EXPECT_FALSE (out.getChildFile ("notes.wav").exists());
    EXPECT_FALSE (hasTemporaryFiles (out));
    // Each as it renders alone, bit for bit.
    for (const char* name : { "a.wav", "b.wav", "sub/c.wav" })
    {
        SCOPED_TRACE (name);
        const auto alone = d.getChildFile ("alone.wav");
        juce::StringArray single { "render", in.getChildFile (name).getFullPathName(), alone.getFullPathName() };
        single.addArray (settings);
        ASSERT_EQ (runCli (single).exitCode, 0);
        juce::MemoryBlock a, b;
        // Sub-folders carry over, so sub/c.wav lands at out/sub/c.wav.
        ASSERT_TRUE (out.getChildFile (name).loadFileAsData (a));
        alone.loadFileAsData (b);
        // The batch and the single render must give identical bytes.
        EXPECT_EQ (a, b);
    }
    // A single input with -o writes one/a.wav, which a refusal below uses as an input inside the
    // output folder.
    EXPECT_EQ (runCliStderr ({ "render", in.getChildFile ("a.wav").getFullPathName(), "-o", d.getChildFile ("one").getFullPathName() }).exitCode, 0);

    // What would write over an input or twice into one file is refused before anything
    // is written.
    writeWav (d.getChildFile ("other/a.wav"), 1, 480);
    struct Refused
    {
        const char* label;
        juce::StringArray args;
        const char* mentions;
    };
    const auto path = [&] (const char* name) { return d.getChildFile (name).getFullPathName(); };
    const Refused refused[] = {
        { "two inputs, one name", { "render", path ("in/a.wav"), path ("other/a.wav"), "-o", path ("clash") }, "would both be written to" },
        { "output inside the walked folder", { "render", path ("in"), "-r", "-o", path ("in/rendered") }, "inside the input folder" },
        { "an output that is an input", { "render", path ("one/a.wav"), "-o", path ("one") }, "is one of the inputs" },
        { "no input", { "render", "-o", path ("none") }, "at least one input" },
        { "jobs zero", { "render", path ("in"), "-o", path ("none"), "-j", "0" }, "1 to 32" },
        { "state file with many", { "render", path ("in"), "-o", path ("none"), "--state-out", path ("s.bin") }, "single render" },
        { "-r without a folder to write", { "render", path ("in/a.wav"), path ("x.wav"), "-r" }, "go with many files" },
    };
    // Every refusal below must leave the folder exactly as this snapshot.
    const auto before = snapshot (d);
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.label);
        const auto result = runCliStderr (c.args);
        EXPECT_EQ (result.exitCode, 2);
        EXPECT_TRUE (result.output.contains (c.mentions)) << result.output;
        EXPECT_EQ (result.output.trim().indexOfChar ('\n'), -1) << result.output;
        EXPECT_EQ (snapshot (d), before);
    }
}

TEST (Cli, AnInterruptedBatchKeepsTheFinishedFilesAndLeavesNoPartOne)
{
    testsupport::TempFolder dir;
    const auto in = dir.file.getChildFile ("in"), out = dir.file.getChildFile ("out");
    // The leading digits put the short file first in name order; -j 1 below renders one file at a
    // time.
    writeWav (in.getChildFile ("1 short.wav"), 2, 4800);
    writeWav (in.getChildFile ("2 long.wav"), 2, 48000 * 60);
    const std::string exe = FB12_CLI_PATH, inPath = in.getFullPathName().toStdString(), outPath = out.getFullPathName().toStdString();
    // One-sample blocks with oversampling type 2 make the minute-long file slow enough to
    // interrupt.
    const char* argv[] = { exe.c_str(), "render", inPath.c_str(), "-o", outPath.c_str(), "-j", "1", "--block", "1", "--set", "OS SW=on",
                           "--set", "OS Type=2", nullptr };
    pid_t pid = 0;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init (&quiet);
    posix_spawn_file_actions_addopen (&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&quiet, 2, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ (posix_spawn (&pid, exe.c_str(), &quiet, nullptr, const_cast<char**> (argv), environ), 0);
    posix_spawn_file_actions_destroy (&quiet);
    // The short file first (in name order), then the long one under way.
    for (int i = 0; i < 2000 && ! (out.getChildFile ("1 short.wav").existsAsFile() && hasTemporaryFiles (out)); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (out.getChildFile ("1 short.wav").existsAsFile() && hasTemporaryFiles (out));
    // SIGINT arrives while the long file renders.
    kill (pid, SIGINT);
    int status = 0;
    waitpid (pid, &status, 0);
    EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGINT) << "finished before it was stopped";
    EXPECT_FALSE (hasTemporaryFiles (out));
    // The long file has no output and no partial temporary copy remains.
    EXPECT_FALSE (out.getChildFile ("2 long.wav").exists());
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (out.getChildFile ("1 short.wav")));
    ASSERT_NE (reader, nullptr);
    // The finished short file stays whole, with all 4800 frames.
    EXPECT_EQ (reader->lengthInSamples, 4800);
}

TEST (Cli, IntegerOutputIsDitheredWithinOneAndAHalfSteps)
{
    testsupport::TempFolder dir;
    const auto in = writeWav (dir.file.getChildFile ("in.wav"), 2, 9600);
    const auto render = [&] (const juce::String& name, const juce::String& bits) {
        const auto out = dir.file.getChildFile (name);
        EXPECT_EQ (runCli ({ "render", in.getFullPathName(), out.getFullPathName(), "--bits", bits }).exitCode, 0);
        return out;
    };
    const auto read = [] (const juce::File& f, unsigned int& bits, bool& isFloat) {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (f));
        juce::AudioBuffer<float> b ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&b, 0, b.getNumSamples(), 0, true, true);
        bits = reader->bitsPerSample;
        isFloat = reader->usesFloatingPointData;
        return b;
    };
    unsigned int bits = 0;
    bool isFloat = true;
    // A 32-bit float render serves as the reference for the integer ones.
    const auto reference = read (render ("float.wav", "32f"), bits, isFloat);
    for (const int depth : { 16, 24 })
    {
        SCOPED_TRACE (depth);
        const auto file = render ("pcm.wav", juce::String (depth));
        const auto pcm = read (file, bits, isFloat);
        EXPECT_EQ ((int) bits, depth);
        EXPECT_FALSE (isFloat);
        // One step is 2^(1 − depth) in a range of −1 to 1: 2^−15 ≈ 3.05e−5 at 16 bits, 2^−23 at
        // 24.
        const double step = std::ldexp (1.0, 1 - depth);
        double worst = 0.0, sum = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < pcm.getNumSamples(); ++i)
            {
                const double e = (double) pcm.getSample (ch, i) - (double) reference.getSample (ch, i);
                worst = std::max (worst, std::abs (e));
                sum += e * e;
            }
        // Half a step of rounding plus up to one step of triangular dither gives the 1.5-step
        // bound.
        EXPECT_LE (worst, 1.5 * step + 1.0e-9);
        // Dither, not truncation: the error's power is that of rounding plus the
        // triangle (a quarter of a step squared), not a twelfth.
        const double rms = std::sqrt (sum / (2.0 * pcm.getNumSamples())) / step;
        EXPECT_GT (rms, 0.4);
        EXPECT_LT (rms, 0.6);
        juce::MemoryBlock first, again;
        file.loadFileAsData (first);
        // A second render must repeat the first file byte for byte, dither included.
        render ("pcm.wav", juce::String (depth)).loadFileAsData (again);
        EXPECT_EQ (first, again) << "a render repeats bit for bit";
    }
    // Digital silence is not dithered: it stays exact zeros.
    {
        const auto silent = dir.file.getChildFile ("silent.wav");
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (silent.createOutputStream().release(), 48000.0, 2, 24, {}, 0));
        juce::AudioBuffer<float> zeros (2, 4800);
        zeros.clear();
        writer->writeFromAudioSampleBuffer (zeros, 0, 4800);
        writer.reset();
        const auto out = dir.file.getChildFile ("silent16.wav");
        // Silence rendered to 16 bits must keep a magnitude of exactly 0 in both channels.
        ASSERT_EQ (runCli ({ "render", silent.getFullPathName(), out.getFullPathName(), "--bits", "16" }).exitCode, 0);
        const auto rendered = read (out, bits, isFloat);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (rendered.getMagnitude (ch, 0, rendered.getNumSamples()), 0.0f);
    }
    // 8 bits is not an accepted depth.
    const auto refused = runCliStderr ({ "render", in.getFullPathName(), dir.file.getChildFile ("x.wav").getFullPathName(), "--bits", "8" });
    EXPECT_EQ (refused.exitCode, 2);
    EXPECT_TRUE (refused.output.contains ("--bits takes 16, 24")) << refused.output;
}

namespace
{
// sox, an encoder and decoder independent of the renderer's, makes and reads the
// compressed files.
bool sox (const juce::StringArray& args)
{
    juce::ChildProcess process;
    juce::StringArray command { "sox" };
    command.addArray (args);
    // False when sox cannot be started, for instance when it is not installed.
    if (! process.start (command, juce::ChildProcess::wantStdErr))
        return false;
    // Reading the output drains the stderr pipe so sox cannot stall on a full one; the wait allows
    // 60 seconds.
    process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return process.getExitCode() == 0;
}

juce::MemoryBlock bytesOf (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m;
}

// Renders with a busy setting; returns stderr.
juce::String renderBusy (const juce::File& in, const juce::File& out, const juce::StringArray& extra = {})
{
    // One fixed busy setting with seed 3, so renders of twin inputs can be compared byte for byte.
    juce::StringArray args { "render", in.getFullPathName(), out.getFullPathName(), "--set", "1000 Hz=60%", "--set", "Floor Noise=on", "--set", "OS SW=on", "--seed", "3" };
    args.addArray (extra);
    const auto r = runCliStderr (args);
    EXPECT_EQ (r.exitCode, 0) << r.output;
    return r.output;
}

// A copy of a FLAC file whose stream information (the first block, as the format
// requires) is changed by `change`, given its 34 bytes.
juce::File patchedFlac (const juce::File& from, const juce::File& to, const std::function<void (juce::uint8*)>& change)
{
    auto bytes = bytesOf (from);
    // Skips the 4-byte "fLaC" marker and the first metadata block's 4-byte header, landing on the
    // stream information.
    change (static_cast<juce::uint8*> (bytes.getData()) + 8);
    return writeBytes (to, bytes);
}

void setTotalSamples (juce::uint8* info, juce::uint64 total)
{
    // The total sample count is 36 bits: the low four bits of byte 13 hold bits 32–35 and bytes 14
    // to 17 the rest, big-endian; (1 << 35) − 1 puts 7 in that nibble and 0xff in the four bytes.
    info[13] = (juce::uint8) ((info[13] & 0xf0) | ((total >> 32) & 0x0f));
    for (int i = 0; i < 4; ++i)
        info[14 + i] = (juce::uint8) (total >> (24 - 8 * i));
}
} // namespace

TEST (Cli, FlacAndOggAreReadAndFlacAndAiffWrittenSampleForSample)
{
    testsupport::TempFolder dir;
    const auto file = [&] (const char* name) { return dir.file.getChildFile (name); };

    // FLAC in renders exactly as its WAV twin; the content decides, not the name.
    writeWav (file ("stereo24.wav"), 2, 9600, 48000.0, 5);
    // sox writes a FLAC of the same samples, so the two inputs must render alike.
    ASSERT_TRUE (sox ({ file ("stereo24.wav").getFullPathName(), file ("stereo24.flac").getFullPathName() }));
    writeWav (file ("mono.wav"), 1, 4410, 44100.0, 6);
    // A 16-bit copy written without dither (-D), so the WAV and FLAC twins hold identical
    // integers.
    ASSERT_TRUE (sox ({ file ("mono.wav").getFullPathName(), "-b", "16", "-D", file ("mono16.wav").getFullPathName() }));
    ASSERT_TRUE (sox ({ file ("mono16.wav").getFullPathName(), file ("mono16.flac").getFullPathName() }));
    // FLAC bytes under a .wav name, to be read by content.
    ASSERT_TRUE (file ("stereo24.flac").copyFileTo (file ("flac-inside.wav")));
    struct Twin
    {
        const char *label, *wav, *other;
    };
    const Twin twins[] = {
        { "24-bit stereo at 48 kHz", "stereo24.wav", "stereo24.flac" },
        { "16-bit mono at 44.1 kHz", "mono16.wav", "mono16.flac" },
        { "FLAC named .wav", "stereo24.wav", "flac-inside.wav" },
    };
    for (const auto& t : twins)
    {
        SCOPED_TRACE (t.label);
        renderBusy (file (t.wav), file ("from-wav.wav"));
        renderBusy (file (t.other), file ("from-flac.wav"));
        // The WAV and the FLAC or renamed file must give identical output bytes.
        EXPECT_EQ (bytesOf (file ("from-wav.wav")), bytesOf (file ("from-flac.wav")));
    }

    // Ogg Vorbis in: lossy, so its full length and its sound within the codec's error.
    ASSERT_TRUE (sox ({ file ("stereo24.wav").getFullPathName(), "-C", "8", file ("sound.ogg").getFullPathName() }));
    renderBusy (file ("sound.ogg"), file ("from-ogg.wav"));
    renderBusy (file ("stereo24.wav"), file ("from-wav.wav"));
    const auto ogg = readWav (file ("from-ogg.wav")), wav = readWav (file ("from-wav.wav"));
    ASSERT_EQ (ogg.getNumSamples(), 9600);
    double error = 0.0, signal = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 9600; ++i)
        {
            error += juce::square ((double) ogg.getSample (ch, i) - wav.getSample (ch, i));
            signal += juce::square ((double) wav.getSample (ch, i));
        }
    // The difference's energy must stay under a tenth of the signal's, about −10 dB.
    EXPECT_LT (error, 0.1 * signal);

    // FLAC and AIFF out hold the samples of a WAV written with the same bits (sox
    // decodes the FLAC, the framework reads the AIFF).
    struct Written
    {
        const char *name, *bits, *wavBits;
    };
    // Without --bits FLAC is expected at 24 bits and AIFF at 32-bit float; each is compared with a
    // WAV rendered at that depth.
    const Written written[] = {
        { "out.flac", nullptr, "24" },
        { "out16.flac", "16", "16" },
        { "out.aiff", nullptr, "32f" },
        { "out24.aiff", "24", "24" },
    };
    for (const auto& w : written)
    {
        SCOPED_TRACE (w.name);
        renderBusy (file ("stereo24.wav"), file (w.name), w.bits != nullptr ? juce::StringArray { "--bits", w.bits } : juce::StringArray {});
        renderBusy (file ("stereo24.wav"), file ("twin.wav"), { "--bits", w.wavBits });
        auto decoded = file (w.name);
        if (decoded.hasFileExtension ("flac"))
        {
            // The FLAC is decoded to WAV by sox before reading; the AIFF is read directly.
            decoded = file ("decoded.wav");
            ASSERT_TRUE (sox ({ file (w.name).getFullPathName(), decoded.getFullPathName() }));
        }
        const auto got = readWav (decoded), expected = readWav (file ("twin.wav"));
        ASSERT_EQ (got.getNumSamples(), 9600);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (got.getReadPointer (ch), expected.getReadPointer (ch), sizeof (float) * 9600), 0);
    }

    // Many files into FLAC: each as it renders alone.
    const auto batch = dir.file.getChildFile ("batch");
    // Two inputs into one folder as FLAC, with the same busy settings that made out.flac.
    const auto r = runCliStderr ({ "render", file ("stereo24.wav").getFullPathName(), file ("mono16.flac").getFullPathName(), "-o",
                                   batch.getFullPathName(), "--format", "flac", "--set", "1000 Hz=60%", "--set", "Floor Noise=on", "--set",
                                   "OS SW=on", "--seed", "3" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    // The batch's stereo24.flac must equal the single render out.flac byte for byte.
    EXPECT_EQ (bytesOf (batch.getChildFile ("stereo24.flac")), bytesOf (file ("out.flac")));
    EXPECT_TRUE (batch.getChildFile ("mono16.flac").existsAsFile());
}

TEST (Cli, DamagedFlacAndOggFilesRenderWhatTheyHoldOrAreRefused)
{
    testsupport::TempFolder dir;
    const auto file = [&] (const char* name) { return dir.file.getChildFile (name); };
    writeWav (file ("twin.wav"), 2, 48000, 48000.0, 7);
    const auto flac = file ("sound.flac");
    ASSERT_TRUE (sox ({ file ("twin.wav").getFullPathName(), flac.getFullPathName() }));
    ASSERT_TRUE (sox ({ file ("twin.wav").getFullPathName(), file ("sound.ogg").getFullPathName() }));
    // Three channels of a 500 Hz sine for 0.1 s, made by sox without an input file.
    ASSERT_TRUE (sox ({ "-n", "-r", "48000", "-c", "3", "-b", "16", file ("three.flac").getFullPathName(), "synth", "0.1", "sine", "500" }));
    renderBusy (file ("twin.wav"), file ("reference.wav"));
    const auto reference = readWav (file ("reference.wav"));

    const auto bytes = bytesOf (flac), oggBytes = bytesOf (file ("sound.ogg"));
    // The first half of the FLAC and the first 60 % of the Ogg.
    writeBytes (file ("cut.flac"), juce::MemoryBlock (bytes.getData(), bytes.getSize() / 2));
    writeBytes (file ("cut.ogg"), juce::MemoryBlock (oggBytes.getData(), oggBytes.getSize() * 6 / 10));
    // Claims 2^35 − 1 frames against the 48000 present.
    patchedFlac (flac, file ("claims.flac"), [] (juce::uint8* info) { setTotalSamples (info, (1ull << 35) - 1); });
    // A total of 0, which FLAC uses for an unknown length.
    patchedFlac (flac, file ("unknown.flac"), [] (juce::uint8* info) { setTotalSamples (info, 0); });
    patchedFlac (flac, file ("1hz.flac"), [] (juce::uint8* info) {
        // The 20-bit sample rate starts at byte 10: bytes 10 and 11 and the top nibble of byte 12;
        // these three lines set it to 1.
        info[10] = 0;
        info[11] = 0;
        info[12] = (juce::uint8) ((info[12] & 0x0f) | 0x10);
    });
    // The stream information alone, marked as the last block: no audio frames.
    auto headerOnly = juce::MemoryBlock (bytes.getData(), 42);
    // The top bit of the block header marks the last metadata block, so nothing is expected after
    // it.
    static_cast<juce::uint8*> (headerOnly.getData())[4] |= 0x80;
    writeBytes (file ("header.flac"), headerOnly);

    // What decodes renders, exactly as the twin's first frames, and a header's claim
    // beyond it is a warning; what cannot be had is refused in one line.
    struct Case
    {
        const char* label;
        const char* name;
        juce::int64 frames; // rendered; -1: fewer than the twin's; 0: refused
        const char* mentions;
    };
    const Case cases[] = {
        { "FLAC cut in half", "cut.flac", -1, "claims 48000 samples but the file holds" },
        { "FLAC claiming 2^35 frames", "claims.flac", 48000, "claims 34359738367 samples but the file holds 48000" },
        { "FLAC of unknown length", "unknown.flac", 48000, nullptr },
        { "Ogg cut short", "cut.ogg", -1, nullptr },
        { "FLAC without audio frames", "header.flac", 0, "holds no sound" },
        { "FLAC at 1 Hz", "1hz.flac", 0, "1 Hz, outside 8000 to 384000 Hz" },
        { "FLAC with three channels", "three.flac", 0, "only mono or stereo" },
    };
    const auto out = file ("out.wav");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        out.deleteFile();
        juce::StringArray args { "render", file (c.name).getFullPathName(), out.getFullPathName(), "--set", "1000 Hz=60%", "--set", "Floor Noise=on",
                                 "--set", "OS SW=on", "--seed", "3" };
        const auto r = runCliStderr (args);
        // A case with a message must show it; a case without one must show no warning at all.
        EXPECT_EQ (r.output.contains (c.mentions != nullptr ? c.mentions : "warning"), c.mentions != nullptr) << r.output;
        if (c.frames == 0)
        {
            EXPECT_EQ (r.exitCode, 2);
            EXPECT_EQ (r.output.trim().indexOfChar ('\n'), -1) << r.output;
            EXPECT_FALSE (out.exists());
            continue;
        }
        ASSERT_EQ (r.exitCode, 0) << r.output;
        const auto rendered = readWav (out);
        if (c.frames > 0)
        {
            EXPECT_EQ (rendered.getNumSamples(), c.frames);
        }
        else
        {
            // A cut file must give some sound, but fewer frames than the twin's 48000.
            EXPECT_TRUE (rendered.getNumSamples() > 0 && rendered.getNumSamples() < 48000) << rendered.getNumSamples();
        }
        // The twin's sound up to where the file ends, less the tail the delay
        // compensation renders from the silence after it.
        const auto same = (size_t) juce::jmax (0, rendered.getNumSamples() - 1024);
        // Only the FLAC cases are compared exactly; the Ogg is lossy.
        if (juce::String (c.name).endsWith (".flac"))
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_EQ (std::memcmp (rendered.getReadPointer (ch), reference.getReadPointer (ch), sizeof (float) * same), 0);
    }
    // No temporary file may remain after any case.
    EXPECT_FALSE (hasTemporaryFiles (dir.file));
}
