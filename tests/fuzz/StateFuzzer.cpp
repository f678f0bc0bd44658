// libFuzzer target: arbitrary bytes as a host state and as the shared Default preset
// file. Any crash, hang or sanitizer report fails the run, and so does output that is
// not finite single-precision audio after the fuzzed state was loaded, output that
// stays silent for a sounding input even with the dry signal fully mixed in, and an
// input that takes longer than a second.
#include "Plugin/PluginProcessor.h"
#include "Base/PlatformPaths.h"

#include <juce_events/juce_events.h>

#include <ctime>

namespace
{
juce::File sandbox;

// The loudest output sample of a 1,024-sample sine at half scale, after checking
// that every sample is finite.
float playAndMeasure (PluginProcessor& processor)
{
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    float loudest = 0.0f;
    for (int block = 0; block < 4; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                audio.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (block * 256 + i) + (float) ch));
        processor.processBlock (audio, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                if (! std::isfinite (audio.getSample (ch, i)))
                    __builtin_trap();
                if (block == 3)
                    loudest = std::max (loudest, std::abs (audio.getSample (ch, i)));
            }
    }
    return loudest;
}

// A state may silence the effect's own sound (every band down, Blend fully wet),
// never the dry signal: when the output is silent, it must sound once Blend is
// fully dry.
void expectPlayableOutput (PluginProcessor& processor)
{
    constexpr float silence = 1.0e-6f; // -120 dB below the input
    if (playAndMeasure (processor) >= silence)
        return;
    auto& state = processor.getParameterState();
    state.getParameter (parameterIdOf (ParamIndex::Blend))->setValueNotifyingHost (0.0f);
    state.getParameter (parameterIdOf (ParamIndex::ParDelta))->setValueNotifyingHost (0.0f);
    state.getParameter (parameterIdOf (ParamIndex::Bypass))->setValueNotifyingHost (0.0f);
    processor.releaseResources();
    if (playAndMeasure (processor) < silence)
    {
        std::fprintf (stderr, "fb12 fuzz: the output is silent for a sounding input, the dry signal too\n");
        __builtin_trap();
    }
}

// Any one input must be handled well within a second (a host loads states on its
// message thread); the sanitizers' own slowdown is included. Counted in this
// thread's processor time: on a shared machine the wall clock also counts the
// moments another machine's work holds the processor.
double threadMilliseconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return 1000.0 * (double) t.tv_sec + 1.0e-6 * (double) t.tv_nsec;
}

struct SecondLimit
{
    ~SecondLimit()
    {
        const auto ms = threadMilliseconds() - start;
        if (ms > 1000.0)
        {
            std::fprintf (stderr, "fb12 fuzz: one input took %.0f ms\n", ms);
            __builtin_trap();
        }
    }
    double start = threadMilliseconds();
};
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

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
    SecondLimit limit;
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
