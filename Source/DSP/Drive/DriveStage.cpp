/*
 * Holds three parts that run per block. A sample-rate context passes each rate change to its
 * registered clients. An Air low-pass chains an input gain, a 10 Hz DC blocker and a two-state
 * filter whose cutoff and resonance glide towards their targets. A drive stage blends each dry
 * sample with a shaped copy (clip or sine cascade) by a gliding volume. The Air filter copies its
 * state into locals for a block and writes it back afterwards; a pair of filters whose smoothers
 * are at rest runs in two vector lanes with coefficients fixed for the block.
 */
#include "DriveStage.h"
#include "../Common/HotLoops.h"
#include "../Filters/ThirdOf.h"

#include <algorithm>

//==============================================================================
void analog::SampleRateContext::setSampleRate (double newRate)
{
    // Rates of zero or below, and the current rate again, are ignored, so clients hear only of
    // real changes, and the new rate is stored before they are called.
    if (newRate > 0.0 && newRate != sampleRate)
    {
        const double oldRate = sampleRate;
        sampleRate = newRate;
        for (auto* c : clients)
            c->sampleRateChanged (newRate, oldRate);
    }
}

void analog::SampleRateContext::registerClient (SampleRateClient* c)
{
    // Registering a client twice is ignored, so each client is called once per change.
    if (std::find (clients.begin(), clients.end(), c) == clients.end())
        clients.push_back (c);
}

void analog::SampleRateContext::unregisterClient (SampleRateClient* c)
{
    auto it = std::find (clients.begin(), clients.end(), c);
    // Unregistering a client that is not registered does nothing.
    if (it != clients.end())
        clients.erase (it);
}

//==============================================================================
SallenKeyFilter::SallenKeyFilter (analog::SampleRateContext& ctx) : AirFilterModel (ctx)
{
    // The cutoff starts at 0.49 of the rate, just below Nyquist: 21609 Hz at 44100 Hz.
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
    // Later rate changes reach these coefficients through sampleRateChanged.
    updateCoefficients();
}

void AirLowPass::FilterBlock::updateCoefficients()
{
    // One 10 Hz coefficient serves the DC blocker and both parameter smoothers, so all three move
    // at the same speed.
    const float p = OnePoleLP::coefficientFor (10.0, context.getSampleRate());
    dcBlocker.p = p;
    cutoffSmoother.p = p;
    resonanceSmoother.p = p;
    // The cached settled answer was found with the old coefficient, so it is checked again.
    smoothersSettled = false;
}

void AirLowPass::FilterBlock::sampleRateChanged (double, double)
{
    // Both rates are ignored: the context already holds the new rate when it calls here.
    updateCoefficients();
}

AirLowPass::AirLowPass (analog::SampleRateContext& ctx) : block (ctx), context (ctx)
{
    // The destructor unregisters the block, so the context stops calling it once this filter is
    // gone.
    context.registerClient (&block);
}

AirLowPass::~AirLowPass()
{
    context.unregisterClient (&block);
}

