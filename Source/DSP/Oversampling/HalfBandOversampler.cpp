/*
 * Implements the cascaded half-band oversampler. Each Stage owns an up filter and a down filter,
 * an output buffer twice its input length, and sliding histories per channel. processSamplesUp
 * runs the stages in order, each doubling the block into its own buffer. processSamplesDown walks
 * them back: each stage decimates its own buffer into the buffer of the stage below, and the first
 * stage writes the caller's output, after an optional alignment delay on the top-rate block. Both
 * filters sum their symmetric even taps with evenTapSums and add the centre tap separately.
 * initProcessing must run before processing so every buffer fits the largest block.
 */
#include "HalfBandOversampler.h"
#include "../Common/HotLoops.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
// Alignment of 8 lets a vector load start at any double in the history.
typedef double Lanes4 __attribute__ ((vector_size (32), aligned (8)));

// The even-tap sums of a symmetric half-band filter for n consecutive outputs:
// out[i * stride] = sum over t of (w[t] + w[H - 1 - t]) * fir[2t], where w is the
// window history + i (oldest first, H values) and the sum starts from 0 and adds
// the terms in order of t, exactly as the framework's stage does. Four outputs are
// summed side by side, each lane in its own chain.
FB12_HOT_CLONES
void evenTapSums (const double* history, int H, const double* fir, int evenTaps, double* out, int stride, int n) noexcept
{
    int i = 0;
    // Batches of four consecutive outputs; the scalar loop below finishes the remainder.
    for (; i + 4 <= n; i += 4)
    {
        Lanes4 sum { 0.0, 0.0, 0.0, 0.0 };
        const double* w = history + i;
        for (int t = 0; t < evenTaps; ++t)
        {
            // Lane k holds w[t] for output i + k, since each output's window starts one sample
            // later.
            const Lanes4 older = *reinterpret_cast<const Lanes4*> (w + t);
            const Lanes4 newer = *reinterpret_cast<const Lanes4*> (w + H - 1 - t);
            // Each lane adds its terms in the same order as the scalar loop, so the results match
            // bit for bit as long as nothing is fused.
            sum = sum + (older + newer) * fir[2 * t];
        }
        for (int lane = 0; lane < 4; ++lane)
            out[(i + lane) * stride] = sum[lane];
    }
    for (; i < n; ++i)
    {
        double sum = 0.0;
        const double* w = history + i;
        for (int t = 0; t < evenTaps; ++t)
            sum += (w[t] + w[H - 1 - t]) * fir[2 * t];
        out[i * stride] = sum;
    }
}

// One half-band design with the index arithmetic of its processing.
struct HalfBandFilter
{
    HalfBandFilter (float transitionWidth, float stopbandDb)
    {
        auto design = juce::dsp::FilterDesign<double>::designFIRLowpassHalfBandEquirippleMethod (transitionWidth, stopbandDb);
        length = (int) design->getFilterOrder() + 1;
        fir.assign (design->getRawCoefficients(), design->getRawCoefficients() + length);
        // Half-band designs have odd length: the even taps hold the history and the
        // centre tap meets the other phase.
        jassert (length % 2 == 1);
        // E.g. length 11 gives half 5, a window of 6 history values, and evenTaps 3, which pairs
        // fir[0], fir[2] and fir[4] with the mirrored values.
        half = length / 2;
        window = (length + 1) / 2;
        evenTaps = (half + 1) / 2;
    }

    int order() const noexcept { return length - 1; }

    std::vector<double> fir;
    int length = 0, half = 0, window = 0, evenTaps = 0;
};
} // namespace

//==============================================================================
class HalfBandOversampler::Stage
{
public:
    Stage (int channels, float widthUp, float dbUp, float widthDown, float dbDown)
        : numChannels (channels), up (widthUp, dbUp), down (widthDown, dbDown), oddDelay (down.half / 2 + 1)
    {
    }

    // The stage's filter delay in samples at its output rate; filterLatency converts it to
    // base-rate samples.
    double latency() const noexcept { return (double) (up.order() + down.order()) * 0.5f; }

    void prepare (int maxInput)
    {
        maximumInput = maxInput;
        buffer.setSize (numChannels, 2 * maxInput);
        // Each history keeps window - 1 old values in front of room for one whole block.
        upHistory.setSize (numChannels, up.window - 1 + maxInput);
        downHistory.setSize (numChannels, down.window - 1 + maxInput);
        oddHistory.setSize (numChannels, oddDelay + maxInput);
        reset();
    }

    void reset() noexcept
    {
        buffer.clear();
        upHistory.clear();
        downHistory.clear();
        oddHistory.clear();
    }

