/*
 * Designs one second-order section per channel from that channel's frequency, Q and gain and the
 * shared type, normalises it through assignImpl<6>, and hands it to a gliding::Filter as its
 * target. prepare restarts the glides from identity, sets the targets and zeroes state. process
 * filters up to two channels in place and takes the vector pair path when both filters are
 * settled.
 */
#include "ParametricFilter.h"

ParametricFilter::ParametricFilter (FilterType t) : type (t) {}

void ParametricFilter::prepare (juce::dsp::ProcessSpec spec)
{
    sampleRate = spec.sampleRate;
    maximumBlockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;
    for (auto& f : filters)
        f.prepare (spec);
    // Targets are set after the filters' prepare, so the first blocks glide from a plain
    // pass-through to the design.
    updateCoefficients();
    for (auto& f : filters)
        f.resetState();
}

void ParametricFilter::reset() noexcept
{
    // Clears only the filter states; glides and targets stay as they are.
    for (auto& f : filters)
        f.resetState();
}

bool ParametricFilter::designChannel (int ch, double* out) const noexcept
{
    const auto c = (size_t) ch;
    float f = frequency[c];
    const float q = Q[c];
    const float g = gain[c];
    const double fs = sampleRate;

    // The negated less-than also sends a NaN frequency to the cap; at 48 kHz, anything from 22848
    // up becomes 22848.
    if (! ((double) f < 0.476 * fs))
        f = (float) (0.476 * fs);

    const double pi = juce::MathConstants<double>::pi;
    const double fd = f, qd = q;

    switch (type)
    {
        case LowPass:
        case BandPass:
        {
            // At f = fs/4 and Q = 0.7071, u = 1 and n ≈ 0.2929, so the low pass gets b = 0.2929,
            // 0.5858, 0.2929, a1 = 0 and a2 ≈ 0.1716, which gives a DC gain of 1.
            const double u = 1.0 / std::tan (pi * fd / fs);
            const double n = 1.0 / (1.0 + u / qd + u * u);
            if (type == LowPass)
            {
                out[0] = n;
                out[1] = 2.0 * n;
                out[2] = n;
            }
            else
            {
                out[0] = (u / qd) * n;
                out[1] = 0.0;
                out[2] = -(u / qd) * n;
            }
            out[3] = 1.0;
            out[4] = 2.0 * n * (1.0 - u * u);
            out[5] = n * (1.0 - u / qd + u * u);
            return true;
        }

        case HighPass:
        {
            // Same form with K = tan in place of 1/u, so b1 flips sign and a1 uses K² - 1.
            const double K = std::tan (pi * fd / fs);
            const double n = 1.0 / (1.0 + K / qd + K * K);
            out[0] = n;
            out[1] = -2.0 * n;
            out[2] = n;
            out[3] = 1.0;
            out[4] = 2.0 * n * (K * K - 1.0);
            out[5] = n * (1.0 - K / qd + K * K);
            return true;
        }

        case Peaking:
        case LowShelf:
        case HighShelf:
        {
            const double fPrime = f < 2.0f ? 2.0 : fd;
            const double w0 = 2.0 * pi * fPrime / fs;
            // A = √g makes the peak centre gain and the shelf plateau equal g; g = 4 gives A = 2,
            // about +12 dB.
            const double A = g > 0.0f ? std::sqrt ((double) g) : 0.0;
            const double alpha = std::sin (w0) / (2.0 * qd);
            const double cw = std::cos (w0);

            if (type == Peaking)
            {
                out[0] = 1.0 + alpha * A;
                out[1] = -2.0 * cw;
                out[2] = 1.0 - alpha * A;
                // These sets leave a0 unnormalised, and assignImpl<6> divides every term by it.
                out[3] = 1.0 + alpha / A;
                out[4] = -2.0 * cw;
                out[5] = 1.0 - alpha / A;
                return true;
            }

            const double beta = 2.0 * std::sqrt (A) * alpha;
            if (type == LowShelf)
            {
                out[0] = A * ((A + 1.0) - (A - 1.0) * cw + beta);
                out[1] = 2.0 * A * ((A - 1.0) - (A + 1.0) * cw);
                out[2] = A * ((A + 1.0) - (A - 1.0) * cw - beta);
                out[3] = (A + 1.0) + (A - 1.0) * cw + beta;
                out[4] = -2.0 * ((A - 1.0) + (A + 1.0) * cw);
                out[5] = (A + 1.0) + (A - 1.0) * cw - beta;
            }
            else
            {
                out[0] = A * ((A + 1.0) + (A - 1.0) * cw + beta);
                out[1] = -2.0 * A * ((A - 1.0) + (A + 1.0) * cw);
                out[2] = A * ((A + 1.0) + (A - 1.0) * cw - beta);
                out[3] = (A + 1.0) - (A - 1.0) * cw + beta;
                out[4] = 2.0 * ((A - 1.0) - (A + 1.0) * cw);
                out[5] = (A + 1.0) - (A - 1.0) * cw - beta;
            }
            return true;
        }

        default:
            // With an unknown type, updateCoefficients returns at channel 0 and leaves both
            // filters' targets unchanged.
            return false;
    }
}

void ParametricFilter::updateCoefficients() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        double v[6];
        if (! designChannel (ch, v))
            return;
        gliding::Coefficients c;
        c.assignImpl<6> (v);
        // setCoefficients clears settled, so each new design restarts the glide toward it.
        filters[(size_t) ch].setCoefficients (c);
    }
}

void ParametricFilter::process (juce::AudioBuffer<double>& buffer) noexcept
{
    buffer.setNotClear();
    if (bypass)
        return;

    const int n = buffer.getNumSamples();
    // At most two channels are filtered, and any further channels are left untouched.
    const int chans = juce::jmin (2, buffer.getNumChannels());
    if (chans == 2
        && gliding::Filter::processSettledPair (filters[0], filters[1], buffer.getWritePointer (0), buffer.getWritePointer (1), n))
        return;

    for (int ch = 0; ch < chans; ++ch)
    {
        auto& f = filters[(size_t) ch];
        // A bypassed channel filter leaves its channel dry and its state unchanged.
        if (f.bypass)
            continue;
        auto* d = buffer.getWritePointer (ch);
        f.process (d, d, n);
        f.snapStateToZero();
    }
}
