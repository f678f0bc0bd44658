/*
 * Draws a response plot: a still layer with the frame, dB and frequency grid, band ticks, spectrum
 * scale and legend, then a moving layer with the input and output spectra and the response curve.
 * Both layers share plotArea for the margins, a logarithmic x mapping from hertz, and clamped
 * linear y mappings in decibels. The curve and the spectra use separate dB ranges. draw runs the
 * still layer first so the moving one lies on top. Each null pointer in Shown drops its layer or
 * its legend entry.
 */
#include "ResponseGraph.h"
#include "Palette.h"

#include <cmath>

namespace ResponseGraph
{
namespace
{
// The legend and spectrum colours share these constants, so a legend entry always matches its
// trace.
const juce::Colour inputColour = Palette::inkDim, outputColour = Palette::green;

float xOf (juce::Rectangle<float> plot, double hz)
{
    // x is the log of hz's ratio to lowestHz, as a fraction of the full log span. The geometric
    // mean of lowestHz and highestHz therefore lands at the plot's middle. hz must be positive.
    return plot.getX() + plot.getWidth() * (float) (std::log (hz / lowestHz) / std::log (highestHz / lowestHz));
}

float yOf (juce::Rectangle<float> plot, double value, double top, double bottom)
{
    // top maps to the plot's top and bottom to its foot. Values outside that range are clamped to
    // the edges. For example, with a top of 12 and a bottom of -12, 0 gives t 0.5, the middle, and
    // 20 pins to the top.
    const double t = juce::jlimit (0.0, 1.0, (top - value) / (top - bottom));
    return plot.getY() + plot.getHeight() * (float) t;
}

juce::String hertzLabel (double hz)
{
    // Values of 1000 and above are divided by 1000 and given a "k" suffix. Smaller values are
    // truncated to whole numbers, so 500 reads "500".
    return hz >= 1000.0 ? juce::String (hz / 1000.0, 0) + "k" : juce::String ((int) hz);
}

juce::Path spectrumPath (juce::Rectangle<float> plot, const std::vector<double>& f, const std::vector<float>& levels, double nyquist, bool closed)
{
    juce::Path p;
    bool started = false;
    float lastX = plot.getX();
    // The loop stops at the end of the shorter vector, or at the first frequency at or above
    // nyquist. Points after that are not drawn.
    for (size_t i = 0; i < f.size() && i < levels.size() && f[i] < nyquist; ++i)
    {
        const float x = xOf (plot, f[i]), y = yOf (plot, levels[i], spectrumTopDecibels, spectrumBottomDecibels);
        if (! started)
        {
            // A closed path starts at the plot's foot under the first point, so its fill shades
            // the area beneath the spectrum.
            if (closed)
            {
                p.startNewSubPath (x, plot.getBottom());
                p.lineTo (x, y);
            }
            else
                p.startNewSubPath (x, y);
            started = true;
        }
        else
            p.lineTo (x, y);
        lastX = x;
    }
    // Only a closed path that got at least one point drops back to the foot and closes. With no
    // points, the path stays empty.
    if (started && closed)
    {
        p.lineTo (lastX, plot.getBottom());
        p.closeSubPath();
    }
    return p;
}
} // namespace

juce::Rectangle<float> plotArea (juce::Rectangle<float> bounds)
{
    // One unit is a hundredth of the height. For example, bounds 200 high give a unit of 2, so the
    // margins are 18 pixels on the left and right, 16 on top and 14 at the bottom.
    const float unit = bounds.getHeight() / 100.0f;
    return bounds.withTrimmedLeft (9.0f * unit).withTrimmedRight (9.0f * unit).withTrimmedTop (8.0f * unit).withTrimmedBottom (7.0f * unit);
}

void drawStill (juce::Graphics& g, juce::Rectangle<float> bounds, const Shown& shown)
{
    const float unit = bounds.getHeight() / 100.0f;
    const auto plot = plotArea (bounds);
    g.setColour (Palette::display.withAlpha (0.86f));
    g.fillRoundedRectangle (bounds, 2.0f * unit);
    g.setColour (Palette::sectionEdge);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 2.0f * unit, 1.0f);

