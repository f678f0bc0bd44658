#pragma once

#include "HostParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

// Tells the host the exact value of every switch that was written with something
// between 0 and 1. A host that keeps its own copy of what it wrote (a VST3 host
// does) reads the exact value back as soon as the plug-in's message thread has
// run once: the report is handed over without waiting for a timer, from any thread,
// the audio thread included (there only an atomic flag is set and a semaphore posted).
class SwitchReporter final : public SwitchReportSink, private juce::AsyncUpdater
{
public:
    explicit SwitchReporter (const juce::Array<juce::AudioProcessorParameter*>& parameters);
    ~SwitchReporter() override;

    // Any thread; never blocks, locks or allocates.
    void requestReport() noexcept override;
    // Message thread: reports every switch that asked for it.
    void reportNow();
    // Before a save, on any thread but the audio thread: the reports still pending
    // reach the host before this returns. From another thread it waits for the
    // message thread, at most a moment (a host busy elsewhere must not hang a save).
    void reportBeforeSave();

private:
    void handleAsyncUpdate() override
    {
        reportNow();
        delivered.signal();
    }
    bool anyPending() const noexcept;

    struct Wake;
    friend struct Wake;

    std::vector<SwitchParameter*> switches;
    std::atomic<bool> pending { false };
    juce::WaitableEvent delivered { true };
    juce::SharedResourcePointer<Wake> wake;
    std::unique_ptr<juce::Timer> fallbackTimer; // only where no wake thread exists
};
