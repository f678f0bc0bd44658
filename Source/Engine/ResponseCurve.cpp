#include "ResponseCurve.h"
#include "SignalPath.h"

#include <cmath>

namespace
{
constexpr int blockSize = 512;
// Quieter than this (relative to the impulse) the response has died away.
constexpr double silentRelative = 1.0e-6, remainderRelative = 1.0e-5, stuckRelative = 1.0e-3;
constexpr double settleSeconds = 0.5, finestBinsSeconds = 2.0;
} // namespace

std::vector<double> ResponseCurve::logFrequencies (int count)
{
    std::vector<double> f ((size_t) count);
    for (int i = 0; i < count; ++i)
        f[(size_t) i] = lowest * std::pow (highest / lowest, count > 1 ? (double) i / (double) (count - 1) : 0.0);
    return f;
}

std::optional<ResponseCurve::Curve> ResponseCurve::measure (const PathSetting& setting, double sampleRate, std::vector<double> frequencies,
                                                            const std::function<bool()>& stop)
{
    auto measured = setting;
    measured.values[(size_t) ParamIndex::Grain] = 0.0f; // a response, not a noise
    // Two identical paths, one given the impulse: the response is their difference.
    // A silent path's output may sit a few rounding steps off zero (the DC blockers'
    // single precision), and that is no part of the response.
    std::array<std::unique_ptr<SignalPath>, 2> paths { measured.makePath (sampleRate, blockSize), measured.makePath (sampleRate, blockSize) };

    // Past the latency and the delays the render may stop once a whole block is quiet.
    const auto delayOf = [&measured] (ParamIndex on, ParamIndex time) {
        return measured.values[(size_t) on] != 0.0f ? (double) measured.values[(size_t) time] : 0.0;
    };
    const double delayMs = std::max (delayOf (ParamIndex::TimeLOn, ParamIndex::TimeL), delayOf (ParamIndex::TimeROn, ParamIndex::TimeR));
    const int quietFrom = paths[0]->latencySamples() + (int) std::ceil (delayMs * 0.001 * sampleRate) + blockSize;
    const int longest = (int) (longestSeconds * sampleRate);

    // Left is the real part, right the imaginary: one transform for both.
    std::vector<juce::dsp::Complex<float>> h ((size_t) juce::nextPowerOfTwo (longest));
    std::array<juce::AudioBuffer<double>, 2> blocks { juce::AudioBuffer<double> (2, blockSize), juce::AudioBuffer<double> (2, blockSize) };
    const auto step = [&] (bool impulse) {
        for (size_t p = 0; p < 2; ++p)
        {
            blocks[p].clear();
            if (p == 1 && impulse)
                for (int ch = 0; ch < 2; ++ch)
                    blocks[p].setSample (ch, 0, impulseLevel);
            paths[p]->process (blocks[p]);
        }
    };

    // Past the start-up fade and the glides to the setting.
    for (int i = 0; i < (int) (settleSeconds * sampleRate) / blockSize; ++i)
    {
        if (stop && stop())
            return std::nullopt;
        step (false);
    }
    int rendered = 0;
    double previousPeak = 0.0;
    juce::dsp::Complex<float> previousLast {};
    std::optional<juce::dsp::Complex<float>> stuck;
    while (rendered < longest)
    {
        if (stop && stop())
            return std::nullopt;
        step (rendered == 0);
        double peak = 0.0;
        bool constant = rendered > 0;
        for (int i = 0; i < blockSize; ++i)
        {
            const double left = blocks[1].getSample (0, i) - blocks[0].getSample (0, i);
            const double right = blocks[1].getSample (1, i) - blocks[0].getSample (1, i);
            const juce::dsp::Complex<float> y { (float) (left / impulseLevel), (float) (right / impulseLevel) };
            h[(size_t) (rendered + i)] = y;
            constant = constant && y == previousLast;
            previousLast = y;
            peak = std::max (peak, std::max (std::abs (left), std::abs (right)));
        }
        rendered += blockSize;
        // Died away: quiet, and what is left of a slow decay (a DC blocker's, which
        // holds the lowest frequencies) adds up to little even over its whole length.
        const double ratio = previousPeak > 0.0 ? peak / previousPeak : 0.0;
        if (rendered >= quietFrom && peak < silentRelative * impulseLevel
            && (peak == 0.0 || (ratio < 1.0 && peak * blockSize / (1.0 - ratio) < remainderRelative * impulseLevel)))
            break;
        // Or stuck: a DC blocker's single precision may come to rest a rounding step
        // away from where it would without the impulse. Held through the whole
        // transform that step is a constant, which touches no frequency but 0 Hz.
        if (rendered >= quietFrom && constant && peak < stuckRelative * impulseLevel)
        {
            stuck = previousLast;
            break;
        }
        previousPeak = peak;
    }
    if (stop && stop())
        return std::nullopt;
    // Zero-padded to at least a fixed resolution (0.37 Hz at 48 kHz), fine enough to
    // interpolate between bins at 20 Hz and in a delay's comb.
    const int length = juce::nextPowerOfTwo (std::max (rendered, (int) (finestBinsSeconds * sampleRate)));
    h.resize ((size_t) length);
    if (stuck)
        std::fill (h.begin() + rendered, h.end(), *stuck);
    std::vector<juce::dsp::Complex<float>> spectrum ((size_t) length);
    juce::dsp::FFT (juce::roundToInt (std::log2 ((double) length))).perform (h.data(), spectrum.data(), false);

    // A side's bin k from the joint transform Z: L = (Z[k] + conj Z[N-k]) / 2,
    // R = (Z[k] - conj Z[N-k]) / 2i.
    const auto sideAt = [&] (size_t k) {
        const auto z = spectrum[k], mirror = std::conj (spectrum[(size_t) length - k & (size_t) (length - 1)]);
        return std::array<float, 2> { std::abs (z + mirror) * 0.5f, std::abs (z - mirror) * 0.5f };
    };
    Curve curve;
    curve.frequencies = std::move (frequencies);
    for (auto& side : curve.decibels)
        side.reserve (curve.frequencies.size());
    for (double f : curve.frequencies)
    {
        // The bins are exact samples of the response; between them, interpolated.
        const double bin = juce::jlimit (0.0, (double) length / 2 - 1.0, f * (double) length / sampleRate);
        const auto k = (size_t) bin;
        const double t = bin - (double) k;
        const auto below = sideAt (k), above = sideAt (k + 1);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            const double magnitude = (1.0 - t) * below[ch] + t * above[ch];
            curve.decibels[ch].push_back (20.0 * std::log10 (std::max (1.0e-12, magnitude)));
        }
    }
    for (size_t i = 0; i < curve.frequencies.size(); ++i)
        curve.sidesDiffer = curve.sidesDiffer || std::abs (curve.decibels[0][i] - curve.decibels[1][i]) > 0.01;
    return curve;
}
