#pragma once

// The grid the sound is guarded over: the fixed settings (the golden ones, a busy
// one, the busy one automated, and sound-silence-sound through which the path comes
// to rest), rendered through the real processor at a given callback precision,
// channel count, block size and rate.
#include "TestSupport.h"
#include "ReferenceSettings.h"

namespace testsupport
{
struct GridSetting
{
    const char* name;
    ParameterValues values;
    ParameterValues automation;    // applied a third of the way in, and undone two thirds in
    double silentGapSeconds = 0.0; // silence between two stretches of sound
};

inline ParameterValues busyReferenceSetting()
{
    ParameterValues s;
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
             { ParamIndex::Grain, 1.0f },
             { ParamIndex::Blend, 0.8f },
         })
        s.push_back ({ id, v });
    return s;
}

inline std::vector<GridSetting> gridSettings()
{
    const ParameterValues automation {
        { ParamIndex::Band1000, 0.95f },
        { ParamIndex::Focus, -60.0f },
        { ParamIndex::Density, 0.2f },
        { ParamIndex::AirFreq, 3000.0f },
        { ParamIndex::Blend, 0.3f },
        { ParamIndex::Mute250, 1.0f },
    };
    // The busy setting without the noise floor, which never lets the path rest.
    auto quiet = busyReferenceSetting();
    for (auto& [id, v] : quiet)
        if (id == ParamIndex::Grain)
            v = 0.0f;

    std::vector<GridSetting> all;
    for (auto& reference : referenceSettings())
        all.push_back ({ reference.name, reference.values, {} });
    all.push_back ({ "busy", busyReferenceSetting(), {} });
    all.push_back ({ "busy_automated", busyReferenceSetting(), automation });
    // Sound, three seconds of silence (the path comes to rest), sound again.
    all.push_back ({ "busy_silence_busy", quiet, {}, 3.0 });
    return all;
}

inline constexpr int gridSoundSamples = 4410;

// The whole output of one grid render (channels x samples).
template <typename Sample>
juce::AudioBuffer<Sample> renderGrid (const GridSetting& s, int channels, int blockSize, double rate)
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
    p.getSignalPath().grainNoise->setSeed (1234);

    const int sound = gridSoundSamples, gap = (int) (s.silentGapSeconds * rate);
    const int length = s.silentGapSeconds > 0.0 ? 2 * sound + gap : sound;
    const auto source = makeNoise (channels, length, 77, 0.5);
    juce::AudioBuffer<Sample> audio (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            audio.setSample (ch, i, i < sound || i >= sound + gap ? (Sample) source.getSample (ch, i) : Sample());

    // Values as they were before the automation steps, to undo them.
    ParameterValues before;
    for (auto& [id, v] : s.automation)
    {
        auto& parameter = parameterOf (p, id);
        before.push_back ({ id, parameter.convertFrom0to1 (parameter.getValue()) });
    }

    juce::MidiBuffer midi;
    forEachBlock (audio, blockSize, [&] (juce::AudioBuffer<Sample>& block, int start) {
        if (! s.automation.empty() && start <= length / 3 && start + blockSize > length / 3)
            for (auto& [id, v] : s.automation)
                setParameter (p, id, v);
        if (! s.automation.empty() && start <= 2 * length / 3 && start + blockSize > 2 * length / 3)
            for (auto& [id, v] : before)
                setParameter (p, id, v);
        p.processBlock (block, midi);
    });
    return audio;
}
} // namespace testsupport
