#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

// Levels by frequency, for the eye: the last fftSize() samples under a Hann window, as the
// power in a sixth of an octave around each display frequency (at least the three
// bins around it), scaled so that a sine reads its own peak level in dBFS wherever it
// falls between bins, and pink noise reads flat. Levels rise at once and fall by
// fallDecibelsPerSecond. Non-finite input is taken as silence, so the next clean
// samples read true again. Runs on the editor's side: it allocates in prepare only.
class FftAnalyser
{
public:
    static constexpr float floorDecibels = -120.0f;
    static constexpr float fallDecibelsPerSecond = 20.0f;

    // The transform: 4096 points at 48 kHz, scaled with the rate (a 12 Hz bin width).
    static int fftSizeFor (double sampleRate);

    void prepare (double sampleRate, const std::vector<double>& displayFrequencies);
    void reset();
    void push (const float* samples, int count) noexcept;
    // A new reading after elapsedSeconds.
    void update (double elapsedSeconds) noexcept;

    // One level per display frequency, dBFS; the floor above Nyquist.
    const std::vector<float>& decibels() const noexcept { return levels; }
    int fftSize() const noexcept { return size; }
    double sampleRate() const noexcept { return rate; }

private:
    double rate = 0.0;
    int size = 0;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window, history, scratch, levels;
    int written = 0; // where the next sample goes in history
    struct Band
    {
        int first = 0, last = -1; // bins, inclusive; empty above Nyquist
    };
    std::vector<Band> bands;
    float normalisation = 1.0f;
};
