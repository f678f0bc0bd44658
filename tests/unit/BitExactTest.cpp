// Proves that a change left the sound bit for bit as it was: every output sample of
// a grid of renders (double and float callbacks, mono and stereo, blocks of 1, 37,
// 256 and 4096 samples, 44.1 and 96 kHz, the golden settings, a busy one, the busy
// one automated, and sound-silence-sound through which the path comes to rest) is
// hashed and compared with the stored hashes.
// Set FB12_UPDATE_GOLDEN=1 to rewrite them on purpose.
#include "TestSupport.h"
#include "ReferenceSettings.h"

#include <map>

using namespace testsupport;

namespace
{
using Settings = ParameterValues;

struct Setting
{
    const char* name;
    Settings values;
    Settings automation;           // applied a third of the way in, and undone two thirds in
    double silentGapSeconds = 0.0; // silence between two stretches of sound
};

Settings busy()
{
    Settings s;
    float level = 0.35f;
    for (auto id : { ParamIndex::Band125, ParamIndex::Band175, ParamIndex::Band250, ParamIndex::Band350, ParamIndex::Band500,
                     ParamIndex::Band700, ParamIndex::Band1000, ParamIndex::Band1400, ParamIndex::Band2000,
                     ParamIndex::Band2800, ParamIndex::Band4000, ParamIndex::Band5600 })
        s.push_back ({ id, level += 0.05f });
    for (auto [id, v] : {
             std::pair { ParamIndex::Foundation, 0.6f },
             { ParamIndex::HighBloom, 0.4f },
             { ParamIndex::Focus, 30.0f },
             { ParamIndex::AirOn, 1.0f },
             { ParamIndex::AirFreq, 9000.0f },
             { ParamIndex::AirRes, 0.5f },
             { ParamIndex::DepthOn, 1.0f },
             { ParamIndex::DepthFreq, 90.0f },
             { ParamIndex::DepthRes, 0.4f },
             { ParamIndex::TimeLOn, 1.0f },
             { ParamIndex::TimeROn, 1.0f },
             { ParamIndex::TimeL, 4.0f },
             { ParamIndex::TimeR, 9.0f },
             { ParamIndex::Density, 0.7f },
             { ParamIndex::FloorNoise, 1.0f },
             { ParamIndex::Blend, 0.8f },
         })
        s.push_back ({ id, v });
    return s;
}

// The same without the noise floor, which never lets the path rest.
Settings quiet (Settings s)
{
    for (auto& [id, v] : s)
        if (id == ParamIndex::FloorNoise)
            v = 0.0f;
    return s;
}

std::vector<Setting> settings()
{
    const Settings automation {
        { ParamIndex::Band1000, 0.95f },
        { ParamIndex::Focus, -60.0f },
        { ParamIndex::Density, 0.2f },
        { ParamIndex::AirFreq, 3000.0f },
        { ParamIndex::Blend, 0.3f },
        { ParamIndex::Mute250, 1.0f },
    };
    std::vector<Setting> all;
    for (auto& reference : referenceSettings())
        all.push_back ({ reference.name, reference.values, {} });
    all.push_back ({ "busy", busy(), {} });
    all.push_back ({ "busy_automated", busy(), automation });
    // Sound, three seconds of silence (the path comes to rest), sound again.
    all.push_back ({ "busy_silence_busy", quiet (busy()), {}, 3.0 });
    return all;
}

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
juce::uint64 render (const Setting& s, int channels, int blockSize, double rate)
{
    PluginProcessor p;
    if (channels == 1)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::mono());
        p.setBusesLayout (layout);
    }
    for (auto& [id, v] : s.values)
        setParameter (p, id, v);
    p.prepareToPlay (rate, blockSize);
    p.getSignalPath().noiseSource->setSeed (1234);

    const int sound = 4410, gap = (int) (s.silentGapSeconds * rate);
    const int length = s.silentGapSeconds > 0.0 ? 2 * sound + gap : sound;
    const auto source = makeNoise (channels, length, 77, 0.5);
    juce::AudioBuffer<Sample> audio (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            audio.setSample (ch, i, i < sound || i >= sound + gap ? (Sample) source.getSample (ch, i) : Sample());

    // Values as they were before the automation steps, to undo them.
    Settings before;
    for (auto& [id, v] : s.automation)
    {
        auto& parameter = parameterOf (p, id);
        before.push_back ({ id, parameter.convertFrom0to1 (parameter.getValue()) });
    }

    juce::MidiBuffer midi;
    Hash hash;
    for (int start = 0; start < length; start += blockSize)
    {
        if (! s.automation.empty() && start <= length / 3 && start + blockSize > length / 3)
            for (auto& [id, v] : s.automation)
                setParameter (p, id, v);
        if (! s.automation.empty() && start <= 2 * length / 3 && start + blockSize > 2 * length / 3)
            for (auto& [id, v] : before)
                setParameter (p, id, v);
        const int n = juce::jmin (blockSize, length - start);
        juce::AudioBuffer<Sample> view (audio.getArrayOfWritePointers(), channels, start, n);
        p.processBlock (view, midi);
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < channels; ++ch)
                hash.add (view.getSample (ch, i));
    }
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
    for (const auto& s : settings())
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
