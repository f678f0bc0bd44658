#include "BandBank.h"

#include <algorithm>

namespace FilterBankDesign
{
BandCoefficients designBand (float f, float q, double fs) noexcept
{
    // A centre at or above Nyquist (the 5600 Hz band below about 11.8 kHz) would put
    // the tangent past its pole and the design out of the unit circle: hold it just
    // below, where the shelves hold theirs.
    if (! ((double) f < 0.476 * fs))
        f = (float) (0.476 * fs);

    // Single precision throughout, as the bank's sound was tuned with it.
    const float arg = (float) ((double) (f * 3.1415927f) / fs);
    const float K = std::tan (arg);
    const float K2 = K * K;

    BandCoefficients c;
    {
        const float r = 1.4142135f;
        const float n = 1.0f + r * K + K2;
        const float b0 = r * K / n;
        c.skirt = { (double) b0, 0.0, (double) -b0, (double) (-2.0f * (1.0f - K2) / n), (double) ((1.0f - r * K + K2) / n) };
    }
    {
        const float halfInverseQ = (float) (1.0 / (2.0 * (double) q));
        const float w = 2.0f * K * halfInverseQ;
        const float n = 1.0f + w + K2;
        const float b0 = w / n;
        c.sharpness = { (double) b0, 0.0, (double) -b0, (double) (-2.0f * (1.0f - K2) / n), (double) ((1.0f - w + K2) / n) };
    }
    return c;
}

std::array<double, Globals::numFilterSlots> tiltGains (float focus) noexcept
{
    // Slope constants per branch and their halves, as single-precision values.
    static constexpr float c[7] { 14.0f, 12.5999994f, 11.1999998f, 9.8000002f, 7.0f, 4.2000003f, 1.4f };
    static constexpr float half[7] { 7.0f, 6.2999997f, 5.5999999f, 4.9000001f, 3.5f, 2.1000001f, 0.7f };

    std::array<double, Globals::numFilterSlots> out {};
    for (int k = 0; k < Globals::numFilterSlots; ++k)
    {
        const int m = k <= 6 ? k : 13 - k;
        const float sign = k <= 6 ? -1.0f : 1.0f;
        const float dB = sign * ((focus + 100.0f) * c[m] / 200.0f - half[m]);
        out[(size_t) k] = (double) juce::Decibels::decibelsToGain (dB);
    }
    return out;
}
} // namespace FilterBankDesign

void BandBank::prepare (double sampleRate)
{
    for (auto& g : gains)
        g.reset (sampleRate, (double) 0.1f);
    for (auto& band : routes)
        for (auto& r : band)
            r.reset (sampleRate, 0.01);
    routingSet = false;
    targetsChanged();
    reset();
}

void BandBank::setRouting (const Routing& route) noexcept
{
    // The same routing again changes no ramp (a ramp ignores its own target).
    if (routingSet && route == currentRouting)
        return;
    currentRouting = route;
    targetsChanged();
    for (size_t k = 0; k < routes.size(); ++k)
        for (size_t ch = 0; ch < 2; ++ch)
        {
            if (routingSet)
                routes[k][ch].setTargetValue (route[k][ch]);
            else
                routes[k][ch].setCurrentAndTargetValue (route[k][ch]);
        }
    routingSet = true;
}

void BandBank::reset() noexcept
{
    for (int j = 0; j < banklanes::numPairs; ++j)
        lanes.skirt0[j] = lanes.skirt1[j] = lanes.sharp0[j] = lanes.sharp1[j] = banklanes::Quad {};
}

