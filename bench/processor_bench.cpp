// Real-time factor of the whole processor: seconds of 48 kHz stereo audio
// processed per CPU second, through the float callback, at block sizes 16 to 4096.
#include "Plugin/PluginProcessor.h"
#include "Engine/AnalyserFeed.h"
#include "Base/PlatformPaths.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr double sampleRate = 48000.0;

void set (PluginProcessor& p, ParamIndex id, float v)
{
    auto* param = p.getParameterState().getParameter (parameterIdOf (id));
    param->setValueNotifyingHost (param->convertTo0to1 (v));
}

void makeBusy (PluginProcessor& p, bool noiseFloor)
{
    for (int k = 0; k < 12; ++k)
        set (p, bandGainParam (k), 0.5f + 0.5f * (float) k / 11.0f);
    set (p, ParamIndex::Foundation, 0.8f);
    set (p, ParamIndex::HighBloom, 0.6f);
    set (p, ParamIndex::Focus, 50.0f);
    set (p, ParamIndex::AirOn, 1.0f);
    set (p, ParamIndex::AirFreq, 9000.0f);
    set (p, ParamIndex::AirRes, 0.6f);
    set (p, ParamIndex::DepthOn, 1.0f);
    set (p, ParamIndex::DepthFreq, 60.0f);
    set (p, ParamIndex::DepthRes, 0.5f);
    set (p, ParamIndex::TimeLOn, 1.0f);
    set (p, ParamIndex::TimeROn, 1.0f);
    set (p, ParamIndex::TimeL, 12.0f);
    set (p, ParamIndex::TimeR, 30.0f);
    set (p, ParamIndex::Density, 0.7f);
    set (p, ParamIndex::Grain, noiseFloor ? 1.0f : 0.0f);
}

struct Run
{
    bool busy = false;
    int osType = -1; // -1: no oversampling
    bool bypassed = false;
    bool noiseFloor = true;
    bool silence = false; // after the warm-up's sound, silence is timed
    bool matchLevel = false;
    bool analysed = false; // the editor's response overlay open: the analyser's feed takes every block
};

// Plays the host's part: a stream of distinct blocks of noise, each processed once,
// with nothing else between the process calls.
void runProcessor (benchmark::State& state, const Run& run)
{
    // Kept for the life of the process: shut down among the other statics at exit, the
    // framework crashed (after every result was out, but the run failed).
    static auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInit);
    static juce::TemporaryFile docs;
    docs.getFile().createDirectory();
    PlatformPaths::setCommonDocumentsOverride (docs.getFile());

    const int blockSize = (int) state.range (0);
    PluginProcessor p;
    if (run.busy)
        makeBusy (p, run.noiseFloor);
    if (run.osType >= 0)
    {
        set (p, ParamIndex::OsOn, 1.0f);
        set (p, ParamIndex::OsType, (float) run.osType);
    }
    if (run.bypassed)
        set (p, ParamIndex::Bypass, 1.0f);
    p.prepareToPlay (sampleRate, blockSize);
    if (run.matchLevel)
    {
        // Its gain in place before the warm-up: the audio thread's share is timed.
        p.setMatchLevel (true);
        juce::Thread::sleep (50);
        while (p.matchLevelReading().pending)
            juce::Thread::sleep (5);
    }

    // Half a second of input, played round and round.
    const int length = juce::jmax (24000 / blockSize, 1) * blockSize;
    juce::AudioBuffer<float> input (2, length);
    juce::Random r (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            input.setSample (ch, i, 0.25f * (r.nextFloat() - 0.5f));
    juce::AudioBuffer<float> audio (input);

    juce::MidiBuffer midi;
    int start = 0;
    // Eight seconds before timing: the filters' coefficient glides from the defaults to
    // the setting have arrived (their rate follows the block size: at 16 samples they
    // take seconds), and the block cost measured is the steady one.
    for (int played = 0; played < 8 * (int) sampleRate; played += blockSize)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, blockSize);
        p.processBlock (block, midi);
        start = (start + blockSize) % length;
    }
    if (run.silence)
    {
        // The sound stops: ten seconds for every tail to die away, then silence is timed.
        input.clear();
        audio.clear();
        for (int played = 0; played < 10 * (int) sampleRate; played += blockSize)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, 0, blockSize);
            p.processBlock (block, midi);
        }
    }
    audio.makeCopyOf (input, true);
    start = 0;
    auto& feed = p.analyserFeed();
    std::vector<float> drainedIn ((size_t) AnalyserFeed::capacity), drainedOut ((size_t) AnalyserFeed::capacity);
    feed.setListening (run.analysed);
    for (auto _ : state)
    {
        if (feed.framesReady() > AnalyserFeed::capacity / 2)
        {
            // The editor's reader, which runs on its own thread in a real session.
            state.PauseTiming();
            feed.read (drainedIn.data(), drainedOut.data(), AnalyserFeed::capacity);
            state.ResumeTiming();
        }
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, blockSize);
        p.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        start += blockSize;
        if (start == length)
        {
            // Keeps the input's level from feeding back the output over many rounds.
            state.PauseTiming();
            audio.makeCopyOf (input, true);
            start = 0;
            state.ResumeTiming();
        }
    }
    const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

void BM_Defaults (benchmark::State& s) { runProcessor (s, {}); }
void BM_Busy (benchmark::State& s) { runProcessor (s, { true }); }
void BM_BusyOsType0 (benchmark::State& s) { runProcessor (s, { true, 0 }); }
void BM_BusyOsType1 (benchmark::State& s) { runProcessor (s, { true, 1 }); }
void BM_BusyOsType2 (benchmark::State& s) { runProcessor (s, { true, 2 }); }
// The plug-in's own share of a bypassed call: a delayed copy and the conversions.
void BM_Bypassed (benchmark::State& s) { runProcessor (s, { false, -1, true }); }
// Without the noise floor: sound, and digital silence once every tail has died away.
void BM_BusyQuiet (benchmark::State& s) { runProcessor (s, { true, -1, false, false }); }
void BM_BusyQuietSilence (benchmark::State& s) { runProcessor (s, { true, -1, false, false, true }); }
// Match Level on: a gain on Main Out's ramp, the measuring on a thread of its own.
void BM_BusyMatchLevel (benchmark::State& s) { runProcessor (s, { true, -1, false, true, false, true }); }
void BM_BusyAnalysed (benchmark::State& s) { runProcessor (s, { true, -1, false, true, false, false, true }); }

void blockSizes (benchmark::internal::Benchmark* b)
{
    for (int n : { 16, 32, 64, 128, 512, 4096 })
        b->Arg (n);
    b->ArgName ("block")->Unit (benchmark::kMicrosecond);
}
} // namespace

BENCHMARK (BM_Defaults)->Apply (blockSizes);
BENCHMARK (BM_Busy)->Apply (blockSizes);
BENCHMARK (BM_BusyOsType0)->Apply (blockSizes);
BENCHMARK (BM_BusyOsType1)->Apply (blockSizes);
BENCHMARK (BM_BusyOsType2)->Apply (blockSizes);
BENCHMARK (BM_Bypassed)->Apply (blockSizes);
BENCHMARK (BM_BusyQuiet)->Apply (blockSizes);
BENCHMARK (BM_BusyMatchLevel)->Apply (blockSizes);
BENCHMARK (BM_BusyAnalysed)->Apply (blockSizes);
BENCHMARK (BM_BusyQuietSilence)->Apply (blockSizes);
