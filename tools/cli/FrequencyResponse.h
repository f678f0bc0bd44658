#pragma once

#include "Plugin/PluginProcessor.h"
#include "Engine/ResponseCurve.h"

// The magnitude response of a setting, measured through the real processor with an
// impulse (after the start-up fades have passed), as a user hears it: dry and wet
// mixed, both channels, the latency included (it does not change the magnitude).
struct FrequencyResponse
{
    static constexpr double lowest = ResponseCurve::lowest, highest = ResponseCurve::highest;

    std::vector<double> frequencies;          // log-spaced, 20 Hz to 20 kHz
    std::array<std::vector<double>, 2> level; // dB per channel
    double sampleRate = 48000.0;

    static FrequencyResponse measure (PluginProcessor&, double sampleRate, int points = 481);
    bool channelsAgree (double toleranceDb = 0.01) const;
};
