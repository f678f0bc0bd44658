#include "AudioFileProbe.h"

namespace
{
juce::String wavEncoding (int tag, int bits, bool& supported)
{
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
        default: return "format tag 0x" + juce::String::toHexString (tag).paddedLeft ('0', 4);
    }
}

// Walks the chunks after a 12-byte RIFF or FORM header; visit answers false to stop.
template <typename Visit>
void forEachChunk (juce::InputStream& in, bool bigEndian, Visit&& visit)
{
    in.setPosition (12);
    while (! in.isExhausted())
    {
        char id[4];
        if (in.read (id, 4) != 4)
            break;
        const auto size = (juce::uint32) (bigEndian ? in.readIntBigEndian() : in.readInt());
        const auto start = in.getPosition();
        if (! visit (juce::String (id, 4), size, start))
            break;
        in.setPosition (start + size + (size & 1));
    }
}

AudioFileProbe probeWav (juce::InputStream& in)
{
    AudioFileProbe p;
    p.container = "WAV";
    int tag = 0, channels = 0, bits = 0;
    forEachChunk (in, false, [&] (const juce::String& name, juce::uint32 size, juce::int64 start) {
        if (name == "fmt ")
        {
            tag = (juce::uint16) in.readShort();
            channels = in.readShort();
            in.readInt();
            in.readInt();
            in.readShort();
            bits = in.readShort();
            if (tag == 0xfffe && size >= 40)
            {
                in.readShort();
                in.readShort();
                in.readInt();
                tag = (juce::uint16) in.readShort(); // first two bytes of the sub-format
            }
        }
        else if (name == "data")
        {
            p.dataOffset = start;
            return false;
        }
        return true;
    });
    p.encoding = wavEncoding (tag, bits, p.supported);
    p.bytesPerFrame = channels * bits / 8;
    return p;
}

AudioFileProbe probeAiff (juce::InputStream& in, bool compressed)
{
    AudioFileProbe p;
    p.container = compressed ? "AIFF-C" : "AIFF";
    int channels = 0, bits = 0;
    juce::String compression = "NONE";
    forEachChunk (in, true, [&] (const juce::String& name, juce::uint32 size, juce::int64 start) {
        if (name == "COMM")
        {
            channels = in.readShortBigEndian();
            in.readIntBigEndian();
            bits = in.readShortBigEndian();
            in.skipNextBytes (10); // the sample rate as an 80-bit float
            if (compressed && size >= 22)
            {
                char type[4];
                in.read (type, 4);
                compression = juce::String (type, 4);
            }
        }
        else if (name == "SSND")
        {
            const auto offset = (juce::uint32) in.readIntBigEndian();
            p.dataOffset = start + 8 + offset;
            return false;
        }
        return true;
    });

    if (compression == "NONE" || compression == "sowt" || compression == "twos")
    {
        p.encoding = juce::String (bits) + "-bit PCM";
        p.supported = bits == 8 || bits == 16 || bits == 24 || bits == 32;
    }
    else if (compression.equalsIgnoreCase ("fl32"))
    {
        p.encoding = "32-bit float";
        p.supported = true;
        bits = 32;
    }
    else if (compression.equalsIgnoreCase ("fl64"))
        p.encoding = "64-bit float";
    else if (compression.equalsIgnoreCase ("ulaw"))
        p.encoding = juce::String::fromUTF8 ("\xc2\xb5-law");
    else if (compression.equalsIgnoreCase ("alaw"))
        p.encoding = "A-law";
    else
        p.encoding = "compression '" + compression.trim() + "'";
    p.bytesPerFrame = channels * bits / 8;
    return p;
}
} // namespace

AudioFileProbe AudioFileProbe::read (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    char magic[12] {};
    in.read (magic, 12);
    const juce::String head (magic, 4), form (magic + 8, 4);
    if ((head == "RIFF" || head == "RF64") && form == "WAVE")
        return probeWav (in);
    if (head == "FORM" && (form == "AIFF" || form == "AIFC"))
        return probeAiff (in, form == "AIFC");

    AudioFileProbe p;
    if (head == "fLaC")
        p.container = "FLAC";
    else if (head == "OggS")
        p.container = "Ogg";
    else if (juce::String (magic, 3) == "ID3" || ((juce::uint8) magic[0] == 0xff && ((juce::uint8) magic[1] & 0xe0) == 0xe0))
        p.container = "MP3";
    return p;
}
