#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Text the user wrote (preset and folder names) may be in any script. The embedded
// face covers Latin, Greek and Cyrillic; for anything it lacks, a system face for
// the other scripts draws the whole text, so no name shows as empty boxes.
namespace TextFonts
{
// The embedded face at this height, or the fallback face when the text needs it.
juce::Font forText (const juce::String& text, float height);
// True when the embedded face has a glyph for every character of the text.
bool embeddedFaceCovers (const juce::String& text);
// The installed family used for other scripts; empty when none is installed.
juce::String fallbackFamily();
} // namespace TextFonts
