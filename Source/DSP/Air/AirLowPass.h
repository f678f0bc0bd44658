#pragma once

#include "../Common/AnalogContext.h"

//==============================================================================
// Filter-model interface of the Air module.
class AirFilterModel : public analog::SampleRateClient
{
public:
    explicit AirFilterModel (analog::SampleRateContext& ctx) : context (ctx) {}
    virtual void reset() = 0;
    virtual void setParameters (double cutoff, double resonance) = 0;
    virtual float tick (float input) = 0;

    analog::SampleRateContext& context;
    float cutoff = 0.0f;
};

// Trapezoidal (zero-delay-feedback) two-pole Sallen-Key low-pass.
class SallenKeyFilter : public AirFilterModel
{
public:
    explicit SallenKeyFilter (analog::SampleRateContext& ctx);
    void reset() override;

    void setParameters (double newCutoff, double resonance) override
    {
        const float fs = (float) context.getSampleRate();
        if (newCutoff == lastCutoff && resonance == lastResonance && fs == lastRate)
            return;
        lastCutoff = newCutoff;
        lastResonance = resonance;
        lastRate = fs;

        float fc = (float) newCutoff;
        if ((double) fc > 0.49 * (double) fs)
            fc = (float) (0.49 * (double) fs);
        else if (fc < 20.0f)
            fc = 20.0f;
        cutoff = fc;

        g = (float) std::tan (juce::MathConstants<double>::pi * (double) fc / (double) fs);
        k = (float) (2.0 * resonance);
        h = 1.0f / ((1.0f + g) * (1.0f + g) - k * g);
        kh = k * h;
        opgh = (float) ((1.0 + (double) g) * (double) h);
        opghg = opgh * g;
        hg = h * g;
        hg2 = hg * g;
    }

    float tick (float x) override
    {
        y1 = x * opghg + s1 * opgh + s2 * kh;
        y2 = x * hg2 + s1 * hg + s2 * opgh;
        s1 = (float) (2.0 * ((double) y1 - (double) (k * y2)) - (double) s1);
        s2 = (float) (2.0 * (double) y2 - (double) s2);
        lastInput = x;
        return y2;
    }

    float s1 = 0.0f, s2 = 0.0f;
    float g = 0.0f, k = 0.0f, h = 0.0f;
    float kh = 0.0f, opgh = 0.0f, opghg = 0.0f, hg = 0.0f, hg2 = 0.0f;
    float lastInput = 0.0f, y1 = 0.0f, y2 = 0.0f;

private:
    // The design is a pure function of these; identical calls skip the tangent.
    double lastCutoff = -1.0, lastResonance = -1.0;
    float lastRate = -1.0f;
};

// Base of a graph module; this plug-in uses none of the port interface.
class AirLowPassBase : public analog::SampleRateClient
{
public:
    virtual void reset() = 0;
    virtual void setOversampleRatio (unsigned int) {}
};

// The Air filter module: input attenuation, 10 Hz DC blocker, 10 Hz smoothing of
// cutoff and resonance, and the Sallen-Key model.
class AirLowPass : public AirLowPassBase
{
public:
    explicit AirLowPass (analog::SampleRateContext& ctx);
    ~AirLowPass() override;

    void reset() override;

    // Per-sample step.
    double process (double s) noexcept;

    // The per-sample step over a run of samples, and over two filters at once (two
    // independent recursions overlap). Same arithmetic as process().
    void processBlock (double* samples, int numSamples) noexcept;
    static void processPair (AirLowPass& left, AirLowPass& right, double* l, double* r, int numSamples) noexcept;

    void setCutoffTarget (float hz) noexcept
    {
        block.cutoffTarget = hz;
        block.smoothersSettled = false;
    }
    void setResonanceTarget (float r) noexcept
    {
        block.resonanceTarget = r;
        block.smoothersSettled = false;
    }
    void clearState() noexcept;
    // One more step of the cutoff and resonance smoothers would change nothing.
    bool areSmoothersSettled() const noexcept;

    class FilterBlock : public analog::SampleRateClient
    {
    public:
        explicit FilterBlock (analog::SampleRateContext& ctx);
        void sampleRateChanged (double newRate, double oldRate) override;
        void updateCoefficients();

        analog::SampleRateContext& context;
        float inputGain;
        OnePoleHP dcBlocker;
        SallenKeyFilter sallenKey;
        AirFilterModel* model = &sallenKey;
        float cutoffTarget = 0.0f;
        float resonanceTarget = 0.0f;
        OnePoleLP cutoffSmoother;
        OnePoleLP resonanceSmoother;
        // Found true once one more step of either smoother would change nothing; it
        // then stays true until a target, a smoother or the rate changes.
        mutable bool smoothersSettled = false;
    };

    FilterBlock block;

private:
    analog::SampleRateContext& context;
};

// The left and right Air filters stepped in the two lanes of a vector once their
// cutoff and resonance smoothers have settled: the model's coefficients then stay
// fixed for the block, and the step is the per-sample step with the smoother and
// parameter work left out.
class SettledAirLanes
{
public:
    // True when one more smoother step would leave both smoothers of both filters
    // unchanged (the targets are fixed for the block).
    static bool canRun (const AirLowPass& left, const AirLowPass& right) noexcept;

    SettledAirLanes (AirLowPass& left, AirLowPass& right) noexcept;

    inline lanes::Double2 step (lanes::Double2 sample) noexcept
    {
        using namespace lanes;
        const Float2 x = narrow (inputGain * sample);
        in = x - dcBlocker.step (x);
        y1 = in * opghg + s1 * opgh + s2 * kh;
        y2 = in * hg2 + s1 * hg + s2 * opgh;
        s1 = narrow (two * (widen (y1) - widen (k * y2)) - widen (s1));
        s2 = narrow (two * widen (y2) - widen (s2));
        return widen (y2 / inputGainDivisor);
    }

    void store() noexcept;

private:
    AirLowPass::FilterBlock& l;
    AirLowPass::FilterBlock& r;
    OnePoleLanes dcBlocker;
    lanes::Double2 inputGain, two = lanes::Double2::broadcast (2.0);
    lanes::Float2 inputGainDivisor, opghg, opgh, kh, hg2, hg, k;
    lanes::Float2 in, y1, y2, s1, s2;
};