void AirLowPass::reset()
{
    // Jumps both smoothers to their targets instead of gliding; the filter and DC-blocker states
    // stay (clearState empties those).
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
    explicit AirLane (AirLowPass::FilterBlock& fb)
        : b (fb), sk (fb.sallenKey), cut (fb.cutoffSmoother.y), res (fb.resonanceSmoother.y), dc (fb.dcBlocker.y),
          s1 (fb.sallenKey.s1), s2 (fb.sallenKey.s2)
    {
    }

    inline double step (double sample) noexcept
    {
        const float pc = b.cutoffSmoother.p, pr = b.resonanceSmoother.p, pd = b.dcBlocker.p;
        // One-pole glide, cut = p * cut + (1 - p) * target: with p = 0.999, cut 1000 and target
        // 2000 the next value is 1001.
        cut = (float) ((double) (pc * cut) + (1.0 - (double) pc) * (double) b.cutoffTarget);
        res = (float) ((double) (pr * res) + (1.0 - (double) pr) * (double) b.resonanceTarget);
        // Coefficients are recomputed every sample from the gliding values; the qualified call
        // runs SallenKeyFilter's own setParameters.
        sk.SallenKeyFilter::setParameters (cut, res);
        const float x = (float) (b.inputGain * sample);
        // The DC blocker low-passes the scaled input; in = x - dc is what remains above its
        // corner.
        dc = (float) ((double) (pd * dc) + (1.0 - (double) pd) * (double) x);
        in = x - dc;
        y1 = in * sk.opghg + s1 * sk.opgh + s2 * sk.kh;
        y2 = in * sk.hg2 + s1 * sk.hg + s2 * sk.opgh;
        // Each state moves to twice its new output minus its old value; s1 uses y1 less k times
        // y2.
        s1 = (float) (2.0 * ((double) y1 - (double) (sk.k * y2)) - (double) s1);
        s2 = (float) (2.0 * (double) y2 - (double) s2);
        // Dividing by the input gain undoes the scaling at the input, so the gain changes only the
        // level the filter state runs at.
        return (double) (y2 / b.inputGain);
    }

    void store() noexcept
    {
        // The smoothers stepped, so an earlier settled answer may no longer hold.
        b.smoothersSettled = false; // the smoothers stepped
        b.cutoffSmoother.y = cut;
        b.resonanceSmoother.y = res;
        b.dcBlocker.y = dc;
        sk.s1 = s1;
        sk.s2 = s2;
        // The outputs and last input are kept so a later SettledAirLanes run starts from them.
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
    const double y = lane.step (s);
    lane.store();
    return y;
}

void AirLowPass::processBlock (double* samples, int numSamples) noexcept
{
    // An empty or negative run returns before touching any state, so the settled flag also
    // survives.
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
    // With both smoothers at rest, cutoff and resonance stay fixed, so coefficients are set once
    // and both channels run in vector lanes; otherwise each lane recomputes them every sample.
    if (SettledAirLanes::canRun (left, right))
    {
        SettledAirLanes pair (left, right);
        for (int i = 0; i < numSamples; ++i)
            pair.step (lanes::Double2::load (l, r, i)).store (l, r, i);
        pair.store();
        return;
    }
    // The two independent recursions step in one loop, so their chains overlap.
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
        // A copy is stepped, leaving the real smoother untouched; settled means one more step
        // leaves its value bit for bit the same.
        OnePoleLP probe = smoother;
        return probe.step (target) == smoother.y;
    };
    return settled (b.cutoffSmoother, b.cutoffTarget) && settled (b.resonanceSmoother, b.resonanceTarget);
}
} // namespace

FB12_BLOCK_CODE bool AirLowPass::areSmoothersSettled() const noexcept
{
    // Only a false flag is rechecked; once true it stays until a step, reset or coefficient change
    // clears it.
    if (! block.smoothersSettled)
        block.smoothersSettled = smoothersAtRest (block);
    return block.smoothersSettled;
}

FB12_BLOCK_CODE bool SettledAirLanes::canRun (const AirLowPass& left, const AirLowPass& right) noexcept
{
    // The lanes fix both filters' coefficients for the whole block, so both must be at rest.
    return left.areSmoothersSettled() && right.areSmoothersSettled();
}

FB12_BLOCK_CODE SettledAirLanes::SettledAirLanes (AirLowPass& left, AirLowPass& right) noexcept
    : l (left.block), r (right.block), dcBlocker (l.dcBlocker, r.dcBlocker)
{
    using namespace lanes;
    // These resting values held when canRun checked, so the coefficients set here hold for the
    // block.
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
    // Only the DC blockers and filter states are written back; the smoothers' outputs and the
    // settled flag stay as they were.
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
    // Leaves y1, y2, the last input and both smoothers as they were.
    block.sallenKey.s1 = block.sallenKey.s2 = 0.0f;
    block.dcBlocker.y = 0.0f;
}