    // The grid: every 6 dB, labelled every 12; the decades and their halves.
    g.setFont (juce::Font (4.6f * unit));
    // A line is drawn every 6 dB from the bottom of the curve range. The 0 dB line is drawn
    // brighter.
    for (double db = curveBottomDecibels; db <= curveTopDecibels; db += 6.0)
    {
        const float y = yOf (plot, db, curveTopDecibels, curveBottomDecibels);
        g.setColour (db == 0.0 ? Palette::inkFaint.brighter (0.4f) : Palette::inkFaint.withAlpha (0.6f));
        g.drawHorizontalLine (juce::roundToInt (y), plot.getX(), plot.getRight());
        // Only multiples of 12 get a label, and positive ones get a "+" sign.
        if (std::fmod (db, 12.0) == 0.0)
        {
            g.setColour (Palette::inkDim);
            g.drawText ((db > 0 ? "+" : "") + juce::String ((int) db), juce::Rectangle<float> (bounds.getX(), y - 3.0f * unit, 8.0f * unit, 6.0f * unit),
                        juce::Justification::centredRight);
        }
    }
    // The frequency lines are fixed at 1, 2 and 5 steps per decade, whatever range xOf spans.
    for (double hz : { 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
    {
        const float x = xOf (plot, hz);
        g.setColour (Palette::inkFaint.withAlpha (0.6f));
        g.drawVerticalLine (juce::roundToInt (x), plot.getY(), plot.getBottom());
        g.setColour (Palette::inkDim);
        g.drawText (hertzLabel (hz), juce::Rectangle<float> (x - 6.0f * unit, plot.getBottom() + 0.5f * unit, 12.0f * unit, 6.0f * unit),
                    juce::Justification::centred);
    }

    // The band centres: a tick at the top in the row's colour.
    for (size_t k = 0; k < shown.bandCentres.size(); ++k)
    {
        // Even positions in bandCentres take the upper row's colour and odd ones the lower row's,
        // so the centres are expected to alternate between the rows.
        const auto colour = k % 2 == 0 ? Palette::upperRow : Palette::lowerRow;
        const float x = xOf (plot, shown.bandCentres[k]);
        g.setColour (colour.withAlpha (0.25f));
        g.drawVerticalLine (juce::roundToInt (x), plot.getY(), plot.getBottom());
        g.setColour (colour);
        // The tick stands 1.5 units tall just above the plot, outside the clip that the moving
        // layer applies later.
        g.fillRect (x - 0.4f * unit, plot.getY() - 1.5f * unit, 0.8f * unit, 1.5f * unit);
    }

    // The spectra's scale, on the right.
    g.setFont (juce::Font (4.6f * unit));
    g.setColour (outputColour.withAlpha (0.8f));
    // The spectrum scale runs down from its top every 30 dB, in the output's colour.
    for (double db = spectrumTopDecibels; db >= spectrumBottomDecibels; db -= 30.0)
    {
        const float y = yOf (plot, db, spectrumTopDecibels, spectrumBottomDecibels);
        g.drawText (juce::String ((int) db), juce::Rectangle<float> (plot.getRight() + 1.0f * unit, y - 3.0f * unit, 8.0f * unit, 6.0f * unit),
                    juce::Justification::centredLeft);
    }

    // What is what, in one line: the curve's colours on the left, the spectra's on the right.
    auto line = juce::Rectangle<float> (plot.getX(), bounds.getY() + 1.0f * unit, plot.getWidth(), 6.0f * unit);
    // Each call takes its width from the shared line, from the left or the right, so later calls
    // sit next to earlier ones. The width is the text width plus 0.6 of the font height as
    // padding.
    const auto say = [&g, &line] (const juce::String& text, juce::Colour colour, bool fromRight) {
        const float width = g.getCurrentFont().getStringWidthFloat (text) + g.getCurrentFont().getHeight() * 0.6f;
        g.setColour (colour);
        g.drawText (text, fromRight ? line.removeFromRight (width) : line.removeFromLeft (width),
                    fromRight ? juce::Justification::centredRight : juce::Justification::centredLeft);
    };
    say ("Small-signal response", Palette::ink, false);
    // L and R appear only when the two sides differ, which matches the colours the curves get in
    // drawMoving.
    if (shown.sidesDiffer)
    {
        say ("L", Palette::upperRow, false);
        say ("R", Palette::lowerRow, false);
    }
    say ("(the saturation shows in the spectra)", Palette::inkDim, false);
    // Right-side entries stack inward: "output dBFS" takes the far right, and "input" sits to its
    // left.
    if (shown.output != nullptr)
        say ("output dBFS", outputColour, true);
    if (shown.input != nullptr)
        say ("input", inputColour.brighter (0.3f), true);
}

void drawMoving (juce::Graphics& g, juce::Rectangle<float> bounds, const Shown& shown)
{
    const float unit = bounds.getHeight() / 100.0f;
    const auto plot = plotArea (bounds);
    // The spectra: the input as a line, the output as a shade with an edge.
    if (shown.frequencies != nullptr)
    {
        // The clip keeps the spectra and curve inside the plot. Without saveState and
        // restoreState, it would also clip whatever the caller draws afterwards.
        g.saveState();
        g.reduceClipRegion (plot.toNearestInt());
        if (shown.input != nullptr)
        {
            g.setColour (inputColour.withAlpha (0.7f));
            // The input is stroked only, under the output, so the output's shade and edge stay on
            // top of it.
            g.strokePath (spectrumPath (plot, *shown.frequencies, *shown.input, shown.nyquistHz, false), juce::PathStrokeType (0.3f * unit));
        }
        if (shown.output != nullptr)
        {
            g.setColour (outputColour.withAlpha (0.10f));
            // The closed path fills a faint shade, and the open path over it draws the stronger
            // edge.
            g.fillPath (spectrumPath (plot, *shown.frequencies, *shown.output, shown.nyquistHz, true));
            g.setColour (outputColour.withAlpha (0.6f));
            g.strokePath (spectrumPath (plot, *shown.frequencies, *shown.output, shown.nyquistHz, false), juce::PathStrokeType (0.35f * unit));
        }

        // The curve in front.
        if (shown.curve != nullptr)
            for (size_t side = 0; side < (shown.sidesDiffer ? 2u : 1u); ++side)
            {
                // Side 0 is drawn always and side 1 only when the sides differ. The curve is
                // sampled at the same frequencies as the spectra, but it is not cut at nyquist.
                const auto& levels = (*shown.curve)[side];
                juce::Path p;
                for (size_t i = 0; i < shown.frequencies->size() && i < levels.size(); ++i)
                {
                    const float x = xOf (plot, (*shown.frequencies)[i]), y = yOf (plot, levels[i], curveTopDecibels, curveBottomDecibels);
                    if (i == 0)
                        p.startNewSubPath (x, y);
                    else
                        p.lineTo (x, y);
                }
                // A single curve gets the both-sides colour. Two curves take the upper-row and
                // lower-row colours, as in the legend.
                g.setColour (! shown.sidesDiffer ? Palette::bothSides : (side == 0 ? Palette::upperRow : Palette::lowerRow));
                g.strokePath (p, juce::PathStrokeType (0.7f * unit, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            }
        g.restoreState();
    }
}

// The still layer has to come first, or the grid and legend would cover the traces.
void draw (juce::Graphics& g, juce::Rectangle<float> bounds, const Shown& shown)
{
    drawStill (g, bounds, shown);
    drawMoving (g, bounds, shown);
}
} // namespace ResponseGraph
