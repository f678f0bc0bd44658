#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look shared by the browser's tree and list.
namespace BrowserLook
{
// Black, then dark grey at the given alpha.
inline void paintBackdrop (juce::Graphics& g, juce::uint8 greyAlpha)
{
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colours::darkgrey.withAlpha (greyAlpha));
}

// A 1-pixel light-grey outline whose right edge lies outside, so only the left,
// top and bottom edges show.
inline void paintOpenOutline (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colours::lightgrey.withAlpha ((juce::uint8) 0x80));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width * 1.1f, (float) height), 1.0f);
}
} // namespace BrowserLook
