#pragma once

#include <juce_core/juce_core.h>

// What an audio file's header says, read without decoding it: the container and
// encoding (to name what is not supported), and where the sample data starts (to
// find out how many frames the file really holds when the header claims more).
struct AudioFileProbe
{
    juce::String container; // "WAV", "AIFF", "FLAC", ... or empty when unknown
    juce::String encoding;  // "24-bit PCM", "64-bit float", "µ-law", ...
    bool supported = false;
    juce::int64 dataOffset = -1; // first byte of the sample data, -1 when unknown
    int bytesPerFrame = 0;

    static AudioFileProbe read (const juce::File& file);

    // Frames present between the data offset and the end of the file.
    juce::int64 framesPresent (juce::int64 fileSize) const noexcept
    {
        return dataOffset >= 0 && bytesPerFrame > 0 ? juce::jmax ((juce::int64) 0, fileSize - dataOffset) / bytesPerFrame : 0;
    }
};
