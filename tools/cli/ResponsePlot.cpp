/*
 * Draws a measured response on a 1200 by 600 frame with a log-frequency x axis and a dB y axis, or
 * lists it as CSV. Frame picks the dB range from the data and maps hertz and decibels to
 * positions. png and svg both use Frame and draw the same grid, labels, dashed band-centre marks,
 * border and curves; they differ only in what they output. The two channels get separate curves
 * only when they disagree; otherwise one curve is drawn in the shared colour.
 */
#include "ResponsePlot.h"
#include "Look/Artwork.h"
#include "Look/Palette.h"

namespace ResponsePlot
{
namespace
{
const juce::Colour background (0xff1e2125), grid (0xff383d44), text (0xffc8ccd0), frameColour (0xff5a6068);
using Palette::upperRow, Palette::lowerRow, Palette::bothSides;

// Where everything sits, shared by both renderers.
struct Frame
{
    // The range snaps to 6 dB steps with 1 dB of headroom and spans at least 18 dB and at most 60.
    // Take peaks at 3.2 and dips to -40: the high end is ceil(4.2/6)*6 = 6, and the low end is
    // max(-54, floor(-41/6)*6 = -42) = -42, already 18 or more below. A flat 0 dB response gives 6
    // and -6, which is widened to -12.
    Frame (const FrequencyResponse& r)
    {
        double lo = 1.0e9, hi = -1.0e9;
        for (const auto& channel : r.level)
            for (double v : channel)
            {
                lo = std::min (lo, v);
                hi = std::max (hi, v);
            }
        dbHigh = 6.0 * std::ceil ((hi + 1.0) / 6.0);
        dbLow = std::max (dbHigh - 60.0, 6.0 * std::floor ((lo - 1.0) / 6.0));
        dbLow = std::min (dbLow, dbHigh - 18.0);
        stereo = ! r.channelsAgree();
    }

    // FrequencyResponse::lowest lands on the left edge at 72 and highest on the right edge at
    // 1172, and each decade gets an equal width.
    float x (double hz) const
    {
        return left + (width - left - right) * (float) (std::log (hz / FrequencyResponse::lowest) / std::log (FrequencyResponse::highest / FrequencyResponse::lowest));
    }
    // dbHigh sits on the top edge at 74 and dbLow on the bottom edge at 544, so louder levels are
    // drawn higher.
    float y (double db) const { return top + (height - top - bottom) * (float) ((dbHigh - db) / (dbHigh - dbLow)); }

