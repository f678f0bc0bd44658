/*
 * Identifies an audio file from its first twelve bytes and, for WAV and AIFF/AIFF-C, walks the
 * chunks to fill an AudioFileProbe with channels, rate, sample size, encoding, data offset and
 * frame counts. The frame count is clamped to the bytes the file really holds. canonicalHeader
 * then builds a fresh minimal header from those fields. openCanonicalStream splices that header in
 * front of the file's sample bytes through SplicedStream, so readers see a consistent file even
 * when the stored header sizes are wrong or placeholders.
 */
#include "AudioFileProbe.h"

namespace
{
juce::String wavEncoding (int tag, int bits, bool& supported)
{
    // Only integer PCM at 8, 16, 24 or 32 bits and 32-bit float leave this true; every other tag
    // is named but reported unsupported.
    supported = false;
    switch (tag)
    {
        case 1:
            supported = bits == 8 || bits == 16 || bits == 24 || bits == 32;
            return juce::String (bits) + "-bit PCM";
        case 3:
            supported = bits == 32;
            return juce::String (bits) + "-bit float";
        case 2: return "Microsoft ADPCM";
        case 6: return "A-law";
        case 7: return juce::String::fromUTF8 ("\xc2\xb5-law");
        case 0x11: return "IMA ADPCM";
        case 0x50:
        case 0x55: return "MPEG audio";
        // An unknown tag is shown as four hex digits, e.g. tag 10 gives "format tag 0x000a".
        default: return "format tag 0x" + juce::String::toHexString (tag).paddedLeft ('0', 4);
    }
}

struct Chunk
{
    juce::String name;
    juce::uint32 size = 0;
    juce::int64 start = 0; // first byte of the body
};

// Walks the chunks after a 12-byte RIFF or FORM header; visit answers false to stop.
// The walk ends at a chunk that runs past the end of the file (the data chunk is
// still visited: its size may be a placeholder), and at the end of the file.
template <typename Visit>
void forEachChunk (juce::InputStream& in, bool bigEndian, Visit&& visit)
{
    const auto fileSize = in.getTotalLength();
    // Skips the RIFF/FORM id, size and form type; the first chunk header starts at byte 12.
    in.setPosition (12);
    while (! in.isExhausted())
    {
        char id[4];
        if (in.read (id, 4) != 4)
            break;
        // The size is read as a signed int and cast back, so sizes above 2 GB keep their unsigned
        // value.
        Chunk chunk { juce::String (id, 4), (juce::uint32) (bigEndian ? in.readIntBigEndian() : in.readInt()), 0 };
        chunk.start = in.getPosition();
        if (! visit (chunk))
            break;
        // Chunk bodies are padded to even length, e.g. a 5-byte body starting at 20 puts the next
        // chunk at 26, not 25.
        const auto next = chunk.start + chunk.size + (chunk.size & 1);
        if (next > fileSize)
            break;
        in.setPosition (next);
    }
}

void probeWav (juce::InputStream& in, AudioFileProbe& p)
{
    p.container = "WAV";
    const auto fileSize = in.getTotalLength();
    bool haveFormat = false;
    juce::uint32 dataSize = 0;
    forEachChunk (in, false, [&] (const Chunk& chunk) {
        if (chunk.name == "fmt " && ! haveFormat && chunk.size >= 16)
        {
            haveFormat = true;
            p.formatTag = (juce::uint16) in.readShort();
            p.channels = (juce::uint16) in.readShort();
            p.wavRate = (juce::uint32) in.readInt();
            // Skips the byte rate and block align; they are rebuilt from the other fields in
            // canonicalHeader.
            in.readInt();
            in.readShort();
            p.bits = (juce::uint16) in.readShort();
            // In a WAVE_FORMAT_EXTENSIBLE chunk the real tag lies past the extension size, valid
            // bits and channel mask.
            if (p.formatTag == 0xfffe && chunk.size >= 40)
            {
                in.readShort();
                in.readShort();
                in.readInt();
                p.formatTag = (juce::uint16) in.readShort(); // first two bytes of the sub-format
            }
        }
        else if (chunk.name == "data" && p.dataOffset < 0)
        {
            p.dataOffset = chunk.start;
            dataSize = chunk.size;
        }
        // Returning false ends the walk once both the format and the data position are known.
        return ! (haveFormat && p.dataOffset >= 0);
    });
    p.hasFormat = haveFormat;
    p.encoding = wavEncoding (p.formatTag, p.bits, p.supported);
    if (p.dataOffset >= 0 && p.bytesPerFrame() > 0)
    {
        p.claimedFrames = (juce::int64) dataSize / p.bytesPerFrame();
        // Frames are clamped to what the file holds: a data size of 1000 at 4 bytes per frame
        // claims 250, but with only 600 bytes after the offset just 150 are kept.
        p.frames = juce::jmin (p.claimedFrames, (fileSize - p.dataOffset) / p.bytesPerFrame());
    }
}

void probeAiff (juce::InputStream& in, AudioFileProbe& p, bool compressed)
{
    p.container = compressed ? "AIFF-C" : "AIFF";
    const auto fileSize = in.getTotalLength();
    bool haveFormat = false;
    juce::int64 dataEnd = 0;
    // AIFF puts no order on its chunks: the format may follow the sound data.
    forEachChunk (in, true, [&] (const Chunk& chunk) {
        if (chunk.name == "COMM" && ! haveFormat && chunk.size >= 18)
        {
            haveFormat = true;
            p.channels = (juce::uint16) in.readShortBigEndian();
            // Cast through uint32 so a count with the top bit set does not turn negative.
            p.claimedFrames = (juce::uint32) in.readIntBigEndian();
            p.bits = (juce::uint16) in.readShortBigEndian();
            in.read (p.aiffRate, 10);
            if (compressed && chunk.size >= 22)
            {
                char type[4];
                in.read (type, 4);
                p.compression = juce::String (type, 4);
            }
        }
        else if (chunk.name == "SSND" && p.dataOffset < 0 && chunk.size >= 8)
        {
            const auto offset = (juce::uint32) in.readIntBigEndian();
            // The SSND body begins with an 8-byte offset and block size; samples start after them
            // plus the offset.
            p.dataOffset = chunk.start + 8 + offset;
            // Data ends at the chunk end or the end of the file, whichever comes first.
            dataEnd = juce::jmin (chunk.start + (juce::int64) chunk.size, fileSize);
            if (p.dataOffset > fileSize)
                p.dataOffset = -1;
        }
        return ! (haveFormat && p.dataOffset >= 0);
    });

    p.hasFormat = haveFormat;
    const auto& compression = p.compression;
    if (compression == "NONE" || compression == "sowt" || compression == "twos")
    {
        p.encoding = juce::String (p.bits) + "-bit PCM";
        p.supported = p.bits == 8 || p.bits == 16 || p.bits == 24 || p.bits == 32;
    }
    else if (compression.equalsIgnoreCase ("fl32"))
    {
        // The compression type says what the samples are, whatever the sample size says.
        p.encoding = "32-bit float";
        p.supported = true;
        // Forces the sample size to match the float type so bytesPerFrame agrees with the data.
        p.bits = 32;
    }
    else if (compression.equalsIgnoreCase ("fl64"))
        p.encoding = "64-bit float";
    else if (compression.equalsIgnoreCase ("ulaw"))
        p.encoding = juce::String::fromUTF8 ("\xc2\xb5-law");
    else if (compression.equalsIgnoreCase ("alaw"))
        p.encoding = "A-law";
    else
        p.encoding = "compression '" + compression.trim() + "'";
    if (p.dataOffset >= 0 && p.bytesPerFrame() > 0)
        p.frames = juce::jmin (p.claimedFrames, juce::jmax ((juce::int64) 0, dataEnd - p.dataOffset) / p.bytesPerFrame());
}

// The file's sample data behind a header held in memory, as one seekable stream.
class SplicedStream : public juce::InputStream
{
public:
    SplicedStream (juce::MemoryBlock h, std::unique_ptr<juce::FileInputStream> f, juce::int64 offset, juce::int64 bytes)
        : header (std::move (h)), file (std::move (f)), dataOffset (offset), dataBytes (bytes)
    {
    }

