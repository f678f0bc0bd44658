#pragma once

// The fixed settings the sound is guarded with: the golden test compares their
// renders with stored samples, the bit-exact test hashes them over a grid of
// callbacks, block sizes and rates.
#include "Base/ParameterTable.h"

#include <utility>
#include <vector>

namespace testsupport
{
using ParameterValues = std::vector<std::pair<ParamIndex, float>>;

struct ReferenceSetting
{
    const char* name;
    ParameterValues values;
};

inline std::vector<ReferenceSetting> referenceSettings()
{
    using P = ParamIndex;
    // clang-format off
    return {
        { "defaults", {} },
        { "bands_and_shelves",
          { { P::Band125, 0.9f }, { P::Band700, 0.5f }, { P::Band2800, 0.8f }, { P::Foundation, 0.7f }, { P::HighBloom, 0.4f },
            { P::Focus, -40.0f }, { P::Mute1000, 1.0f }, { P::QA, 0.0f }, { P::QC, 1.0f } } },
        { "split_delay_density",
          { { P::Band250, 0.8f }, { P::Band350, 0.8f }, { P::TimeLOn, 1.0f }, { P::TimeROn, 1.0f }, { P::TimeL, 3.0f },
            { P::TimeR, 7.5f }, { P::Density, 0.9f }, { P::TX, 4.0f }, { P::QA, 0.0f }, { P::QB, 1.0f } } },
        { "air_depth_parallel",
          { { P::Band4000, 1.0f }, { P::AirOn, 1.0f }, { P::AirFreq, 8000.0f }, { P::AirRes, 0.8f }, { P::DepthOn, 1.0f },
            { P::DepthFreq, 120.0f }, { P::DepthRes, 0.6f }, { P::ParDelta, 1.0f }, { P::PolarityFlip, 1.0f },
            { P::DeltaVol, 4.0f }, { P::MainOut, -3.0f } } },
        { "oversampled_0_noise",
          { { P::Band1400, 0.7f }, { P::OsOn, 1.0f }, { P::OsType, 0.0f }, { P::Density, 1.0f }, { P::Grain, 1.0f },
            { P::Blend, 0.8f } } },
        { "oversampled_1", { { P::Band500, 0.7f }, { P::OsOn, 1.0f }, { P::OsType, 1.0f }, { P::Density, 0.6f } } },
        { "oversampled_2", { { P::Band2000, 0.7f }, { P::OsOn, 1.0f }, { P::OsType, 2.0f }, { P::Density, 0.6f } } },
        { "bypass", { { P::Bypass, 1.0f }, { P::OsOn, 1.0f } } },
    };
    // clang-format on
}
} // namespace testsupport
