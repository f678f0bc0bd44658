#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

// The plug-in's two parameter kinds as hosts see them. Both ignore a value that
// is not a finite number (a host's NaN or infinity, "nan" typed into a box), so
// the parameter stays where it was instead of silencing the output. They keep
// their own value because the framework's setValue cannot be called from here.

// Told when a switch was written with a value between 0 and 1 (any thread; must not
// block, lock or allocate). The SwitchReporter is one.
struct SwitchReportSink
{
    virtual ~SwitchReportSink() = default;
    virtual void requestReport() noexcept = 0;
};

// A switch reports exactly 0 or 1 the moment anything is written to it, so a host
// that writes 0.78 reads 1 back at once, before and after a state round trip. A
// host that keeps its own copy of what it wrote is told the exact value by the
// SwitchReporter (a wrapper ignores notifications made inside setValue).
class SwitchParameter final : public juce::AudioParameterBool
{
public:
    SwitchParameter (const juce::ParameterID& id, const juce::String& parameterName, bool defaultOn,
                     const juce::AudioParameterBoolAttributes& attributes)
        : juce::AudioParameterBool (id, parameterName, defaultOn, attributes), current (defaultOn ? 1.0f : 0.0f)
    {
    }

    bool isOn() const noexcept { return current.load (std::memory_order_relaxed) >= 0.5f; }
    // True once after a value other than exactly 0 or 1 was written.
    bool takeReportRequest() noexcept { return reportRequested.exchange (false, std::memory_order_relaxed); }
    bool hasReportRequest() const noexcept { return reportRequested.load (std::memory_order_relaxed); }

private:
    float getValue() const override { return current.load (std::memory_order_relaxed); }
    void setValue (float newValue) override
    {
        if (! std::isfinite (newValue))
            return;
        const float exact = newValue >= 0.5f ? 1.0f : 0.0f;
        current.store (exact, std::memory_order_relaxed);
        if (newValue != exact)
        {
            reportRequested.store (true, std::memory_order_relaxed);
            if (auto* r = reporter.load())
                r->requestReport();
        }
    }

    std::atomic<float> current;
    std::atomic<bool> reportRequested { false };

public:
    std::atomic<SwitchReportSink*> reporter { nullptr }; // set by the SwitchReporter
};

// A continuous control: the value snapped to its range as the framework does.
class ContinuousParameter final : public juce::AudioParameterFloat
{
public:
    ContinuousParameter (const juce::ParameterID& id, const juce::String& parameterName, juce::NormalisableRange<float> valueRange,
                         float defaultValue, const juce::AudioParameterFloatAttributes& attributes)
        : juce::AudioParameterFloat (id, parameterName, valueRange, defaultValue, attributes), current (valueRange.snapToLegalValue (defaultValue))
    {
    }

private:
    float getValue() const override { return convertTo0to1 (current.load (std::memory_order_relaxed)); }
    void setValue (float newValue) override
    {
        if (std::isfinite (newValue))
            current.store (convertFrom0to1 (newValue), std::memory_order_relaxed);
    }

    std::atomic<float> current;
};
