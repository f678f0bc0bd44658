#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>

// Two-channel integer delay line with an optional stepped ramp of the delay time.
// Channel 0 is "left", channel 1 "right"; further channels pass unchanged.
class StereoDelayLine
{
public:
    explicit StereoDelayLine (int initialCapacity = 44101) : capacity (initialCapacity) {}

    void prepare (const juce::dsp::ProcessSpec& spec);
    // With a ring of the given length instead of one second, for lines that are
    // only ever given short delays (a smaller ring stays in the processor's cache).
    void prepare (const juce::dsp::ProcessSpec& spec, int ringCapacity);
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void clear() noexcept;

    // One ramp step: up by 0.05 while below the target, then down while above it.
    static inline void stepRamp (double& current, double target) noexcept
    {
        if (current < target)
            current += 0.05;
        if (current > target)
            current -= 0.05;
    }

    // Sets a side's length and target from a time in milliseconds.
    void setDelayTimeMs (int side, double ms) noexcept;
    // Sets both sides to a whole number of samples (the latency delays).
    void setDelaySamples (int samples) noexcept;

    // Switches a side in or out as "Time L SW" and "Time R SW" do: the delayed signal
    // crossfades with the undelayed one over 10 ms, and a side that was out comes back
    // from silence (its input fading in), never with what its ring held before. The
    // first call after prepare applies at once.
    void setSideOn (int side, bool on) noexcept;
    // Empties the ring; the sides in use then fade their input in, as after setSideOn.
    void restartFromSilence() noexcept;
    // No delay ramp, side crossfade or input fade is moving: a block changes only the ring.
    bool isSettled() const noexcept
    {
        // A side switched off keeps its ramp where it stopped (it moves on when the
        // side comes back), and nothing of it is heard meanwhile.
        for (int side = 0; side < 2; ++side)
            if ((! bypass[side] && ! rampSettled (side)) || sideMix[(size_t) side].isSmoothing() || inputFade[(size_t) side].isSmoothing())
                return false;
        return true;
    }

    double sampleRate = 44100.0;
    juce::AudioBuffer<double> ring;
    std::vector<int> writePositions;
    double delayLength[2] { 0.0, 0.0 };
    int lastWholeDelay[2] { 0, 0 };
    int capacity;
    bool bypass[2] { false, false };
    double rampCurrent[2] { 0.0, 0.0 };
    double rampTarget[2] { 0.0, 0.0 };
    bool useRamp = false;

private:
    // A ramp that one step leaves unchanged is settled (it sits at, or just below,
    // its target): the delay is constant for the whole block. So is one that a step
    // moves by rounding alone, up and back down around its target (it can come no
    // closer, and its whole samples stay).
    bool rampSettled (int ch) const noexcept
    {
        double probe = rampCurrent[ch];
        stepRamp (probe, rampTarget[ch]);
        return probe == rampCurrent[ch] || (std::abs (probe - rampCurrent[ch]) < 1.0e-6 && (int) probe == (int) rampCurrent[ch]);
    }
    bool delaySettledRun (int ch, double* data, int n) noexcept;
    void delayChannel (int ch, double* data, int n) noexcept;
    void switchSide (int ch, double* data, int n) noexcept;

    std::array<juce::SmoothedValue<double>, 2> sideMix { juce::SmoothedValue<double> (1.0), juce::SmoothedValue<double> (1.0) };
    std::array<juce::SmoothedValue<double>, 2> inputFade { juce::SmoothedValue<double> (1.0), juce::SmoothedValue<double> (1.0) };
    juce::AudioBuffer<double> dryScratch;
    bool started = false;
};
