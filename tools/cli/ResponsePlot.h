#pragma once

#include "FrequencyResponse.h"

// A response drawn on a log-frequency, dB axis with the twelve band centres marked:
// as PNG or SVG (the same frame and marks), or as CSV for people who plot it
// themselves.
namespace ResponsePlot
{
juce::MemoryBlock png (const FrequencyResponse&, const juce::String& title);
juce::String svg (const FrequencyResponse&, const juce::String& title);
juce::String csv (const FrequencyResponse&);
} // namespace ResponsePlot
