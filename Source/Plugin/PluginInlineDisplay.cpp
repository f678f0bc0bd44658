// The host's small picture of the response curve: an LV2 host's inline display, as
// Ardour shows it in the mixer strip's processor box. The curve comes from a follower
// of its own (the same measurement as the editor's overlay); the picture is plain:
// the 0 dB line, a line every 12 dB, and the curve, both sides where they differ.
#include "PluginProcessor.h"
#include "../Engine/ResponseFollower.h"
#include "../Engine/SignalPath.h"

namespace
{
// The device's colours (the editor's palette, which this layer does not see).
const juce::Colour ground { 0xff0b0c0e }, grid { 0xff2a2e34 }, zeroLine { 0xff4a5059 };
const juce::Colour bothSides { 0xffececec }, leftSide { 0xfff0a030 }, rightSide { 0xff3cc8b4 };
constexpr double topDecibels = 12.0, bottomDecibels = -36.0;
constexpr int plottedPoints = 128;
} // namespace

juce::Image PluginProcessor::renderInlineDisplay (int width, int maxHeight)
{
    if (inlineCurve == nullptr)
        inlineCurve = std::make_unique<ResponseFollower> (
            *signalPath, ResponseCurve::logFrequencies (plottedPoints),
            [this] {
                if (inlineDisplayChanged)
                    inlineDisplayChanged();
            },
            ResponseFollower::hostPollMilliseconds);

    width = juce::jlimit (8, 2048, width);
    const int height = juce::jlimit (8, juce::jmax (8, maxHeight), juce::roundToInt (width * 0.45));
    juce::Image image (juce::Image::ARGB, width, height, false);
    juce::Graphics g (image);
    g.fillAll (ground);
    const float w = (float) width, h = (float) height;
    const auto yOf = [h] (double db) {
        return (float) (juce::jlimit (0.0, 1.0, (topDecibels - db) / (topDecibels - bottomDecibels)) * (h - 1.0f));
    };
    for (double db = bottomDecibels + 12.0; db < topDecibels; db += 12.0)
    {
        g.setColour (db == 0.0 ? zeroLine : grid);
        g.drawHorizontalLine (juce::roundToInt (yOf (db)), 0.0f, w);
    }

    const auto curve = inlineCurve->latest();
    if (curve == nullptr)
        return image; // the first curve is on its way: the host is asked to draw again
    const auto stroke = juce::PathStrokeType (juce::jmax (1.0f, w / 120.0f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    for (size_t side = 0; side < (curve->sidesDiffer ? 2u : 1u); ++side)
    {
        juce::Path p;
        for (size_t i = 0; i < curve->frequencies.size(); ++i)
        {
            const float x = w * (float) i / (float) (curve->frequencies.size() - 1);
            const float y = yOf (curve->decibels[side][i]);
            if (i == 0)
                p.startNewSubPath (x, y);
            else
                p.lineTo (x, y);
        }
        g.setColour (! curve->sidesDiffer ? bothSides : (side == 0 ? leftSide : rightSide));
        g.strokePath (p, stroke);
    }
    return image;
}
