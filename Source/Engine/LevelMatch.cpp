/*
 * Measures the gain that makes a setting's output as loud as a fixed reference. referenceFor
 * builds the reference once per sample rate and caches it in the member: centred pink noise scaled
 * to referenceDecibels RMS, with a warm-up before the measured part. measure calls referenceFor
 * first and uses the reference's length as the render length. It feeds the reference through a
 * fresh path in 512-sample blocks and meters the output with libebur128, skipping the warm-up just
 * as the reference's own loudness does. The difference in LUFS, clamped to the allowed range, is
 * the gain.
 */
#include "LevelMatch.h"
#include "SignalPath.h"
#include "../DSP/Noise/PinkNoise.h"

#include <ebur128.h>

#include <cmath>
#include <optional>

namespace
{
constexpr int blockSize = 512;
constexpr juce::int64 noiseSeed = 0x46423132; // the noise floor's, fixed
constexpr juce::int64 referenceSeed = 0x70696e6b;

// Integrated loudness of a stereo signal, LUFS; minus infinity for silence.
double loudnessOf (const float* left, const float* right, size_t frames, double sampleRate)
{
    // ebur128_destroy takes a pointer to the pointer, hence the lambda deleter. A failed init
    // reads as minus infinity, like silence.
    std::unique_ptr<ebur128_state, void (*) (ebur128_state*)> meter (ebur128_init (2, (unsigned long) sampleRate, EBUR128_MODE_I),
                                                                     [] (ebur128_state* s) { ebur128_destroy (&s); });
    if (meter == nullptr)
        return -HUGE_VAL;
    // Frames are interleaved left, right in chunks of at most 512. At 48 kHz the measured 72000
    // frames make 140 full chunks and one of 320.
    std::vector<float> interleaved (2 * blockSize);
    for (size_t start = 0; start < frames; start += blockSize)
    {
        const size_t n = std::min ((size_t) blockSize, frames - start);
        for (size_t i = 0; i < n; ++i)
        {
            interleaved[2 * i] = left[start + i];
            interleaved[2 * i + 1] = right[start + i];
        }
        ebur128_add_frames_float (meter.get(), interleaved.data(), n);
    }
    double loudness = -HUGE_VAL;
    // A failed query also gives minus infinity, which measure turns into the largest boost.
    if (ebur128_loudness_global (meter.get(), &loudness) != EBUR128_SUCCESS)
        return -HUGE_VAL;
    return loudness;
}

// One channel of pink noise from a seeded generator.
std::vector<float> pinkNoise (size_t frames, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> out (frames);
    fillPinkNoise (random, out.data(), (int) frames);
    return out;
}
} // namespace

const LevelMatch::Reference& LevelMatch::referenceFor (double sampleRate)
{
    if (reference.sampleRate == sampleRate)
        return reference;
    // At 48 kHz this gives warmUp 12000 and measured 72000, so each channel holds 84000 samples.
    const auto warmUp = (size_t) std::lround (warmUpSeconds * sampleRate);
    const auto measured = (size_t) std::lround (measuredSeconds * sampleRate);
    // The same noise in both channels: a centred source, as most of a mix is (the
    // bands hear the channels' sum, so a wide source would come out quieter).
    reference.left = pinkNoise (warmUp + measured, referenceSeed);
    reference.right = reference.left;
    // Only the measured part sets the scale: target RMS over actual RMS across both channels' 2 *
    // measured samples. At -18 dB the target is about 0.126. The warm-up gets the same factor.
    double sum = 0.0;
    for (size_t i = warmUp; i < warmUp + measured; ++i)
        sum += (double) reference.left[i] * reference.left[i] + (double) reference.right[i] * reference.right[i];
    const auto scale = (float) (std::pow (10.0, referenceDecibels / 20.0) / std::sqrt (sum / (2.0 * (double) measured)));
    for (auto* channel : { &reference.left, &reference.right })
        for (auto& x : *channel)
            x *= scale;
    reference.loudness = loudnessOf (reference.left.data() + warmUp, reference.right.data() + warmUp, measured, sampleRate);
    reference.sampleRate = sampleRate;
    return reference;
}

std::optional<LevelMatch::Result> LevelMatch::measure (const PathSetting& setting, double sampleRate, const std::function<bool()>& stop)
{
    const auto& ref = referenceFor (sampleRate);
    const auto warmUp = (size_t) std::lround (warmUpSeconds * sampleRate);
    const size_t total = ref.left.size();

    // A path of its own, fresh each time: nothing of an earlier measurement rings on.
    auto measured = setting;
    // These are the three values sameSoundAs ignores, so a cached result stays valid across
    // changes to them.
    measured.values[(size_t) ParamIndex::MainOut] = 0.0f;
    measured.values[(size_t) ParamIndex::Bypass] = 0.0f;
    measured.values[(size_t) ParamIndex::ParDelta] = 0.0f;
    auto path = measured.makePath (sampleRate, blockSize);
    // A fixed seed for the grain noise keeps the result repeatable for the same setting.
    path->grainNoise->setSeed (noiseSeed);

    std::vector<float> left (total), right (total);
    juce::AudioBuffer<double> block (2, blockSize);
    for (size_t start = 0; start < total; start += blockSize)
    {
        // Checked before each block. Giving up returns nothing, and no gain is applied.
        if (stop && stop())
            return std::nullopt;
        // With 84000 samples the last block is 32 long. The buffer shrinks without reallocating.
        const int n = (int) std::min ((size_t) blockSize, total - start);
        block.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
        {
            block.setSample (0, i, ref.left[start + (size_t) i]);
            block.setSample (1, i, ref.right[start + (size_t) i]);
        }
        path->process (block);
        for (int i = 0; i < n; ++i)
        {
            left[start + (size_t) i] = (float) block.getSample (0, i);
            right[start + (size_t) i] = (float) block.getSample (1, i);
        }
    }

    const auto out = loudnessOf (left.data() + warmUp, right.data() + warmUp, total - warmUp, sampleRate);
    Result result;
    // A silent output asks for one dB past the most boost, so it clamps to 24 and is marked
    // capped. For example, a reference at -21 LUFS and an output at -30 want 9 dB, which is not
    // capped.
    const double wanted = std::isfinite (out) ? ref.loudness - out : mostBoostDecibels + 1.0;
    result.gainDecibels = juce::jlimit (mostCutDecibels, mostBoostDecibels, wanted);
    result.capped = wanted != result.gainDecibels;
    return result;
}
