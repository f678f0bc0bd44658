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
// for as long as the silence lasts. A block that is flat to restLevel and within
// this of zero is such an offset (far below hearing, and a step to zero of at most
// -80 dBFS), and is ended too.
constexpr double restOffset = 1.0e-4;

// Each channel of the block is below restLevel, or a steady offset below restOffset.
bool mayEnd (const juce::AudioBuffer<double>& block) noexcept
{
    const int n = block.getNumSamples();
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (block.getReadPointer (ch), n);
        const double peak = std::max (std::abs (range.getStart()), std::abs (range.getEnd()));
        if (peak >= restLevel && (range.getLength() >= restLevel || peak >= restOffset))
            return false;
    }
    return true;
}
} // namespace

bool SignalPath::isSteady() const noexcept
{
    if (ramps.isMoving() || ramps.duck.getTargetValue() != 1.0 || duckHoldSamples > 0 || ChangeRamps::isActive (ramps.noiseLevel))
        return false;

    const bool stereo = outputChannels.load (std::memory_order_relaxed) > 1 && inputChannels.load (std::memory_order_relaxed) > 1;
    if (ChangeRamps::isActive (ramps.airMix) && ! (airFilterL->areSmoothersSettled() && (! stereo || airFilterR->areSmoothersSettled())))
        return false;
    if (ChangeRamps::isActive (ramps.depthMix) && ! depthFilter->isSettled())
        return false;
    for (auto* stage : { sineColourStage.get(), clipColourStage.get(), mainSaturator.first.get(), mainSaturator.second.get() })
        if (! stage->isSettled())
            return false;
    // In parallel the dry/wet blend does not run: its volumes wait where they were.
    const bool blendInUse = ! ChangeRamps::isActive (ramps.deltaMix);
    return bandChains.isSteady() && lowShelf.isSettled() && highShelf.isSettled() && wetDelay->isSettled()
           && (! blendInUse || dryWetMixer->isSettled());
}

void SignalPath::restIfSilent (juce::AudioBuffer<double>& output, bool inputWasSilent) noexcept
{
    const int n = output.getNumSamples();
    silentInputSamples = inputWasSilent ? silentInputSamples + n : 0;
    if (! inputWasSilent)
        return;
    // Every tail has rung out (the estimate includes the latency and the delays) and
    // the block just made is far below hearing.
    const auto tail = (juce::int64) std::ceil (tailSeconds() * specSampleRate.load());
    if (silentInputSamples <= tail + n || ! isSteady() || ! mayEnd (output))
        return;

    restInSilence();
    output.clear();
    resting = true;
}

void SignalPath::restInSilence() noexcept
{
    // The signal states only: the glides, ramps and the delay's fades have arrived
    // and stay as they are, so the next sound is processed exactly as from any
    // other rest.
    clearFilterStates();
    wetDelay->clear();
    dryDelay.clear();
}
