/*
 * Turns pushed samples into per-band dB levels: prepare must run first to size the transform and
 * build the window, buffers and bands, push fills a circular history, and update windows that
 * history oldest first, transforms it and sums each band's bin powers into a level that falls
 * slowly.
 */
#include "FftAnalyser.h"

#include <cmath>

int FftAnalyser::fftSizeFor (double sampleRate)
{
    // At 44100 Hz, 4096 × 44100 / 48000 rounds to 3763, whose next power of two is 4096; at 96 kHz
    // the size is 8192.
    return juce::jlimit (512, 32768, juce::nextPowerOfTwo ((int) std::lround (4096.0 * sampleRate / 48000.0)));
}

void FftAnalyser::prepare (double sampleRate, const std::vector<double>& displayFrequencies)
{
    rate = sampleRate;
    size = fftSizeFor (sampleRate);
    fft = std::make_unique<juce::dsp::FFT> (juce::roundToInt (std::log2 ((double) size)));
    window.resize ((size_t) size);
    for (int n = 0; n < size; ++n)
        window[(size_t) n] = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) n / (float) size);
    history.assign ((size_t) size, 0.0f);
    // Twice the size, because the frequency-only transform works in place over 2N floats.
    scratch.assign ((size_t) (2 * size), 0.0f);

    // A sine of amplitude A on a bin: |X| = A N / 4 under the Hann window, and the
    // window's noise bandwidth is 1.5 bins, so a band holding all of it sums to
    // 1.5 (A N / 4)^2.
    normalisation = 1.0f / (1.5f * (float) size * (float) size / 16.0f);

    const double binHz = sampleRate / (double) size;
    const int topBin = size / 2 - 1;
    bands.clear();
    for (double f : displayFrequencies)
    {
        Band band;
        if (f < sampleRate / 2.0)
        {
            const int nearest = (int) std::lround (f / binHz);
            // The band runs from a semitone below f to a semitone above it, widened to at least
            // nearest-1..nearest+1 and kept within bins 1..topBin; 1 kHz at 48 kHz (11.72 Hz bins,
            // nearest 85) gives bins 81 to 90.
            band.first = juce::jmax (1, juce::jmin ((int) std::ceil (f * std::pow (2.0, -1.0 / 12.0) / binHz), nearest - 1));
            band.last = juce::jmin (topBin, juce::jmax ((int) std::floor (f * std::pow (2.0, 1.0 / 12.0) / binHz), nearest + 1));
        }
        bands.push_back (band);
    }
    levels.assign (displayFrequencies.size(), floorDecibels);
    written = 0;
}

void FftAnalyser::reset()
{
    std::fill (history.begin(), history.end(), 0.0f);
    std::fill (levels.begin(), levels.end(), floorDecibels);
    written = 0;
}

void FftAnalyser::push (const float* samples, int count) noexcept
{
    if (size == 0)
        return;
    for (int i = 0; i < count; ++i)
    {
        history[(size_t) written] = std::isfinite (samples[i]) ? samples[i] : 0.0f;
        written = (written + 1) % size;
    }
}

void FftAnalyser::update (double elapsedSeconds) noexcept
{
    if (size == 0)
        return;
    // Oldest first, windowed.
    for (int n = 0; n < size; ++n)
        scratch[(size_t) n] = history[(size_t) ((written + n) % size)] * window[(size_t) n];
    std::fill (scratch.begin() + size, scratch.end(), 0.0f);
    fft->performFrequencyOnlyForwardTransform (scratch.data(), true);

    // A negative elapsed time counts as none, so the fall never raises a level.
    const float fall = fallDecibelsPerSecond * (float) juce::jmax (0.0, elapsedSeconds);
    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto& band = bands[i];
        float power = 0.0f;
        for (int k = band.first; k <= band.last; ++k)
            power += scratch[(size_t) k] * scratch[(size_t) k];
        // The tiny offset keeps log10 finite on silence.
        const float reading = band.last < band.first ? floorDecibels : juce::jmax (floorDecibels, 10.0f * std::log10 (power * normalisation + 1.0e-30f));
        levels[i] = juce::jmax (reading, levels[i] - fall);
    }
}
