#include "CoefficientGlide.h"

void CoefficientGlide::prepare (const juce::dsp::ProcessSpec& newSpec) noexcept
{
    spec = newSpec;
    const auto t = (double) (float) juce::jlimit (minimumTime, maximumTime, time);
    // 11289600 = 44100 * 256: k is 0.001 at 44.1 kHz with 256-sample blocks.
    k = t * spec.sampleRate * (double) spec.maximumBlockSize / 11289600.0;
    // Above 1 a step would overshoot its target (and diverge beyond 2): very high
    // rates with very long blocks jump straight to the target instead.
    k = std::min (k, 1.0);
}
