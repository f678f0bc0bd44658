/*
 * Formats durations for the progress line.
 */
#include "Progress.h"

juce::String clock (double seconds)
{
    const int s = juce::roundToInt (seconds);
    return s >= 60 ? juce::String (s / 60) + ":" + juce::String (s % 60).paddedLeft ('0', 2) : juce::String (s) + " s";
}
