// The analog models' shared sample-rate context.
#include "DSP/Common/AnalogContext.h"

#include <gtest/gtest.h>

TEST (SampleRateContext, IgnoresNonPositiveRatesAndRegistersOnce)
{
    analog::SampleRateContext ctx;
    struct Counter : analog::SampleRateClient
    {
        int calls = 0;
        void sampleRateChanged (double, double) override { ++calls; }
    } client;
    ctx.registerClient (&client);
    // Registering the same client twice must still leave one entry.
    ctx.registerClient (&client);
    ctx.setSampleRate (0.0);
    ctx.setSampleRate (44100.0); // unchanged
    ctx.setSampleRate (48000.0);
    // Zero is ignored and 44100 counts as no change, so a new context starts at 44100; only the
    // step to 48000 calls the client.
    EXPECT_EQ (client.calls, 1);
    EXPECT_EQ (ctx.getClients().size(), 1u);
    ctx.unregisterClient (&client);
    EXPECT_TRUE (ctx.getClients().empty());
}
