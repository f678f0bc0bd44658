/*
 * Runs a bank of band-pass filters and adds their outputs into a running sum. designBand turns a
 * centre frequency and quality into two biquads per band, a fixed skirt and a sharpness stage,
 * which processAndSum runs in series on each channel. tiltGains gives one gain per filter slot
 * from a focus amount. prepare must run before processing so the gain smoothers know the sample
 * rate; the filter state carries over between blocks and reset clears it.
 */
#include "FilterBank.h"

namespace FilterBankDesign
{
BandCoefficients designBand (float f, float q, double fs) noexcept
{
    // Single precision throughout, as the bank's sound was tuned with it.
    const float arg = (float) ((double) (f * 3.1415927f) / fs);
    // K = tan (pi f / fs) is the bilinear-transform frequency; it is finite and positive only
    // while f stays below fs / 2.
    const float K = std::tan (arg);
    const float K2 = K * K;

    BandCoefficients c;
    {
        // With r = sqrt 2 the skirt's quality is 1 / r; b1 = 0 and b2 = -b0 make a band-pass with
        // unity gain at f.
        const float r = 1.4142135f;
        const float n = 1.0f + r * K + K2;
        const float b0 = r * K / n;
        c.skirt = { (double) b0, 0.0, (double) -b0, (double) (-2.0f * (1.0f - K2) / n), (double) ((1.0f - r * K + K2) / n) };
    }
    {
        // w = K / q takes the place of r K above, so a larger q narrows the band; q must not be
        // zero.
        const float halfInverseQ = (float) (1.0 / (2.0 * (double) q));
        const float w = 2.0f * K * halfInverseQ;
        const float n = 1.0f + w + K2;
        const float b0 = w / n;
        c.sharpness = { (double) b0, 0.0, (double) -b0, (double) (-2.0f * (1.0f - K2) / n), (double) ((1.0f - w + K2) / n) };
    }
    return c;
}

std::array<double, Globals::numFilterSlots> tiltGains (float focus) noexcept
{
    // Slope constants per branch and their halves, as single-precision values.
    static constexpr float c[7] { 14.0f, 12.5999994f, 11.1999998f, 9.8000002f, 7.0f, 4.2000003f, 1.4f };
    static constexpr float half[7] { 7.0f, 6.2999997f, 5.5999999f, 4.9000001f, 3.5f, 2.1000001f, 0.7f };

    std::array<double, Globals::numFilterSlots> out {};
    for (int k = 0; k < Globals::numFilterSlots; ++k)
    {
        // Slots k and 13 - k share constants with opposite signs. At focus 0 each dB is c / 2 -
        // half = 0, so every gain is 1; at focus -100, slot 0 gets -(0 - 7) = +7 dB and slot 13
        // gets -7 dB; focus 100 swaps them.
        const int m = k <= 6 ? k : 13 - k;
        const float sign = k <= 6 ? -1.0f : 1.0f;
        const float dB = sign * ((focus + 100.0f) * c[m] / 200.0f - half[m]);
        out[(size_t) k] = (double) juce::Decibels::decibelsToGain (dB);
    }
    return out;
}
} // namespace FilterBankDesign

void BandBank::prepare (double sampleRate)
{
    // Each band's gain glides over 0.1 s towards a new target.
    for (auto& g : gains)
        g.reset (sampleRate, (double) 0.1f);
    reset();
}

void BandBank::reset() noexcept
{
    for (auto& band : skirtState)
        band = {};
    for (auto& band : sharpState)
        band = {};
}

namespace
{
inline double runBiquad (const FilterBankDesign::Biquad& c, double& s0, double& s1, double x) noexcept
{
    // Transposed direct form II: s0 and s1 carry the partial sums into the next sample.
    const double y = x * c.b0 + s0;
    s0 = x * c.b1 - y * c.a1 + s1;
    s1 = x * c.b2 - y * c.a2;
    return y;
}

inline void snap (double& v) noexcept
{
    // Values within 1e-8 of zero become exactly zero, so decaying state ends at 0 instead of
    // lingering. NaN fails both comparisons and is also zeroed.
    if (! (v < -1.0e-8f || v > 1.0e-8f))
        v = 0.0;
}
} // namespace

void BandBank::processAndSum (const double* const* input, double* const* sum, int numChannels, int numSamples,
                              const double* tilt, const std::array<std::array<double, 2>, numBands>& route) noexcept
{
    numChannels = juce::jmin (numChannels, 2);
    if (numChannels <= 0)
        return;

    // Local copies keep the hot loop free of aliasing with the output buffers.
    auto skirt = skirtState;
    auto sharp = sharpState;
    const auto coeffs = coefficients;

    const double* inL = input[0];
    const double* inR = numChannels > 1 ? input[1] : input[0];
    double* sumL = sum[0];
    // In mono, both paths read the left input, and the right result is computed but never stored.
    double* sumR = numChannels > 1 ? sum[1] : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const double xl = inL[i];
        const double xr = inR[i];
        // Continue the running sum so the additions happen in branch order.
        double accL = sumL[i];
        double accR = sumR != nullptr ? sumR[i] : 0.0;

        for (int k = 0; k < numBands; ++k)
        {
            // The smoother advances once per sample, and both channels share that step.
            const double g = gains[(size_t) k].getNextValue();
            const double t = tilt[k + 1];
            const auto& c = coeffs[(size_t) k];
            auto& sk = skirt[(size_t) k];
            auto& sh = sharp[(size_t) k];

            const double yl = runBiquad (c.sharpness, sh[0].s0, sh[0].s1, runBiquad (c.skirt, sk[0].s0, sk[0].s1, (xl * t) * g));
            const double yr = runBiquad (c.sharpness, sh[1].s0, sh[1].s1, runBiquad (c.skirt, sk[1].s0, sk[1].s1, (xr * t) * g));
            accL += yl * route[(size_t) k][0];
            accR += yr * route[(size_t) k][1];
        }

        sumL[i] = accL;
        if (sumR != nullptr)
            sumR[i] = accR;
    }

    // The flush runs once per block, after the loop, on the local copies that are then stored
    // back.
    for (int k = 0; k < numBands; ++k)
        for (int ch = 0; ch < 2; ++ch)
        {
            snap (skirt[(size_t) k][(size_t) ch].s0); snap (skirt[(size_t) k][(size_t) ch].s1);
            snap (sharp[(size_t) k][(size_t) ch].s0); snap (sharp[(size_t) k][(size_t) ch].s1);
        }

    skirtState = skirt;
    sharpState = sharp;
}
