#pragma once

#include "../Common/AnalogContext.h"

//==============================================================================
// A waveshaper of one of two cascades (clip or sine) with a DC blocker and a
// gliding volume: blends the dry sample with a shaped copy of itself.
class CascadeShaper
{
public:
    enum CascadeMode
    {
        ClipCascade = 0,
        SineCascade = 1
    };

    explicit CascadeShaper (analog::SampleRateContext& ctx);
    virtual ~CascadeShaper() = default;

    void prepare (double sampleRate);
    void setVolume (float v) noexcept;
    // Switches a stage that has faded out to volume 0 over its first numChannels
    // channels to the clean render.
    void finishFadeOut (int numChannels) noexcept;
    void setDCBlockerHpfFreq (float fc) noexcept;
    void selectCascade (int mode) noexcept;
    void resetState() noexcept;

    void satRender (double& sample, int channel) noexcept;
    void cleanRender (double& sample, int channel) noexcept { juce::ignoreUnused (sample, channel); }
    double satClipCascade (double input, int channel) noexcept;
    double satStageCascade (double input, int channel) noexcept;

    // Runs the current render over a run of samples of one channel, or of both.
    void processChannel (double* samples, int numSamples, int channel) noexcept;
    void processStereo (double* left, double* right, int numSamples) noexcept;

    bool isRendering() const noexcept { return render == &CascadeShaper::satRender; }
    // No volume is gliding: a block changes only the DC blockers' states.
    bool isSettled() const noexcept { return ! volume[0].isSmoothing() && ! volume[1].isSmoothing(); }
    float getDCBlockerCoefficient (int ch) const noexcept { return dcBlockers[(size_t) ch].p; }
    const juce::SmoothedValue<double>& getVolumeSmoother (int ch) const noexcept { return volume[(size_t) ch]; }

    void (CascadeShaper::*render) (double&, int) = &CascadeShaper::cleanRender;
    double (CascadeShaper::*cascade) (double, int) = &CascadeShaper::satClipCascade;
    int cascadeMode = ClipCascade;

    static const float kGainCompensate;
    static const float kAltGainCompensate;
    static constexpr float dcBlockerStartState = -0.25904271f; // the sine cascade's output for silence

private:
    // The sine cascade over runs of channels firstChannel .. firstChannel + numChannels - 1.
    void renderSineCascade (double* const* channels, int firstChannel, int numChannels, int numSamples) noexcept;

    analog::SampleRateContext& context;
    std::array<OnePoleLP, 2> dcBlockers;
    int integerSampleRate = 44100;
    float dcBlockerFrequency = 10.0f;
    std::array<juce::SmoothedValue<double>, 2> volume;
};