//==============================================================================
const float DriveStage::kGainCompensate = std::pow (10.0f, -0.2f);
// The sine cascade's compensation is the reciprocal of the clip cascade's.
const float DriveStage::kAltGainCompensate = std::pow (10.0f, 0.2f);

DriveStage::DriveStage (analog::SampleRateContext& ctx) : context (ctx), dcBlockers { OnePoleLP (ctx), OnePoleLP (ctx) }
{
    for (auto& b : dcBlockers)
    {
        b.p = 1.0f;
        // Blockers start at coefficient 1 and this state; prepare then sets the coefficient from
        // the stored corner frequency.
        b.y = dcBlockerStartState;
    }
}

void DriveStage::prepare (double sampleRate)
{
    integerSampleRate = (int) sampleRate;
    setDCBlockerHpfFreq (dcBlockerFrequency);
    // A 50 ms volume glide: 2205 samples at 44100 Hz. Volumes start at 0 with nothing pending.
    const int rampSamples = (int) std::floor (0.05 * (double) integerSampleRate);
    for (auto& v : volume)
    {
        v.setCurrentAndTargetValue (0.0);
        v.reset (rampSamples);
    }
}

void DriveStage::setVolume (float v) noexcept
{
    // Volumes up to 0.0001 count as off. Above that the volume is capped at 1 (1.5 becomes 1) and
    // the shaped render starts at once, so the fade-in is heard.
    if (v > 0.0001f)
    {
        v = std::min (v, 1.0f);
        render = &DriveStage::satRender;
    }
    else
    {
        // Turning the stage off fades it out over the volume ramp first (at volume 0
        // the render passes samples unchanged); finishFadeOut then switches it off.
        v = 0.0f;
    }
    // Both channels always share one target.
    for (auto& s : volume)
        s.setTargetValue (v);
}

FB12_BLOCK_CODE void DriveStage::finishFadeOut (int numChannels) noexcept
{
    // Only the first two channels count; with numChannels of 0 or less the loop never runs and the
    // stage switches off at once.
    for (int ch = 0; ch < juce::jmin (2, numChannels); ++ch)
    {
        const auto& s = volume[(size_t) ch];
        if (s.getTargetValue() != 0.0 || s.isSmoothing())
            return;
    }
    render = &DriveStage::cleanRender;
}

void DriveStage::setDCBlockerHpfFreq (float fc) noexcept
{
    dcBlockerFrequency = fc;
    // The blocker's corner follows the base rate even when it runs oversampled.
    const double rate = context.getSampleRate() / (double) context.getOversampleRatio();
    const float p = OnePoleLP::coefficientFor (fc, rate);
    for (auto& b : dcBlockers)
        b.p = p;
}

void DriveStage::selectCascade (int mode) noexcept
{
    // Selecting the current mode again changes nothing.
    if (mode == cascadeMode)
        return;
    cascadeMode = mode;
    cascade = mode == SineCascade ? &DriveStage::satStageCascade : &DriveStage::satClipCascade;
}

void DriveStage::resetState() noexcept
{
    // Restores only the blockers' states; their coefficients and the volumes stay.
    for (auto& b : dcBlockers)
        b.y = dcBlockerStartState;
}

void DriveStage::satRender (double& sample, int channel) noexcept
{
    // Volumes and blockers exist for two channels only; any other channel passes unchanged without
    // advancing a volume.
    if (channel < 0 || channel > 1)
        return;
    const double v = volume[(size_t) channel].getNextValue();
    const float vf = (float) v;
    const float a = (float) ((double) vf * sample);
    const double y = (this->*cascade) (a, channel);
    // Output is (1 - v) times the dry sample plus the shaped copy of v times it; at v = 0 the clip
    // cascade adds 0, so the sample passes unchanged.
    sample = (double) (1.0f - vf) * sample + y;
}

