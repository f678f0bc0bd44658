#pragma once

#include "PathSetting.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The small-signal magnitude response of a setting as a user hears it (dry and wet
// blended, Main Out, both sides): an impulse at -20 dBFS, where the saturation stays
// gentle, through an offline signal path of its own with the noise floor off, read
// from the impulse response's transform at the given frequencies. The render stops
// once the response has died away below -120 dB of the impulse, past the latency and
// the delays, so most settings take a fraction of the longest resonance's three
// seconds. Runs on any thread but the audio thread; it allocates.
class ResponseCurve
{
public:
    static constexpr double lowest = 20.0, highest = 20000.0;
    static constexpr double impulseLevel = 0.1;
    static constexpr double longestSeconds = 3.0; // the slowest resonance: Depth at 10 Hz, full Edge Depth
    // The range a view of the curve shows; below it a curve is drawn at the floor.
    static constexpr double highestShownDecibels = 24.0, lowestShownDecibels = -48.0;

    struct Curve
    {
        std::vector<double> frequencies;
        std::array<std::vector<double>, 2> decibels; // left, right
        bool sidesDiffer = false;                    // by more than 0.01 dB anywhere
    };

    // count frequencies, log-spaced from lowest to highest.
    static std::vector<double> logFrequencies (int count);

    // The curve, or nothing when stop() said to give up (checked every block).
    static std::optional<Curve> measure (const PathSetting& setting, double sampleRate, std::vector<double> frequencies,
                                         const std::function<bool()>& stop = {});
};
