// Cost of each DSP block in nanoseconds per sample (one channel unless noted).
#include "DSP/Air/AirLowPass.h"
#include "DSP/Drive/CascadeShaper.h"
#include "DSP/Delay/StereoDelayLine.h"
#include "DSP/Filters/ParametricFilter.h"
#include "DSP/Drive/DensitySaturator.h"
#include "Engine/BandBank.h"
#include "Engine/LevelMatch.h"
#include "Engine/ResponseCurve.h"
#include "Engine/SignalPath.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

juce::AudioBuffer<double> noiseBlock (int channels)
{
    // The fixed seed gives every benchmark the same samples, each in [-0.5, 0.5).
    juce::Random r (7);
    juce::AudioBuffer<double> b (channels, blockSize);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            b.setSample (ch, i, r.nextDouble() - 0.5);
    return b;
}

void reportPerSample (benchmark::State& state, int samplesPerIteration)
{
    // Worked through: a stereo 512-sample block counts 1024 samples; at 10 microseconds per
    // iteration the rate is 1024e-9 / 1e-5 = 0.1024, and its inverse, 9.77, is the nanoseconds per
    // sample.
    state.SetItemsProcessed (state.iterations() * samplesPerIteration);
    // Inverted rate of "samples x 1e-9": nanoseconds per sample.
    state.counters["ns_per_sample"] = benchmark::Counter (samplesPerIteration * 1.0e-9,
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void shelf (benchmark::State& state, ParametricFilter::FilterType type, float freq, float q, float gain)
{
    ParametricFilter f (type);
    // Prepared for two channels of 512 samples, matching the stereo noise block.
    f.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    f.setFrequency (freq);
    f.setQ (q);
    f.setGain (gain);
    f.updateCoefficients();
    auto b = noiseBlock (2);
    for (auto _ : state)
    {
        f.process (b);
        benchmark::DoNotOptimize (b.getReadPointer (0));
    }
    // Both channels count, so the figure is per channel sample and compares with the one-channel
    // benchmarks.
    reportPerSample (state, 2 * blockSize);
}

void BM_LowShelf (benchmark::State& s) { shelf (s, ParametricFilter::LowShelf, 88.0f, 1.0f, 2.2f); }
void BM_HighShelf (benchmark::State& s) { shelf (s, ParametricFilter::HighShelf, 7600.0f, 0.5f, 7.0f); }

void BM_AirFilter (benchmark::State& state)
{
    // The context is given the rate before the filter is built on it.
    analog::SampleRateContext ctx;
    ctx.setSampleRate (sampleRate);
    AirLowPass air (ctx);
    air.setCutoffTarget (9000.0f);
    air.setResonanceTarget (0.6f);
    auto b = noiseBlock (1);
    for (auto _ : state)
    {
        double* d = b.getWritePointer (0);
        for (int i = 0; i < blockSize; ++i)
            d[i] = air.process (d[i]);
        benchmark::DoNotOptimize (d);
    }
    reportPerSample (state, blockSize);
}

void shaperRun (benchmark::State& state, int cascade, float volume)
{
    analog::SampleRateContext ctx;
    ctx.setSampleRate (sampleRate);
    CascadeShaper stage (ctx);
    stage.prepare (sampleRate);
    stage.selectCascade (cascade);
    stage.setVolume (volume);
    // The host's block size: the stage runs over the same samples in runs of it.
    const int run = (int) state.range (0);
    auto b = noiseBlock (1);
    for (auto _ : state)
    {
        for (int start = 0; start < blockSize; start += run)
            stage.processChannel (b.getWritePointer (0) + start, run, 0);
        benchmark::DoNotOptimize (b.getReadPointer (0));
    }
    // Counted per sample whatever the run length, so ns_per_sample at 16 and at 512 compare
    // directly and show the cost of the extra calls.
    reportPerSample (state, blockSize);
}

void hostBlockSizes (benchmark::internal::Benchmark* b)
{
    for (int n : { 16, 32, 64, 128, 512 })
        b->Arg (n);
    b->ArgName ("block");
}

void BM_ClipStage (benchmark::State& s) { shaperRun (s, CascadeShaper::ClipCascade, 0.7f); }
void BM_SineStage (benchmark::State& s) { shaperRun (s, CascadeShaper::SineCascade, 0.0085f); }

void BM_Delay (benchmark::State& state)
{
    StereoDelayLine d;
    d.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    d.useRamp = true;
    // The two delays differ: 12 ms is 576 samples and 30 ms is 1440 samples at 48 kHz.
    d.setDelayTimeMs (0, 12.0);
    d.setDelayTimeMs (1, 30.0);
    auto b = noiseBlock (2);
    for (auto _ : state)
    {
        d.process (b);
        benchmark::DoNotOptimize (b.getReadPointer (0));
    }
    reportPerSample (state, 2 * blockSize);
}

void BM_BandBank (benchmark::State& state)
{
    BandBank bank;
    bank.prepare (sampleRate);
    for (int k = 0; k < BandBank::numBands; ++k)
    {
        bank.setGainLinear (k, 0.7);
        // Band k takes centre frequency entry k + 1; entry 0 is not designed here.
        bank.setCoefficients (k, FilterBankDesign::designBand (Globals::centreFrequencies[(size_t) k + 1], 4.0f, sampleRate));
    }
    auto in = noiseBlock (2);
    juce::AudioBuffer<double> sum (2, blockSize);
    const auto tilt = FilterBankDesign::tiltGains (20.0f);
    std::array<std::array<double, 2>, BandBank::numBands> route {};
    // Every band is routed at 1.0 to both sides, so all bands feed both channel sums.
    for (auto& r : route)
        r = { 1.0, 1.0 };
    bank.setRouting (route);
    for (auto _ : state)
    {
        // Each iteration starts from an empty sum.
        sum.clear();
        bank.processAndSum (in.getArrayOfReadPointers(), sum.getArrayOfWritePointers(), 2, blockSize, BranchTilt { tilt.data() });
        benchmark::DoNotOptimize (sum.getReadPointer (0));
    }
    reportPerSample (state, 2 * blockSize);
}

// The busy setting as a path's values, plain or at an OS type.
PathSetting busySetting (int osType)
{
    SignalPath path (2, 2);
    for (int k = 0; k < Globals::numBands; ++k)
        path.setValue (bandGainParam (k), 0.5f + 0.5f * (float) k / 11.0f);
    for (const auto& [p, v] : { std::pair { ParamIndex::Foundation, 0.8f }, { ParamIndex::HighBloom, 0.6f }, { ParamIndex::Focus, 50.0f }, { ParamIndex::AirOn, 1.0f }, { ParamIndex::DepthOn, 1.0f }, { ParamIndex::TimeLOn, 1.0f }, { ParamIndex::TimeL, 12.0f }, { ParamIndex::Density, 0.7f }, { ParamIndex::Grain, 1.0f } })
        path.setValue (p, v);
    // A negative osType leaves OsOn and OsType unset; the benchmarks pass -1 for the plain case.
    if (osType >= 0)
    {
        path.setValue (ParamIndex::OsOn, 1.0f);
        path.setValue (ParamIndex::OsType, (float) osType);
    }
    return PathSetting::of (path);
}

// Match Level: from a new setting to its gain, the busy setting with the noise floor,
// plain and at OS type 2 (the thread that measures looks for a new setting every 5 or
// 25 ms: see LevelMatcher).
void BM_MatchLevelMeasurement (benchmark::State& state)
{
    LevelMatch match;
    // The argument, -1 or 2, picks the plain busy setting or the busy setting at OS type 2.
    const auto setting = busySetting ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (match.measure (setting, sampleRate));
}

// The response overlay: from a new setting to its curve (256 points), the initial
// settings and the busy setting, plain and at OS type 2 (the overlay's thread looks
// for a new setting every 5 ms).
void BM_ResponseCurveMeasurement (benchmark::State& state)
{
    // -2 measures a default SignalPath; any other argument goes to busySetting.
    const auto setting = state.range (0) == -2 ? PathSetting::of (SignalPath (2, 2)) : busySetting ((int) state.range (0));
    // The same 256 frequencies serve every iteration, so only the measurement is timed.
    const auto frequencies = ResponseCurve::logFrequencies (256);
    for (auto _ : state)
        benchmark::DoNotOptimize (ResponseCurve::measure (setting, sampleRate, frequencies));
}
} // namespace

BENCHMARK (BM_MatchLevelMeasurement)->Arg (-1)->Arg (2)->ArgName ("os_type")->Unit (benchmark::kMillisecond);
// os_type -2: the initial settings.
BENCHMARK (BM_ResponseCurveMeasurement)->Arg (-2)->Arg (-1)->Arg (2)->ArgName ("os_type")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LowShelf);
BENCHMARK (BM_HighShelf);
BENCHMARK (BM_AirFilter);
// Each shaper stage runs once per host block size, 16 to 512.
BENCHMARK (BM_ClipStage)->Apply (hostBlockSizes);
BENCHMARK (BM_SineStage)->Apply (hostBlockSizes);
BENCHMARK (BM_Delay);
BENCHMARK (BM_BandBank);
