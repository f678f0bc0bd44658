#include "InputAudio.h"
#include "AudioFileProbe.h"
#include "CliError.h"

InputAudio InputAudio::open (const juce::File& file, juce::AudioFormatManager& formats)
{
    if (file.isDirectory())
        fail ("input " + quoted (file) + " is a folder, not an audio file");
    if (! file.existsAsFile())
        fail ("input file not found: " + quoted (file));

    const auto probe = AudioFileProbe::read (file);
    if (probe.container.isEmpty())
        fail ("cannot read " + quoted (file) + ": it is not a WAV or AIFF file");
    if (probe.container.startsWith ("WAV") || probe.container.startsWith ("AIFF"))
        if (! probe.hasFormat)
            fail ("cannot read " + quoted (file) + ": its " + probe.container + " header has no format chunk");
    if (probe.encoding.isEmpty())
        fail ("cannot read " + quoted (file) + ": " + probe.container + " files are not supported (use WAV or AIFF)");
    if (! probe.supported)
        fail ("cannot read " + quoted (file) + ": " + probe.container + " with " + probe.encoding
              + " is not supported (use 8- to 32-bit PCM or 32-bit float)");

    if (probe.dataOffset < 0)
        fail ("cannot read " + quoted (file) + ": its sound data cannot be found (no " + (probe.container == "WAV" ? "'data'" : "'SSND'")
              + " chunk can be reached)");

    if (probe.channels < 1 || probe.channels > 2)
        fail ("only mono or stereo files are supported, " + quoted (file) + " has " + juce::String (probe.channels) + " channels");
    if (probe.frames == 0)
        fail ("cannot read " + quoted (file) + ": it holds no sound (0 frames)");
    if (probe.container != "WAV" && probe.frames > 0x7fffffff)
        fail ("cannot read " + quoted (file) + ": it is longer than an AIFF file can be");

    // The decoder sees a header rebuilt from what was checked here, then the sample
    // data: never the file's other chunks, which it would trust. It follows the
    // file's content, not its name (AIFF named .wav, .aifc).
    InputAudio in;
    if (auto* format = formats.findFormatForFileExtension (probe.container == "WAV" ? ".wav" : ".aiff"))
        if (auto stream = probe.openCanonicalStream (file))
            in.reader.reset (format->createReaderFor (stream.release(), true));
    if (in.reader == nullptr)
        fail ("cannot read " + quoted (file) + ": its " + probe.container + " header is damaged");

    in.channels = (int) in.reader->numChannels;
    in.sampleRate = in.reader->sampleRate;
    if (! (in.sampleRate >= minimumRate && in.sampleRate <= maximumRate))
    {
        auto hertz = [] (double rate) { return juce::String ((juce::int64) std::llround (rate)) + " Hz"; };
        fail ("the sample rate of " + quoted (file) + " is " + hertz (in.sampleRate) + ", outside "
              + juce::String ((int) minimumRate) + " to " + hertz (maximumRate));
    }
    if (in.channels != probe.channels || in.reader->lengthInSamples != probe.frames)
        fail ("cannot read " + quoted (file) + ": its " + probe.container + " header is damaged");

    in.length = probe.frames;
    if (probe.claimedFrames > probe.frames)
        in.warning = "the header of " + quoted (file) + " claims " + juce::String (probe.claimedFrames) + " samples but the file holds "
                     + juce::String (probe.frames) + "; rendering those";
    return in;
}