namespace
{
// Every operation on the lanes is the scalar one on each lane, except that a band's
// input is scaled by its tilt and gain in one product and the bands are summed as
// vectors, then the two halves: within a few rounding steps of the band-by-band form.
using banklanes::BankLanes;
using banklanes::numPairs;
using banklanes::Quad;
using banklanes::QuadBiquad;
typedef double Pair __attribute__ ((vector_size (16)));
typedef long long QuadMask __attribute__ ((vector_size (32)));

// The band-pass designs have b1 = 0 and b2 = -b0 exactly, so x * b1 - y * a1 + s1
// equals s1 - y * a1 and x * b2 equals -(x * b0), bit for bit: three operations
// fewer per section with the same results.
inline Quad runBiquad (const QuadBiquad& c, Quad& s0, Quad& s1, Quad x) noexcept
{
    const Quad xb0 = x * c.b0;
    const Quad y = xb0 + s0;
    s0 = s1 - y * c.a1;
    s1 = -xb0 - y * c.a2;
    return y;
}

inline QuadBiquad pairOf (const FilterBankDesign::Biquad& a, const FilterBankDesign::Biquad& b) noexcept
{
    return { Quad { a.b0, a.b0, b.b0, b.b0 }, Quad { a.a1, a.a1, b.a1, b.a1 }, Quad { a.a2, a.a2, b.a2, b.a2 } };
}

// A state within 1e-8 of zero (or not a number) becomes zero: tails end instead of
// decaying into denormals. Lane by lane, the scalar test !(v < -t || v > t).
inline void snap (Quad& v) noexcept
{
    constexpr double t = (double) 1.0e-8f;
    const QuadMask keep = (v < -t) | (v > t);
    v = (Quad) ((QuadMask) v & keep);
}

// The running sum of a sample starts from what sum already holds...
struct SumAsGiven
{
    Pair start (const double* sumL, const double* sumR, int i) const noexcept { return Pair { sumL[i], sumR != nullptr ? sumR[i] : 0.0 }; }
    Pair finish (Pair acc, int) const noexcept { return acc; }
};

// ... or from the low shelf's branch, ending with the high shelf's (stereo only).
struct SumWithShelves
{
    Pair start (const double*, const double*, int i) noexcept
    {
        x = lanes::Double2::load (inL, inR, i);
        const auto low = shelves.lowBranch (x);
        return Pair { low.left(), low.right() };
    }
    Pair finish (Pair acc, int) noexcept
    {
        const auto high = shelves.highBranch (x);
        return acc + Pair { high.left(), high.right() };
    }

    ShelfBranchLanes& shelves;
    const double* inL;
    const double* inR;
    lanes::Double2 x {};
};

// The per-block values of a steady bank.
struct SteadyLanes
{
    Quad scale (int j, int) const noexcept { return lanes.scale[j]; }
    Quad route (int j) const noexcept { return lanes.route[j]; }
    const BankLanes& lanes;
};

// Per-sample values while a level, the tilt or the routing ramps.
struct RampingLanes
{
    Quad scale (int j, int i) noexcept
    {
        const double ga = gains[2 * j].getNextValue();
        const double gb = gains[2 * j + 1].getNextValue();
        const double ta = tiltOf.at (2 * j + 1, i), tb = tiltOf.at (2 * j + 2, i);
        return Quad { ta, ta, tb, tb } * Quad { ga, ga, gb, gb };
    }
    Quad route (int j) noexcept
    {
        auto& a = routes[2 * j];
        auto& b = routes[2 * j + 1];
        return Quad { a[0].getNextValue(), a[1].getNextValue(), b[0].getNextValue(), b[1].getNextValue() };
    }

    juce::SmoothedValue<double>* gains;
    std::array<juce::SmoothedValue<double>, 2>* routes;
    const BranchTilt& tiltOf;
};

template <typename Values, typename Sum>
inline void runBankWith (BankLanes& lanes, Values&& values, Sum&& sum, const double* inL, const double* inR,
                         double* sumL, double* sumR, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const Quad x { inL[i], inR[i], inL[i], inR[i] };
        Quad bands[numPairs];
        for (int j = 0; j < numPairs; ++j)
        {
            const Quad in = x * values.scale (j, i);
            bands[j] = runBiquad (lanes.sharp[j], lanes.sharp0[j], lanes.sharp1[j],
                                  runBiquad (lanes.skirt[j], lanes.skirt0[j], lanes.skirt1[j], in))
                       * values.route (j);
        }
        // A tree of vector sums, then the two bands of each half: a short chain.
        static_assert (numPairs == 6);
        const Quad all = ((bands[0] + bands[1]) + (bands[2] + bands[3])) + (bands[4] + bands[5]);
        Pair acc = sum.start (sumL, sumR, i) + (Pair { all[0], all[1] } + Pair { all[2], all[3] });
        acc = sum.finish (acc, i);
        sumL[i] = acc[0];
        if (sumR != nullptr)
            sumR[i] = acc[1];
    }

    // Here rather than in the caller, so the snap is compiled for the clone's vectors.
    for (int j = 0; j < numPairs; ++j)
    {
        snap (lanes.skirt0[j]);
        snap (lanes.skirt1[j]);
        snap (lanes.sharp0[j]);
        snap (lanes.sharp1[j]);
    }
}

