/*
 * Runs the Air low-pass filter for one or two channels. Each channel scales its input, removes DC
 * by subtracting a one-pole follower of the signal, and feeds a two-state Sallen-Key model whose
 * cutoff and resonance glide toward their targets through one-pole smoothers. FilterBlock holds
 * each channel's state and is registered with the sample-rate context, so its shared coefficient
 * is recomputed when the rate changes. Each processing path copies that state into locals, steps
 * it per sample, and must store it back afterwards. processPair takes a two-lane path once both
 * channels' smoothers are settled.
 */
#include "AirLowPass.h"
#include "../Common/HotLoops.h"
#include "../Filters/ThirdOf.h"

#include <algorithm>

//==============================================================================
SallenKeyFilter::SallenKeyFilter (analog::SampleRateContext& ctx) : AirFilterModel (ctx)
{
    // Just under half the rate: 23520 at 48000.
    cutoff = 0.49f * (float) context.getSampleRate();
}

void SallenKeyFilter::reset()
{
    s1 = s2 = 0.0f;
    cutoff = 0.49f * (float) context.getSampleRate();
}

//==============================================================================
AirLowPass::FilterBlock::FilterBlock (analog::SampleRateContext& ctx)
    : context (ctx),
      inputGain (std::pow (10.0f, -0.6f)),
      dcBlocker (ctx),
      sallenKey (ctx),
      cutoffSmoother (ctx),
      resonanceSmoother (ctx)
{
    updateCoefficients();
}

void AirLowPass::FilterBlock::updateCoefficients()
{
    // One coefficient, computed from 10.0 and the sample rate, serves the DC follower and both
    // smoothers.
    const float p = OnePoleLP::coefficientFor (10.0, context.getSampleRate());
    dcBlocker.p = p;
    cutoffSmoother.p = p;
    resonanceSmoother.p = p;
    // A changed coefficient moves the smoothers' resting point, so whether they are settled must
    // be tested again.
    smoothersSettled = false;
}

void AirLowPass::FilterBlock::sampleRateChanged (double, double)
{
    updateCoefficients();
}

AirLowPass::AirLowPass (analog::SampleRateContext& ctx) : block (ctx), context (ctx)
{
    // Registration is what makes sampleRateChanged reach the block; the destructor removes it.
    context.registerClient (&block);
}

AirLowPass::~AirLowPass()
{
    context.unregisterClient (&block);
}

void AirLowPass::reset()
{
    // Jumps the smoothers to their targets but leaves the filter state, which clearState zeroes.
    block.cutoffSmoother.y = block.cutoffTarget;
    block.resonanceSmoother.y = block.resonanceTarget;
    block.smoothersSettled = false;
}

namespace
{
// One Air filter's running state held in locals for a block: the recursion stays in
// registers instead of going through memory every sample.
struct AirLane
{
    // Until store runs, the block's fields hold the values from before the block.
    explicit AirLane (AirLowPass::FilterBlock& fb)
        : b (fb), sk (fb.sallenKey), cut (fb.cutoffSmoother.y), res (fb.resonanceSmoother.y), dc (fb.dcBlocker.y),
          s1 (fb.sallenKey.s1), s2 (fb.sallenKey.s2)
    {
    }

    inline double step (double sample) noexcept
    {
        const float pc = b.cutoffSmoother.p, pr = b.resonanceSmoother.p, pd = b.dcBlocker.p;
        // Each smoother step is y = p·y + (1 − p)·target.
        cut = (float) ((double) (pc * cut) + (1.0 - (double) pc) * (double) b.cutoffTarget);
        res = (float) ((double) (pr * res) + (1.0 - (double) pr) * (double) b.resonanceTarget);
        // The qualified call binds to SallenKeyFilter's version directly, even if a derived class
        // overrides it.
        sk.SallenKeyFilter::setParameters (cut, res);
        const float x = (float) (b.inputGain * sample);
        dc = (float) ((double) (pd * dc) + (1.0 - (double) pd) * (double) x);
        in = x - dc;
        y1 = in * sk.opghg + s1 * sk.opgh + s2 * sk.kh;
        y2 = in * sk.hg2 + s1 * sk.hg + s2 * sk.opgh;
        s1 = (float) (2.0 * ((double) y1 - (double) (sk.k * y2)) - (double) s1);
        s2 = (float) (2.0 * (double) y2 - (double) s2);
        // Dividing by inputGain, 10^−0.6 or about 0.251, undoes the input scaling.
        return (double) (y2 / b.inputGain);
    }

    void store() noexcept
    {
        // The smoothers moved, so the cached settled state no longer holds.
        b.smoothersSettled = false; // the smoothers stepped
        b.cutoffSmoother.y = cut;
        b.resonanceSmoother.y = res;
        b.dcBlocker.y = dc;
        sk.s1 = s1;
        sk.s2 = s2;
        sk.y1 = y1;
        sk.y2 = y2;
        sk.lastInput = in;
    }

