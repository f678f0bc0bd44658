// Proves that a change left the sound bit for bit as it was: every output sample of
// a grid of renders (double and float callbacks, mono and stereo, blocks of 1, 37,
// 256 and 4096 samples, 44.1 and 96 kHz, the golden settings, a busy one, the busy
// one automated, and sound-silence-sound through which the path comes to rest) is
// hashed and compared with the stored hashes.
// Set FB12_UPDATE_GOLDEN=1 to rewrite them on purpose.
#include "ReferenceRenders.h"

#include <map>

using namespace testsupport;

namespace
{
// FNV-1a over the samples' bit patterns.
struct Hash
{
    juce::uint64 value = 1469598103934665603ull;
    template <typename T>
    void add (T sample)
    {
        unsigned char bytes[sizeof (T)];
        std::memcpy (bytes, &sample, sizeof (T));
        for (auto b : bytes)
            value = (value ^ b) * 1099511628211ull;
    }
};

template <typename Sample>
juce::uint64 render (const GridSetting& s, int channels, int blockSize, double rate)
{
    const auto audio = renderGrid<Sample> (s, channels, blockSize, rate);
    Hash hash;
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < channels; ++ch)
            hash.add (audio.getSample (ch, i));
    return hash.value;
}

juce::File hashFile() { return juce::File (FB12_GOLDEN_DIR).getChildFile ("bit_exact.txt"); }
} // namespace

TEST (BitExact, EveryOutputSampleHashesAsRecorded)
{
    std::map<juce::String, juce::String> recorded;
    {
        juce::StringArray lines;
        lines.addLines (hashFile().loadFileAsString().trim());
        for (auto& line : lines)
            if (line.isNotEmpty())
                recorded[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromFirstOccurrenceOf (" ", false, false);
    }
    const bool update = juce::SystemStats::getEnvironmentVariable ("FB12_UPDATE_GOLDEN", {}) == "1";
    juce::StringArray written;
    for (const auto& s : gridSettings())
        for (bool doublePrecision : { true, false })
            for (int channels : { 1, 2 })
                for (int block : { 1, 37, 256, 4096 })
                    for (double rate : { 44100.0, 96000.0 })
                    {
                        const auto key = juce::String (s.name) + "/" + (doublePrecision ? "double" : "float") + "/"
                                         + juce::String (channels) + "ch/" + juce::String (block) + "/" + juce::String ((int) rate);
                        const auto value = juce::String::toHexString ((juce::int64) (doublePrecision ? render<double> (s, channels, block, rate)
                                                                                                     : render<float> (s, channels, block, rate)));
                        written.add (key + " " + value);
                        if (! update)
                        {
                            EXPECT_EQ (recorded[key], value) << key;
                        }
                    }
    if (update)
    {
        ASSERT_TRUE (hashFile().replaceWithText (written.joinIntoString ("\n") + "\n"));
    }
}
