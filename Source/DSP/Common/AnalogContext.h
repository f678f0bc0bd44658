#pragma once

#include "Lanes.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

//==============================================================================
// Shared DSP context of the analog models: the sample rate and the clients that
// must follow it.
namespace analog
{
class SampleRateClient
{
public:
    SampleRateClient() = default;
    SampleRateClient (const SampleRateClient&) = default; // the filters are copied into their arrays
    SampleRateClient& operator= (const SampleRateClient&) = default;
    virtual ~SampleRateClient() = default;
    virtual void sampleRateChanged (double newRate, double oldRate) { juce::ignoreUnused (newRate, oldRate); }
};

class SampleRateContext
{
public:
    double getSampleRate() const noexcept { return sampleRate; }
    void setSampleRate (double newRate);
    unsigned int getOversampleRatio() const noexcept { return oversampleRatio; }
    void setOversampleRatio (unsigned int r) noexcept { oversampleRatio = r; }

    void registerClient (SampleRateClient* c);
    void unregisterClient (SampleRateClient* c);
    const std::vector<SampleRateClient*>& getClients() const noexcept { return clients; }

private:
    double sampleRate = 44100.0;
    unsigned int oversampleRatio = 1;
    std::vector<SampleRateClient*> clients;
};
} // namespace analog

//==============================================================================
// One-pole low-pass: y = p*y + (1-p)*x with the product (1-p)*x in double and the
// state in single precision. Used as smoother and as DC blocker.
class OnePoleLP : public analog::SampleRateClient
{
public:
    explicit OnePoleLP (analog::SampleRateContext& ctx) : context (ctx) {}

    inline float step (double x) noexcept
    {
        y = (float) ((double) (p * y) + (1.0 - (double) p) * x);
        return y;
    }
    static float coefficientFor (double cornerHz, double rate) noexcept
    {
        return (float) std::exp (-2.0 * juce::MathConstants<double>::pi * cornerHz / rate);
    }

    analog::SampleRateContext& context;
    float p = 0.0f;
    float y = 0.0f;
};

// One-pole high-pass: the low-pass state subtracted from the input.
class OnePoleHP : public OnePoleLP
{
public:
    using OnePoleLP::OnePoleLP;
    inline float highpass (float x) noexcept
    {
        step (x);
        return x - y;
    }
};

// Two one-pole low-passes (a left and a right one) stepped in the two lanes of a
// vector, with the same arithmetic as OnePoleLP::step.
class OnePoleLanes
{
public:
    OnePoleLanes (OnePoleLP& leftPole, OnePoleLP& rightPole) noexcept
        : left (leftPole),
          right (rightPole),
          pole (lanes::Float2::of (left.p, right.p)),
          inputWeight (lanes::Double2::of (1.0 - (double) left.p, 1.0 - (double) right.p)),
          y (lanes::Float2::of (left.y, right.y))
    {
    }

    inline lanes::Float2 step (lanes::Float2 x) noexcept
    {
        y = lanes::narrow (lanes::widen (pole * y) + inputWeight * lanes::widen (x));
        return y;
    }

    // Writes the states back at the end of a block.
    void store() noexcept
    {
        left.y = y.left();
        right.y = y.right();
    }

private:
    OnePoleLP& left;
    OnePoleLP& right;
    lanes::Float2 pole;
    lanes::Double2 inputWeight;
    lanes::Float2 y;
};
