// libFuzzer target: arbitrary bytes as a host state and as the shared Default preset
// file. Any crash, hang or sanitizer report fails the run, and so does output that is
// not finite single-precision audio after the fuzzed state was loaded.
#include "PluginProcessor.h"
#include "PlatformPaths.h"

#include <juce_events/juce_events.h>

namespace
{
juce::File sandbox;

void expectPlayableOutput (PluginProcessor& processor)
{
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                audio.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (block * 256 + i) + (float) ch));
        processor.processBlock (audio, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                if (! std::isfinite (audio.getSample (ch, i)))
                    __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::MessageManager::getInstance();
    sandbox = juce::File::createTempFile ("fb12-fuzz");
    sandbox.createDirectory();
    PlatformPaths::setCommonDocumentsOverride (sandbox);
    PlatformPaths::setUserSettingsOverride (sandbox);
    std::atexit ([] { sandbox.deleteRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    {
        // As a host state, over a processor that already holds one.
        PluginProcessor processor (PluginProcessor::DefaultPreset::skip);
        processor.setStateInformation (data, (int) size);
        expectPlayableOutput (processor);
    }
    {
        // As the shared Default preset that every new instance loads.
        const auto presets = PlatformPaths::presetRootFolder();
        presets.createDirectory();
        presets.getChildFile ("Default.FB12preset").replaceWithData (data, size);
        PluginProcessor processor;
        expectPlayableOutput (processor);
    }
    return 0;
}
