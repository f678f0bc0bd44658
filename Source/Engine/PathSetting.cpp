/*
 * Snapshots a path's parameter values and RND Q table, compares snapshots while ignoring the three
 * listening controls, and builds a prepared offline path from a snapshot.
 */
#include "PathSetting.h"
#include "SignalPath.h"

PathSetting PathSetting::of (const SignalPath& path)
{
    PathSetting s;
    for (size_t i = 0; i < s.values.size(); ++i)
        s.values[i] = path.value ((ParamIndex) i);
    s.randomQ = path.getRandomQTable();
    return s;
}

bool PathSetting::sameSoundAs (const PathSetting& other) const noexcept
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto p = (ParamIndex) i;
        // Exact float comparison: any change in a value that affects the sound counts.
        if (p != ParamIndex::MainOut && p != ParamIndex::Bypass && p != ParamIndex::ParDelta && values[i] != other.values[i])
            return false;
    }
    return randomQ == other.randomQ;
}

std::unique_ptr<SignalPath> PathSetting::makePath (double sampleRate, int blockSize) const
{
    auto path = std::make_unique<SignalPath> (2, 2);
    for (size_t i = 0; i < values.size(); ++i)
        path->setValue ((ParamIndex) i, values[i]);
    path->setRandomQTable (randomQ);
    // Values are set before prepare, then applyPendingSettings settles them, so a render starts
    // with every value arrived.
    path->setRestAllowed (false);
    path->prepare (sampleRate, blockSize);
    path->applyPendingSettings();
    return path;
}
