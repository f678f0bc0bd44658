#pragma once

#include "../DSP/Common/HotLoops.h"
#include "../DSP/Filters/ParametricFilter.h"
#include "../Base/Globals.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <array>

// Coefficient designs of the twelve band chains: each band is a fixed-skirt
// band-pass (Q 1/sqrt 2) followed by a band-pass with the selected table's Q.
namespace FilterBankDesign
{
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

struct BandCoefficients
{
    Biquad skirt, sharpness;
};

BandCoefficients designBand (float frequency, float q, double sampleRate) noexcept;

// Per-branch tilt gains for a "Focus" value: index 0 low shelf, 1..12 bands, 13 high shelf.
std::array<double, Globals::numFilterSlots> tiltGains (float focus) noexcept;
} // namespace FilterBankDesign

// The settled low and high shelves as branches of the sum, both channels in vector
// lanes: each branch is shelf(x * tilt) - x.
class ShelfBranchLanes
{
public:
    static bool canRun (const ParametricFilter& lowShelf, const ParametricFilter& highShelf, int numChannels) noexcept
    {
        return numChannels == 2 && lowShelf.isSettledStereo() && highShelf.isSettledStereo();
    }

    ShelfBranchLanes (ParametricFilter& lowShelf, ParametricFilter& highShelf, double lowTilt, double highTilt) noexcept
        : low (lowShelf.filters[0], lowShelf.filters[1]),
          high (highShelf.filters[0], highShelf.filters[1]),
          lowGain (lanes::Double2::broadcast (lowTilt)),
          highGain (lanes::Double2::broadcast (highTilt))
    {
    }

    lanes::Double2 lowBranch (lanes::Double2 x) noexcept { return low.step (x * lowGain) - x; }
    lanes::Double2 highBranch (lanes::Double2 x) noexcept { return high.step (x * highGain) - x; }

    // Writes the filter states back at the end of a block.
    void store() noexcept
    {
        low.store();
        high.store();
    }

private:
    gliding::SettledBiquadLanes low, high;
    lanes::Double2 lowGain, highGain;
};

// The tilt gains of the fourteen branches for one block: steady[k] for the whole
// block, or, while a change of "Focus" ramps, rows[k][i] for each sample i.
struct BranchTilt
{
    const double* steady = nullptr;
    const double* const* rows = nullptr;

    double at (int branch, int i) const noexcept { return rows != nullptr ? rows[branch][i] : steady[branch]; }
};

// The bank's working set in vector lanes, two bands at a time: {band a left, band a
// right, band b left, band b right}. The filter states live here between blocks and
// the coefficients are kept in this form when they change, so a block starts and
// ends without gathering or scattering anything.
namespace banklanes
{
typedef double Quad __attribute__ ((vector_size (32)));

struct QuadBiquad
{
    Quad b0, a1, a2; // b1 = 0 and b2 = -b0 in every band-pass design
};

constexpr int numPairs = Globals::numBands / 2;

struct BankLanes
{
    Quad skirt0[numPairs], skirt1[numPairs], sharp0[numPairs], sharp1[numPairs];
    Quad route[numPairs];
    Quad gain[numPairs];  // used when no gain is ramping
    Quad scale[numPairs]; // the block's tilt * gain, when neither ramps
    QuadBiquad skirt[numPairs], sharp[numPairs];
};
} // namespace banklanes

// The twelve band chains of the bank, run sample by sample for both channels at
// once. Each band: level ramp, skirt biquad, sharpness biquad (transposed direct
// form II, states snapped to zero below 1e-8 after each block).
class BandBank
{
public:
    static constexpr int numBands = Globals::numBands;
    using Routing = std::array<std::array<double, 2>, numBands>;

    BandBank();
    void prepare (double sampleRate);
    void reset() noexcept;

    void setGainLinear (int band, double gain) noexcept
    {
        gains[(size_t) band].setTargetValue (gain);
        targetsChanged();
    }
    void setCoefficients (int band, const FilterBankDesign::BandCoefficients& c) noexcept;
    const FilterBankDesign::BandCoefficients& getCoefficients (int band) const noexcept { return coefficients[(size_t) band]; }
    double getGainTarget (int band) const noexcept { return gains[(size_t) band].getTargetValue(); }

    // Which band reaches which side (route[k][c] is 0 or 1). A new routing (a mute,
    // the split) crossfades in over 10 ms; the first one after prepare applies at once.
    void setRouting (const Routing& route) noexcept;

    // Adds each routed band into sum: for every sample i and channel c,
    // sum[c][i] += the sum of band_k(input[c][i] * tilt[k + 1]) over k where route[k][c] is 1.
    // Bands not routed are still run so their filters stay in step.
    // With shelves (stereo and everything steady, see canCarryShelves), sum is written
    // instead: the low shelf's branch, plus the bands, plus the high shelf's.
    void processAndSum (const double* const* input, double* const* sum, int numChannels, int numSamples,
                        const BranchTilt& tilt, ShelfBranchLanes* shelves = nullptr) noexcept;

    bool canCarryShelves (int numChannels, const BranchTilt& tilt) const noexcept;

    // No level or routing ramps: remembered once found, until a new target is set.
    bool isSteady() const noexcept;

private:
    void targetsChanged() noexcept
    {
        steadyKnown = false;
        steadyLanesSet = false;
    }

    std::array<std::array<juce::SmoothedValue<double>, 2>, numBands> routes;
    Routing currentRouting {};
    bool routingSet = false;
    mutable bool steadyKnown = false;
    // The steady routing and gains are in the lanes (set again after any new target).
    bool steadyLanesSet = false;

    std::array<juce::SmoothedValue<double>, numBands> gains;
    std::array<FilterBankDesign::BandCoefficients, numBands> coefficients;
    banklanes::BankLanes lanes {};
};
