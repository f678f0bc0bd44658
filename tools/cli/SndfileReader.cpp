/*
 * Adapts libsndfile's decoder to the framework's AudioFormatReader for FLAC and Ogg files, with
 * every byte read through one FileInputStream by way of libsndfile's virtual I/O callbacks. open
 * checks the file, decodes the header and fills in the reader's format. decodeLength then decodes
 * the whole stream once to set lengthInSamples and reopens it at the start. readSamples decodes
 * interleaved frames in chunks into a shared buffer and spreads them over the requested channels,
 * seeking only when a read does not continue from the last one.
 */
#include "SndfileReader.h"

#include <sys/stat.h>

namespace
{
constexpr int chunkFrames = 4096;

// libsndfile reads through the framework's file stream: the file is opened once,
// as a regular file, and nothing else of the system is touched.
sf_count_t streamLength (void* user)
{
    return static_cast<juce::FileInputStream*> (user)->getTotalLength();
}

// Returns the new position, or -1 when the target lies before the start or the stream refuses it.
sf_count_t streamSeek (sf_count_t offset, int whence, void* user)
{
    auto* in = static_cast<juce::FileInputStream*> (user);
    const juce::int64 base = whence == SEEK_CUR ? in->getPosition() : whence == SEEK_END ? in->getTotalLength()
                                                                                         : 0;
    const auto target = base + offset;
    if (target < 0 || ! in->setPosition (target))
        return -1;
    return in->getPosition();
}

sf_count_t streamRead (void* destination, sf_count_t bytes, void* user)
{
    return static_cast<juce::FileInputStream*> (user)->read (destination, (size_t) bytes);
}

// The stream is only read, so any write reports that it took no bytes.
sf_count_t streamWrite (const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t streamTell (void* user)
{
    return static_cast<juce::FileInputStream*> (user)->getPosition();
}

// FLAC decodes as integers; Ogg's Vorbis and Opus decode as floats.
bool isLossless (const SF_INFO& info) noexcept
{
    return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC;
}

// Trailing full stops are trimmed so the text fits inside this tool's parenthesised messages.
juce::String libraryError (SNDFILE* file)
{
    return juce::String (sf_strerror (file)).trimCharactersAtEnd (".");
}
} // namespace

SndfileReader::SndfileReader (std::unique_ptr<juce::FileInputStream> in)
    : juce::AudioFormatReader (nullptr, "libsndfile"), source (std::move (in)), io { streamLength, streamSeek, streamRead, streamWrite, streamTell }
{
}

SndfileReader::~SndfileReader()
{
    if (file != nullptr)
        sf_close (file);
}

// Copies the decoded header into the framework's fields; sub formats without a listed integer size
// report 32 bits.
void SndfileReader::takeFormat()
{
    sampleRate = info.samplerate;
    numChannels = (unsigned int) juce::jmax (0, info.channels);
    usesFloatingPointData = ! isLossless (info);
    switch (info.format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_S8: bitsPerSample = 8; break;
        case SF_FORMAT_PCM_16: bitsPerSample = 16; break;
        case SF_FORMAT_PCM_24: bitsPerSample = 24; break;
        default: bitsPerSample = 32; break;
    }
    interleaved.resize ((size_t) chunkFrames * (size_t) juce::jlimit (1, 2, info.channels));
}

std::unique_ptr<SndfileReader> SndfileReader::open (const juce::File& f, int container, juce::String& error)
{
    struct stat status = {};
    // Only regular files pass, so folders, pipes and devices are refused before anything is
    // opened.
    if (::stat (f.getFullPathName().toRawUTF8(), &status) != 0 || ! S_ISREG (status.st_mode))
    {
        error = "it is not a regular file";
        return {};
    }
    auto in = std::make_unique<juce::FileInputStream> (f);
    if (! in->openedOk())
    {
        error = "it cannot be opened";
        return {};
    }
    std::unique_ptr<SndfileReader> reader (new SndfileReader (std::move (in)));
    reader->file = sf_open_virtual (&reader->io, SFM_READ, &reader->info, reader->source.get());
    if (reader->file == nullptr)
    {
        // Given a null handle, libsndfile reports why the last open failed.
        error = "libsndfile cannot decode it (" + libraryError (nullptr) + ")";
        return {};
    }
    const auto& info = reader->info;
    const int major = info.format & SF_FORMAT_TYPEMASK, sub = info.format & SF_FORMAT_SUBMASK;
    // E.g. a WAV file named .flac decodes, but it is refused here for not being the container
    // asked for.
    if (major != container)
    {
        error = "libsndfile reads it as another kind of file";
        return {};
    }
    if (major == SF_FORMAT_OGG && sub != SF_FORMAT_VORBIS && sub != SF_FORMAT_OPUS)
    {
        error = "its Ogg stream is neither Vorbis nor Opus";
        return {};
    }
    if (info.channels < 1 || info.samplerate < 1)
    {
        error = "its header declares " + juce::String (info.channels) + " channels at " + juce::String (info.samplerate) + " Hz";
        return {};
    }
    // A count of zero or SF_COUNT_MAX is taken as no claim.
    reader->claimed = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : 0;
    reader->takeFormat();
    return reader;
}

bool SndfileReader::decodeLength (juce::int64 maximumFrames, juce::String& error)
{
    // What decodes is the length; a damaged stream ends where the damage starts.
    juce::int64 frames = 0;
    for (;;)
    {
        const auto got = usesFloatingPointData ? sf_readf_float (file, reinterpret_cast<float*> (interleaved.data()), chunkFrames)
                                               : sf_readf_int (file, interleaved.data(), chunkFrames);
        // A failed or short decode ends the count, not the call, so damage near the end shortens
        // the length.
        if (got <= 0)
            break;
        frames += got;
        if (frames > maximumFrames)
        {
            error = "it is longer than " + juce::String (maximumFrames) + " frames";
            return false;
        }
    }
    lengthInSamples = frames;
    // A file that decodes to no frames is not reopened; its length stays 0 and every read returns
    // silence.
    if (frames > 0 && ! rewind())
    {
        error = "libsndfile cannot open it again (" + libraryError (file) + ")";
        return false;
    }
    return true;
}

bool SndfileReader::rewind()
{
    // Opened afresh: a decoder that met damage at the end cannot always seek back.
    sf_close (file);
    file = nullptr;
    position = 0;
    SF_INFO again {};
    if (! source->setPosition (0) || (file = sf_open_virtual (&io, SFM_READ, &again, source.get())) == nullptr)
        return false;
    // The reopened file must match the header read first, or the length just counted would not
    // describe it.
    return again.format == info.format && again.channels == info.channels && again.samplerate == info.samplerate;
}

juce::String SndfileReader::describe() const
{
    switch (info.format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_VORBIS: return "Ogg Vorbis";
        case SF_FORMAT_OPUS: return "Ogg Opus";
        // Any sub format other than Vorbis and Opus is described as FLAC with its bit depth.
        default: return "FLAC, " + juce::String (bitsPerSample) + "-bit";
    }
}

bool SndfileReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                 int numSamples)
{
    // Zeroes whatever lies past lengthInSamples and shortens numSamples to the part inside it.
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples, lengthInSamples);
    if (numSamples <= 0)
        return true;
    if (file == nullptr)
        return false;
    // Sequential reads go on from the tracked position; only a jump calls sf_seek.
    if (startSampleInFile != position)
    {
        if (sf_seek (file, startSampleInFile, SEEK_SET) != startSampleInFile)
            return false;
        position = startSampleInFile;
    }

    const int channels = info.channels;
    while (numSamples > 0)
    {
        const int wanted = juce::jmin (numSamples, chunkFrames);
        const auto got = (int) (usesFloatingPointData ? sf_readf_float (file, reinterpret_cast<float*> (interleaved.data()), wanted)
                                                      : sf_readf_int (file, interleaved.data(), wanted));
        const int frames = juce::jmax (0, got);
        for (int ch = 0; ch < numDestChannels; ++ch)
            if (auto* dest = destChannels[ch])
            {
                // Integers and floats have the same size: copying the bits copies either.
                const int from = juce::jmin (ch, channels - 1);
                for (int i = 0; i < frames; ++i)
                    dest[startOffsetInDestBuffer + i] = interleaved[(size_t) (i * channels + from)];
                // After a short decode the rest of this chunk is left as zeros before the call
                // returns false.
                std::fill (dest + startOffsetInDestBuffer + frames, dest + startOffsetInDestBuffer + wanted, 0);
            }
        position += frames;
        if (frames < wanted)
            return false;
        startOffsetInDestBuffer += wanted;
        numSamples -= wanted;
    }
    return true;
}
