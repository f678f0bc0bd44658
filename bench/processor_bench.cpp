// Real-time factor of the whole processor: seconds of 48 kHz stereo audio
// processed per CPU second, 512-sample blocks.
#include "PluginProcessor.h"
#include "PlatformPaths.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void set (PluginProcessor& p, const juce::String& id, float v)
{
    auto* param = p.getParameterState().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (v));
}

void makeBusy (PluginProcessor& p)
{
    for (int k = 0; k < 12; ++k)
        set (p, *parameterInfo (bandGainParam (k)).id, 0.5f + 0.5f * (float) k / 11.0f);
    set (p, PluginProcessor::pLSGainSldr, 0.8f);
    set (p, PluginProcessor::pHSGainSldr, 0.6f);
    set (p, PluginProcessor::pTiltSldr, 50.0f);
    set (p, PluginProcessor::pLpfActBtn, 1.0f);
    set (p, PluginProcessor::pLpfFreqSldr, 9000.0f);
    set (p, PluginProcessor::pLpfResSldr, 0.6f);
    set (p, PluginProcessor::pHpfActBtn, 1.0f);
    set (p, PluginProcessor::pHpfFreqSldr, 60.0f);
    set (p, PluginProcessor::pHpfResSldr, 0.5f);
    set (p, PluginProcessor::pLeftDelayActBtn, 1.0f);
    set (p, PluginProcessor::pRightDelayActBtn, 1.0f);
    set (p, PluginProcessor::pLeftDelaySldr, 12.0f);
    set (p, PluginProcessor::pRightDelaySldr, 30.0f);
    set (p, PluginProcessor::pDriveSldr, 0.7f);
    set (p, PluginProcessor::pFloorNoiseBtn, 1.0f);
}

void runProcessor (benchmark::State& state, bool busy, int osType)
{
    static juce::ScopedJuceInitialiser_GUI juceInit;
    static juce::TemporaryFile docs;
    docs.getFile().createDirectory();
    PlatformPaths::setCommonDocumentsOverride (docs.getFile());

    PluginProcessor p;
    if (busy)
        makeBusy (p);
    if (osType >= 0)
    {
        set (p, PluginProcessor::pOsBtn, 1.0f);
        set (p, PluginProcessor::pOsTypeSldr, (float) osType);
    }
    p.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random r (3);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.25f * (r.nextFloat() - 0.5f));
        state.ResumeTiming();
        p.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

void BM_Defaults (benchmark::State& s) { runProcessor (s, false, -1); }
void BM_Busy (benchmark::State& s) { runProcessor (s, true, -1); }
void BM_BusyOsType0 (benchmark::State& s) { runProcessor (s, true, 0); }
void BM_BusyOsType1 (benchmark::State& s) { runProcessor (s, true, 1); }
void BM_BusyOsType2 (benchmark::State& s) { runProcessor (s, true, 2); }
} // namespace

BENCHMARK (BM_Defaults)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Busy)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BusyOsType0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BusyOsType1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BusyOsType2)->Unit (benchmark::kMicrosecond);
