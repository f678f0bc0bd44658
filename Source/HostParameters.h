#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <vector>

// The plug-in's two parameter kinds as hosts see them. Both ignore a value that
// is not a finite number (a host's NaN or infinity, "nan" typed into a box), so
// the parameter stays where it was instead of silencing the output. They keep
// their own value because the framework's setValue cannot be called from here.

// A switch reports exactly 0 or 1 the moment anything is written to it, so a host
// that writes 0.78 reads 1 back at once, before and after a state round trip. A
// host that keeps its own copy of what it wrote is told the exact value by the
// SwitchReporter below (a wrapper ignores notifications made inside setValue).
class SwitchParameter final : public juce::AudioParameterBool
{
public:
    SwitchParameter (const juce::ParameterID& id, const juce::String& name, bool defaultOn,
                     const juce::AudioParameterBoolAttributes& attributes)
        : juce::AudioParameterBool (id, name, defaultOn, attributes), current (defaultOn ? 1.0f : 0.0f)
    {
    }

    bool isOn() const noexcept { return current.load (std::memory_order_relaxed) >= 0.5f; }
    // True once after a value other than exactly 0 or 1 was written.
    bool takeReportRequest() noexcept { return reportRequested.exchange (false, std::memory_order_relaxed); }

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
            // On the message thread the report goes out with its next message; from
            // any other thread (the audio thread) the reporter's timer finds the flag.
            if (auto* reporter = messageThreadReporter.load(); reporter != nullptr && juce::MessageManager::existsAndIsCurrentThread())
                reporter->triggerAsyncUpdate();
        }
    }

    std::atomic<float> current;
    std::atomic<bool> reportRequested { false };

public:
    std::atomic<juce::AsyncUpdater*> messageThreadReporter { nullptr }; // set by the SwitchReporter
};

// On the message thread, tells the host the exact value of every switch that was
// written with something between 0 and 1 (from any thread: only an atomic flag is
// set there).
class SwitchReporter final : private juce::Timer, private juce::AsyncUpdater
{
public:
    explicit SwitchReporter (const juce::Array<juce::AudioProcessorParameter*>& parameters)
    {
        for (auto* p : parameters)
            if (auto* s = dynamic_cast<SwitchParameter*> (p))
            {
                switches.push_back (s);
                s->messageThreadReporter = this;
            }
        startTimer (20);
    }
    ~SwitchReporter() override
    {
        for (auto* s : switches)
            s->messageThreadReporter = nullptr;
        stopTimer();
        cancelPendingUpdate();
    }

    void reportNow()
    {
        for (auto* s : switches)
            if (s->takeReportRequest())
                s->setValueNotifyingHost (s->isOn() ? 1.0f : 0.0f);
    }

private:
    void timerCallback() override { reportNow(); }
    void handleAsyncUpdate() override { reportNow(); }

    std::vector<SwitchParameter*> switches;
};

// A continuous control: the value snapped to its range as the framework does.
class ContinuousParameter final : public juce::AudioParameterFloat
{
public:
    ContinuousParameter (const juce::ParameterID& id, const juce::String& name, juce::NormalisableRange<float> range,
                         float defaultValue, const juce::AudioParameterFloatAttributes& attributes)
        : juce::AudioParameterFloat (id, name, range, defaultValue, attributes), current (range.snapToLegalValue (defaultValue))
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
