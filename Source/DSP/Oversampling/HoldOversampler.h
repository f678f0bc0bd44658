#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <memory>
#include <vector>

// Windowed-sinc FIR decimator. Coefficients are padded with leading zeros to a
// multiple of the factor so each output reads one whole group of inputs.
template <typename T>
class Decimator
{
public:
    void initialize (double sampleRate, double cutoff, unsigned int factor, unsigned int taps);
    void decimate (const T* input, T* output, size_t numOutputs) noexcept;
    void clearHistory() noexcept;

    size_t getLength() const noexcept { return length; }
    const T* getCoefficients() const noexcept { return coefficients.get(); }

    double baseRate = 0.0;
    double oversampledRate = 0.0;
    unsigned int factor = 1;

private:
    std::unique_ptr<T[]> coefficients;
    std::unique_ptr<T[]> history;
    size_t length = 0;
    size_t writeIndex = 0;
};

// Factor-2 oversampler: zero-order hold up, windowed-sinc decimation down. Its
// fields are driven by the processor during preparation and processing.
class HoldOversampler
{
public:
    struct HoldState
    {
        float heldSample = 0.0f;
        double phase = 1.0;
    };

    void prepare (double sampleRate, int maxBlock, int numChannels);
    // Up-samples n samples of every channel of src into upsampled (2n each).
    void upsample (const juce::AudioBuffer<float>& src, int n) noexcept;
    void reset() noexcept;

    float factor = 2.0f;
    float step = 0.5f;
    float cutoffRatio = 0.43f;
    int taps = 80;
    std::vector<HoldState> holdStates;
    juce::AudioBuffer<float> upsampled;
    Decimator<double> decimators[2];
};

extern template class Decimator<double>;
