/*
 * Checks that a default PluginProcessor constructs and reports the expected name.
 */
#include "TestSupport.h"

TEST (Smoke, ProcessorConstructs)
{
    PluginProcessor p;
    EXPECT_EQ (p.getName(), "FB12 Tesselon");
}
