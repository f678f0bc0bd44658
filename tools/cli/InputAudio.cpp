/*
 * Opens one input for rendering and rejects it, with a message naming the file, when a check
 * fails. For WAV and AIFF, AudioFileProbe reads the chunks first. The decoder then sees only a
 * header rebuilt from the probe plus the sample data, and its channel count and length must agree
 * with the probe's. FLAC and Ogg go to SndfileReader instead, which decodes the whole stream to
 * learn its real length, up to a cap. A header claiming more frames than the file holds becomes a
 * warning, not an error.
 */
#include "InputAudio.h"
#include "AudioFileProbe.h"
#include "CliError.h"
#include "SndfileReader.h"

namespace
{
// About a day at 48 kHz: past this a compressed file is taken for a hostile one.
constexpr juce::int64 longestCompressed = (juce::int64) 1 << 32;

// The range test is negated, so a NaN rate fails too.
void checkRate (const juce::File& file, double rate)
{
    if (! (rate >= InputAudio::minimumRate && rate <= InputAudio::maximumRate))
    {
        auto hertz = [] (double r) { return juce::String ((juce::int64) std::llround (r)) + " Hz"; };
        fail ("the sample rate of " + quoted (file) + " is " + hertz (rate) + ", outside " + juce::String ((int) InputAudio::minimumRate) + " to "
              + hertz (InputAudio::maximumRate));
    }
}

void checkChannels (const juce::File& file, int channels)
{
    if (channels < 1 || channels > 2)
        fail ("only mono or stereo files are supported, " + quoted (file) + " has " + juce::String (channels) + " channels");
}

// FLAC and Ogg: decoded by libsndfile, the header checked before the whole file is.
InputAudio openCompressed (const juce::File& file, const juce::String& container)
{
    juce::String error;
    // The codec follows the container the probe found, not the file's extension.
    auto reader = SndfileReader::open (file, container == "FLAC" ? SF_FORMAT_FLAC : SF_FORMAT_OGG, error);
    if (reader == nullptr)
        fail ("cannot read " + quoted (file) + " (" + container + "): " + error);
    // Channels and rate are checked from the header before decodeLength, so a wrong file fails
    // before the long decode.
    checkChannels (file, (int) reader->numChannels);
    checkRate (file, reader->sampleRate);
    // Stops at longestCompressed frames, so a stream that never ends cannot decode forever.
    if (! reader->decodeLength (longestCompressed, error))
        fail ("cannot read " + quoted (file) + " (" + reader->describe() + "): " + error);
    if (reader->lengthInSamples == 0)
        fail ("cannot read " + quoted (file) + ": it holds no sound (0 frames)");

    InputAudio in;
    in.file = file;
    in.channels = (int) reader->numChannels;
    in.sampleRate = reader->sampleRate;
    in.length = reader->lengthInSamples;
    // Only a shortfall warns. The length actually decoded is what gets rendered.
    if (reader->claimedFrames() > in.length)
        in.warning = "the header of " + quoted (file) + " claims " + juce::String (reader->claimedFrames()) + " samples but the file holds "
                     + juce::String (in.length) + "; rendering those";
    in.reader = std::move (reader);
    return in;
}
} // namespace

InputAudio InputAudio::open (const juce::File& file, juce::AudioFormatManager& formats)
{
    if (file.isDirectory())
        fail ("input " + quoted (file) + " is a folder, not an audio file");
    if (! file.existsAsFile())
        fail ("input file not found: " + quoted (file));

    const auto probe = AudioFileProbe::read (file);
    if (probe.container.isEmpty())
        fail ("cannot read " + quoted (file) + ": it is not a WAV, AIFF, FLAC or Ogg file");
    // Returns early: the probe's format and encoding checks below apply only to WAV and AIFF.
    if (probe.container == "FLAC" || probe.container == "Ogg")
        return openCompressed (file, probe.container);
    if (probe.container.startsWith ("WAV") || probe.container.startsWith ("AIFF"))
        if (! probe.hasFormat)
            fail ("cannot read " + quoted (file) + ": its " + probe.container + " header has no format chunk");
    // Here the container was recognised but has no encoding the probe could name.
    if (probe.encoding.isEmpty())
        fail ("cannot read " + quoted (file) + ": " + probe.container + " files are not supported (use WAV, AIFF, FLAC or Ogg)");
    if (! probe.supported)
        fail ("cannot read " + quoted (file) + ": " + probe.container + " with " + probe.encoding
              + " is not supported (use 8- to 32-bit PCM or 32-bit float)");

    if (probe.dataOffset < 0)
        fail ("cannot read " + quoted (file) + ": its sound data cannot be found (no " + (probe.container == "WAV" ? "'data'" : "'SSND'")
              + " chunk can be reached)");

    checkChannels (file, probe.channels);
    if (probe.frames == 0)
        fail ("cannot read " + quoted (file) + ": it holds no sound (0 frames)");
    // AIFF and AIFF-C store the frame count in 32 bits, so a longer length cannot go into a
    // rebuilt AIFF header.
    if (probe.container != "WAV" && probe.frames > 0x7fffffff)
        fail ("cannot read " + quoted (file) + ": it is longer than an AIFF file can be");

    // The decoder sees a header rebuilt from what was checked here, then the sample
    // data: never the file's other chunks, which it would trust. It follows the
    // file's content, not its name (AIFF named .wav, .aifc).
    InputAudio in;
    in.file = file;
    // AIFF-C also starts with "AIFF", so it is read through the AIFF decoder.
    if (auto* format = formats.findFormatForFileExtension (probe.container == "WAV" ? ".wav" : ".aiff"))
        if (auto stream = probe.openCanonicalStream (file))
            in.reader.reset (format->createReaderFor (stream.release(), true));
    if (in.reader == nullptr)
        fail ("cannot read " + quoted (file) + ": its " + probe.container + " header is damaged");

    in.channels = (int) in.reader->numChannels;
    in.sampleRate = in.reader->sampleRate;
    checkRate (file, in.sampleRate);
    // The decoder's reading of the rebuilt header must match what the probe found. Any difference
    // is treated as a damaged header.
    if (in.channels != probe.channels || in.reader->lengthInSamples != probe.frames)
        fail ("cannot read " + quoted (file) + ": its " + probe.container + " header is damaged");

    // Taken from the probe, which the check above has already confirmed against the reader.
    in.length = probe.frames;
    if (probe.claimedFrames > probe.frames)
        in.warning = "the header of " + quoted (file) + " claims " + juce::String (probe.claimedFrames) + " samples but the file holds "
                     + juce::String (probe.frames) + "; rendering those";
    return in;
}
