#include "SignalPath.h"

// Resting in digital silence: when the path may rest, and what resting sets.

namespace
{
// -160 dBFS: 16 dB below the smallest step of a 24-bit file. The saturation stages'
// DC blockers and the Air model, in single precision, settle on tiny steady values
// near 1e-10 instead of reaching zero after the input stops; the path's output
// never falls further on its own, so below this it is ended.
constexpr double restLevel = 1.0e-8;
// The saturation stages' DC blockers follow their stage's silent output in single
// precision and stop a few rounding steps short of it (their step falls below half
// a step of the value): a constant offset of up to about 2e-5 stays on the output
// for as long as the silence lasts. A channel that holds one value, the same as at
// the end of the block before, within this of zero is such an offset (far below
// hearing, and a step to zero of at most -80 dBFS), and is ended too. A tail that
// still decays, however slowly, changes within a block and is never taken for one.
constexpr double restOffset = 1.0e-4;
} // namespace

bool SignalPath::mayEnd (const juce::AudioBuffer<double>& block) noexcept
{
    const int n = block.getNumSamples();
    bool ends = true;
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (block.getReadPointer (ch), n);
        const double peak = std::max (std::abs (range.getStart()), std::abs (range.getEnd()));
        const bool constant = range.getLength() == 0.0;
        double previous = std::numeric_limits<double>::quiet_NaN();
        if (ch < (int) steadyOffsets.size())
        {
            previous = steadyOffsets[(size_t) ch];
            steadyOffsets[(size_t) ch] = constant ? range.getStart() : std::numeric_limits<double>::quiet_NaN();
        }
        const bool steadyOffset = constant && peak < restOffset && range.getStart() == previous;
        ends = ends && (peak < restLevel || steadyOffset);
    }
    return ends;
}

bool SignalPath::isSteady() const noexcept
{
    if (ramps.isMoving() || ramps.duck.getTargetValue() != 1.0 || duckHoldSamples > 0 || ChangeRamps::isActive (ramps.grainLevel))
        return false;

    const bool stereo = outputChannels.load (std::memory_order_relaxed) > 1 && inputChannels.load (std::memory_order_relaxed) > 1;
    if (ChangeRamps::isActive (ramps.airMix) && ! (airFilterL->areSmoothersSettled() && (! stereo || airFilterR->areSmoothersSettled())))
        return false;
    for (auto* stage : { sineColourStage.get(), clipColourStage.get(), mainSaturator.first.get(), mainSaturator.second.get() })
        if (! stage->isSettled())
            return false;
    // In parallel the dry/wet blend does not run: its volumes wait where they were.
    const bool blendInUse = ! ChangeRamps::isActive (ramps.deltaMix);
    return bandChains.isSteady() && wetDelay->isSettled() && (! blendInUse || dryWetMixer->isSettled());
}

bool SignalPath::glidesMoveOnSilence() const noexcept
{
    // Bypassed, the wet path does not run: nothing glides.
    if (! ramps.bypassMix.isSmoothing() && ramps.bypassMix.getTargetValue() == 1.0)
        return false;
    return ! (lowShelf.isSettled() && highShelf.isSettled() && (! ChangeRamps::isActive (ramps.depthMix) || depthFilter->isSettled()));
}

FB12_BLOCK_CODE void SignalPath::advanceGlidesAtRest (int numChannels, int n) noexcept
{
    // As the shelves and Depth run on a silent block: the same channels, the same steps.
    numChannels = juce::jmin (numChannels, wetSum.getNumChannels());
    lowShelf.advanceGlides (numChannels, n);
    highShelf.advanceGlides (numChannels, n);
    if (ChangeRamps::isActive (ramps.depthMix))
        depthFilter->advanceGlides (numChannels, n);
    glidesMoveAtRest = glidesMoveOnSilence();
}

void SignalPath::restIfSilent (juce::AudioBuffer<double>& output, bool inputWasSilent) noexcept
{
    const int n = output.getNumSamples();
    silentInputSamples = inputWasSilent ? silentInputSamples + n : 0;
    if (! inputWasSilent)
    {
        steadyOffsets.fill (std::numeric_limits<double>::quiet_NaN());
        return;
    }
    // Every tail has rung out (the estimate includes the latency and the delays) and
    // the block just made is far below hearing.
    const auto tail = (juce::int64) std::ceil (tailSeconds() * specSampleRate.load());
    if (! restAllowed || silentInputSamples <= tail + n || ! isSteady() || ! mayEnd (output))
        return;

    restInSilence();
    output.clear();
    resting = true;
    // The shelves' and Depth's coefficient glides may still be on their way (at short
    // blocks a fresh instance's take seconds): silence sounds the same whatever the
    // coefficients, so the path rests and steps the glides alone until they arrive.
    glidesMoveAtRest = glidesMoveOnSilence();
}

void SignalPath::restInSilence() noexcept
{
    // The signal states only: the ramps and the delay's fades have arrived and stay
    // as they are, and the glides go on as on any silent block, so the next sound is
    // processed exactly as from any other rest.
    clearFilterStates();
    wetDelay->clear();
    dryDelay.clear();
}
