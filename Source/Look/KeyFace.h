#pragma once

#include "Palette.h"

// A key drawn in code, as the panel's keys look (the browser's keys, the alerts'
// buttons): a dark face lit from above, its edge brighter under the mouse and amber
// while held.
namespace KeyFace
{
inline void paint (juce::Graphics& g, juce::Rectangle<float> bounds, bool held, bool highlighted)
{
    const auto area = bounds.reduced (0.5f);
    const float h = area.getHeight();
    g.setGradientFill (juce::ColourGradient (Palette::sectionFill.brighter (held ? 0.0f : 0.12f), 0.0f, bounds.getY(),
                                             Palette::sectionFill.darker (0.3f), 0.0f, bounds.getY() + h, false));
    g.fillRoundedRectangle (area.reduced (1.0f), 0.18f * h);
    g.setColour (held ? Palette::amber : Palette::sectionEdge.brighter (highlighted ? 0.4f : 0.0f));
    g.drawRoundedRectangle (area.reduced (1.0f), 0.18f * h, 1.0f);
}
} // namespace KeyFace