    // The stream's length is the header plus exactly dataBytes, so any bytes after the counted
    // frames are never exposed.
    juce::int64 getTotalLength() override { return (juce::int64) header.getSize() + dataBytes; }
    bool isExhausted() override { return position >= getTotalLength(); }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override
    {
        // Seeks are clamped into range and always report success.
        position = juce::jlimit ((juce::int64) 0, getTotalLength(), newPosition);
        return true;
    }

    int read (void* destination, int maxBytes) override
    {
        auto* out = static_cast<char*> (destination);
        int done = 0;
        const auto headerSize = (juce::int64) header.getSize();
        // Header bytes are served first from memory; a read that crosses the boundary continues
        // into the file in the same call.
        if (position < headerSize && maxBytes > 0)
        {
            const auto n = (int) juce::jmin ((juce::int64) maxBytes, headerSize - position);
            std::memcpy (out, static_cast<const char*> (header.getData()) + position, (size_t) n);
            done += n;
            position += n;
        }
        if (done < maxBytes && position < getTotalLength())
        {
            const auto n = (int) juce::jmin ((juce::int64) (maxBytes - done), getTotalLength() - position);
            // Stream positions past the header map to dataOffset onward in the file; if that seek
            // fails, the bytes already copied are returned.
            if (! file->setPosition (dataOffset + position - headerSize))
                return done;
            const int got = file->read (out + done, n);
            if (got > 0)
            {
                done += got;
                position += got;
            }
        }
        return done;
    }

private:
    juce::MemoryBlock header;
    std::unique_ptr<juce::FileInputStream> file;
    juce::int64 dataOffset, dataBytes, position = 0;
};
} // namespace