// The hot loops, compiled for AVX2 too where the platform can pick at load time:
// one for ramps under way, one for the usual case of every value at its target, and
// that case with the shelves in the same loop.
FB12_HOT_CLONES
void runBankRamping (BankLanes& lanes, RampingLanes& values, const double* inL, const double* inR, double* sumL,
                     double* sumR, int numSamples) noexcept
{
    runBankWith (lanes, values, SumAsGiven {}, inL, inR, sumL, sumR, numSamples);
}

FB12_HOT_CLONES
void runBankAtSteadyGains (BankLanes& lanes, const double* inL, const double* inR, double* sumL, double* sumR,
                           int numSamples) noexcept
{
    runBankWith (lanes, SteadyLanes { lanes }, SumAsGiven {}, inL, inR, sumL, sumR, numSamples);
}

FB12_HOT_CLONES
FB12_BLOCK_CODE void runBankAndShelves (BankLanes& lanes, ShelfBranchLanes& shelves, const double* inL, const double* inR,
                                        double* sumL, double* sumR, int numSamples) noexcept
{
    runBankWith (lanes, SteadyLanes { lanes }, SumWithShelves { shelves, inL, inR }, inL, inR, sumL, sumR, numSamples);
}
} // namespace

BandBank::BandBank()
{
    for (int k = 0; k < numBands; ++k)
        setCoefficients (k, coefficients[(size_t) k]);
}

void BandBank::setCoefficients (int band, const FilterBankDesign::BandCoefficients& c) noexcept
{
    coefficients[(size_t) band] = c;
    const int j = band / 2;
    const auto a = (size_t) (2 * j), b = a + 1;
    lanes.skirt[j] = pairOf (coefficients[a].skirt, coefficients[b].skirt);
    lanes.sharp[j] = pairOf (coefficients[a].sharpness, coefficients[b].sharpness);
}

FB12_BLOCK_CODE bool BandBank::isSteady() const noexcept
{
    // A ramp starts only with a new target, so once every ramp has arrived the bank
    // stays steady until the next setGainLinear or setRouting.
    if (! steadyKnown)
        steadyKnown = std::none_of (gains.begin(), gains.end(), [] (const auto& g) { return g.isSmoothing(); })
                      && std::none_of (routes.begin(), routes.end(), [] (const auto& band) { return band[0].isSmoothing() || band[1].isSmoothing(); });
    return steadyKnown;
}

FB12_BLOCK_CODE bool BandBank::canCarryShelves (int numChannels, const BranchTilt& tilt) const noexcept
{
    return numChannels == 2 && tilt.rows == nullptr && isSteady();
}

FB12_BLOCK_CODE void BandBank::processAndSum (const double* const* input, double* const* sum, int numChannels, int numSamples,
                                              const BranchTilt& tilt, ShelfBranchLanes* shelves) noexcept
{
    jassert (shelves == nullptr || canCarryShelves (numChannels, tilt));
    numChannels = juce::jmin (numChannels, 2);
    if (numChannels <= 0)
        return;

    const double* inR = numChannels > 1 ? input[1] : input[0];
    double* sumR = numChannels > 1 ? sum[1] : nullptr;
    // Shelves come only with a steady bank (the caller checked canCarryShelves).
    if (tilt.rows == nullptr && (shelves != nullptr || isSteady()))
    {
        if (! steadyLanesSet)
        {
            // Targets change only through setGainLinear and setRouting, which clear the flag.
            for (int j = 0; j < numPairs; ++j)
            {
                const auto a = (size_t) (2 * j), b = a + 1;
                const double ga = gains[a].getTargetValue(), gb = gains[b].getTargetValue();
                lanes.gain[j] = Quad { ga, ga, gb, gb };
                lanes.route[j] = Quad { routes[a][0].getTargetValue(), routes[a][1].getTargetValue(),
                                        routes[b][0].getTargetValue(), routes[b][1].getTargetValue() };
            }
            steadyLanesSet = true;
        }
        for (int j = 0; j < numPairs; ++j)
        {
            const auto a = (size_t) (2 * j + 1), b = a + 1;
            lanes.scale[j] = Quad { tilt.steady[a], tilt.steady[a], tilt.steady[b], tilt.steady[b] } * lanes.gain[j];
        }
        if (shelves != nullptr)
            runBankAndShelves (lanes, *shelves, input[0], inR, sum[0], sumR, numSamples);
        else
            runBankAtSteadyGains (lanes, input[0], inR, sum[0], sumR, numSamples);
    }
    else
    {
        RampingLanes values { gains.data(), routes.data(), tilt };
        runBankRamping (lanes, values, input[0], inR, sum[0], sumR, numSamples);
    }
}
