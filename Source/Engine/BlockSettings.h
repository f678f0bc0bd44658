#pragma once

#include "../Base/ParameterTable.h"

// The parameter values one audio block runs with, read from the live values once at
// the block's start: a change from another thread in the middle of a block can then
// never run part of it with one setting and part with another.
struct BlockSettings
{
    std::array<float, numParameters> values {};

    float operator[] (ParamIndex p) const noexcept { return values[(size_t) p]; }
    // Switches count as on when not zero (either sign of zero is off).
    bool on (ParamIndex p) const noexcept { return values[(size_t) p] != 0.0f; }
};
