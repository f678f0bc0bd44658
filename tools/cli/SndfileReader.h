#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <sndfile.h>

// A FLAC or Ogg file decoded by libsndfile, as the framework's reader. FLAC comes as
// left-justified integers, as the framework's own WAV and AIFF readers give their
// samples, so a FLAC file renders exactly as its WAV twin; Vorbis comes as float.
// The length is what decodes, counted once before rendering: a header's claim
// (FLAC's total samples, Ogg's last granule) is only compared with it.
class SndfileReader final : public juce::AudioFormatReader
{
public:
    // Opens a regular file as the container it must turn out to be (SF_FORMAT_FLAC
    // or SF_FORMAT_OGG) and reads its header; nullptr and why when it cannot.
    static std::unique_ptr<SndfileReader> open (const juce::File& file, int container, juce::String& error);
    ~SndfileReader() override;

    // Decodes the whole file once to learn its length, then opens it again at its
    // start; false and why when it is longer than maximumFrames or cannot.
    bool decodeLength (juce::int64 maximumFrames, juce::String& error);

    // What the file's header says its length is (0 when it does not say).
    juce::int64 claimedFrames() const noexcept { return claimed; }
    // "FLAC, 24-bit", "Ogg Vorbis", ...
    juce::String describe() const;

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                      int numSamples) override;

private:
    explicit SndfileReader (std::unique_ptr<juce::FileInputStream> source);
    void takeFormat();
    bool rewind();

    // libsndfile reads through the framework's file stream, opened once as a
    // regular file; the handle goes before the stream it reads.
    std::unique_ptr<juce::FileInputStream> source;
    SF_VIRTUAL_IO io;
    SNDFILE* file = nullptr;
    SF_INFO info {};
    juce::int64 claimed = 0, position = 0;
    std::vector<int> interleaved; // one chunk of frames, integers or floats alike
};
