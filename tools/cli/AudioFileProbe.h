#pragma once

#include <juce_core/juce_core.h>

// What an audio file's chunks say, read by this project's own code before any
// decoder sees the file: the container and encoding (to name what is not
// supported), the format, and where the sample data is and how much of it the
// file really holds. The first format chunk and the first data chunk count; what
// follows the data (a second format chunk, metadata declaring 4 GB) is never read.
struct AudioFileProbe
{
    juce::String container; // "WAV", "AIFF", "AIFF-C", "FLAC", ... or empty when unknown
    juce::String encoding;  // "24-bit PCM", "64-bit float", "µ-law", ...
    bool supported = false;
    bool hasFormat = false; // a format chunk (WAV "fmt ", AIFF "COMM") was found
    int channels = 0, bits = 0;
    juce::int64 dataOffset = -1;   // first byte of the sample data, -1 when it cannot be reached
    juce::int64 claimedFrames = 0; // what the header says
    juce::int64 frames = 0;        // what the file holds of that

    static AudioFileProbe read (const juce::File& file);

    // Wide: a header may claim 65,535 channels of 65,535 bits.
    juce::int64 bytesPerFrame() const noexcept { return (juce::int64) channels * bits / 8; }

    // A header of the same format with nothing but the format and the data chunk
    // (frames long), to put in front of the file's sample data for a decoder.
    juce::MemoryBlock canonicalHeader() const;

    // The decoder's view of the file: the canonical header, then the sample data.
    std::unique_ptr<juce::InputStream> openCanonicalStream (const juce::File& file) const;

    // What the canonical header is made from.
    juce::String compression = "NONE"; // AIFF-C's compression type ("NONE", "sowt", "fl32"...)
    int formatTag = 0;                 // WAV: 1 for PCM, 3 for float
    juce::uint32 wavRate = 0;          // WAV: samples per second
    unsigned char aiffRate[10] {};     // AIFF: the 80-bit sample rate as stored
};
