#include "CascadeShaper.h"
#include "../Common/HotLoops.h"

#include <algorithm>

//==============================================================================
const float CascadeShaper::kGainCompensate = std::pow (10.0f, -0.2f);
const float CascadeShaper::kAltGainCompensate = std::pow (10.0f, 0.2f);

CascadeShaper::CascadeShaper (analog::SampleRateContext& ctx) : context (ctx), dcBlockers { OnePoleLP (ctx), OnePoleLP (ctx) }
{
    for (auto& b : dcBlockers)
    {
        b.p = 1.0f;
        b.y = dcBlockerStartState;
    }
}

void CascadeShaper::prepare (double sampleRate)
{
    integerSampleRate = (int) sampleRate;
    setDCBlockerHpfFreq (dcBlockerFrequency);
    const int rampSamples = (int) std::floor (0.05 * (double) integerSampleRate);
    for (auto& v : volume)
    {
        v.setCurrentAndTargetValue (0.0);
        v.reset (rampSamples);
    }
}

void CascadeShaper::setVolume (float v) noexcept
{
    if (v > 0.0001f)
    {
        v = std::min (v, 1.0f);
        render = &CascadeShaper::satRender;
    }
    else
    {
        // Turning the stage off fades it out over the volume ramp first (at volume 0
        // the render passes samples unchanged); finishFadeOut then switches it off.
        v = 0.0f;
    }
    for (auto& s : volume)
        s.setTargetValue (v);
}

FB12_BLOCK_CODE void CascadeShaper::finishFadeOut (int numChannels) noexcept
{
    for (int ch = 0; ch < juce::jmin (2, numChannels); ++ch)
    {
        const auto& s = volume[(size_t) ch];
        if (s.getTargetValue() != 0.0 || s.isSmoothing())
            return;
    }
    render = &CascadeShaper::cleanRender;
}

void CascadeShaper::setDCBlockerHpfFreq (float fc) noexcept
{
    dcBlockerFrequency = fc;
    // The blocker's corner follows the base rate even when it runs oversampled.
    const double rate = context.getSampleRate() / (double) context.getOversampleRatio();
    const float p = OnePoleLP::coefficientFor (fc, rate);
    for (auto& b : dcBlockers)
        b.p = p;
}

void CascadeShaper::selectCascade (int mode) noexcept
{
    if (mode == cascadeMode)
        return;
    cascadeMode = mode;
    cascade = mode == SineCascade ? &CascadeShaper::satStageCascade : &CascadeShaper::satClipCascade;
}

void CascadeShaper::resetState() noexcept
{
    for (auto& b : dcBlockers)
        b.y = dcBlockerStartState;
}

void CascadeShaper::satRender (double& sample, int channel) noexcept
{
    if (channel < 0 || channel > 1)
        return;
    const double v = volume[(size_t) channel].getNextValue();
    const float vf = (float) v;
    const float a = (float) ((double) vf * sample);
    const double y = (this->*cascade) (a, channel);
    sample = (double) (1.0f - vf) * sample + y;
}

namespace
{
// Three cubic soft-clip stages: 1.5x - 0.5x^3, in single precision.
inline float clipShape (double input) noexcept
{
    float x = (float) input;
    x = x < -1.0f ? -1.0f : x;
    x = x > 1.0f ? 1.0f : x;
    for (int i = 0; i < 3; ++i)
        x = x * (1.5f - 0.5f * (x * x));
    return x;
}

// Single-precision sine: a single-precision polynomial for |x| <= pi/4, within
// about one float step of the true sine, written out so that every processor
// computes the same numbers, whatever the system library does. Larger arguments,
// which only very loud input reaches, take the double-precision library sine.
constexpr float sineKernelLimit = 0.785398f;

inline float sineKernel (float x) noexcept
{
    constexpr float s1 = -1.6666654611e-1f, s2 = 8.3321608736e-3f, s3 = -1.9515295891e-4f;
    const float z = x * x;
    return x + (x * z) * (s1 + z * (s2 + z * s3));
}

inline float sineF (float x) noexcept
{
    return std::abs (x) <= sineKernelLimit ? sineKernel (x) : (float) std::sin ((double) x);
}

// Three sine stages, before DC blocking. x1 and x2 receive the inner arguments.
template <typename Sine>
inline float sineCascade (float a, Sine&& sine, float& x1, float& x2) noexcept
{
    float s = sine (a);
    const float s2 = s * s;
    const float s4 = s2 * s2;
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
        outOfRange |= (int) (std::abs (in[i]) > sineKernelLimit) | (int) (std::abs (x1) > sineKernelLimit)
                      | (int) (std::abs (x2) > sineKernelLimit);
    }
    if (outOfRange != 0)
        for (int i = 0; i < n; ++i)
            out[i] = sineShape (in[i]);
}
} // namespace