namespace
{
// Three cubic soft-clip stages: 1.5x - 0.5x^3, the product and bracket in double.
// fused: the thirds without the divider (the same bits).
template <bool fused = false>
inline float clipShape (double input) noexcept
{
    float x = (float) input;
    x = x < -1.0f ? -1.0f : x;
    // Clamping first keeps every stage inside [-1, 1], since the cubic maps that range onto itself
    // (1 stays 1).
    x = x > 1.0f ? 1.0f : x;
    for (int i = 0; i < 3; ++i)
    {
        const float x2 = x * x;
        // With the stated cubic, 0.2 becomes 0.296, then about 0.431, then about 0.607.
        x = (float) ((1.5 * (double) x) * (1.0 - thirds::thirdOf<fused> ((double) x2)));
    }
    return x;
}

// Single-precision sine: a double-precision polynomial (accurate far below half a
// float ulp for |x| <= pi/4) rounded to float, so it is the correctly rounded sine
// on every platform, whatever the system library does. Larger arguments, which
// only very loud input reaches, take the double-precision library sine.
constexpr float sineKernelLimit = 0.785398f;

inline float sineKernel (float xf) noexcept
{
    constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03,
                     s3 = -1.98412698298579493134e-04, s4 = 2.75573137070700676789e-06,
                     s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
    // The float argument is widened before squaring, so the polynomial carries no float rounding
    // until the last cast.
    const double x = xf, z = x * x, v = z * x;
    const double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
    return (float) (x + v * (s1 + z * r));
}

inline float sineF (float x) noexcept
{
    // An argument exactly at the limit still takes the polynomial.
    return std::abs (x) <= sineKernelLimit ? sineKernel (x) : (float) std::sin ((double) x);
}

// Three sine stages, before DC blocking. x1 and x2 receive the inner arguments.
template <typename Sine>
inline float sineCascade (float a, Sine&& sine, float& x1, float& x2) noexcept
{
    float s = sine (a);
    const float s2 = s * s;
    const float s4 = s2 * s2;
    // Even silence gives a nonzero result (a = 0 makes x1 = -0.1), which is why the sine path runs
    // through the DC blockers.
    x1 = s + s4 * s4 - 0.1f;

    s = sine (x1);
    const float t2 = s * s;
    x2 = s + t2 * t2 - 0.1f;

    s = sine (x2);
    return s * s + s - 0.1f;
}

inline float sineShape (double input) noexcept
{
    float x1, x2;
    return sineCascade ((float) input, sineF, x1, x2);
}

// sineShape over a run of inputs: the in-range case runs as straight vector code,
// the rare out-of-range element is redone one by one. Built for the widest vectors
// at every block size: in the whole chain they win at 16 samples too (measured in
// the processor benchmark), although the stage alone runs a short block faster with
// half-width vectors.
FB12_HOT_CLONES_WIDE
FB12_BLOCK_CODE void sineShapeBlock (const float* in, float* out, int n) noexcept
{
    int outOfRange = 0;
    for (int i = 0; i < n; ++i)
    {
        float x1, x2;
        out[i] = sineCascade (in[i], sineKernel, x1, x2);
        // Flags are OR-ed rather than branched on, so the loop stays straight vector code.
        outOfRange |= (int) (std::abs (in[i]) > sineKernelLimit) | (int) (std::abs (x1) > sineKernelLimit)
                      | (int) (std::abs (x2) > sineKernelLimit);
    }
    // One argument past the limit in any element redoes the whole run through sineShape; in-range
    // elements come out the same there, since sineF uses the polynomial for them too.
    if (outOfRange != 0)
        for (int i = 0; i < n; ++i)
            out[i] = sineShape (in[i]);
}
} // namespace

double DriveStage::satClipCascade (double input, int) noexcept
{
    // Shaping and gain stay in float; only the result is widened.
    return (double) (clipShape (input) * kGainCompensate);
}

