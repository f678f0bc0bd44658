// The wet path arrives exactly at the reported latency with oversampling on, at
// every oversampling type and rate, so a blend of dry and wet signals sounds as it
// does without oversampling but for the oversampler's own magnitude response.
// Measured as a user would: impulse responses of the real processor, compared in
// frequency with the same setting without oversampling.
#include "TestSupport.h"

#include <complex>

using namespace testsupport;

namespace
{
using P = PluginProcessor;
using Spectrum = std::vector<std::complex<double>>;
constexpr int fftSize = 1 << 15;

struct Render
{
    bool oversampled = false;
    float osType = 0.0f;
    float blend = 1.0f;
    bool bandsUp = true;
};

// Radix-2 transform in double precision.
Spectrum fft (Spectrum x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const auto step = std::polar (1.0, -juce::MathConstants<double>::twoPi / (double) len);
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < len / 2; ++k, w *= step)
            {
                const auto u = x[i + k], v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
    return x;
}

// The output of a setting for an input that is silent but for one sample.
std::vector<double> play (double rate, const Render& r, double impulse, int& latency)
{
    P p (P::DefaultPreset::skip);
    if (r.bandsUp) // a few bands, and the high shelf for the top octaves
        for (auto id : { ParamIndex::Band1000, ParamIndex::Band2800, ParamIndex::Band5600, ParamIndex::HighBloom })
            setParameter (p, id, 0.8f);
    setParameter (p, ParamIndex::OsOn, r.oversampled ? 1.0f : 0.0f);
    setParameter (p, ParamIndex::OsType, r.osType);
    setParameter (p, ParamIndex::Blend, r.blend);
    const int block = 512;
    p.prepareToPlay (rate, block);
    latency = p.getLatencySamples();

    // Half a second for every fade-in and glide to arrive, then the impulse.
    const int impulseAt = (int) (rate / 2.0) / block * block;
    const int total = impulseAt + fftSize;
    juce::AudioBuffer<double> audio (2, total);
    audio.clear();
    for (int ch = 0; ch < 2; ++ch)
        audio.setSample (ch, impulseAt, impulse);
    processInBlocks (p, audio, block);
    return { audio.getReadPointer (0, impulseAt), audio.getReadPointer (0, impulseAt) + fftSize };
}

// The response to a small impulse, from the impulse on (what the path gives for
// silence taken away), and the latency reported. Oversampling changes what the
// saturation adds; at this level that is far below the linear response at every
// frequency measured.
Spectrum impulseResponse (double rate, const Render& r, int& latency)
{
    const auto withImpulse = play (rate, r, 0.1, latency);
    const auto silence = play (rate, r, 0.0, latency);
    Spectrum difference ((size_t) fftSize);
    for (size_t i = 0; i < difference.size(); ++i)
        difference[i] = withImpulse[i] - silence[i];
    return fft (difference);
}

double decibels (double magnitude) { return 20.0 * std::log10 (magnitude); }
} // namespace

TEST (OversamplingAlignment, TheWetPathArrivesAtTheReportedLatencyAndABlendDoesNotComb)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (float type : { 0.0f, 1.0f, 2.0f })
        {
            SCOPED_TRACE ("OS type " + std::to_string ((int) type) + " at " + std::to_string ((int) rate) + " Hz");
            int latency = 0, none = 0;
            const auto wetPlain = impulseResponse (rate, { false, type, 1.0f }, none);
            const auto wetOver = impulseResponse (rate, { true, type, 1.0f }, latency);
            const auto blendPlain = impulseResponse (rate, { false, type, 0.5f }, none);
            const auto blendOver = impulseResponse (rate, { true, type, 0.5f }, latency);
            const auto dryPart = impulseResponse (rate, { false, type, 0.5f, false }, none); // the blend's dry share alone
            EXPECT_EQ (none, 0);
            EXPECT_GT (latency, 0);

            // Where the wet path carries its sound: within 40 dB of its loudest.
            double loudest = 0.0;
            for (const auto& v : wetPlain)
                loudest = std::max (loudest, std::abs (v));

            // The delay left over, fitted to the phase of every bin weighted by the
            // wet path's power there; the blend's worst bin.
            double phaseTimesOmega = 0.0, omegaSquared = 0.0, worstBlend = 0.0;
            for (int bin = 1; bin < fftSize / 2; ++bin)
            {
                const double hz = bin * rate / fftSize;
                if (hz < 1000.0 || hz > 16000.0 || std::abs (wetPlain[(size_t) bin]) < 0.01 * loudest)
                    continue;
                const double omega = juce::MathConstants<double>::twoPi * bin / fftSize;
                const std::complex<double> undoLatency = std::polar (1.0, omega * latency);

                // The wet path with oversampling, its latency taken out, against the
                // wet path without: any phase left is a delay away from the latency.
                const auto ratio = wetOver[(size_t) bin] * undoLatency / wetPlain[(size_t) bin];
                const double weight = std::norm (wetPlain[(size_t) bin]);
                phaseTimesOmega += weight * std::arg (ratio) * omega;
                omegaSquared += weight * omega * omega;

                // The blend as it would be with the wet path's own magnitude change
                // alone, in phase with the dry share.
                const auto wetShare = blendPlain[(size_t) bin] - dryPart[(size_t) bin];
                const auto expected = std::abs (dryPart[(size_t) bin] + wetShare * std::abs (ratio));
                worstBlend = std::max (worstBlend, std::abs (decibels (std::abs (blendOver[(size_t) bin]) / expected)));
            }
            const double delayOff = std::abs (phaseTimesOmega / omegaSquared);
            EXPECT_LT (delayOff, 0.02) << "samples away from the reported latency of " << latency;
            if (std::getenv ("FB12_PRINT_ALIGNMENT") != nullptr)
                std::printf ("OS type %d at %g Hz: latency %d, wet path %.3f samples off, blend %.2f dB off\n", (int) type, rate,
                             latency, delayOff, worstBlend);
            EXPECT_LT (worstBlend, 0.1) << "dB from the blend without oversampling";
        }
}
