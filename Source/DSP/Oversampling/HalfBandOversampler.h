#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>

// Oversampling by 2^k through cascaded half-band equiripple FIR stages: the same
// filter designs, latency and arithmetic as the framework's
// juce::dsp::Oversampling<double> built with filterHalfBandFIREquiripple, maximum
// quality and no integer-latency delay, sample for sample.
//
// The framework shifts every filter's whole history by one slot per sample and sums
// each output in one running chain. Here the history is a sliding window over a
// linear buffer and four consecutive outputs are summed side by side, each in its
// own chain with the framework's order of operations: identical results at a
// fraction of the cost.
class HalfBandOversampler
{
public:
    HalfBandOversampler (size_t numChannels, size_t factorLog2);
    ~HalfBandOversampler();

    void initProcessing (size_t maximumNumberOfSamplesBeforeOversampling);
    void reset() noexcept;

    // The filters' latency is a whole number of samples at the oversampled rate but
    // may end in a fraction of a base-rate sample. With whole-sample latency on, a
    // delay of the missing oversampled samples rounds it up to a whole base-rate
    // sample (like the framework's integer-latency mode, but exact at every
    // frequency), so the output lines up with a signal delayed by the latency.
    void setWholeSampleLatency (bool on);
    double getLatencyInSamples() const noexcept;
    size_t getOversamplingFactor() const noexcept { return (size_t) 1 << stages.size(); }

    // Returns the oversampled block (owned by the oversampler) for in-place work.
    juce::dsp::AudioBlock<double> processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept;
    // Filters and decimates the block returned by processSamplesUp into output.
    void processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept;

    // Kept for callers that set the channel count after preparation; processing
    // follows the blocks it is given, up to the channels built at construction.
    size_t numChannels;

private:
    class Stage;
    double filterLatency() const noexcept;
    void delayForWholeSampleLatency (const juce::dsp::AudioBlock<double>& oversampled) noexcept;

    std::vector<std::unique_ptr<Stage>> stages;
    juce::AudioBuffer<double> passThrough; // factor 1: the block is copied as is
    int alignmentDelay = 0;                // oversampled samples, 0 .. factor - 1
    juce::AudioBuffer<double> alignmentHistory;
};