double DriveStage::satStageCascade (double input, int channel) noexcept
{
    float x3 = sineShape (input);
    // Channels other than 0 and 1 get no DC blocking.
    if (channel == 0 || channel == 1)
    {
        auto& blocker = dcBlockers[(size_t) channel];
        blocker.step (x3);
        // Subtracting the blocker's low-passed state removes the cascade's constant offset.
        x3 = x3 - blocker.y;
    }
    return (double) (x3 * kAltGainCompensate);
}

namespace
{
// One sample of the clip stage at volume vf (dry = 1 - vf): no state, so the loops
// over it at a steady volume vectorise.
template <bool fused = false>
inline double clipSample (double sample, float vf, double dry, float gainCompensate) noexcept
{
    const double y = (double) (clipShape<fused> ((float) ((double) vf * sample)) * gainCompensate);
    return dry * sample + y;
}

template <bool fused>
inline void clipRun (double* samples, int numSamples, float vf, float gainCompensate) noexcept
{
    // The volume is steady for the run, so the dry factor is computed once.
    const double dry = (double) (1.0f - vf);
    for (int i = 0; i < numSamples; ++i)
        samples[i] = clipSample<fused> (samples[i], vf, dry, gainCompensate);
}

FB12_HOT_CLONES_WIDE
void clipAtSteadyVolume (double* samples, int numSamples, float vf, float gainCompensate) noexcept
{
    // The variant is chosen once per run, not per sample; per the comment above clipShape, both
    // give the same bits.
    if (thirds::fusedInHardware)
        clipRun<true> (samples, numSamples, vf, gainCompensate);
    else
        clipRun<false> (samples, numSamples, vf, gainCompensate);
}

// Both channels in one loop: their chains overlap on a short block.
template <bool fused>
inline void clipPairRun (double* left, double* right, int numSamples, float vfLeft, float vfRight, float gainCompensate) noexcept
{
    const double dryLeft = (double) (1.0f - vfLeft), dryRight = (double) (1.0f - vfRight);
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = clipSample<fused> (left[i], vfLeft, dryLeft, gainCompensate);
        right[i] = clipSample<fused> (right[i], vfRight, dryRight, gainCompensate);
    }
}

// Both channels in one call: a short block pays the call and its dispatch once.
FB12_HOT_CLONES_WIDE
FB12_BLOCK_CODE void clipPairAtSteadyVolume (double* left, double* right, int numSamples, float vfLeft, float vfRight,
                                             float gainCompensate) noexcept
{
    if (thirds::fusedInHardware)
        clipPairRun<true> (left, right, numSamples, vfLeft, vfRight, gainCompensate);
    else
        clipPairRun<false> (left, right, numSamples, vfLeft, vfRight, gainCompensate);
}
} // namespace

FB12_BLOCK_CODE void DriveStage::processStereo (double* left, double* right, int numSamples) noexcept
{
    // An off stage leaves the samples untouched and does not advance its volumes.
    if (render == &DriveStage::cleanRender)
        return;
    if (cascadeMode == ClipCascade)
    {
        // If either volume is gliding, each channel takes its own per-sample loop through
        // processChannel.
        if (! volume[0].isSmoothing() && ! volume[1].isSmoothing())
        {
            clipPairAtSteadyVolume (left, right, numSamples, (float) volume[0].getTargetValue(),
                                    (float) volume[1].getTargetValue(), kGainCompensate);
            return;
        }
        processChannel (left, numSamples, 0);
        processChannel (right, numSamples, 1);
        return;
    }

    double* channels[2] { left, right };
    renderSineCascade (channels, 0, 2, numSamples);
}

