#pragma once

#include "ResponseCurve.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

class SignalPath;

// Keeps the response curve of a live path's setting while someone looks at it: a
// thread of its own (alive as long as this object) looks at the setting every few
// milliseconds and measures each new one (ResponseCurve). A measurement always
// finishes, so while a knob turns the curve follows it measurement after
// measurement; then the newest setting is measured.
class ResponseFollower : private juce::Thread
{
public:
    // onNewCurve: called on the follower's thread when latest() has changed.
    // pollMilliseconds: how often it looks for a new setting.
    ResponseFollower (const SignalPath& livePath, std::vector<double> frequencies, std::function<void()> onNewCurve,
                      int pollMilliseconds = editorPollMilliseconds);
    ~ResponseFollower() override;

    // Any thread but the audio thread; nothing before the first curve.
    std::shared_ptr<const ResponseCurve::Curve> latest() const;

    // The editor's overlay follows a knob closely; a host's small picture of the
    // curve need not (a host may show dozens at once).
    static constexpr int editorPollMilliseconds = 5, hostPollMilliseconds = 30;
    // The rate a path's curve is measured at: its own, or 48 kHz before it has one.
    static double sampleRateOf (const SignalPath& path) noexcept;

private:
    void run() override;

    const SignalPath& path;
    const std::vector<double> frequencies;
    const std::function<void()> onNewCurve;
    const int pollMilliseconds;
    mutable std::mutex publishing;
    std::shared_ptr<const ResponseCurve::Curve> curve;

    JUCE_DECLARE_NON_COPYABLE (ResponseFollower)
};