    juce::dsp::AudioBlock<double> processed (size_t numSamples) noexcept
    {
        return juce::dsp::AudioBlock<double> (buffer).getSubBlock (0, numSamples);
    }

    void processUp (const juce::dsp::AudioBlock<const double>& input) noexcept
    {
        const int n = (int) input.getNumSamples();
        jassert (n <= maximumInput);
        const int chans = juce::jmin ((int) input.getNumChannels(), numChannels);
        const int H = up.window;
        const double centre = up.fir[(size_t) up.half];
        // The second output of each pair is the centre tap times one history value
        // (an odd slot of the framework's buffer, always zero, when the index is odd).
        const int centreSlot = up.half + 1;
        for (int ch = 0; ch < chans; ++ch)
        {
            const double* x = input.getChannelPointer ((size_t) ch);
            double* h = upHistory.getWritePointer (ch);
            double* out = buffer.getWritePointer (ch);
            for (int i = 0; i < n; ++i)
                h[H - 1 + i] = 2 * x[i];

            // Even outputs of each pair are written with stride 2.
            evenTapSums (h, H, up.fir.data(), up.evenTaps, out, 2, n);
            for (int i = 0; i < n; ++i)
                out[2 * i + 1] = (centreSlot % 2 == 0 ? h[i + centreSlot / 2] : 0.0) * centre;

            // The newest H - 1 values move to the front for the next block; the ranges overlap,
            // hence memmove.
            std::memmove (h, h + n, sizeof (double) * (size_t) (H - 1));
        }
    }

    void processDown (juce::dsp::AudioBlock<double>& output) noexcept
    {
        const int n = (int) output.getNumSamples();
        jassert (n <= maximumInput);
        const int chans = juce::jmin ((int) output.getNumChannels(), numChannels);
        const int H = down.window;
        const double centre = down.fir[(size_t) down.half];
        for (int ch = 0; ch < chans; ++ch)
        {
            const double* in = buffer.getReadPointer (ch);
            double* h = downHistory.getWritePointer (ch);
            double* odd = oddHistory.getWritePointer (ch);
            double* out = output.getChannelPointer ((size_t) ch);
            for (int i = 0; i < n; ++i)
            {
                // Even-indexed samples feed the tap window and odd-indexed samples feed the
                // centre-tap delay line.
                h[H - 1 + i] = in[2 * i];
                odd[oddDelay + i] = in[2 * i + 1];
            }

            evenTapSums (h, H, down.fir.data(), down.evenTaps, out, 1, n);
            // The other phase meets the centre tap after a delay of oddDelay samples.
            for (int i = 0; i < n; ++i)
                out[i] += odd[i] * centre;

            std::memmove (h, h + n, sizeof (double) * (size_t) (H - 1));
            // Both histories slide by the block length so the next call continues where this one
            // ended.
            std::memmove (odd, odd + n, sizeof (double) * (size_t) oddDelay);
        }
    }

private:
    const int numChannels;
    HalfBandFilter up, down;
    const int oddDelay;
    int maximumInput = 0;
    juce::AudioBuffer<double> buffer, upHistory, downHistory, oddHistory;
};

//==============================================================================
HalfBandOversampler::HalfBandOversampler (size_t channels, size_t factorLog2) : numChannels (channels)
{
    // A factor of at most 16 keeps alignmentDelay, at most 15, inside the 32-slot carry of
    // delayForWholeSampleLatency.
    jassert (factorLog2 < 5 && channels > 0);
    // The framework's maximum-quality settings per stage.
    for (size_t n = 0; n < factorLog2; ++n)
    {
        // The first stage gets half the transition width, and each later stage relaxes its
        // stopband by 10 dB. E.g. n = 1 gives width 0.10 at -80 dB up and width 0.12 at -65 dB
        // down.
        const float widthUp = 0.10f * (n == 0 ? 0.5f : 1.0f);
        const float widthDown = 0.12f * (n == 0 ? 0.5f : 1.0f);
        stages.push_back (std::make_unique<Stage> ((int) channels, widthUp, -90.0f + 10.0f * (float) n, widthDown,
                                                   -75.0f + 10.0f * (float) n));
    }
}

HalfBandOversampler::~HalfBandOversampler() = default;

void HalfBandOversampler::initProcessing (size_t maximumNumberOfSamplesBeforeOversampling)
{
    // Each stage is prepared for its own input length, which doubles going up: 512 gives 512, 1024
    // and 2048 for three stages.
    auto samples = (int) maximumNumberOfSamplesBeforeOversampling;
    passThrough.setSize ((int) numChannels, samples);
    for (auto& stage : stages)
    {
        stage->prepare (samples);
        samples *= 2;
    }
}