double CascadeShaper::satClipCascade (double input, int) noexcept
{
    return (double) (clipShape (input) * kGainCompensate);
}

double CascadeShaper::satStageCascade (double input, int channel) noexcept
{
    float x3 = sineShape (input);
    if (channel == 0 || channel == 1)
    {
        auto& blocker = dcBlockers[(size_t) channel];
        blocker.step (x3);
        x3 = x3 - blocker.y;
    }
    return (double) (x3 * kAltGainCompensate);
}

namespace
{
// One sample of the clip stage at volume vf (dry = 1 - vf): no state, so the loops
// over it at a steady volume vectorise.
inline double clipSample (double sample, float vf, double dry, float gainCompensate) noexcept
{
    const double y = (double) (clipShape ((float) ((double) vf * sample)) * gainCompensate);
    return dry * sample + y;
}

FB12_HOT_CLONES_WIDE
void clipAtSteadyVolume (double* samples, int numSamples, float vf, float gainCompensate) noexcept
{
    const double dry = (double) (1.0f - vf);
    for (int i = 0; i < numSamples; ++i)
        samples[i] = clipSample (samples[i], vf, dry, gainCompensate);
}

// Both channels in one loop and one call: their chains overlap on a short block,
// which pays the call and its dispatch once.
FB12_HOT_CLONES_WIDE
FB12_BLOCK_CODE void clipPairAtSteadyVolume (double* left, double* right, int numSamples, float vfLeft, float vfRight,
                                             float gainCompensate) noexcept
{
    const double dryLeft = (double) (1.0f - vfLeft), dryRight = (double) (1.0f - vfRight);
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = clipSample (left[i], vfLeft, dryLeft, gainCompensate);
        right[i] = clipSample (right[i], vfRight, dryRight, gainCompensate);
    }
}
} // namespace

FB12_BLOCK_CODE void CascadeShaper::processStereo (double* left, double* right, int numSamples) noexcept
{
    if (render == &CascadeShaper::cleanRender)
        return;
    if (cascadeMode == ClipCascade)
    {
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

FB12_BLOCK_CODE void CascadeShaper::renderSineCascade (double* const* channels, int firstChannel, int numChannels, int numSamples) noexcept
{
    // The shaping has no state: run it as vector code over chunks (both channels in
    // one run), then the DC blockers of the channels in one loop, where their chains
    // overlap.
    constexpr int chunk = 128;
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
            const float steadyVolume = (float) smoother.getTargetValue();
            for (int i = 0; i < m; ++i)
            {
                vol[ch][i] = steady ? steadyVolume : (float) smoother.getNextValue();
                in[ch * m + i] = (float) ((double) vol[ch][i] * d[i]);
            }
        }
        sineShapeBlock (in, shaped, numChannels * m);

        if (numChannels == 2)
        {
            // Both channels' DC blockers in the two lanes of a vector.
            using namespace lanes;
            OnePoleLanes blockers (dcBlockers[(size_t) firstChannel], dcBlockers[(size_t) firstChannel + 1]);
            const Float2 gain = Float2::broadcast (kAltGainCompensate);
            double* l = channels[0] + start;
            double* r = channels[1] + start;
            for (int i = 0; i < m; ++i)
            {
                const Float2 x = Float2::of (shaped[i], shaped[m + i]);
                const Float2 blocked = x - blockers.step (x);
                const Double2 dry = widen (Float2::of (1.0f - vol[0][i], 1.0f - vol[1][i]));
                (dry * Double2::load (l, r, i) + widen (blocked * gain)).store (l, r, i);
            }
            blockers.store();
            continue;
        }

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

void CascadeShaper::processChannel (double* samples, int numSamples, int channel) noexcept
{
    if (render == &CascadeShaper::cleanRender || channel < 0 || channel > 1)
        return;

    // The same arithmetic as satRender, with the cascade chosen once per run.
    auto& smoother = volume[(size_t) channel];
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
        double* one[1] { samples };
        renderSineCascade (one, channel, 1, numSamples);
    }
}
