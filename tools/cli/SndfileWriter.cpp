/*
 * Adapts libsndfile's encoder to the framework's AudioFormatWriter, sending its bytes into the
 * framework's output stream through virtual I/O callbacks. create checks the format and opens the
 * encoder. write interleaves the channels of each call in chunks of 4096 frames and encodes them
 * as floats at 32 bits, or as integers otherwise. flush closes the encoder, which lets it write
 * its final header, and ends the file.
 */
#include "SndfileWriter.h"

namespace
{
constexpr int chunkFrames = 4096;
}

SndfileWriter::SndfileWriter (juce::OutputStream* stream, double rate, int channels, int bits)
    : juce::AudioFormatWriter (stream, "libsndfile", rate, (unsigned int) channels, (unsigned int) bits), io { ioLength, ioSeek, ioRead, ioWrite, ioTell }
{
    usesFloatingPointData = bits == 32;
    interleaved.resize ((size_t) chunkFrames * (size_t) channels);
}

SndfileWriter::~SndfileWriter()
{
    if (file != nullptr)
        sf_close (file);
}

std::unique_ptr<SndfileWriter> SndfileWriter::create (juce::OutputStream* stream, int format, double rate, int channels, int bits)
{
    std::unique_ptr<SndfileWriter> writer (new SndfileWriter (stream, rate, channels, bits));
    SF_INFO info {};
    // The rate is truncated to whole hertz: 44100.5 becomes 44100.
    info.samplerate = (int) rate;
    info.channels = channels;
    info.format = format;
    if (sf_format_check (&info) != 0)
        writer->file = sf_open_virtual (&writer->io, SFM_WRITE, &info, writer.get());
    if (writer->file == nullptr)
    {
        writer->output = nullptr; // the caller keeps its stream
        return {};
    }
    return writer;
}

sf_count_t SndfileWriter::ioLength (void* user)
{
    return static_cast<SndfileWriter*> (user)->end;
}

sf_count_t SndfileWriter::ioSeek (sf_count_t offset, int whence, void* user)
{
    auto& w = *static_cast<SndfileWriter*> (user);
    // A seek relative to the end counts from the furthest byte written, not from the stream's own
    // length.
    const juce::int64 base = whence == SEEK_CUR ? w.output->getPosition() : whence == SEEK_END ? w.end
                                                                                               : 0;
    // A device cannot go back: the final header is then left as first written.
    if (base + offset < 0 || ! w.output->setPosition (base + offset))
        return -1;
    return w.output->getPosition();
}

// The stream is only written, so any read gets no bytes.
sf_count_t SndfileWriter::ioRead (void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t SndfileWriter::ioWrite (const void* data, sf_count_t bytes, void* user)
{
    auto& w = *static_cast<SndfileWriter*> (user);
    if (! w.output->write (data, (size_t) bytes))
    {
        // A failed write is remembered, so every later write and flush reports failure too.
        w.failed = true;
        return 0;
    }
    // end keeps the furthest position reached, so rewriting the header after a seek back does not
    // shorten the file's length.
    w.end = juce::jmax (w.end, w.output->getPosition());
    return bytes;
}

sf_count_t SndfileWriter::ioTell (void* user)
{
    return static_cast<SndfileWriter*> (user)->output->getPosition();
}

bool SndfileWriter::write (const int** samples, int numSamples)
{
    if (file == nullptr || failed)
        return false;
    const int channels = (int) numChannels;
    for (int done = 0; done < numSamples;)
    {
        const int n = juce::jmin (chunkFrames, numSamples - done);
        // Integers and floats have the same size: copying the bits copies either.
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                interleaved[(size_t) (i * channels + ch)] = samples[ch][done + i];
        const auto written = usesFloatingPointData ? sf_writef_float (file, reinterpret_cast<const float*> (interleaved.data()), n)
                                                   : sf_writef_int (file, interleaved.data(), n);
        if (written != n || failed)
            return false;
        done += n;
    }
    return true;
}

bool SndfileWriter::flush()
{
    if (file == nullptr)
        return ! failed;
    // Closing lets libsndfile write the final header; the handle is cleared, so a second flush
    // only reports an earlier failure.
    const bool closed = sf_close (file) == 0;
    file = nullptr;
    output->flush();
    return closed && ! failed;
}
