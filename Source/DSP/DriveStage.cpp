/*
 * Holds a shared sample-rate context that tells registered clients about rate changes, a two-state
 * resonant filter with tan-prewarped coefficients, and a filter block whose smoothers share one
 * rate-derived coefficient. It also holds DriveStage, which mixes each channel's dry signal with
 * one of two waveshaping cascades, chosen through a member-function pointer. A per-channel volume
 * ramp sets both the drive and the mix.
 */
#include "DriveStage.h"

#include <algorithm>

//==============================================================================
void stk::Stk::setSampleRate (double newRate)
{
    if (newRate > 0.0 && newRate != sampleRate)
    {
        const double oldRate = sampleRate;
        // The new rate is stored before the loop, so a client that reads it back from the context
        // in sampleRateChanged sees the new value; zero, negative or unchanged rates notify
        // nobody.
        sampleRate = newRate;
        for (auto* c : clients)
            c->sampleRateChanged (newRate, oldRate);
    }
}

void stk::Stk::registerClient (DSPClient* c)
{
    // A pointer already present is not added again, so each client is notified once per change.
    if (std::find (clients.begin(), clients.end(), c) == clients.end())
        clients.push_back (c);
}

void stk::Stk::unregisterClient (DSPClient* c)
{
    auto it = std::find (clients.begin(), clients.end(), c);
    if (it != clients.end())
        clients.erase (it);
}

//==============================================================================
SallenKeyFilter::SallenKeyFilter (stk::Stk& ctx) : VCFilter (ctx)
{
    // Starts at 0.49 of the rate, which is 21609 at 44.1 kHz, the same ceiling setParameters
    // clamps to.
    cutoff = 0.49f * (float) context.getSampleRate();
}

void SallenKeyFilter::reset()
{
    s1 = s2 = 0.0f;
    cutoff = 0.49f * (float) context.getSampleRate();
}

void SallenKeyFilter::setParameters (double newCutoff, double resonance)
{
    const float fs = (float) context.getSampleRate();
    // The rate is part of the cache, so a rate change recomputes the coefficients even when cutoff
    // and resonance are unchanged.
    if (newCutoff == lastCutoff && resonance == lastResonance && fs == lastRate)
        return;
    lastCutoff = newCutoff;
    lastResonance = resonance;
    lastRate = fs;

    float fc = (float) newCutoff;
    // The clamp keeps fc within 20 Hz to 0.49 fs, so the tan stays below its pole at half the
    // rate; 30000 at 44.1 kHz becomes 21609.
    if ((double) fc > 0.49 * (double) fs)
        fc = (float) (0.49 * (double) fs);
    else if (fc < 20.0f)
        fc = 20.0f;
    cutoff = fc;

    g = (float) std::tan (juce::MathConstants<double>::pi * (double) fc / (double) fs);
    k = (float) (2.0 * resonance);
    // For example, fc = fs/4 gives g = 1; with resonance 0 that makes k = 0, h = 0.25, opgh =
    // opghg = 0.5 and hg = hg2 = 0.25.
    h = 1.0f / ((1.0f + g) * (1.0f + g) - k * g);
    kh = k * h;
    opgh = (float) ((1.0 + (double) g) * (double) h);
    opghg = opgh * g;
    hg = h * g;
    hg2 = hg * g;
}

float SallenKeyFilter::tick (float x)
{
    // With those numbers y1 = 0.5x + 0.5s1 and y2 = 0.25x + 0.25s1 + 0.5s2; each state then
    // becomes twice its output minus its old value.
    y1 = x * opghg + s1 * opgh + s2 * kh;
    y2 = x * hg2 + s1 * hg + s2 * opgh;
    s1 = (float) (2.0 * ((double) y1 - (double) (k * y2)) - (double) s1);
    s2 = (float) (2.0 * (double) y2 - (double) s2);
    lastInput = x;
    return y2;
}

//==============================================================================
MultiModeVCF::FilterBlock::FilterBlock (stk::Stk& ctx)
    : context (ctx),
      inputGain (std::pow (10.0f, -0.6f)),
      dcBlocker (ctx),
      sallenKey (ctx),
      cutoffSmoother (ctx),
      resonanceSmoother (ctx)
{
    updateCoefficients();
}

void MultiModeVCF::FilterBlock::updateCoefficients()
{
    // One coefficient, derived from 10 and the current rate, serves the DC blocker and both
    // parameter smoothers.
    const float p = OnePoleLP::coefficientFor (10.0, context.getSampleRate());
    dcBlocker.p = p;
    cutoffSmoother.p = p;
    resonanceSmoother.p = p;
}

void MultiModeVCF::FilterBlock::sampleRateChanged (double, double)
{
    // Both rate arguments are ignored because the context already holds the new rate when it calls
    // this.
    updateCoefficients();
}

MultiModeVCF::MultiModeVCF (stk::Stk& ctx) : block (ctx), context (ctx)
{
    // Unregistered in the destructor, so the context stops calling the block once this filter is
    // destroyed.
    context.registerClient (&block);
}

MultiModeVCF::~MultiModeVCF()
{
    context.unregisterClient (&block);
}