    const float width = 1200.0f, height = 600.0f, left = 72.0f, right = 28.0f, top = 74.0f, bottom = 56.0f;
    double dbLow = -24.0, dbHigh = 6.0;
    bool stereo = false;
};

const double majorFrequencies[] { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 };

// 50 gives "50", 1500 gives "1.5k" and 20000 gives "20k"; below 1 kHz any fraction is dropped.
juce::String hertzLabel (double hz)
{
    return hz >= 1000.0 ? juce::String (hz / 1000.0) + "k" : juce::String ((int) hz);
}

// Escapes only what text between tags needs; & goes first, so the entities added for < and > are
// not escaped again.
juce::String escaped (const juce::String& t)
{
    return t.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;");
}

// Levels outside the frame's range are clamped to its edges, so a deep notch runs along the bottom
// instead of leaving the plot.
std::vector<juce::Point<float>> curve (const FrequencyResponse& r, int ch, const Frame& f)
{
    std::vector<juce::Point<float>> points;
    for (size_t i = 0; i < r.frequencies.size(); ++i)
        points.push_back ({ f.x (r.frequencies[i]), f.y (juce::jlimit (f.dbLow, f.dbHigh, r.level[(size_t) ch][i])) });
    return points;
}
} // namespace

juce::MemoryBlock png (const FrequencyResponse& r, const juce::String& title)
{
    const Frame f (r);
    juce::Image image (juce::Image::ARGB, (int) f.width, (int) f.height, true);
    juce::Graphics g (image);
    auto font = [] (float h) { return juce::Font (Artwork::typeface()).withHeight (h); };
    g.fillAll (background);

    g.setFont (font (15.0f));
    // One grid line and one label every 6 dB, from dbLow up to dbHigh inclusive.
    for (double db = f.dbLow; db <= f.dbHigh; db += 6.0)
    {
        g.setColour (grid);
        g.drawHorizontalLine ((int) f.y (db), f.left, f.width - f.right);
        g.setColour (text);
        g.drawText (juce::String ((int) db) + " dB", 0, (int) f.y (db) - 9, (int) f.left - 8, 18, juce::Justification::centredRight);
    }
    // Minor lines sit at 2 to 10 times each decade and stay within 20 Hz to 20 kHz: 20, 30 ...
    // 100, 200 ... 20000.
    for (double decade = 10.0; decade <= 10000.0; decade *= 10.0)
        for (int m = 2; m <= 10; ++m)
            if (const double hz = decade * m; hz >= 20.0 && hz <= 20000.0)
            {
                g.setColour (grid.withAlpha (0.5f));
                g.drawVerticalLine ((int) f.x (hz), f.top, f.height - f.bottom);
            }
    for (double hz : majorFrequencies)
    {
        g.setColour (grid);
        g.drawVerticalLine ((int) f.x (hz), f.top, f.height - f.bottom);
        g.setColour (text);
        g.drawText (hertzLabel (hz), (int) f.x (hz) - 30, (int) (f.height - f.bottom) + 6, 60, 18, juce::Justification::centred);
    }

    // The band centres, in their row's colour.
    g.setFont (font (13.0f));
    for (int k = 0; k < Globals::numBands; ++k)
    {
        // The centres are read from index 1 on, one per band.
        const double hz = Globals::centreFrequencies[(size_t) k + 1];
        const auto colour = k % 2 == 0 ? upperRow : lowerRow;
        g.setColour (colour.withAlpha (0.45f));
        const float dashes[] { 4.0f, 4.0f };
        g.drawDashedLine ({ f.x (hz), f.top, f.x (hz), f.height - f.bottom }, dashes, 2, 1.0f);
        g.setColour (colour);
        // Even and odd bands put their labels at two heights above the frame, so neighbouring
        // centres do not overlap.
        g.drawText (hertzLabel (hz), (int) f.x (hz) - 24, (int) f.top - (k % 2 == 0 ? 34 : 18), 48, 16, juce::Justification::centred);
    }

    g.setColour (frameColour);
    g.drawRect (juce::Rectangle<float> (f.left, f.top, f.width - f.left - f.right, f.height - f.top - f.bottom), 1.0f);

    // With two curves the right channel is drawn first, so the left one lies on top where they
    // meet; a single curve is channel 0.
    for (int ch = f.stereo ? 1 : 0; ch >= 0; --ch)
    {
        juce::Path p;
        const auto points = curve (r, ch, f);
        p.startNewSubPath (points.front());
        for (const auto& pt : points)
            p.lineTo (pt);
        g.setColour (! f.stereo ? bothSides : (ch == 0 ? upperRow : lowerRow));
        g.strokePath (p, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (text);
    g.setFont (font (17.0f));
    // The title and the legend share the row above the band labels, one justified to the left and
    // one to the right.
    g.drawText (title, (int) f.left, 8, (int) (f.width - f.left - f.right), 22, juce::Justification::centredLeft);
    g.setFont (font (14.0f));
    g.drawText (f.stereo ? "left (orange) and right (teal) output" : "both output sides",
                (int) f.left, 8, (int) (f.width - f.left - f.right), 22, juce::Justification::centredRight);

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::String svg (const FrequencyResponse& r, const juce::String& title)
{
    const Frame f (r);
    auto colour = [] (juce::Colour c) { return "#" + c.toDisplayString (false).toLowerCase(); };
    // Every coordinate is written with one decimal place.
    auto num = [] (double v) { return juce::String (v, 1); };
    juce::String s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << (int) f.width << "\" height=\"" << (int) f.height
      << "\" viewBox=\"0 0 " << (int) f.width << " " << (int) f.height << "\" font-family=\"Inter, sans-serif\">\n";
    s << "<rect width=\"100%\" height=\"100%\" fill=\"" << colour (background) << "\"/>\n";
    for (double db = f.dbLow; db <= f.dbHigh; db += 6.0)
        s << "<line x1=\"" << num (f.left) << "\" x2=\"" << num (f.width - f.right) << "\" y1=\"" << num (f.y (db)) << "\" y2=\""
          << num (f.y (db)) << "\" stroke=\"" << colour (grid) << "\"/>\n"
          << "<text x=\"" << num (f.left - 8) << "\" y=\"" << num (f.y (db) + 5) << "\" font-size=\"15\" fill=\"" << colour (text)
          << "\" text-anchor=\"end\">" << (int) db << " dB</text>\n";
    for (double hz : majorFrequencies)
        s << "<line x1=\"" << num (f.x (hz)) << "\" x2=\"" << num (f.x (hz)) << "\" y1=\"" << num (f.top) << "\" y2=\""
          << num (f.height - f.bottom) << "\" stroke=\"" << colour (grid) << "\"/>\n"
          << "<text x=\"" << num (f.x (hz)) << "\" y=\"" << num (f.height - f.bottom + 20) << "\" font-size=\"15\" fill=\""
          << colour (text) << "\" text-anchor=\"middle\">" << hertzLabel (hz) << "</text>\n";
    for (int k = 0; k < Globals::numBands; ++k)
    {
        const double hz = Globals::centreFrequencies[(size_t) k + 1];
        const auto c = colour (k % 2 == 0 ? upperRow : lowerRow);
        s << "<line x1=\"" << num (f.x (hz)) << "\" x2=\"" << num (f.x (hz)) << "\" y1=\"" << num (f.top) << "\" y2=\""
          << num (f.height - f.bottom) << "\" stroke=\"" << c << "\" stroke-opacity=\"0.45\" stroke-dasharray=\"4 4\"/>\n"
          << "<text x=\"" << num (f.x (hz)) << "\" y=\"" << num (f.top - (k % 2 == 0 ? 22 : 6)) << "\" font-size=\"13\" fill=\"" << c
          << "\" text-anchor=\"middle\">" << hertzLabel (hz) << "</text>\n";
    }
    s << "<rect x=\"" << num (f.left) << "\" y=\"" << num (f.top) << "\" width=\"" << num (f.width - f.left - f.right)
      << "\" height=\"" << num (f.height - f.top - f.bottom) << "\" fill=\"none\" stroke=\"" << colour (frameColour) << "\"/>\n";
    // Same order as the PNG: the right channel first, the left on top.
    for (int ch = f.stereo ? 1 : 0; ch >= 0; --ch)
    {
        s << "<polyline fill=\"none\" stroke-width=\"2.5\" stroke-linejoin=\"round\" stroke=\""
          << colour (! f.stereo ? bothSides : (ch == 0 ? upperRow : lowerRow)) << "\" points=\"";
        for (const auto& pt : curve (r, ch, f))
            s << num (pt.x) << "," << num (pt.y) << " ";
        s << "\"/>\n";
    }
    // The title is the only text that comes from outside this code, so it is the only text
    // escaped.
    s << "<text x=\"" << num (f.left) << "\" y=\"25\" font-size=\"17\" fill=\"" << colour (text) << "\">"
      << escaped (title) << "</text>\n";
    s << "<text x=\"" << num (f.width - f.right) << "\" y=\"25\" font-size=\"14\" fill=\"" << colour (text) << "\" text-anchor=\"end\">"
      << (f.stereo ? "left (orange) and right (teal) output" : "both output sides") << "</text>\n";
    s << "</svg>\n";
    return s;
}

juce::String csv (const FrequencyResponse& r)
{
    // Both channels are written for every measured frequency, even when they agree: hertz with
    // three decimals, decibels with four.
    juce::String s ("frequency_hz,left_db,right_db\n");
    for (size_t i = 0; i < r.frequencies.size(); ++i)
        s << juce::String (r.frequencies[i], 3) << "," << juce::String (r.level[0][i], 4) << "," << juce::String (r.level[1][i], 4) << "\n";
    return s;
}
} // namespace ResponsePlot
