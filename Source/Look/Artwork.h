#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The embedded images and font.
namespace Artwork
{
// A PNG resource by name ("knob_band_top"), decoded once and cached.
juce::Image image (const juce::String& name);
// Frames stacked vertically: frame height = image height / count (integer division).
juce::Array<juce::Image> cutFrames (const juce::Image& strip, int count);
// The embedded sans-serif typeface.
juce::Typeface::Ptr typeface();
// Makes the embedded typeface the default sans-serif face of a look-and-feel.
void installDefaultTypeface (juce::LookAndFeel& lookAndFeel);
} // namespace Artwork
