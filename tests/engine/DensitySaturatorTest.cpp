// The Density saturator: how it spreads the amount across its stages.
#include "SignalSupport.h"
#include "DSP/Drive/DensitySaturator.h"

#include <gtest/gtest.h>

// The first stage takes the amount up to 1, and the second takes what is left: 1.5 gives 1.0 and
// 0.5. A stage is expected to render only while its target is above zero.
TEST (DensitySaturator, UpdateSplitsTheAmountAcrossItsStages)
{
    analog::SampleRateContext ctx;
    DensitySaturator m (ctx);
    m.prepare (48000.0);
    struct Case
    {
        float amount;
        double first, second;
    };
    for (const auto& c : { Case { 0.0f, 0.0, 0.0 }, Case { 0.5f, 0.5, 0.0 }, Case { 1.0f, 1.0, 0.0 }, Case { 1.5f, 1.0, 0.5 } })
    {
        m.update (c.amount);
        EXPECT_EQ (m.first->getVolumeSmoother (0).getTargetValue(), c.first) << c.amount;
        EXPECT_EQ (m.second->getVolumeSmoother (0).getTargetValue(), c.second) << c.amount;
        EXPECT_EQ (m.first->isRendering(), c.first > 0.0);
        EXPECT_EQ (m.second->isRendering(), c.second > 0.0);
    }
}
