// libFuzzer target: arbitrary bytes as the renderer's input file. The file is
// checked and opened as the renderer opens it, then every frame it claims is
// decoded. Any crash, sanitizer report or allocation beyond the limit fails the
// run, and so does a file that opens with more frames than its bytes can hold or
// with a channel count the renderer refuses.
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
    try
    {
        auto in = InputAudio::open (input, *formats);
        if (in.channels < 1 || in.channels > 2 || in.length < 1 || in.length * in.channels > (juce::int64) size)
            __builtin_trap();
        juce::AudioBuffer<float> block (in.channels, 512);
        for (juce::int64 pos = 0; pos < in.length; pos += 512)
        {
            const int n = (int) juce::jmin ((juce::int64) 512, in.length - pos);
            in.reader->read (&block, 0, n, pos, true, true);
        }
    }
    catch (const CliError&)
    {
        // Refused with a message: what the renderer does with a bad file.
    }
    return 0;
}
