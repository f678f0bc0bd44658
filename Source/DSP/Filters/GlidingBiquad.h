#pragma once

#include "../Common/Lanes.h"
#include "CoefficientGlide.h"
#include <array>

namespace gliding
{
// A normalised coefficient set: {b0, b1, a1}, {b0, b1, b2, a1, a2} or
// {b0, b1, b2, b3, a1, a2, a3}; a0 is divided out. Fixed capacity, so assigning
// a new set never allocates.
class Coefficients
{
public:
    Coefficients()
    {
        values = { 1.0, 0.0, 0.0 };
        count = 3;
    }

    // values: {b0, b1, b2, a0, a1, a2}
    template <int N>
    void assignImpl (const double* v) noexcept;

    void setIdentity() noexcept
    {
        values = { 1.0, 0.0, 0.0 };
        count = 3;
    }
    int size() const noexcept { return count; }
    int getOrder() const noexcept { return (count - 1) / 2; }
    double operator[] (int i) const noexcept { return values[(size_t) i]; }
    const double* data() const noexcept { return values.data(); }

private:
    std::array<double, 7> values {};
    int count = 0;
};

template <>
inline void Coefficients::assignImpl<6> (const double* v) noexcept
{
    const double a0 = v[3];
    // A NaN a0 fails the comparison and yields NaN; an exact zero silences the filter.
    const double k = (a0 != 0.0 || a0 != a0) ? 1.0 / a0 : 0.0;
    values = { v[0] * k, v[1] * k, v[2] * k, v[4] * k, v[5] * k, 0.0, 0.0 };
    count = 5;
}

// Transposed-direct-form-II IIR whose applied coefficients glide towards the
// target set sample by sample, one CoefficientGlide per coefficient position.
class Filter
{
public:
    Filter();

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void processInternal (const double* input, double* output, int numSamples, const double* targets) noexcept;
    void process (const double* input, double* output, int numSamples) noexcept
    {
        processInternal (input, output, numSamples, coefficients.data());
    }

    void setCoefficients (const Coefficients& c) noexcept
    {
        coefficients = c;
        settled = false;
    }

    // Runs two settled second-order filters (the two channels of a stereo filter)
    // in one loop, so their recursions overlap. False, doing nothing, when either
    // is still gliding, bypassed or of another order.
    static bool processSettledPair (Filter& a, Filter& b, double* da, double* db, int numSamples) noexcept;
    const Coefficients& getCoefficients() const noexcept { return coefficients; }
    void resetState() noexcept;
    // A state within 1e-8 of zero becomes zero: tails end instead of decaying into denormals.
    static constexpr double stateSnap = (double) 1.0e-8f;
    void snapStateToZero() noexcept
    {
        for (int i = 0; i < stateSize; ++i)
            state[(size_t) i] = lanes::snappedToZero (state[(size_t) i], stateSnap);
    }
    double getAppliedCoefficient (int position) const noexcept { return smoothers[(size_t) position].getValue(); }
    // No coefficient glides any more (or none is applied): running changes only the state.
    bool isSettled() const noexcept { return settled || bypass; }
    // The glides of numSamples samples of silence and nothing else: the applied
    // coefficients become exactly what process would leave them at.
    void advanceGlides (int numSamples) noexcept;
    double getSmootherK() const noexcept { return smoothers[0].getK(); }

    bool bypass = false;

private:
    friend class SettledBiquadLanes;
    enum Position
    {
        b0,
        b1,
        b2,
        b3,
        a1,
        a2,
        a3
    };

    void matchStateToOrder() noexcept;

    Coefficients coefficients;
    std::array<double, 3> state {};
    int stateSize = 0;
    std::array<CoefficientGlide, 7> smoothers;
    bool settled = false; // every applied coefficient equals its target: stepping would change nothing
};

// Two settled second-order filters (the channels of a stereo filter) stepped in
// the two lanes of a vector, with their state held in registers for a block.
class SettledBiquadLanes
{
public:
    // False when either filter is still gliding, bypassed or of another order.
    static bool canRun (const Filter& a, const Filter& b) noexcept
    {
        return runs (a) && runs (b);
    }

    // Settled smoothers hold their targets exactly: the targets are the applied set.
    // (Inline, as the lanes are set up and stored for every block.)
    SettledBiquadLanes (Filter& left, Filter& right) noexcept
        : l (left), r (right)
    {
        const double* tl = l.coefficients.data();
        const double* tr = r.coefficients.data();
        b0 = lanes::Double2::of (tl[0], tr[0]);
        b1 = lanes::Double2::of (tl[1], tr[1]);
        b2 = lanes::Double2::of (tl[2], tr[2]);
        a1 = lanes::Double2::of (tl[3], tr[3]);
        a2 = lanes::Double2::of (tl[4], tr[4]);
        s0 = lanes::Double2::of (l.state[0], r.state[0]);
        s1 = lanes::Double2::of (l.state[1], r.state[1]);
    }

    inline lanes::Double2 step (lanes::Double2 x) noexcept
    {
        const auto y = b0 * x + s0;
        s0 = b1 * x - a1 * y + s1;
        s1 = b2 * x - a2 * y;
        return y;
    }

    // Writes the state back at the end of a block, snapped like every block's (in
    // the lanes: the filters' own snap is a chain of branches per value).
    void store() noexcept
    {
        const auto snapped0 = lanes::snappedToZero (s0, Filter::stateSnap);
        const auto snapped1 = lanes::snappedToZero (s1, Filter::stateSnap);
        l.state[0] = snapped0.left();
        l.state[1] = snapped1.left();
        r.state[0] = snapped0.right();
        r.state[1] = snapped1.right();
    }

private:
    static bool runs (const Filter& f) noexcept
    {
        return f.settled && ! f.bypass && f.coefficients.getOrder() == 2 && f.stateSize == 2;
    }

    Filter& l;
    Filter& r;
    lanes::Double2 b0, b1, b2, a1, a2, s0, s1;
};
} // namespace gliding
