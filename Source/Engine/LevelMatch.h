#pragma once

#include "../Base/Globals.h"
#include "../Base/ParameterTable.h"
#include "PathSetting.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class SignalPath;

// Match Level's measurement: the gain that makes a setting's output as loud as its
// input on a fixed reference, pink noise at -18 dBFS RMS (plain RMS of the samples),
// the same in both channels (a centred source), loudness by ITU-R BS.1770 (K-weighted, gated, integrated; the
// meter is libebur128). An offline signal path of its own renders the reference with
// the setting, Main Out at 0 dB (the user's trim stays on top), neither bypass nor
// delta listening, and a fixed noise floor seed: the same setting always gives the
// same gain. Runs on any thread but the audio thread; it allocates.
class LevelMatch
{
public:
    static constexpr double referenceDecibels = -18.0;
    static constexpr double warmUpSeconds = 0.25, measuredSeconds = 1.5;
    // The gain is held within these: a setting that is silent, or nearly, would
    // otherwise ask for any gain at all.
    static constexpr double mostBoostDecibels = 24.0, mostCutDecibels = -48.0;

    struct Result
    {
        double gainDecibels = 0.0;
        bool capped = false; // the setting asked for more boost or cut than is given
    };

    // The measurement, or nothing when stop() said to give up (checked every block).
    std::optional<Result> measure (const PathSetting& setting, double sampleRate, const std::function<bool()>& stop = {});

private:
    struct Reference
    {
        double sampleRate = 0.0;
        std::vector<float> left, right; // warm-up, then the measured part
        double loudness = 0.0;          // of the measured part, LUFS
    };
    const Reference& referenceFor (double sampleRate);

    Reference reference;
};
