#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// The file formats the renderer writes: WAV (the framework's writer), AIFF and FLAC
// (libsndfile). A single render takes the format from the output's name; a batch
// from --format. Bits are 32 for 32-bit float, or 16 or 24 for PCM.
enum class OutputFormat
{
    wav,
    aiff,
    flac
};

// "wav", "aiff" or "flac" (any case); throws CliError for anything else.
OutputFormat parseOutputFormat (const juce::String& text);
// By the name's extension: .flac, .aif/.aiff/.aifc, and WAV for anything else (a
// device, no extension) but the audio formats it cannot write, which are refused.
OutputFormat outputFormatFor (const juce::File& output);
juce::String extensionOf (OutputFormat format);
juce::String nameOf (OutputFormat format);

// The bits written when --bits is not given: 32-bit float, or 24 for FLAC.
int defaultBits (OutputFormat format) noexcept;
// Throws CliError when the format cannot hold samples of that many bits.
void checkBits (OutputFormat format, int bits);

// A writer of the format into the stream, which it takes only when it returns one.
std::unique_ptr<juce::AudioFormatWriter> createWriter (OutputFormat format, juce::OutputStream* stream, double rate, int channels, int bits);
