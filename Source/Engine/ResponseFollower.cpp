#include "ResponseFollower.h"
#include "SignalPath.h"

ResponseFollower::ResponseFollower (const SignalPath& livePath, std::vector<double> plotted, std::function<void()> onNew, int poll)
    : juce::Thread ("FB12 response"), path (livePath), frequencies (std::move (plotted)), onNewCurve (std::move (onNew)), pollMilliseconds (poll)
{
    startThread (juce::Thread::Priority::low);
}

ResponseFollower::~ResponseFollower()
{
    stopThread (4000);
}

std::shared_ptr<const ResponseCurve::Curve> ResponseFollower::latest() const
{
    const std::lock_guard<std::mutex> lock (publishing);
    return curve;
}

double ResponseFollower::sampleRateOf (const SignalPath& livePath) noexcept
{
    return livePath.sampleRate() > 0.0 ? livePath.sampleRate() : 48000.0;
}

void ResponseFollower::run()
{
    std::optional<PathSetting> measured; // the setting the curve shown is of
    double measuredRate = 0.0;
    bool measuredQuick = false; // it is the setting's without the oversampler
    while (! threadShouldExit())
    {
        const auto rate = sampleRateOf (path);
        const auto setting = PathSetting::of (path);
        if (measured && *measured == setting && measuredRate == rate)
        {
            wait (pollMilliseconds);
            continue;
        }
        // Oversampled, a measurement takes two to three times as long: the curve
        // without the oversampler (the same but for a fraction of a dB at the top)
        // comes first, so the curve keeps up with a knob; the exact one follows once
        // the setting holds still.
        const bool oversampled = setting.values[(size_t) ParamIndex::OsOn] != 0.0f;
        auto quick = setting;
        quick.values[(size_t) ParamIndex::OsOn] = 0.0f;
        const bool exactNow = ! oversampled || (measured && *measured == quick && measuredRate == rate && measuredQuick);
        auto next = ResponseCurve::measure (exactNow ? setting : quick, rate, frequencies, [this] { return threadShouldExit(); });
        if (! next)
            continue;
        {
            const std::lock_guard<std::mutex> lock (publishing);
            curve = std::make_shared<const ResponseCurve::Curve> (std::move (*next));
        }
        measuredQuick = ! exactNow;
        measured = exactNow ? setting : quick;
        measuredRate = rate;
        if (onNewCurve)
            onNewCurve();
    }
}