    AirLowPass::FilterBlock& b;
    SallenKeyFilter& sk;
    float cut, res, dc, s1, s2, y1 = 0.0f, y2 = 0.0f, in = 0.0f;
};
} // namespace

double AirLowPass::process (double s) noexcept
{
    AirLane lane (block);
    // A single sample takes the same path as a block of one.
    const double y = lane.step (s);
    lane.store();
    return y;
}

void AirLowPass::processBlock (double* samples, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    AirLane lane (block);
    for (int i = 0; i < numSamples; ++i)
        samples[i] = lane.step (samples[i]);
    lane.store();
}

void AirLowPass::processPair (AirLowPass& left, AirLowPass& right, double* l, double* r, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    // Both channels must be settled, since the two-lane path never steps the smoothers.
    if (SettledAirLanes::canRun (left, right))
    {
        SettledAirLanes pair (left, right);
        for (int i = 0; i < numSamples; ++i)
            pair.step (lanes::Double2::load (l, r, i)).store (l, r, i);
        pair.store();
        return;
    }
    // The channels alternate per sample, each in its own lane.
    AirLane a (left.block), b (right.block);
    for (int i = 0; i < numSamples; ++i)
    {
        l[i] = a.step (l[i]);
        r[i] = b.step (r[i]);
    }
    a.store();
    b.store();
}

namespace
{
bool smoothersAtRest (const AirLowPass::FilterBlock& b) noexcept
{
    // Compared as values: a NaN never counts as settled.
    auto settled = [] (const OnePoleLP& smoother, float target) {
        // Steps a copy, so testing changes nothing; settled means one more step no longer moves y.
        OnePoleLP probe = smoother;
        return probe.step (target) == smoother.y;
    };
    return settled (b.cutoffSmoother, b.cutoffTarget) && settled (b.resonanceSmoother, b.resonanceTarget);
}
} // namespace

FB12_BLOCK_CODE bool AirLowPass::areSmoothersSettled() const noexcept
{
    // Only a false flag is re-tested; a true result is kept until a step, reset or new coefficient
    // clears it.
    if (! block.smoothersSettled)
        block.smoothersSettled = smoothersAtRest (block);
    return block.smoothersSettled;
}

FB12_BLOCK_CODE bool SettledAirLanes::canRun (const AirLowPass& left, const AirLowPass& right) noexcept
{
    return left.areSmoothersSettled() && right.areSmoothersSettled();
}

FB12_BLOCK_CODE SettledAirLanes::SettledAirLanes (AirLowPass& left, AirLowPass& right) noexcept
    : l (left.block), r (right.block), dcBlocker (l.dcBlocker, r.dcBlocker)
{
    using namespace lanes;
    // Coefficients are set once for the block from the resting smoother values.
    for (auto* b : { &l, &r })
        b->sallenKey.SallenKeyFilter::setParameters (b->cutoffSmoother.y, b->resonanceSmoother.y);
    const auto& a = l.sallenKey;
    const auto& b = r.sallenKey;
    inputGain = Double2::of ((double) l.inputGain, (double) r.inputGain);
    inputGainDivisor = Float2::divisor (l.inputGain, r.inputGain);
    opghg = Float2::of (a.opghg, b.opghg);
    opgh = Float2::of (a.opgh, b.opgh);
    kh = Float2::of (a.kh, b.kh);
    hg2 = Float2::of (a.hg2, b.hg2);
    hg = Float2::of (a.hg, b.hg);
    k = Float2::of (a.k, b.k);
    in = Float2::of (a.lastInput, b.lastInput);
    y1 = Float2::of (a.y1, b.y1);
    y2 = Float2::of (a.y2, b.y2);
    s1 = Float2::of (a.s1, b.s1);
    s2 = Float2::of (a.s2, b.s2);
}

FB12_BLOCK_CODE void SettledAirLanes::store() noexcept
{
    // Writes back only the DC follower and the model state; the smoother values and the settled
    // flag stay as they were.
    dcBlocker.store();
    auto storeModel = [] (SallenKeyFilter& sk, float lastInput, float newY1, float newY2, float newS1, float newS2) {
        sk.lastInput = lastInput;
        sk.y1 = newY1;
        sk.y2 = newY2;
        sk.s1 = newS1;
        sk.s2 = newS2;
    };
    storeModel (l.sallenKey, in.left(), y1.left(), y2.left(), s1.left(), s2.left());
    storeModel (r.sallenKey, in.right(), y1.right(), y2.right(), s1.right(), s2.right());
}

void AirLowPass::clearState() noexcept
{
    // Smoother values and the model's y1, y2 and lastInput are left unchanged.
    block.sallenKey.s1 = block.sallenKey.s2 = 0.0f;
    block.dcBlocker.y = 0.0f;
}
