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

void ResponseFollower::run()
{
    std::optional<PathSetting> measured;
    double measuredRate = 0.0;
    while (! threadShouldExit())
    {
        const auto rate = path.sampleRate() > 0.0 ? path.sampleRate() : defaultSampleRate;
        const auto setting = PathSetting::of (path);
        if (measured && *measured == setting && measuredRate == rate)
        {
            wait (pollMilliseconds);
            continue;
        }
        auto next = ResponseCurve::measure (setting, rate, frequencies, [this] { return threadShouldExit(); });
        if (! next)
            continue;
        {
            const std::lock_guard<std::mutex> lock (publishing);
            curve = std::make_shared<const ResponseCurve::Curve> (std::move (*next));
        }
        measured = setting;
        measuredRate = rate;
        if (onNewCurve)
            onNewCurve();
    }
}
