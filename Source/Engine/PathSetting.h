#pragma once

#include "../Base/Globals.h"
#include "../Base/ParameterTable.h"

#include <array>
#include <memory>

class SignalPath;

// Everything a signal path's sound depends on: every parameter's value in real units
// and the "RND" Q table. Measurements made off the audio thread (Match Level, the
// response curve) take it from the live path and render it through a path of their own.
struct PathSetting
{
    std::array<float, numParameters> values {};
    std::array<float, Globals::numFilterSlots> randomQ {};

    // The setting a live path plays now.
    static PathSetting of (const SignalPath& path);
    // Equal but for Main Out, bypass and delta listening (what Match Level ignores).
    bool sameSoundAs (const PathSetting& other) const noexcept;
    bool operator== (const PathSetting& other) const noexcept { return values == other.values && randomQ == other.randomQ; }
    bool operator!= (const PathSetting& other) const noexcept { return ! (*this == other); }

    // A fresh stereo path with this setting, prepared and with every value arrived
    // (nothing of an earlier render rings on), that never rests.
    std::unique_ptr<SignalPath> makePath (double sampleRate, int blockSize) const;
};
