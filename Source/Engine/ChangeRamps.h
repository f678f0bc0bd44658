#pragma once

#include "../Base/Globals.h"
#include <juce_audio_basics/juce_audio_basics.h>

// Linear ramps that carry each change of a level or a switch of the signal path to
// the output over a short time, so that automation and clicks on the panel never
// click in the sound. A ramp at its target leaves the arithmetic of the steady
// path untouched: constant settings give the same samples as without ramps.
struct ChangeRamps
{
    static constexpr double seconds = 0.01;      // where the design gives no ramp of its own
    static constexpr double duckSeconds = 0.005; // each half of a fade-out-and-in

    using Ramp = juce::SmoothedValue<double>;

    void prepare (double sampleRate) noexcept
    {
        forEachChangeRamp (*this, [sampleRate] (Ramp& r) { r.reset (sampleRate, seconds); });
        duck.reset (sampleRate, duckSeconds);
        started = false;
    }

    // True while any ramp, the duck's included, is on its way.
    bool isMoving() const noexcept
    {
        bool moving = duck.isSmoothing();
        forEachChangeRamp (*this, [&moving] (const Ramp& r) { moving = moving || r.isSmoothing(); });
        return moving;
    }

    // The first targets after a preparation apply at once.
    void setTarget (Ramp& r, double target) noexcept
    {
        if (started)
            r.setTargetValue (target);
        else
            r.setCurrentAndTargetValue (target);
    }

    // On, or on its way to or from on.
    static bool isActive (const Ramp& r) noexcept { return r.isSmoothing() || r.getTargetValue() != 0.0; }

    Ramp wetLevel, polarity, parallelBlend, mainOut;
    Ramp bypassMix;  // 1 = the dry input only
    Ramp deltaMix;   // 1 = "PAR/DELTA" on (parallel), 0 = the crossfading mixer
    Ramp grainLevel; // 1 = Grain on
    Ramp airMix, depthMix;
    std::array<Ramp, Globals::numFilterSlots> tilt;
    Ramp duck { 1.0 }; // fades the output out and in around a change of the oversampling path
    bool started = false;

private:
    // Every ramp of a change of a level or a switch (all but the duck), of a const
    // or a changeable set.
    template <typename Self, typename Fn>
    static void forEachChangeRamp (Self& self, Fn&& fn)
    {
        for (auto* r : { &self.wetLevel, &self.polarity, &self.parallelBlend, &self.mainOut, &self.bypassMix, &self.deltaMix,
                         &self.grainLevel, &self.airMix, &self.depthMix })
            fn (*r);
        for (auto& r : self.tilt)
            fn (r);
    }
};