void MultiModeVCF::reset()
{
    // Jumps both smoothers to their targets so no glide follows; the filter states are left to
    // clearState, which in turn leaves the smoothers alone.
    block.cutoffSmoother.y = block.cutoffTarget;
    block.resonanceSmoother.y = block.resonanceTarget;
}

void MultiModeVCF::clearState() noexcept
{
    block.sallenKey.s1 = block.sallenKey.s2 = 0.0f;
    block.dcBlocker.y = 0.0f;
}

//==============================================================================
const float DriveStage::kGainCompensate = std::pow (10.0f, -0.2f);
// 10^-0.2 ≈ 0.631 and 10^0.2 ≈ 1.585, about -4 dB for the clip cascade and +4 dB for the sine
// cascade.
const float DriveStage::kAltGainCompensate = std::pow (10.0f, 0.2f);

DriveStage::DriveStage (stk::Stk& ctx) : context (ctx), dcBlockers { OnePoleLP (ctx), OnePoleLP (ctx) }
{
    for (auto& b : dcBlockers)
    {
        b.p = 1.0f;
        b.y = dcBlockerStartState;
    }
}

void DriveStage::prepare (double sampleRate)
{
    integerSampleRate = (int) sampleRate;
    // Re-derives the blocker coefficient for the last corner frequency from the context's rate,
    // not from this argument.
    setDCBlockerHpfFreq (dcBlockerFrequency);
    // The ramp lasts 50 ms: floor(0.05 * 44100) = 2205 samples.
    const int rampSamples = (int) std::floor (0.05 * (double) integerSampleRate);
    for (auto& v : volume)
    {
        v.setCurrentAndTargetValue (0.0);
        v.reset (rampSamples);
    }
}

void DriveStage::setVolume (float v) noexcept
{
    // Volumes at or below 0.0001 become 0 and select cleanRender, which processChannel skips;
    // values above 1 are cut to 1.
    if (v > 0.0001f)
    {
        v = std::min (v, 1.0f);
        render = &DriveStage::satRender;
    }
    else
    {
        v = 0.0f;
        render = &DriveStage::cleanRender;
    }
    for (auto& s : volume)
        s.setTargetValue (v);
}

void DriveStage::setDCBlockerHpfFreq (float fc) noexcept
{
    dcBlockerFrequency = fc;
    // The blocker's corner follows the base rate even when it runs oversampled.
    const double rate = context.getSampleRate() / (double) context.getOversampleRatio();
    // A context at 176400 Hz with ratio 4 derives the coefficient for 44100 Hz.
    const float p = OnePoleLP::coefficientFor (fc, rate);
    for (auto& b : dcBlockers)
        b.p = p;
}

void DriveStage::selectCascade (int mode) noexcept
{
    // Any mode other than SineCascade selects the clip cascade.
    if (mode == cascadeMode)
        return;
    cascadeMode = mode;
    cascade = mode == SineCascade ? &DriveStage::satStageCascade : &DriveStage::satClipCascade;
}

void DriveStage::resetState() noexcept
{
    for (auto& b : dcBlockers)
        b.y = dcBlockerStartState;
}

void DriveStage::satRender (double& sample, int channel) noexcept
{
    if (channel < 0 || channel > 1)
        return;
    const double v = volume[(size_t) channel].getNextValue();
    const float vf = (float) v;
    const float a = (float) ((double) vf * sample);
    const double y = (this->*cascade) (a, channel);
    // The volume both drives and crossfades: v = 0.5 on 0.8 feeds 0.4 to the cascade and keeps 0.4
    // dry.
    sample = (double) (1.0f - vf) * sample + y;
}

double DriveStage::satClipCascade (double input, int) noexcept
{
    // Each pass maps [-1, 1] onto itself with fixed points 0 and ±1; 0.5 goes to 0.6875, then
    // 0.8688, then 0.9753, and is about 0.615 after the gain.
    float x = juce::jlimit (-1.0f, 1.0f, (float) input);
    for (int i = 0; i < 3; ++i)
    {
        const float x2 = x * x;
        x = (float) ((1.5 * (double) x) * (1.0 - (double) x2 / 3.0));
    }
    return (double) (x * kGainCompensate);
}

double DriveStage::satStageCascade (double input, int channel) noexcept
{
    // Each stage adds an even power (s^8, then s^4, then s^2) and a -0.1 offset, so silence leaves
    // the cascade near -0.259 before the blocker.
    float s = std::sin ((float) input);
    const float s2 = s * s;
    const float s4 = s2 * s2;
    const float x1 = s + s4 * s4 - 0.1f;

    s = std::sin (x1);
    const float t2 = s * s;
    const float x2 = s + t2 * t2 - 0.1f;

    s = std::sin (x2);
    float x3 = s * s + s - 0.1f;

    if (channel == 0 || channel == 1)
    {
        auto& blocker = dcBlockers[(size_t) channel];
        blocker.step (x3);
        // x3 minus the one-pole output is the DC-blocked signal; channels other than 0 and 1 skip
        // this.
        x3 = x3 - blocker.y;
    }
    return (double) (x3 * kAltGainCompensate);
}

void DriveStage::processChannel (double* samples, int numSamples, int channel) noexcept
{
    if (render == &DriveStage::cleanRender || channel < 0 || channel > 1)
        return;
    for (int i = 0; i < numSamples; ++i)
        satRender (samples[i], channel);
}
