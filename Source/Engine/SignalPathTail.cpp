#include "SignalPath.h"

// An upper bound of how long the current settings ring on after the input stops,
// down to -90 dB: the latency, the delay, then the slowest decays of the resonant
// sections in the path, added as if they rang one after another.

namespace
{
// ln (10^(90/20)): the envelope exp (-t / tau) reaches -90 dB after this many tau.
constexpr double decadesTo90dB = 10.361632918473205;

// A resonance at f with quality q decays with tau = q / (pi f); the factor keeps the
// bound above the cascaded sections' slower-than-exponential start.
double ringSeconds (double q, double hz) noexcept
{
    return hz > 0.0 ? 1.5 * decadesTo90dB * juce::jmax (q, 0.5) / (juce::MathConstants<double>::pi * hz) : 0.0;
}

// A one-pole high-pass (the DC blockers) at fc.
double blockerSeconds (double fc) noexcept
{
    return fc > 0.0 ? decadesTo90dB / (juce::MathConstants<double>::twoPi * fc) : 0.0;
}
} // namespace

double SignalPath::tailSeconds() const noexcept
{
    const double fs = specSampleRate.load();
    double seconds = (double) latencySamples() / fs;

    double delayMs = 0.0;
    if (isOn (ParamIndex::TimeLOn))
        delayMs = (double) value (ParamIndex::TimeL);
    if (isOn (ParamIndex::TimeROn))
        delayMs = juce::jmax (delayMs, (double) value (ParamIndex::TimeR));
    seconds += delayMs / 1000.0;

    // The bands: the fixed skirt and the sharpness section of the current table.
    const auto q = currentQ.snapshot();
    double bands = 0.0;
    for (int k = 0; k < Globals::numBands; ++k)
    {
        const double f = Globals::centreFrequencies[(size_t) k + 1];
        bands = juce::jmax (bands, ringSeconds (q[(size_t) k + 1], f) + ringSeconds (0.70710678, f));
    }
    seconds += bands + ringSeconds (1.0, Globals::centreFrequencies[0]); // and the low shelf

    // The DC blockers of the saturation stages (TX) and of the Air module (10 Hz).
    seconds += blockerSeconds (txBlockerFrequency (value (ParamIndex::TX)));

    if (isOn (ParamIndex::DepthOn))
        seconds += ringSeconds (depthQFor (value (ParamIndex::DepthRes)), (double) value (ParamIndex::DepthFreq));
    if (isOn (ParamIndex::AirOn))
    {
        // The Sallen-Key feedback k = 2 x resonance gives a quality of 1 / (2 - k).
        const double k = 2.0 * (double) airResonanceFor (value (ParamIndex::AirRes));
        seconds += ringSeconds (1.0 / (2.0 - k), (double) value (ParamIndex::AirFreq)) + blockerSeconds (10.0);
    }
    return seconds;
}
