#include "FrequencyResponse.h"
#include "Engine/SignalPath.h"

#include <juce_dsp/juce_dsp.h>

FrequencyResponse FrequencyResponse::measure (PluginProcessor& processor, double rate, int points)
{
    constexpr int block = 512;
    constexpr double impulseLevel = 0.1; // -20 dBFS: the saturation stays gentle
    processor.prepareToPlay (rate, block);
    processor.getSignalPath().setRestAllowed (false); // the filters' response, not the rest
    juce::MidiBuffer midi;

    // Past the fades of the first preparation and every ramp.
    juce::AudioBuffer<double> settle (2, block);
    for (int i = 0; i < (int) (0.5 * rate) / block; ++i)
    {
        settle.clear();
        processor.processBlock (settle, midi);
    }

    // Long enough for the slowest resonance (Depth at 10 Hz with full Edge Depth).
    const int length = juce::nextPowerOfTwo ((int) (3.0 * rate));
    juce::AudioBuffer<double> h (2, length);
    h.clear();
    h.setSample (0, 0, impulseLevel);
    h.setSample (1, 0, impulseLevel);
    for (int start = 0; start < length; start += block)
    {
        juce::AudioBuffer<double> view (h.getArrayOfWritePointers(), 2, start, block);
        processor.processBlock (view, midi);
    }

    FrequencyResponse r;
    r.sampleRate = rate;
    r.frequencies = ResponseCurve::logFrequencies (points);
    // The band centres exactly, for those who read the values off.
    for (int k = 1; k <= Globals::numBands; ++k)
        r.frequencies.push_back ((double) Globals::centreFrequencies[(size_t) k]);
    std::sort (r.frequencies.begin(), r.frequencies.end());

    // The impulse response decays within the window, so the transform's bins are exact
    // samples of the response; between bins it is interpolated.
    const int order = juce::roundToInt (std::log2 ((double) length));
    juce::dsp::FFT fft (order);
    std::vector<float> data ((size_t) (2 * length));
    for (int ch = 0; ch < 2; ++ch)
    {
        std::fill (data.begin(), data.end(), 0.0f);
        const double* x = h.getReadPointer (ch);
        for (int n = 0; n < length; ++n)
            data[(size_t) n] = (float) (x[n] / impulseLevel);
        fft.performFrequencyOnlyForwardTransform (data.data(), true);
        for (double f : r.frequencies)
        {
            const double bin = f * (double) length / rate;
            const auto k = (size_t) bin;
            const double t = bin - (double) k;
            const double magnitude = (1.0 - t) * data[k] + t * data[k + 1];
            r.level[(size_t) ch].push_back (20.0 * std::log10 (std::max (1.0e-12, magnitude)));
        }
    }
    return r;
}

bool FrequencyResponse::channelsAgree (double toleranceDb) const
{
    for (size_t i = 0; i < frequencies.size(); ++i)
        if (std::abs (level[0][i] - level[1][i]) > toleranceDb)
            return false;
    return true;
}