FB12_BLOCK_CODE void DriveStage::renderSineCascade (double* const* channels, int firstChannel, int numChannels, int numSamples) noexcept
{
    // The shaping has no state: run it as vector code over chunks (both channels in
    // one run), then the DC blockers of the channels in one loop, where their chains
    // overlap.
    constexpr int chunk = 128;
    // Buffers hold two channels of 128 samples; 300 samples run as chunks of 128, 128 and 44.
    float vol[2][chunk], in[2 * chunk], shaped[2 * chunk];
    for (int start = 0; start < numSamples; start += chunk)
    {
        const int m = juce::jmin (chunk, numSamples - start);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            double* d = channels[ch] + start;
            // A volume at its target needs no per-sample smoothing step.
            auto& smoother = volume[(size_t) (firstChannel + ch)];
            const bool steady = ! smoother.isSmoothing();
            // Checked once per chunk; a glide still running is advanced sample by sample and, once
            // finished, keeps returning its target.
            const float steadyVolume = (float) smoother.getTargetValue();
            for (int i = 0; i < m; ++i)
            {
                vol[ch][i] = steady ? steadyVolume : (float) smoother.getNextValue();
                // Channel ch fills in[ch * m] to in[ch * m + m - 1], the layout both the shaping
                // call and the blocker loops read.
                in[ch * m + i] = (float) ((double) vol[ch][i] * d[i]);
            }
        }
        // Both channels are shaped in one call, so one out-of-range sample in either makes both
        // redo the chunk.
        sineShapeBlock (in, shaped, numChannels * m);

        if (numChannels == 2)
        {
            // Both channels' DC blockers in the two lanes of a vector.
            using namespace lanes;
            // The blockers' states are loaded into lanes here and must be stored back (below)
            // before the next chunk loads them again.
            OnePoleLanes blockers (dcBlockers[(size_t) firstChannel], dcBlockers[(size_t) firstChannel + 1]);
            const Float2 gain = Float2::broadcast (kAltGainCompensate);
            double* l = channels[0] + start;
            double* r = channels[1] + start;
            for (int i = 0; i < m; ++i)
            {
                const Float2 x = Float2::of (shaped[i], shaped[m + i]);
                const Float2 blocked = x - blockers.step (x);
                // Each lane gets (1 - volume) times its dry sample plus its blocked,
                // gain-compensated shaped value, in double.
                const Double2 dry = widen (Float2::of (1.0f - vol[0][i], 1.0f - vol[1][i]));
                (dry * Double2::load (l, r, i) + widen (blocked * gain)).store (l, r, i);
            }
            blockers.store();
            continue;
        }

        // The one-channel case, reached through processChannel, steps one blocker sample by
        // sample.
        for (int i = 0; i < m; ++i)
            for (int ch = 0; ch < numChannels; ++ch)
            {
                auto& blocker = dcBlockers[(size_t) (firstChannel + ch)];
                blocker.step (shaped[ch * m + i]);
                const float y = shaped[ch * m + i] - blocker.y;
                double& sample = channels[ch][start + i];
                sample = (double) (1.0f - vol[ch][i]) * sample + (double) (y * kAltGainCompensate);
            }
    }
}

void DriveStage::processChannel (double* samples, int numSamples, int channel) noexcept
{
    // Off stages and channels other than 0 and 1 pass unchanged.
    if (render == &DriveStage::cleanRender || channel < 0 || channel > 1)
        return;

    // The same arithmetic as satRender, with the cascade chosen once per run.
    auto& smoother = volume[(size_t) channel];
    // Three paths: a clip run at a steady volume, a clip run with a per-sample glide, or the sine
    // cascade.
    if (cascadeMode == ClipCascade && ! smoother.isSmoothing())
    {
        clipAtSteadyVolume (samples, numSamples, (float) smoother.getTargetValue(), kGainCompensate);
    }
    else if (cascadeMode == ClipCascade)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float vf = (float) smoother.getNextValue();
            samples[i] = clipSample (samples[i], vf, (double) (1.0f - vf), kGainCompensate);
        }
    }
    else
    {
        // Passing the channel as firstChannel makes renderSineCascade use that channel's volume
        // and blocker.
        double* one[1] { samples };
        renderSineCascade (one, channel, 1, numSamples);
    }
}
