#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <sndfile.h>

// An AIFF or FLAC file encoded by libsndfile into a stream, as the framework's
// writer: integer samples come left-justified, as the framework's writers take them.
// The file is complete only after flush(), which writes its final header (FLAC's
// stream information) and takes no more samples.
class SndfileWriter final : public juce::AudioFormatWriter
{
public:
    // format: libsndfile's major and sub format together. Takes the stream only
    // when it returns a writer; nullptr when libsndfile refuses the format.
    static std::unique_ptr<SndfileWriter> create (juce::OutputStream* stream, int format, double rate, int channels, int bits);
    ~SndfileWriter() override;

    bool write (const int** samplesToWrite, int numSamples) override;
    bool flush() override;

private:
    SndfileWriter (juce::OutputStream* stream, double rate, int channels, int bits);
    static sf_count_t ioLength (void* user);
    static sf_count_t ioSeek (sf_count_t offset, int whence, void* user);
    static sf_count_t ioRead (void*, sf_count_t, void*);
    static sf_count_t ioWrite (const void* data, sf_count_t bytes, void* user);
    static sf_count_t ioTell (void* user);

    SF_VIRTUAL_IO io;
    SNDFILE* file = nullptr;
    juce::int64 end = 0; // the stream's length so far
    bool failed = false;
    std::vector<int> interleaved; // one chunk of frames, integers or floats alike
};
