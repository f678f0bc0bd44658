#pragma once

#include <juce_graphics/juce_graphics.h>

// The device's colours: the panel artwork, the browser and the alerts use the same.
namespace Palette
{
inline const juce::Colour panelTop { 0xff2a2d32 }, panelBottom { 0xff1b1d21 };
inline const juce::Colour sectionFill { 0xff202327 }, sectionEdge { 0xff3b4047 };
inline const juce::Colour display { 0xff0b0c0e }, well { 0xff121416 }; // the preset window; lists and fields
inline const juce::Colour topBar { 0xff141518 };
inline const juce::Colour ink { 0xffc9ced6 }, inkDim { 0xff979ea8 }, inkFaint { 0xff4a5059 };
inline const juce::Colour amber { 0xfff2a43a }, teal { 0xff3fc7c0 }, red { 0xffe0483e }, cyan { 0xff39d0f2 };
inline const juce::Colour pink { 0xffff5fa8 }, orange { 0xffff8a1f }, green { 0xff8fdc5a }, white { 0xffeef1f5 };
// The band rows in plots of the response: the upper row (125 Hz up) and the lower one
// (175 Hz up); a curve that is the same on both sides is drawn in bothSides.
inline const juce::Colour upperRow { 0xfff0a030 }, lowerRow { 0xff3cc8b4 }, bothSides { 0xffececec };
} // namespace Palette