void HalfBandOversampler::reset() noexcept
{
    passThrough.clear();
    alignmentHistory.clear();
    for (auto& stage : stages)
        stage->reset();
}

double HalfBandOversampler::filterLatency() const noexcept
{
    double latency = 0.0, order = 1.0;
    for (auto& stage : stages)
    {
        order *= 2.0;
        // Stage n's latency is in samples at 2^(n + 1) times the base rate, so it is divided by
        // that factor. The sum is in base-rate samples.
        latency += stage->latency() / order;
    }
    return latency;
}

void HalfBandOversampler::setWholeSampleLatency (bool on)
{
    const auto factor = (double) getOversamplingFactor();
    const auto latency = filterLatency();
    // E.g. factor 4 and latency 3.75 give ceil 4, so (4 - 3.75) * 4 = 1 oversampled sample of
    // delay.
    alignmentDelay = on ? (int) std::lround ((std::ceil (latency) - latency) * factor) : 0;
    // Keeps at least one slot so the buffer never has zero size.
    alignmentHistory.setSize ((int) numChannels, juce::jmax (1, alignmentDelay));
    alignmentHistory.clear();
}

double HalfBandOversampler::getLatencyInSamples() const noexcept
{
    // Both terms are multiples of 1 / factor, a power of two: the sum is exact.
    return filterLatency() + (double) alignmentDelay / (double) getOversamplingFactor();
}

void HalfBandOversampler::delayForWholeSampleLatency (const juce::dsp::AudioBlock<double>& oversampled) noexcept
{
    const int d = alignmentDelay, n = (int) oversampled.getNumSamples();
    const int channels = juce::jmin ((int) oversampled.getNumChannels(), alignmentHistory.getNumChannels());
    std::array<double, 32> carry;
    jassert (d <= (int) carry.size());
    for (int ch = 0; ch < channels; ++ch)
    {
        double* x = oversampled.getChannelPointer ((size_t) ch);
        double* held = alignmentHistory.getWritePointer (ch);
        // With d = 1 and n = 4, x = [a b c e] and held [h] become x = [h a b c] and held [e].
        if (n >= d)
        {
            std::memcpy (carry.data(), x + n - d, sizeof (double) * (size_t) d);
            std::memmove (x + d, x, sizeof (double) * (size_t) (n - d));
            std::memcpy (x, held, sizeof (double) * (size_t) d);
            std::memcpy (held, carry.data(), sizeof (double) * (size_t) d);
        }
        else
        {
            // The block is shorter than the delay: the oldest n held values come out, the rest
            // slide forward, and the whole block is appended to the history.
            std::memcpy (carry.data(), x, sizeof (double) * (size_t) n);
            std::memcpy (x, held, sizeof (double) * (size_t) n);
            std::memmove (held, held + n, sizeof (double) * (size_t) (d - n));
            std::memcpy (held + d - n, carry.data(), sizeof (double) * (size_t) n);
        }
    }
}

juce::dsp::AudioBlock<double> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept
{
    if (stages.empty())
    {
        // Factor 1: the input is copied into a writable buffer, and processSamplesDown copies it
        // back.
        auto copy = juce::dsp::AudioBlock<double> (passThrough).getSubBlock (0, input.getNumSamples());
        copy = copy.getSubsetChannelBlock (0, juce::jmin (copy.getNumChannels(), input.getNumChannels()));
        copy.copyFrom (input);
        return copy;
    }

    stages.front()->processUp (input);
    // Each stage's output, twice its input length, becomes the next stage's input.
    auto block = stages.front()->processed (input.getNumSamples() * 2);
    for (size_t s = 1; s < stages.size(); ++s)
    {
        stages[s]->processUp (block);
        block = stages[s]->processed (block.getNumSamples() * 2);
    }
    return block;
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept
{
    if (stages.empty())
    {
        auto copy = juce::dsp::AudioBlock<double> (passThrough).getSubBlock (0, output.getNumSamples());
        output.copyFrom (copy.getSubsetChannelBlock (0, juce::jmin (copy.getNumChannels(), output.getNumChannels())));
        return;
    }

    if (alignmentDelay > 0)
        delayForWholeSampleLatency (stages.back()->processed (output.getNumSamples() << stages.size()));
    for (size_t s = stages.size() - 1; s > 0; --s)
    {
        auto lower = stages[s - 1]->processed (output.getNumSamples() << s);
        // Stage s decimates its own buffer into the buffer of the stage below it.
        stages[s]->processDown (lower);
    }
    stages.front()->processDown (output);
}
