// Proves that a change left the sound bit for bit as it was: every output sample of
// a grid of renders (double and float callbacks, mono and stereo, blocks of 1, 37,
// 256 and 4096 samples, 44.1 and 96 kHz, the golden settings, a busy one, the busy
// one automated, and sound-silence-sound through which the path comes to rest) is
// hashed and compared with the stored hashes.
// Set FB12_UPDATE_GOLDEN=1 to rewrite them on purpose.
#include "TestSupport.h"

#include <map>

using namespace testsupport;

namespace
{
using P = PluginProcessor;
using Settings = std::vector<std::pair<juce::String, float>>;

struct Setting
{
    const char* name;
    Settings values;
    Settings automation; // applied a third of the way in, and undone two thirds in
    double silentGapSeconds = 0.0; // silence between two stretches of sound
};

Settings busy()
{
    Settings s;
    float level = 0.35f;
    for (auto* id : { &P::p125HzGainSldr, &P::p175HzGainSldr, &P::p250HzGainSldr, &P::p350HzGainSldr, &P::p500HzGainSldr,
                      &P::p750HzGainSldr, &P::p1000HzGainSldr, &P::p1400HzGainSldr, &P::p2000HzGainSldr,
                      &P::p2800HzGainSldr, &P::p4000HzGainSldr, &P::p5600HzGainSldr })
        s.push_back ({ *id, level += 0.05f });
    for (auto [id, v] : { std::pair { &P::pLSGainSldr, 0.6f }, { &P::pHSGainSldr, 0.4f }, { &P::pTiltSldr, 30.0f },
                          { &P::pLpfActBtn, 1.0f }, { &P::pLpfFreqSldr, 9000.0f }, { &P::pLpfResSldr, 0.5f },
                          { &P::pHpfActBtn, 1.0f }, { &P::pHpfFreqSldr, 90.0f }, { &P::pHpfResSldr, 0.4f },
                          { &P::pLeftDelayActBtn, 1.0f }, { &P::pRightDelayActBtn, 1.0f }, { &P::pLeftDelaySldr, 4.0f },
                          { &P::pRightDelaySldr, 9.0f }, { &P::pDriveSldr, 0.7f }, { &P::pFloorNoiseBtn, 1.0f },
                          { &P::pMixSldr, 0.8f } })
        s.push_back ({ *id, v });
    return s;
}

// The same without the noise floor, which never lets the path rest.
Settings quiet (Settings s)
{
    for (auto& [id, v] : s)
        if (id == P::pFloorNoiseBtn)
            v = 0.0f;
    return s;
}

std::vector<Setting> settings()
{
    const Settings automation { { P::p1000HzGainSldr, 0.95f }, { P::pTiltSldr, -60.0f }, { P::pDriveSldr, 0.2f },
                                { P::pLpfFreqSldr, 3000.0f }, { P::pMixSldr, 0.3f }, { P::pMute250HzBtn, 1.0f } };
    return {
        { "defaults", {}, {} },
        { "bands_and_shelves", { { P::p125HzGainSldr, 0.9f }, { P::p750HzGainSldr, 0.5f }, { P::p2800HzGainSldr, 0.8f },
                                 { P::pLSGainSldr, 0.7f }, { P::pHSGainSldr, 0.4f }, { P::pTiltSldr, -40.0f },
                                 { P::pMute1000HzBtn, 1.0f }, { P::pABtn, 0.0f }, { P::pCBtn, 1.0f } }, {} },
        { "split_delay_density", { { P::p250HzGainSldr, 0.8f }, { P::p350HzGainSldr, 0.8f }, { P::pLeftDelayActBtn, 1.0f },
                                   { P::pRightDelayActBtn, 1.0f }, { P::pLeftDelaySldr, 3.0f }, { P::pRightDelaySldr, 7.5f },
                                   { P::pDriveSldr, 0.9f }, { P::pTXSldr, 4.0f }, { P::pABtn, 0.0f }, { P::pBBtn, 1.0f } }, {} },
        { "air_depth_parallel", { { P::p4000HzGainSldr, 1.0f }, { P::pLpfActBtn, 1.0f }, { P::pLpfFreqSldr, 8000.0f },
                                  { P::pLpfResSldr, 0.8f }, { P::pHpfActBtn, 1.0f }, { P::pHpfFreqSldr, 120.0f },
                                  { P::pHpfResSldr, 0.6f }, { P::pSumBtn, 1.0f }, { P::pPhaseFlipBtn, 1.0f },
                                  { P::pWetVolSldr, 4.0f }, { P::pMainOutSldr, -3.0f } }, {} },
        { "oversampled_0_noise", { { P::p1400HzGainSldr, 0.7f }, { P::pOsBtn, 1.0f }, { P::pOsTypeSldr, 0.0f },
                                   { P::pDriveSldr, 1.0f }, { P::pFloorNoiseBtn, 1.0f }, { P::pMixSldr, 0.8f } }, {} },
        { "oversampled_1", { { P::p500HzGainSldr, 0.7f }, { P::pOsBtn, 1.0f }, { P::pOsTypeSldr, 1.0f }, { P::pDriveSldr, 0.6f } }, {} },
        { "oversampled_2", { { P::p2000HzGainSldr, 0.7f }, { P::pOsBtn, 1.0f }, { P::pOsTypeSldr, 2.0f }, { P::pDriveSldr, 0.6f } }, {} },
        { "bypass", { { P::pBypassBtn, 1.0f }, { P::pOsBtn, 1.0f } }, {} },
        { "busy", busy(), {} },
        { "busy_automated", busy(), automation },
        // Sound, three seconds of silence (the path comes to rest), sound again.
        { "busy_silence_busy", quiet (busy()), {}, 3.0 },
    };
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
        before.push_back ({ id, p.getParameterState().getParameter (id)->convertFrom0to1 (p.getParameterState().getParameter (id)->getValue()) });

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
                            EXPECT_EQ (recorded[key], value) << key;
                    }
    if (update)
        ASSERT_TRUE (hashFile().replaceWithText (written.joinIntoString ("\n") + "\n"));
}
