/*
 * Holds one sample rate and a duplicate-free list of clients that are told of each real rate
 * change.
 */
#include "AnalogContext.h"

#include <algorithm>

//==============================================================================
void analog::SampleRateContext::setSampleRate (double newRate)
{
    if (newRate > 0.0 && newRate != sampleRate)
    {
        // Only a positive rate that differs from the current one reaches the clients.
        const double oldRate = sampleRate;
        sampleRate = newRate;
        for (auto* c : clients)
            c->sampleRateChanged (newRate, oldRate);
    }
}

void analog::SampleRateContext::registerClient (SampleRateClient* c)
{
    if (std::find (clients.begin(), clients.end(), c) == clients.end())
        clients.push_back (c);
}

void analog::SampleRateContext::unregisterClient (SampleRateClient* c)
{
    auto it = std::find (clients.begin(), clients.end(), c);
    if (it != clients.end())
        clients.erase (it);
}
