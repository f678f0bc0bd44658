/*
 * Oversamples by two with a zero-order hold on the way up and decimates with a windowed-sinc FIR
 * on the way down. Decimator::initialize designs an even-length lowpass, pads it with leading
 * zeros to a multiple of the factor, scales it to about unit DC gain and zeroes a circular
 * history. decimate then pushes factor inputs at a time and convolves once per output.
 * HoldOversampler::prepare fixes the factor at 2, keeps one hold state per channel and initialises
 * the second decimator only for stereo; upsample repeats each input sample for two outputs.
 */
#include "HoldOversampler.h"

template <typename T>
void Decimator<T>::initialize (double sampleRate, double cutoff, unsigned int newFactor, unsigned int numTaps)
{
    baseRate = sampleRate;
    factor = newFactor;
    oversampledRate = (double) factor * sampleRate;

    // An even length: the filter's centre falls between two taps, half an
    // oversampled sample later than an odd-length filter's. That half sample makes
    // up the half sample the zero-order hold advances the signal by, so that up- and
    // down-sampling together delay by a whole number of base-rate samples.
    const unsigned int N = numTaps + (numTaps % 2) + 2;
    // The length stays a multiple of factor, so writeIndex, advancing by factor, wraps exactly to
    // 0 and each write of factor inputs stays inside the history. E.g. N 66 and factor 2 give pad
    // 2 and length 68.
    const unsigned int pad = factor - (N % factor); // 1 .. factor leading zeros
    length = (size_t) (N + pad);
    coefficients.reset (new T[length]());

    const double pi = juce::MathConstants<double>::pi;
    // Midway between the base-rate Nyquist frequency and the requested cutoff.
    const double wc = 2.0 * pi * ((sampleRate / 2.0 + cutoff) / 2.0) / ((double) factor * sampleRate);
    const double K = (double) (N - 1);
    // For N 66 the centre is 32.5, between taps 32 and 33.
    const double centre = K / 2.0;

    double sum = 0.0;
    for (unsigned int i = 0; i < N; ++i)
    {
        double c;
        if ((double) i == centre)
        {
            c = wc;
        }
        else
        {
            const double m = (double) i - centre;
            const double w = 0.4265907136715391 - 0.4965606190885641 * std::cos (2.0 * pi * i / K)
                             + 0.07684866723989682 * std::cos (4.0 * pi * i / K);
            c = std::sin (wc * m) / m * w;
        }
        coefficients[pad + i] = (T) c;
        sum += c;
    }

    // The reciprocal of the tap sum is rounded to float precision before scaling the taps, so they
    // sum to about 1.
    const double g = (double) (float) (1.0 / sum);
    for (size_t i = pad; i < length; ++i)
        coefficients[i] = (T) (coefficients[i] * g);

    history.reset (new T[length]());
    writeIndex = 0;
}

template <typename T>
void Decimator<T>::clearHistory() noexcept
{
    // Before initialize there is no history, and only the index resets.
    if (history != nullptr)
        std::fill (history.get(), history.get() + length, T());
    writeIndex = 0;
}

template <typename T>
void Decimator<T>::decimate (const T* input, T* output, size_t numOutputs) noexcept
{
    // Before initialize, length is 0 and no output is written.
    if (length == 0)
        return;

    const T* c = coefficients.get();
    T* h = history.get();
    for (size_t o = 0; o < numOutputs; ++o)
    {
        for (unsigned int j = 0; j < factor; ++j)
            h[writeIndex + j] = input[j];
        writeIndex += factor;
        // After the advance, writeIndex points at the oldest sample.
        if (writeIndex >= length)
            writeIndex = 0;

        // The oldest sample meets coefficient 0; two straight runs avoid the modulo.
        T acc = 0;
        // E.g. length 68 and writeIndex 10: h[10..67] meets c[0..57], then h[0..9] meets
        // c[58..67].
        const size_t firstRun = length - writeIndex;
        for (size_t j = 0; j < firstRun; ++j)
            acc += h[writeIndex + j] * c[j];
        for (size_t j = 0; j < writeIndex; ++j)
            acc += h[j] * c[firstRun + j];

        output[o] = acc;
        input += factor;
    }
}

// Only the double version is compiled here.
template class Decimator<double>;

//==============================================================================
void HoldOversampler::prepare (double sampleRate, int maxBlock, int numChannels)
{
    factor = 2.0f;
    step = 0.5f;
    // A negative channel count gives no hold states.
    holdStates.assign ((size_t) juce::jmax (0, numChannels), HoldState {});
    upsampled.setSize (numChannels, (int) ((float) maxBlock * 2.0f), false, false, true);
    upsampled.clear();

    const float fs = (float) sampleRate;
    const float cutoff = cutoffRatio * fs;
    decimators[0].initialize (fs, cutoff, 2, (unsigned int) taps);
    if (numChannels == 2)
        decimators[1].initialize (fs, cutoff, 2, (unsigned int) taps);
}

void HoldOversampler::reset() noexcept
{
    for (auto& h : holdStates)
        h = HoldState {};
    upsampled.clear();
    for (auto& d : decimators)
        d.clearHistory();
}

void HoldOversampler::upsample (const juce::AudioBuffer<float>& src, int n) noexcept
{
    // Clearing whenever anything was written keeps the channels that upsample skips silent.
    if (! upsampled.hasBeenCleared())
        upsampled.clear();

    const int m = (int) (2.0f * (float) n);
    const int chans = juce::jmin (src.getNumChannels(), (int) holdStates.size(), upsampled.getNumChannels());
    for (int ch = 0; ch < chans; ++ch)
    {
        auto& s = holdStates[(size_t) ch];
        const float* in = src.getReadPointer (ch);
        float* out = upsampled.getWritePointer (ch);
        int position = 0;
        for (int k = 0; k < m; ++k)
        {
            // Each output adds step 0.5 and each load takes 1 off the phase, so one input is
            // loaded for every two outputs. From phase 1.0: load a, output a at 0.5, output a
            // again at 1.0, then load b. The phase carries across calls in the hold state.
            while (s.phase >= 1.0)
            {
                s.heldSample = in[position++];
                s.phase -= 1.0;
            }
            s.phase += step;
            out[k] = s.heldSample;
        }
    }
}
