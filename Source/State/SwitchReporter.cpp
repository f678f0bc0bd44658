/*
 * Carries the exact 0 or 1 of each switch back to the host through setValueNotifyingHost on the
 * message thread, wherever the request began. A request made off the message thread sets the
 * reporter's pending flag and posts a semaphore. One wake thread, shared by every reporter through
 * a SharedResourcePointer, then turns each pending flag into an async update whose callback runs
 * reportNow. Where no wake thread is built, a 20 ms timer calls reportNow instead.
 * reportBeforeSave sends outstanding reports directly, or waits briefly for the message thread.
 */
#include "SwitchReporter.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

#if JUCE_LINUX || JUCE_BSD
#include <semaphore.h>
#define FB12_HAS_WAKE_THREAD 1
#elif JUCE_MAC || JUCE_IOS
#include <dispatch/dispatch.h>
#define FB12_HAS_WAKE_THREAD 1
#else
#define FB12_HAS_WAKE_THREAD 0
#endif

#if FB12_HAS_WAKE_THREAD
// A semaphore that any thread may post without locking or allocating.
class RealtimeSignal
{
public:
#if JUCE_MAC || JUCE_IOS
    RealtimeSignal() : semaphore (dispatch_semaphore_create (0))
    {}
    ~RealtimeSignal() { dispatch_release (semaphore); }
    void post() noexcept { dispatch_semaphore_signal (semaphore); }
    void wait() noexcept { dispatch_semaphore_wait (semaphore, DISPATCH_TIME_FOREVER); }

private:
    dispatch_semaphore_t semaphore;
#else
    RealtimeSignal()
    {
        sem_init (&semaphore, 0, 0);
    }
    ~RealtimeSignal() { sem_destroy (&semaphore); }
    void post() noexcept { sem_post (&semaphore); }
    void wait() noexcept
    {
        // A signal can end sem_wait early with EINTR; retrying keeps the loop from running a pass
        // without a post.
        while (sem_wait (&semaphore) != 0 && errno == EINTR)
        {}
    }

private:
    sem_t semaphore;
#endif
};

// One thread for every instance in the process: woken by a post, it hands each
// reporter that asked for it to its message thread.
struct SwitchReporter::Wake final : private juce::Thread
{
    Wake() : juce::Thread ("FB12 switch reports") { startThread(); }
    ~Wake() override
    {
        // The exit flag is set before the post, so run wakes, sees the flag at its loop test and
        // returns; stopThread (-1) waits with no time limit.
        signalThreadShouldExit();
        signal.post();
        stopThread (-1);
    }

    void add (SwitchReporter* r)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        reporters.push_back (r);
    }
    void remove (SwitchReporter* r)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        reporters.erase (std::remove (reporters.begin(), reporters.end(), r), reporters.end());
    }

    RealtimeSignal signal;

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            signal.wait();
            // add and remove take the same mutex, so a reporter removed by its destructor is never
            // touched by a later pass.
            const std::lock_guard<std::mutex> lock (mutex);
            for (auto* r : reporters)
                if (r->pending.exchange (false))
                    r->triggerAsyncUpdate();
        }
    }

    std::mutex mutex;
    std::vector<SwitchReporter*> reporters;
};
#else
struct SwitchReporter::Wake
{};
#endif

namespace
{
struct FallbackTimer final : juce::Timer
{
    explicit FallbackTimer (SwitchReporter& r) : reporter (r) { startTimer (20); }
    void timerCallback() override { reporter.reportNow(); }
    SwitchReporter& reporter;
};
} // namespace

SwitchReporter::SwitchReporter (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    for (auto* p : parameters)
        if (auto* s = dynamic_cast<SwitchParameter*> (p))
        {
            switches.push_back (s);
            s->reporter = this;
        }
#if FB12_HAS_WAKE_THREAD
    wake->add (this);
#else
    fallbackTimer = std::make_unique<FallbackTimer> (*this);
#endif
}

SwitchReporter::~SwitchReporter()
{
    for (auto* s : switches)
        s->reporter = nullptr;
#if FB12_HAS_WAKE_THREAD
    wake->remove (this);
#endif
    fallbackTimer.reset();
    // Cancelling after leaving the wake thread's list drops any update that was already queued.
    cancelPendingUpdate();
}

void SwitchReporter::requestReport() noexcept
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        triggerAsyncUpdate();
        return;
    }
#if FB12_HAS_WAKE_THREAD
    pending.store (true);
    wake->signal.post();
#endif
}

void SwitchReporter::reportNow()
{
    for (auto* s : switches)
        if (s->takeReportRequest())
            s->setValueNotifyingHost (s->isOn() ? 1.0f : 0.0f);
}

bool SwitchReporter::anyPending() const noexcept
{
    return std::any_of (switches.begin(), switches.end(), [] (const SwitchParameter* s) { return s->hasReportRequest(); });
}

void SwitchReporter::reportBeforeSave()
{
    if (! anyPending())
        return;
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr)
        return;
    // While this thread holds the message manager lock, an async update could not run, so the
    // reports are sent here at once.
    if (mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager())
    {
        reportNow();
        return;
    }
    // delivered is reset first, so a signal left by an earlier update does not end this wait; the
    // wait gives up after 100 ms.
    delivered.reset();
    triggerAsyncUpdate();
    delivered.wait (100);
}