AudioFileProbe AudioFileProbe::read (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // Zero-filled so a file shorter than 12 bytes compares as no known magic.
    char magic[12] {};
    in.read (magic, 12);
    const juce::String head (magic, 4), form (magic + 8, 4);
    AudioFileProbe p;
    if ((head == "RIFF" || head == "RF64") && form == "WAVE")
        probeWav (in, p);
    else if (head == "FORM" && (form == "AIFF" || form == "AIFC"))
        probeAiff (in, p, form == "AIFC");
    else if (head == "fLaC")
        p.container = "FLAC";
    else if (head == "OggS")
        p.container = "Ogg";
    else if (juce::String (magic, 3) == "ID3" || ((juce::uint8) magic[0] == 0xff && ((juce::uint8) magic[1] & 0xe0) == 0xe0))
        p.container = "MP3";
    return p;
}

juce::MemoryBlock AudioFileProbe::canonicalHeader() const
{
    // Counts only the clamped frames, so the header matches the bytes that openCanonicalStream
    // actually serves.
    const auto dataBytes = (juce::uint64) frames * (juce::uint64) bytesPerFrame();
    juce::MemoryOutputStream out;
    if (container == "WAV")
    {
        // Past 4 GB of data the size goes into a ds64 chunk, as RF64 files have it.
        const bool large = dataBytes > 0xffffffffull - 64;
        out.write (large ? "RF64" : "RIFF", 4);
        out.writeInt (large ? -1 : (int) (juce::uint32) (dataBytes + 36));
        out.write ("WAVE", 4);
        if (large)
        {
            out.write ("ds64", 4);
            out.writeInt (28);
            // RIFF size is the whole file minus 8: the 72 header bytes after the size field (4
            // WAVE, 36 ds64, 24 fmt, 8 data header) plus the data.
            out.writeInt64 ((juce::int64) dataBytes + 36 + 36);
            out.writeInt64 ((juce::int64) dataBytes);
            out.writeInt64 (frames);
            out.writeInt (0);
        }
        out.write ("fmt ", 4);
        out.writeInt (16);
        // Every tag other than float, extensible sub-formats included, is written as plain PCM
        // with a 16-byte fmt chunk.
        out.writeShort ((short) (formatTag == 3 ? 3 : 1));
        out.writeShort ((short) channels);
        out.writeInt ((int) wavRate);
        out.writeInt ((int) (wavRate * (juce::uint32) bytesPerFrame()));
        out.writeShort ((short) bytesPerFrame());
        out.writeShort ((short) bits);
        out.write ("data", 4);
        out.writeInt (large ? -1 : (int) (juce::uint32) dataBytes);
        return out.getMemoryBlock();
    }

    // Any container other than WAV gets the AIFF layout; AIFF-C adds a 4-byte compression type and
    // a 2-byte empty name to the 18-byte COMM.
    const bool compressed = container == "AIFF-C";
    const int commSize = compressed ? 24 : 18;
    out.write ("FORM", 4);
    // FORM size counts the form type, COMM header and body, SSND header, and its offset and block
    // size fields, plus the data.
    out.writeIntBigEndian ((int) (juce::uint32) ((juce::uint64) (4 + 8 + commSize + 8 + 8) + dataBytes));
    out.write (compressed ? "AIFC" : "AIFF", 4);
    out.write ("COMM", 4);
    out.writeIntBigEndian (commSize);
    out.writeShortBigEndian ((short) channels);
    out.writeIntBigEndian ((int) (juce::uint32) frames);
    out.writeShortBigEndian ((short) bits);
    out.write (aiffRate, 10);
    if (compressed)
    {
        // A float type is written in lowercase however the source spelled it.
        out.write (compression.equalsIgnoreCase ("fl32") ? "fl32" : compression.toRawUTF8(), 4);
        out.writeShort (0); // an empty name, padded
    }
    out.write ("SSND", 4);
    out.writeIntBigEndian ((int) (juce::uint32) (8 + dataBytes));
    // Offset and block size are zero, so samples follow directly and match the dataOffset splice.
    out.writeIntBigEndian (0);
    out.writeIntBigEndian (0);
    return out.getMemoryBlock();
}

std::unique_ptr<juce::InputStream> AudioFileProbe::openCanonicalStream (const juce::File& file) const
{
    auto in = std::make_unique<juce::FileInputStream> (file);
    // Gives null when the file cannot be reopened or no sample data was found.
    if (! in->openedOk() || dataOffset < 0)
        return {};
    return std::make_unique<SplicedStream> (canonicalHeader(), std::move (in), dataOffset, frames * bytesPerFrame());
}
