// Grain's noise source: its range, and instances that differ.
#include "SignalSupport.h"
#include "DSP/Noise/WhiteNoise.h"

#include <gtest/gtest.h>

TEST (WhiteNoise, StaysInRangeAndInstancesDiffer)
{
    WhiteNoise a, b;
    EXPECT_EQ (a.getLevel(), 0.0025f);
    int same = 0;
    for (int i = 0; i < 10000; ++i)
    {
        const float x = a.draw(), y = b.draw();
        EXPECT_GE (x, 0.0f);
        EXPECT_LT (x, 1.0f);
        same += x == y ? 1 : 0;
    }
    EXPECT_LT (same, 10);

    // Block draws of any length continue the same sequence as single draws.
    WhiteNoise c, d;
    c.setSeed (99);
    d.setSeed (99);
    float block[300];
    for (int length : { 1, 3, 4, 7, 300, 5 })
    {
        c.drawBlock (block, length);
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (block[i], d.draw()) << length << " at " << i;
    }
}
