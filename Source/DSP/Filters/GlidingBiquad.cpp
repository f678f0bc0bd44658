/*
 * Runs gliding::Filter, a transposed-direct-form-II IIR of order 1 to 3, whose applied
 * coefficients are glides stepped toward the target set once per sample. While settled is false,
 * each sample steps every used glide and rechecks; after that only the state runs. setCoefficients
 * and prepare clear settled, prepare restarting from the identity set, and settled stereo pairs of
 * order 2 can run together in vector lanes.
 */
#include "GlidingBiquad.h"

namespace gliding
{
Filter::Filter()
{
    // The default set has three values, so a new filter starts at order 1 with one zeroed state.
    matchStateToOrder();
}

void Filter::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    for (auto& s : smoothers)
        s.prepare (spec);

    // Restart the glide from the identity set.
    for (auto& s : smoothers)
        s.setValue (0.0);
    // b0 = 1 with all else 0 passes input unchanged; a target b0 of 0.5 with k 0.001 then moves 1
    // to 0.9995 on the first sample.
    smoothers[b0].setValue (1.0);
    settled = false;

    resetState();
}

void Filter::matchStateToOrder() noexcept
{
    // Three values give order 1, five give order 2 and seven give order 3.
    stateSize = juce::jlimit (0, 3, coefficients.getOrder());
    state = {};
}

void Filter::resetState() noexcept
{
    matchStateToOrder();
}

void Filter::advanceGlides (int numSamples) noexcept
{
    const int order = coefficients.getOrder();
    if (order < 1 || order > 3)
        return;
    // The positions each order uses, in the order processInternal steps them.
    static constexpr std::array<std::array<int, 7>, 3> positions { { { b0, b1, a1 }, { b0, b1, b2, a1, a2 }, { b0, b1, b2, b3, a1, a2, a3 } } };
    const auto& used = positions[(size_t) order - 1];
    // Order 2 steps positions b0, b1, b2, a1 and a2 against targets t[0] to t[4], in the layout's
    // stored order.
    const int count = 2 * order + 1;
    const double* t = coefficients.data();
    for (int i = 0; i < numSamples && ! settled; ++i)
    {
        settled = true;
        for (int p = 0; p < count; ++p)
            settled = smoothers[(size_t) used[(size_t) p]].step (t[p]) == t[p] && settled;
    }
}

bool Filter::processSettledPair (Filter& a, Filter& b, double* da, double* db, int numSamples) noexcept
{
    // Nothing is touched on failure, so the caller can fall back to per-channel processing.
    if (! SettledBiquadLanes::canRun (a, b))
        return false;
    SettledBiquadLanes pair (a, b);
    for (int i = 0; i < numSamples; ++i)
        pair.step (lanes::Double2::load (da, db, i)).store (da, db, i);
    pair.store();
    return true;
}

void Filter::processInternal (const double* input, double* output, int numSamples, const double* t) noexcept
{
    const int order = coefficients.getOrder();
    // A set of a different order discards the old state and restarts from zeros.
    if (stateSize != order || order > 3)
    {
        stateSize = juce::jlimit (0, 3, order);
        state = {};
    }

    auto& s = state;
    auto& sm = smoothers;

    switch (order)
    {
        case 1:
            for (int i = 0; i < numSamples; ++i)
            {
                if (! settled)
                {
                    sm[b0].step (t[0]);
                    sm[b1].step (t[1]);
                    sm[a1].step (t[2]);
                    settled = sm[b0].getValue() == t[0] && sm[b1].getValue() == t[1] && sm[a1].getValue() == t[2];
                }
                const double x = input[i];
                const double y = sm[b0].getValue() * x + s[0];
                s[0] = sm[b1].getValue() * x - sm[a1].getValue() * y;
                // Bypass only swaps the output, so the state and glides keep running.
                output[i] = bypass ? x : y;
            }
            break;

        case 2:
        {
            // The coefficients and state sit in locals for the block; once settled, the locals
            // equal the targets, and the state is written back after the loop.
            double cb0 = sm[b0].getValue(), cb1 = sm[b1].getValue(), cb2 = sm[b2].getValue();
            double ca1 = sm[a1].getValue(), ca2 = sm[a2].getValue();
            double s0 = s[0], s1 = s[1];
            for (int i = 0; i < numSamples; ++i)
            {
                if (! settled)
                {
                    cb0 = sm[b0].step (t[0]);
                    cb1 = sm[b1].step (t[1]);
                    cb2 = sm[b2].step (t[2]);
                    ca1 = sm[a1].step (t[3]);
                    ca2 = sm[a2].step (t[4]);
                    settled = cb0 == t[0] && cb1 == t[1] && cb2 == t[2] && ca1 == t[3] && ca2 == t[4];
                }
                // input[i] is read before output[i] is written, so one buffer can serve as both.
                const double x = input[i];
                const double y = cb0 * x + s0;
                s0 = cb1 * x - ca1 * y + s1;
                s1 = cb2 * x - ca2 * y;
                output[i] = bypass ? x : y;
            }
            s[0] = s0;
            s[1] = s1;
            break;
        }

        case 3:
            for (int i = 0; i < numSamples; ++i)
            {
                if (! settled)
                {
                    sm[b0].step (t[0]);
                    sm[b1].step (t[1]);
                    sm[b2].step (t[2]);
                    sm[b3].step (t[3]);
                    sm[a1].step (t[4]);
                    sm[a2].step (t[5]);
                    sm[a3].step (t[6]);
                    settled = true;
                    // Glide p matches target p here because order 3 uses every position in enum
                    // order.
                    for (int p = 0; p < 7; ++p)
                        settled = settled && sm[(size_t) p].getValue() == t[p];
                }
                const double x = input[i];
                const double y = sm[b0].getValue() * x + s[0];
                s[0] = sm[b1].getValue() * x - sm[a1].getValue() * y + s[1];
                s[1] = sm[b2].getValue() * x - sm[a2].getValue() * y + s[2];
                s[2] = sm[b3].getValue() * x - sm[a3].getValue() * y;
                output[i] = bypass ? x : y;
            }
            break;

        default:
            // Orders without smoothers run the stored coefficients directly.
            for (int i = 0; i < numSamples; ++i)
                output[i] = input[i];
            break;
    }

    snapStateToZero();
}
} // namespace gliding
