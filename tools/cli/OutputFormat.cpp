/*
 * Converts between the renderer's output format and its command-line word, the output's file
 * extension, a display name and a default sample width, and opens the matching writer.
 * parseOutputFormat serves --format and outputFormatFor serves the output's name. checkBits should
 * pass before createWriter is called. WAV goes to the framework's writer; AIFF and FLAC go to
 * SndfileWriter with a libsndfile format code.
 */
#include "OutputFormat.h"
#include "CliError.h"
#include "SndfileWriter.h"

OutputFormat parseOutputFormat (const juce::String& text)
{
    // The text is trimmed and lowered first, so " FLAC " gives flac, while the message still
    // quotes the text as given.
    const auto t = text.trim().toLowerCase();
    if (t == "wav")
        return OutputFormat::wav;
    if (t == "aiff")
        return OutputFormat::aiff;
    if (t == "flac")
        return OutputFormat::flac;
    fail ("--format takes wav, aiff or flac, got '" + text + "'");
}

OutputFormat outputFormatFor (const juce::File& output)
{
    if (output.hasFileExtension ("flac"))
        return OutputFormat::flac;
    if (output.hasFileExtension ("aif;aiff;aifc"))
        return OutputFormat::aiff;
    // This check comes after FLAC and AIFF. A known audio extension that cannot be written is
    // refused rather than written as WAV. An unknown or missing extension, as with /dev/null,
    // falls through to WAV.
    if (output.hasFileExtension ("ogg;oga;opus;mp3;m4a;aac;wma;wv;ape"))
        fail ("cannot write " + output.getFileExtension() + " files: the renderer writes WAV, AIFF and FLAC (by the output's name)");
    return OutputFormat::wav;
}

juce::String extensionOf (OutputFormat format)
{
    return format == OutputFormat::flac ? "flac" : format == OutputFormat::aiff ? "aiff"
                                                                                : "wav";
}

juce::String nameOf (OutputFormat format)
{
    return format == OutputFormat::flac ? "FLAC" : format == OutputFormat::aiff ? "AIFF"
                                                                                : "WAV";
}

int defaultBits (OutputFormat format) noexcept
{
    return format == OutputFormat::flac ? 24 : 32;
}

void checkBits (OutputFormat format, int bits)
{
    if (format == OutputFormat::flac && bits == 32)
        fail ("FLAC holds 16- or 24-bit samples, not 32-bit float: use --bits 16 or 24 (24 is the default for FLAC)");
}

std::unique_ptr<juce::AudioFormatWriter> createWriter (OutputFormat format, juce::OutputStream* stream, double rate, int channels, int bits)
{
    if (format == OutputFormat::wav)
    {
        juce::WavAudioFormat wav;
        return std::unique_ptr<juce::AudioFormatWriter> (wav.createWriterFor (stream, rate, (unsigned int) channels, bits, {}, 0));
    }
    // Any bits other than 32 or 24 encode as 16-bit PCM. For example, FLAC at 24 bits gives
    // SF_FORMAT_FLAC | SF_FORMAT_PCM_24.
    const int encoding = bits == 32 ? SF_FORMAT_FLOAT : bits == 24 ? SF_FORMAT_PCM_24
                                                                   : SF_FORMAT_PCM_16;
    return SndfileWriter::create (stream, (format == OutputFormat::flac ? SF_FORMAT_FLAC : SF_FORMAT_AIFF) | encoding, rate, channels, bits);
}
