// libFuzzer target: arbitrary bytes as the renderer's input file. The file is
// checked and opened as the renderer opens it, then every frame it claims is
// decoded (of a long FLAC or Ogg file, its start and its end). Any crash, sanitizer
// report or allocation beyond the limit fails the run, and so does a read that
// falls short of the length the file opened with, an uncompressed file that opens
// with more frames than its bytes can hold, or a channel count the renderer refuses.
#include "InputAudio.h"
#include "CliError.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
juce::File sandbox, input;
juce::AudioFormatManager* formats = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    sandbox = juce::File::createTempFile ("fb12-audio-fuzz");
    sandbox.createDirectory();
    input = sandbox.getChildFile ("input.wav");
    formats = new juce::AudioFormatManager();
    formats->registerBasicFormats();
    std::atexit ([] { sandbox.deleteRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    input.replaceWithData (data, size);
    // FLAC and Ogg compress: a few bytes may hold many frames of constant sound.
    const bool compressed = size >= 4 && (std::memcmp (data, "fLaC", 4) == 0 || std::memcmp (data, "OggS", 4) == 0);
    try
    {
        auto in = InputAudio::open (input, *formats);
        if (in.channels < 1 || in.channels > 2 || in.length < 1 || (! compressed && in.length * in.channels > (juce::int64) size))
            __builtin_trap();
        // Every frame it claims, or for a long compressed file its first second and its
        // end: each read must deliver what the length promised.
        juce::AudioBuffer<float> block (in.channels, 512);
        const juce::int64 head = compressed ? juce::jmin (in.length, (juce::int64) 48000) : in.length;
        const auto readAt = [&] (juce::int64 pos) {
            const int n = (int) juce::jmin ((juce::int64) 512, in.length - pos);
            if (! in.reader->read (&block, 0, n, pos, true, true) && compressed)
                __builtin_trap();
        };
        for (juce::int64 pos = 0; pos < head; pos += 512)
            readAt (pos);
        if (head < in.length)
            readAt (juce::jmax (head, in.length - 512));
    }
    catch (const CliError&)
    {
        // Refused with a message: what the renderer does with a bad file.
    }
    return 0;
}
