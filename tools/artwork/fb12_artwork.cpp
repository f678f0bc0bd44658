// fb12_artwork OUTPUT_DIR FONT_FILE [CONTACT_SHEET.png]
//
// Draws the device: one dark panel, filmstrip knobs and faders whose frames move
// from minimum to maximum, stepped selectors and two-state key sprites, and the
// maker's logo. Every image has the pixel size and frame layout the editor expects.

#include "Look/Palette.h"
#include "Look/PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <iostream>

using namespace juce;

namespace
{
//==============================================================================
// Palette.
using namespace Palette;

// The face read from FONT_FILE in main. font() builds every text from it, so main must set it
// before anything is drawn.
Typeface::Ptr face;

// Bold adds only a 0.04 extra kerning factor; the face itself is the same for both.
Font font (float height, bool bold = false)
{
    Font f (face);
    f.setHeight (height);
    if (bold)
        f.setExtraKerningFactor (0.04f);
    return f;
}

//==============================================================================
struct Strip
{
    // Also the key ControlLooks::framesOf looks up and the resource's name. width and frameHeight
    // are one frame's pixel size.
    const char* name; // its frame count comes from the controls' looks
    int width, frameHeight;
    std::function<void (Graphics&, Rectangle<float> frame, float proportion, int index)> draw;
};

// Frames are stacked top to bottom, so the image is frameHeight × frames tall. Frame i gets
// proportion i / (frames − 1): with 5 frames that is 0, 0.25, 0.5, 0.75 and 1. A single frame gets
// 0, which avoids dividing by zero.
Image renderStrip (const Strip& s)
{
    const int frames = ControlLooks::framesOf (s.name);
    Image image (Image::ARGB, s.width, s.frameHeight * frames, true);
    Graphics g (image);
    for (int i = 0; i < frames; ++i)
    {
        // Restores the clip after each frame. Without it each reduceClipRegion would intersect the
        // previous one, and every frame after the first would be clipped away.
        Graphics::ScopedSaveState state (g);
        // Each frame is clipped to its own slot, so a drawing that overhangs its frame, such as a
        // knob's shadow, cannot bleed into the frames beside it.
        g.reduceClipRegion (0, i * s.frameHeight, s.width, s.frameHeight);
        const float proportion = frames > 1 ? (float) i / (float) (frames - 1) : 0.0f;
        s.draw (g, Rectangle<float> (0.0f, (float) (i * s.frameHeight), (float) s.width, (float) s.frameHeight), proportion, i);
    }
    return image;
}

//==============================================================================
// Rotary knob: scale ring, lit arc up to the value, body, pointer.
void drawKnob (Graphics& g, Rectangle<float> frame, float proportion, Colour accent, float bodyScale)
{
    // Angles are measured from straight up and run clockwise (x uses sin, y uses −cos). The sweep
    // is 270°, from −135° to +135°, so proportion 0.5 points straight up.
    const auto c = frame.getCentre();
    const float size = jmin (frame.getWidth(), frame.getHeight());
    const float start = -MathConstants<float>::pi * 0.75f, end = MathConstants<float>::pi * 0.75f;
    const float angle = start + proportion * (end - start);

    // Scale ticks, lit up to the value.
    const int ticks = 21;
    // 21 ticks, 13.5° apart. Ticks 0, 5, 10, 15 and 20 are major: they start further in and are
    // thicker.
    for (int t = 0; t < ticks; ++t)
    {
        const float a = start + (end - start) * (float) t / (float) (ticks - 1);
        const bool major = t % 5 == 0;
        const float r1 = size * (major ? 0.405f : 0.42f), r2 = size * 0.475f;
        // The small tolerance lets the tick that lies exactly at the value light despite float
        // rounding: proportion 0.25 lights ticks 0 to 5.
        const bool lit = (float) t / (float) (ticks - 1) <= proportion + 1.0e-4f;
        g.setColour (lit ? accent : inkFaint);
        g.drawLine (c.x + r1 * std::sin (a), c.y - r1 * std::cos (a), c.x + r2 * std::sin (a), c.y - r2 * std::cos (a),
                    size * (major ? 0.022f : 0.014f));
    }

    // Value arc.
    Path arc;
    // The arc runs at radius 0.375 × size, inside the ring of ticks (0.405 to 0.475), from the
    // start angle to the value's angle.
    arc.addCentredArc (c.x, c.y, size * 0.375f, size * 0.375f, 0.0f, start, angle, true);
    g.setColour (accent.withAlpha (0.85f));
    g.strokePath (arc, PathStrokeType (size * 0.03f, PathStrokeType::curved, PathStrokeType::rounded));

    // Body with a soft drop shadow and a bevelled rim.
    const float r = size * 0.33f * bodyScale;
    // The shadow is a little wider than the body and extends further down than up, so it falls
    // below the knob.
    g.setColour (Colours::black.withAlpha (0.55f));
    g.fillEllipse (c.x - r * 1.04f, c.y - r * 0.98f, r * 2.08f, r * 2.16f);
    // The body is lit from top left to bottom right. A smaller face at 0.82 r and a faint rim
    // follow to form the bevel.
    g.setGradientFill (ColourGradient (Colour (0xff4a4f57), c.x - r * 0.6f, c.y - r * 0.8f, Colour (0xff15171a), c.x + r * 0.5f, c.y + r, false));
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    g.setGradientFill (ColourGradient (Colour (0xff363a40), c.x, c.y - r * 0.7f, Colour (0xff1e2125), c.x, c.y + r * 0.7f, false));
    g.fillEllipse (c.x - r * 0.82f, c.y - r * 0.82f, r * 1.64f, r * 1.64f);
    g.setColour (Colours::white.withAlpha (0.10f));
    g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, size * 0.01f);

    // Pointer.
    const float p1 = r * 0.25f, p2 = r * 0.78f;
    // The pointer runs from 0.25 r to 0.78 r along the value's angle, with an accent dot at its
    // tip.
    g.setColour (white);
    g.drawLine (c.x + p1 * std::sin (angle), c.y - p1 * std::cos (angle), c.x + p2 * std::sin (angle), c.y - p2 * std::cos (angle),
                size * 0.035f);
    g.setColour (accent);
    g.fillEllipse (c.x + p2 * std::sin (angle) - size * 0.02f, c.y - p2 * std::cos (angle) - size * 0.02f, size * 0.04f, size * 0.04f);
}

// Vertical fader; proportion 0 at the bottom.
void drawFader (Graphics& g, Rectangle<float> frame, float proportion, Colour accent, const String& capGlyph)
{
    // The travel runs from 7 % to 86 % of the frame's height. For a 381-pixel frame that is 26.7
    // to 327.7, so proportion 0.5 puts the cap near 177.2.
    const float w = frame.getWidth(), h = frame.getHeight();
    const float top = frame.getY() + h * 0.07f, bottom = frame.getY() + h * 0.86f;
    const float cx = frame.getCentreX();

    // 21 ticks on each side. The middle tick (t = 10) is drawn in full ink, and every fifth tick
    // is longer.
    for (int t = 0; t <= 20; ++t)
    {
        const float y = bottom - (bottom - top) * (float) t / 20.0f;
        const bool major = t % 5 == 0;
        g.setColour (t == 10 ? ink : inkFaint);
        g.drawLine (frame.getX() + w * 0.06f, y, frame.getX() + w * (major ? 0.24f : 0.18f), y, 1.0f);
        g.drawLine (frame.getRight() - w * (major ? 0.24f : 0.18f), y, frame.getRight() - w * 0.06f, y, 1.0f);
    }

    g.setColour (Colour (0xff0c0d0f));
    g.fillRoundedRectangle (cx - w * 0.07f, top, w * 0.14f, bottom - top, w * 0.07f);
    // Proportion 0 puts the cap at the bottom. The lit fill runs from the cap down to the bottom
    // of the slot.
    const float capY = bottom - (bottom - top) * proportion;
    g.setColour (accent.withAlpha (0.7f));
    g.fillRoundedRectangle (cx - w * 0.035f, capY, w * 0.07f, bottom - capY, w * 0.03f);

    // The cap is centred vertically on capY, so at either end of the travel it overhangs the slot
    // by half its height.
    const float capW = w * 0.72f, capH = h * 0.075f;
    Rectangle<float> cap (cx - capW * 0.5f, capY - capH * 0.5f, capW, capH);
    g.setColour (Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (cap.translated (0.0f, capH * 0.12f), capW * 0.12f);
    g.setGradientFill (ColourGradient (Colour (0xff585e67), cap.getX(), cap.getY(), Colour (0xff24272b), cap.getX(), cap.getBottom(), false));
    g.fillRoundedRectangle (cap, capW * 0.12f);
    g.setColour (accent);
    g.fillRect (cap.getX() + capW * 0.1f, cap.getCentreY() - 1.0f, capW * 0.8f, 2.0f);
    // An empty glyph draws no text; strip_focus passes one.
    if (capGlyph.isNotEmpty())
    {
        g.setColour (white);
        g.setFont (font (capH * 0.55f, true));
        g.drawText (capGlyph, cap.withTrimmedTop (capH * 0.05f).withHeight (capH * 0.45f), Justification::centred);
    }
}

// Horizontal segmented level bar in the left part of the frame.
void drawLevelBar (Graphics& g, Rectangle<float> frame, float proportion)
{
    // There are 24 segments between 4 % and 54 % of the width. A segment lights when its centre is
    // at or below the proportion: 0.5 lights segments 0 to 11, since segment 11's centre is
    // 11.5/24 ≈ 0.479 and segment 12's is ≈ 0.521. Segments 0–11 are teal, 12–19 amber (24 × 5/6 =
    // 20) and 20–23 red.
    const int segments = 24;
    const float x0 = frame.getX() + frame.getWidth() * 0.04f, x1 = frame.getX() + frame.getWidth() * 0.54f;
    const float segW = (x1 - x0) / (float) segments;
    const float y = frame.getY() + frame.getHeight() * 0.3f, h = frame.getHeight() * 0.4f;
    g.setColour (Colour (0xff0c0d0f));
    g.fillRoundedRectangle (x0 - 2.0f, y - 2.0f, x1 - x0 + 4.0f, h + 4.0f, 2.0f);
    for (int s = 0; s < segments; ++s)
    {
        const float centre = ((float) s + 0.5f) / (float) segments;
        const bool lit = centre <= proportion;
        const Colour base = s < segments / 2 ? teal : (s < segments * 5 / 6 ? amber : red);
        g.setColour (lit ? base : base.withAlpha (0.12f));
        g.fillRect (x0 + (float) s * segW + 0.5f, y, segW - 1.0f, h);
    }
    // Centre mark: 0 dB.
    g.setColour (white.withAlpha (0.8f));
    g.fillRect ((x0 + x1) * 0.5f - 0.5f, y - 3.0f, 1.0f, h + 6.0f);
}

// Stepped selector: the current label lit, with a dot per position.
void drawSelector (Graphics& g, Rectangle<float> frame, int index, const StringArray& labels, Colour accent)
{
    // The frame's index chooses the label, so each selector's frame index lines up with its list
    // of labels in main.
    auto r = frame.reduced (1.5f);
    g.setColour (Colour (0xff0d0e10));
    g.fillRoundedRectangle (r, r.getHeight() * 0.2f);
    g.setColour (sectionEdge);
    g.drawRoundedRectangle (r, r.getHeight() * 0.2f, 1.0f);
    g.setColour (accent);
    g.setFont (font (r.getHeight() * 0.6f, true));
    g.drawText (labels[index], r.withHeight (r.getHeight() * 0.68f), Justification::centred);

    const int n = labels.size();
    const float dot = r.getHeight() * 0.1f, spacing = dot * 2.6f;
    // The row of dots is centred: with 5 labels the first dot sits two spacings left of the
    // centre.
    const float startX = r.getCentreX() - spacing * (float) (n - 1) * 0.5f;
    for (int i = 0; i < n; ++i)
    {
        g.setColour (i == index ? accent : inkFaint);
        g.fillEllipse (startX + spacing * (float) i - dot * 0.5f, r.getY() + r.getHeight() * 0.78f - dot * 0.5f, dot, dot);
    }
}

//==============================================================================
// The text of a key that is off: a little brighter than the panel's dim ink, on the
// darker face.
const Colour keyInk = inkDim.interpolatedWith (ink, 0.35f);

// Keys: a bevelled rounded key, dark when off, lit when on.
void drawKey (Graphics& g, Rectangle<float> frame, bool on, Colour lit, float inset, float corner,
              const std::function<void (Graphics&, Rectangle<float>, Colour)>& symbol)
{
    // inset is a fraction taken off each side and corner a fraction of the shorter side. On a
    // 93-pixel-wide key with inset 0.2, the face is 93 − 2 × 18.6 = 55.8 pixels wide.
    auto key = frame.reduced (frame.getWidth() * inset, frame.getHeight() * inset);
    const float radius = jmin (key.getWidth(), key.getHeight()) * corner;
    g.setColour (Colours::black.withAlpha (0.6f));
    g.fillRoundedRectangle (key.translated (0.0f, key.getHeight() * 0.04f), radius);
    g.setGradientFill (ColourGradient (on ? Colour (0xff3c4047) : Colour (0xff33363c), key.getX(), key.getY(),
                                       on ? Colour (0xff1f2226) : Colour (0xff191b1e), key.getX(), key.getBottom(), false));
    g.fillRoundedRectangle (key, radius);
    // On, the outline takes the lit colour and thickens with the key's height; off, it is a
    // 1-pixel faint white line.
    g.setColour (on ? lit.withAlpha (0.9f) : Colours::white.withAlpha (0.08f));
    g.drawRoundedRectangle (key.reduced (0.5f), radius, on ? jmax (1.0f, key.getHeight() * 0.03f) : 1.0f);
    if (on)
    {
        g.setColour (lit.withAlpha (0.09f)); // a glow that leaves the lit text its contrast
        g.fillRoundedRectangle (key.reduced (key.getHeight() * 0.05f), radius);
    }
    // The symbol is drawn last, over the face, in the lit colour or in keyInk.
    symbol (g, key, on ? lit : keyInk);
}

// The text and scale are captured by value, so the returned function does not depend on the
// caller's strings. The text is fitted on one line, centred in the key, turned into a path, then
// filled and stroked at 1.2 % of the key's height.
std::function<void (Graphics&, Rectangle<float>, Colour)> textSymbol (const String& text, float scale = 0.62f)
{
    return [text, scale] (Graphics& g, Rectangle<float> key, Colour c) {
        // Filled and lightly stroked: thin strokes survive the drawing at the
        // editor's smallest size (0.6 of the artwork's).
        GlyphArrangement glyphs;
        glyphs.addFittedText (font (key.getHeight() * scale, true), text, key.getX(), key.getY(), key.getWidth(),
                              key.getHeight(), Justification::centred, 1);
        Path outline;
        glyphs.createPath (outline);
        g.setColour (c);
        g.fillPath (outline);
        g.strokePath (outline, PathStrokeType (key.getHeight() * 0.012f));
    };
}

// Arc angles are clockwise from 12 o'clock, so the arc from 0.6 to 2π − 0.6 leaves a 1.2-radian
// gap at the top. The stem is drawn through that gap, from above the ring to near its centre.
void powerSymbol (Graphics& g, Rectangle<float> key, Colour c)
{
    const auto centre = key.getCentre();
    const float r = key.getHeight() * 0.24f;
    Path p;
    p.addCentredArc (centre.x, centre.y, r, r, 0.0f, 0.6f, MathConstants<float>::twoPi - 0.6f, true);
    g.setColour (c);
    g.strokePath (p, PathStrokeType (key.getHeight() * 0.07f, PathStrokeType::curved, PathStrokeType::rounded));
    g.drawLine (centre.x, centre.y - r * 1.25f, centre.x, centre.y - r * 0.2f, key.getHeight() * 0.07f);
}

// A ring crossed by a diagonal stroke that reaches past it at both ends.
void polaritySymbol (Graphics& g, Rectangle<float> key, Colour c)
{
    const auto centre = key.getCentre();
    const float r = key.getHeight() * 0.2f;
    g.setColour (c);
    g.drawEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, key.getHeight() * 0.06f);
    g.drawLine (centre.x + r * 1.2f, centre.y - r * 1.4f, centre.x - r * 1.2f, centre.y + r * 1.4f, key.getHeight() * 0.06f);
}

// Three rounded bars at −0.18, 0 and +0.18 of the key's height from its centre.
void menuSymbol (Graphics& g, Rectangle<float> key, Colour c)
{
    g.setColour (c);
    const float w = key.getWidth() * 0.4f, h = key.getHeight() * 0.07f;
    for (int i = -1; i <= 1; ++i)
        g.fillRoundedRectangle (key.getCentreX() - w * 0.5f, key.getCentreY() + (float) i * key.getHeight() * 0.18f - h * 0.5f, w, h, h * 0.5f);
}

// Sized from the key's shorter side. `right` picks which way the tip points; the flat side sits
// 0.6 s from the centre and the tip 0.8 s away.
void arrowSymbol (Graphics& g, Rectangle<float> key, Colour c, bool right)
{
    const auto centre = key.getCentre();
    const float s = jmin (key.getWidth(), key.getHeight()) * 0.28f;
    Path p;
    if (right)
        p.addTriangle (centre.x - s * 0.6f, centre.y - s, centre.x - s * 0.6f, centre.y + s, centre.x + s * 0.8f, centre.y);
    else
        p.addTriangle (centre.x + s * 0.6f, centre.y - s, centre.x + s * 0.6f, centre.y + s, centre.x - s * 0.8f, centre.y);
    g.setColour (c);
    g.fillPath (p);
}

// The height is split into `frames` equal slices; 186 pixels and 2 frames give 93 each. The slice
// height is a float, so a height that does not divide evenly still fills the image. Unlike
// renderStrip, frames are not clipped.
Image renderKey (int width, int height, int frames, const std::function<void (Graphics&, Rectangle<float>, int)>& drawFrame)
{
    Image image (Image::ARGB, width, height, true);
    Graphics g (image);
    const float fh = (float) height / (float) frames;
    for (int i = 0; i < frames; ++i)
        drawFrame (g, Rectangle<float> (0.0f, fh * (float) i, (float) width, fh), i);
    return image;
}

// Frame 0 is the key off and frame 1 the key on. The lambda captures by value because renderKey
// calls it once for each frame.
Image twoStateKey (int width, int height, Colour lit, float inset, float corner,
                   const std::function<void (Graphics&, Rectangle<float>, Colour)>& symbol)
{
    return renderKey (width, height, 2, [=] (Graphics& g, Rectangle<float> frame, int i) {
        drawKey (g, frame, i == 1, lit, inset, corner, symbol);
    });
}

//==============================================================================
Image renderLogo()
{
    // A 512-pixel square with a rounded plate of 448 pixels inside a 32-pixel margin.
    Image image (Image::ARGB, 512, 512, true);
    Graphics g (image);
    const Rectangle<float> area (32.0f, 32.0f, 448.0f, 448.0f);
    g.setGradientFill (ColourGradient (Colour (0xff30343a), 32.0f, 32.0f, Colour (0xff121316), 480.0f, 480.0f, false));
    g.fillRoundedRectangle (area, 96.0f);
    g.setColour (Colours::white.withAlpha (0.12f));
    g.drawRoundedRectangle (area.reduced (3.0f), 93.0f, 6.0f);

    // Twelve bars, tall to short to tall: the bank of bands under a "V".
    for (int i = 0; i < 12; ++i)
    {
        // t runs from 0 to 1. The height is 320 at both ends (i = 0 or 11) and smallest near the
        // middle: i = 5 gives t ≈ 0.455 and a height ≈ 110.9. Bars stand on y = 400, 27.5 pixels
        // apart, shading from amber to teal.
        const float t = (float) i / 11.0f;
        const float height = 90.0f + 230.0f * std::abs (t - 0.5f) * 2.0f;
        const float x = 96.0f + (float) i * 27.5f;
        const Colour c = amber.interpolatedWith (teal, t);
        g.setColour (c);
        g.fillRoundedRectangle (x, 400.0f - height, 16.0f, height, 8.0f);
    }
    // The V runs from (104, 120) down to (256, 392) and back up to (408, 120), over the bars.
    Path v;
    v.startNewSubPath (104.0f, 120.0f);
    v.lineTo (256.0f, 392.0f);
    v.lineTo (408.0f, 120.0f);
    g.setColour (Colours::white.withAlpha (0.9f));
    g.strokePath (v, PathStrokeType (22.0f, PathStrokeType::mitered, PathStrokeType::rounded));
    return image;
}

//==============================================================================
// Where the background prints a text, in base units, for the checks that read it
// back from the screen: its box (the text's own extent), and whether it is lower
// case only (measured by its x-height instead of its capital height).
struct PrintedLabel
{
    // The box is in base units: renderBackground divides pixel boxes by its scale, and main adds
    // key faces directly in base units.
    String text;
    Rectangle<float> box;
    bool exact = false; // the box is all there is to look at (a key's face), no margin around it
};
// Only the background rendered with recordLabels = true adds to this, so its boxes come from one
// scale. main then adds the keys' faces and writes the whole list to printed-labels.tsv.
std::vector<PrintedLabel> printedLabels;

// The panel at s pixels per base unit: 2 for the large artwork, and the editor's
// smallest size (drawn at its own size, so its text is as sharp as it can be).
Image renderBackground (float s, bool recordLabels)
{
    using namespace PanelLayout;
    // Pixel size is the base size times s, rounded.
    const int width = roundToInt (baseWidth * s), height = roundToInt (baseHeight * s);
    Image image (Image::RGB, width, height, true);
    Graphics g (image);
    // Boxes are stored in base units: at s = 2, a box at 200 pixels is recorded at 100.
    const auto record = [recordLabels] (const String& text, Rectangle<float> pixels, float scale) {
        if (recordLabels)
            printedLabels.push_back ({ text, pixels / scale });
    };

    g.setGradientFill (ColourGradient (panelTop, 0.0f, 0.0f, panelBottom, 0.0f, (float) height, false));
    g.fillAll();
    // Fine horizontal brushing.
    Random r (12);
    for (int y = 0; y < height; y += 2)
    {
        g.setColour (Colours::white.withAlpha (0.008f + 0.012f * r.nextFloat()));
        g.drawHorizontalLine (y, 0.0f, (float) width);
    }

    // Top bar.
    g.setColour (topBar);
    // The top bar is 24 units tall. Its edge sits on a whole pixel row and is at least one pixel
    // thick.
    g.fillRect (0.0f, 0.0f, (float) width, 24.0f * s);
    g.setColour (sectionEdge);
    g.fillRect (0.0f, std::round (24.0f * s), (float) width, std::max (1.0f, std::round (0.5f * s)));

    // Preset display window between the Q buttons and the A/B compare.
    g.setColour (Colour (0xff0b0c0e));
    g.fillRoundedRectangle (Rectangle<float> (presetX + 150.0f, presetY, 282.0f, 20.0f) * s, 2.5f * s);

    // Sizes are given in base units and scaled to pixels.
    const auto textFont = [s] (float units) { return font (units * s, true); };
    // A text in a box, shrunk sideways where the box is too narrow (never below 85 %).
    const auto print = [&] (const String& text, Rectangle<float> box, float units, Justification justification, Colour colour) {
        const auto f = textFont (units);
        const float natural = f.getStringWidthFloat (text);
        const float textWidth = jmin (natural, box.getWidth());
        g.setColour (colour);
        g.setFont (f);
        g.drawFittedText (text, box.toNearestInt(), justification, 1, 0.85f);
        const float x = justification.testFlags (Justification::left)    ? box.getX()
                        : justification.testFlags (Justification::right) ? box.getRight() - textWidth
                                                                         : box.getCentreX() - textWidth * 0.5f;
        record (text, Rectangle<float> (x, box.getCentreY() - f.getHeight() * 0.5f, textWidth, f.getHeight()), s);
    };

    // Sections.
    auto section = [&] (float x, float y, float w, float h, const String& title) {
        Rectangle<float> box (x * s, y * s, w * s, h * s);
        g.setColour (sectionFill.withAlpha (0.85f));
        g.fillRoundedRectangle (box, 5.0f * s);
        g.setColour (sectionEdge);
        g.drawRoundedRectangle (box, 5.0f * s, std::max (1.0f, 0.75f * s));
        if (title.isNotEmpty())
            print (title, box.withHeight ((smallestText + 2.0f) * s).translated (7.0f * s, 1.5f * s).withWidth (w * s - 14.0f * s),
                   smallestText, Justification::centredLeft, inkDim);
    };
    section (6.0f, 30.0f, 66.0f, 296.0f, "");
    section (78.0f, 30.0f, 206.0f, 296.0f, "LOW END");
    section (290.0f, 30.0f, 578.0f, 296.0f, "MUTE");
    section (874.0f, 30.0f, 50.0f, 296.0f, "");
    section (930.0f, 30.0f, 164.0f, 296.0f, "HIGH END");
    section (1098.0f, 30.0f, 63.0f, 296.0f, "");

    // The two band rows, divided between the upper row's labels and the lower row's
    // keys: a whole pixel at every size.
    g.setColour (sectionEdge.brighter (0.25f));
    // Rounding the position and keeping at least one pixel of height keeps the divider a single
    // crisp pixel row at any scale.
    g.fillRect (296.0f * s, std::round (161.0f * s), 566.0f * s, std::max (1.0f, std::round (0.5f * s)));

    // Centred text in a box `widest` units wide (120 by default) and twice the text's height,
    // centred on (cx, cy).
    auto label = [&] (const String& text, float cx, float cy, float units, Colour colour, float widest = 120.0f) {
        print (text, Rectangle<float> ((cx - 0.5f * widest) * s, (cy - units) * s, widest * s, 2.0f * units * s), units, Justification::centred, colour);
    };

    // Every text at least smallestText high at the base size, inside its section.
    const float small = smallestText;
    // Each control kind gets its texts placed relative to its own bounds. Kinds not listed print
    // nothing.
    for (const auto& c : controls)
    {
        const float cx = c.x + c.w * 0.5f;
        switch (c.kind)
        {
            case Kind::BandTopKnob:
            case Kind::BandBottomKnob:
                label (c.label, cx, c.y + c.h * 0.89f, small, c.kind == Kind::BandTopKnob ? amber.withAlpha (0.9f) : teal.withAlpha (0.9f));
                break;
            case Kind::DensityKnob:
            case Kind::DepthKnob:
            case Kind::AirKnob:
                label (c.label, cx, c.y + c.h * 0.9f, small + 1.0f, ink);
                break;
            case Kind::FoundationKnob:
            case Kind::HighBloomKnob:
            case Kind::EdgeDepthKnob:
            case Kind::EdgeAirKnob:
                label (c.label, cx, c.y + c.h * 0.86f, small, ink);
                break;
            // A title above the strip, plus a short label at the top and bottom of its travel.
            case Kind::FocusStrip:
            case Kind::BlendStrip:
                label (c.label, cx, c.y - 9.0f, small + 1.0f, ink);
                label (c.kind == Kind::FocusStrip ? "H" : "WET", cx, c.y + 3.0f, small, inkDim);
                label (c.kind == Kind::FocusStrip ? "L" : "DRY", cx, c.y + c.h * 0.88f, small, inkDim);
                break;
            case Kind::DelayTime:
                // A dark readout behind the delay time, 2 units wider and 1 unit taller than the
                // control on each side.
                g.setColour (Colour (0xff0b0c0e));
                g.fillRoundedRectangle (Rectangle<float> (c.x - 2.0f, c.y - 1.0f, c.w + 4.0f, c.h + 2.0f) * s, 2.0f * s);
                label (c.label, cx, c.y - 6.5f, small, ink);
                label ("ms", cx, c.y + c.h + 5.5f, small, inkDim);
                break;
            case Kind::DeltaVolStrip:
            case Kind::MainOutStrip:
            case Kind::TxSelect:
            {
                // Beside the control, inside the bar ("OS TYPE" is the editor's: it
                // shows only while its selector does).
                const auto cap = topBarCaption (c);
                print (String (c.label).toUpperCase(), Rectangle<float> (cap.x, cap.y, cap.w, cap.h) * s, small,
                       cap.after ? Justification::centredLeft : Justification::centredRight, inkDim);
                break;
            }
            case Kind::AirButton:
                label ("AIR ON", cx, c.y + c.h * 0.5f + 20.0f, small, cyan);
                break;
            case Kind::DepthButton:
                label ("DEPTH ON", cx, c.y + c.h * 0.5f + 20.0f, small, pink);
                break;
            case Kind::SumButton:
                label ("PAR / DELTA", cx, c.y - 5.5f, small, inkDim, 58.0f); // inside its section
                break;
            default:
                break;
        }
    }

    // Texts at fixed base-unit positions, not tied to any control.
    label ("DELAY", 899.0f, 37.0f, small, inkDim);
    label ("FB12 TESSELON", 1040.0f, 314.0f, small + 2.0f, ink);
    label ("VANTORRA", 1040.0f, 300.0f, small, inkDim);
    return image;
}

//==============================================================================
MemoryBlock encodePng (const Image& image)
{
    // Encodes in memory, so the same bytes can be embedded or written to a file.
    MemoryOutputStream out;
    PNGImageFormat png;
    png.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Returns false when the file cannot be replaced.
bool writePng (const Image& image, const File& file)
{
    const auto bytes = encodePng (image);
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

// Writes BinaryData.h/.cpp: one byte array per resource in namespace FB12Binary,
// and a lookup by name, in the same shape as the framework's binary data.
bool writeResourceSources (const File& dir, const std::vector<std::pair<String, MemoryBlock>>& resources)
{
    // The header declares a pointer and a Size constant for each resource, the lookup and the name
    // list; the source defines the byte arrays. Names become identifiers, such as
    // knob_band_top_png.
    String header, source;
    header << "#pragma once\n// Generated by fb12_artwork: the editor's images and font.\n\nnamespace FB12Binary\n{\n";
    source << "// Generated by fb12_artwork.\n#include \"BinaryData.h\"\n#include <cstring>\n\nnamespace FB12Binary\n{\n";
    for (const auto& [name, data] : resources)
    {
        header << "    extern const char* " << name << ";\n    const int " << name << "Size = " << (int) data.getSize() << ";\n";
        source << "static const unsigned char " << name << "_data[] = {";
        const auto* bytes = static_cast<const uint8*> (data.getData());
        MemoryOutputStream chunk;
        for (size_t i = 0; i < data.getSize(); ++i)
        {
            // Bytes are written as decimal numbers, 40 to a line.
            if (i % 40 == 0)
                chunk << "\n";
            chunk << (int) bytes[i] << ",";
        }
        // A trailing 0 follows the data, so no array is empty even for an empty resource. The
        // declared Size does not count it.
        source << chunk.toString() << "0 };\nconst char* " << name << " = (const char*) " << name << "_data;\n\n";
    }
    header << "\n    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);\n"
              "    extern const char* namedResourceList[];\n    const int namedResourceListSize = "
           << (int) resources.size() << ";\n}\n";
    // The list ends in nullptr, which namedResourceListSize does not count.
    source << "const char* namedResourceList[] = {";
    for (const auto& r : resources)
        source << " \"" << r.first << "\",";
    // The lookup compares names one by one with strcmp. An unknown name gives size 0 and nullptr.
    source << " nullptr };\n\nconst char* getNamedResource (const char* name, int& size)\n{\n";
    for (const auto& r : resources)
        source << "    if (std::strcmp (name, \"" << r.first << "\") == 0) { size = " << r.first << "Size; return " << r.first << "; }\n";
    source << "    size = 0;\n    return nullptr;\n}\n}\n";

    // && stops at the first failure, so BinaryData.cpp is not written if the header cannot be.
    return dir.getChildFile ("BinaryData.h").replaceWithText (header) && dir.getChildFile ("BinaryData.cpp").replaceWithText (source);
}
} // namespace

// Exits with 2 when the arguments are too few or the font cannot be read, 1 when an output cannot
// be written, and 0 on success.
int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: fb12_artwork OUTPUT_DIR FONT_FILE [CONTACT_SHEET.png]" << std::endl;
        return 2;
    }
    const File outDir (String::fromUTF8 (argv[1]));
    outDir.createDirectory();
    MemoryBlock fontData;
    if (! File (String::fromUTF8 (argv[2])).loadFileAsData (fontData))
    {
        std::cerr << "fb12_artwork: cannot read font " << argv[2] << std::endl;
        return 2;
    }
    // Must come before any rendering below, since font() reads `face`.
    face = Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());

    // The selectors' frame index picks from these: 5 TX positions and 3 OS types.
    const StringArray txLabels { "LOW", "LM", "MID", "MH", "HIGH" };
    const StringArray osLabels { "2X", "2X HQ", "8X" };

    // Pixel sizes for one frame each; the frame count comes from ControlLooks by name.
    const Strip strips[] = {
        { "knob_band_top", 130, 130, [] (Graphics& g, Rectangle<float> f, float p, int) { drawKnob (g, f, p, amber, 1.0f); } },
        { "knob_band_bottom", 130, 130, [] (Graphics& g, Rectangle<float> f, float p, int) { drawKnob (g, f, p, teal, 1.0f); } },
        { "knob_density", 119, 119, [] (Graphics& g, Rectangle<float> f, float p, int) { drawKnob (g, f, p, red, 1.05f); } },
        { "knob_small", 90, 90, [] (Graphics& g, Rectangle<float> f, float p, int) { drawKnob (g, f, p, white, 0.95f); } },
        { "knob_large", 131, 131, [] (Graphics& g, Rectangle<float> f, float p, int) { drawKnob (g, f, p, green, 1.05f); } },
        { "strip_focus", 57, 379, [] (Graphics& g, Rectangle<float> f, float p, int) { drawFader (g, f, p, amber, {}); } },
        { "strip_blend_parallel", 56, 381, [] (Graphics& g, Rectangle<float> f, float p, int) { drawFader (g, f, p, teal, "||"); } },
        { "strip_blend_delta", 56, 381, [] (Graphics& g, Rectangle<float> f, float p, int) { drawFader (g, f, p, pink, String::fromUTF8 ("\xce\x94")); } },
        { "bar_level", 116, 34, [] (Graphics& g, Rectangle<float> f, float p, int) { drawLevelBar (g, f, p); } },
        { "select_ostype", 89, 34, [osLabels] (Graphics& g, Rectangle<float> f, float, int i) { drawSelector (g, f, i, osLabels, cyan); } },
        { "select_tx", 67, 38, [txLabels] (Graphics& g, Rectangle<float> f, float, int i) { drawSelector (g, f, i, txLabels, amber); } },
    };

    struct Named
    {
        String name;
        Image image;
    };
    std::vector<Named> images;
    for (const auto& s : strips)
        images.push_back ({ s.name, renderStrip (s) });

    // Fractions taken off each side of a key. 0.2 leaves 60 % of a square key's width as its face,
    // 0.12 leaves 76 %.
    constexpr float square = 0.2f, wide = 0.12f;
    // Two-state keys stack two frames: 93 × 186 gives two 93 × 93 frames, off above on.
    images.push_back ({ "btn_mute", twoStateKey (93, 186, orange, square, 0.18f, textSymbol ("M", 0.42f)) });
    images.push_back ({ "btn_air", twoStateKey (93, 186, cyan, square, 0.18f, textSymbol ("", 0.4f)) });
    images.push_back ({ "btn_depth", twoStateKey (93, 186, pink, square, 0.18f, textSymbol ("", 0.4f)) });
    images.push_back ({ "btn_bypass", twoStateKey (60, 76, red, wide, 0.25f, powerSymbol) });
    images.push_back ({ "btn_phase", twoStateKey (58, 76, amber, wide, 0.25f, polaritySymbol) });
    images.push_back ({ "btn_grain", twoStateKey (84, 76, amber, wide, 0.25f, textSymbol ("GRAIN", 0.75f)) });
    images.push_back ({ "btn_os", twoStateKey (60, 76, cyan, wide, 0.25f, textSymbol ("OS", 0.75f)) });
    images.push_back ({ "btn_rnd", twoStateKey (62, 76, amber, wide, 0.25f, textSymbol ("RND", 0.75f)) });
    images.push_back ({ "btn_a", twoStateKey (46, 76, amber, wide, 0.25f, textSymbol ("A", 0.75f)) });
    images.push_back ({ "btn_b", twoStateKey (46, 76, amber, wide, 0.25f, textSymbol ("B", 0.75f)) });
    images.push_back ({ "btn_c", twoStateKey (46, 76, amber, wide, 0.25f, textSymbol ("C", 0.75f)) });
    images.push_back ({ "btn_menu", twoStateKey (62, 76, white, wide, 0.25f, menuSymbol) });
    images.push_back ({ "btn_split", twoStateKey (85, 130, teal, 0.15f, 0.22f, textSymbol ("SPLIT", 0.5f)) });
    images.push_back ({ "btn_sum", twoStateKey (97, 130, pink, 0.15f, 0.22f, [] (Graphics& g, Rectangle<float> key, Colour c) {
                            g.setColour (c);
                            g.setFont (font (key.getHeight() * 0.5f, true));
                            g.drawText (String::fromUTF8 ("|| / \xce\x94"), key, Justification::centred);
                        }) });
    // 38 pixels per frame, with as many frames as ControlLooks gives. Frame i draws the key off,
    // with letter i in amber and the other in keyInk.
    images.push_back ({ "btn_abselect", renderKey (96, 38 * ControlLooks::framesOf ("btn_abselect"), ControlLooks::framesOf ("btn_abselect"), [] (Graphics& g, Rectangle<float> f, int i) {
                            // A dark face: the slot not in use stays readable beside the lit one.
                            drawKey (g, f, false, amber, wide, 0.25f, [i] (Graphics& gg, Rectangle<float> key, Colour) {
                                gg.setFont (font (key.getHeight() * 0.75f, true));
                                gg.setColour (i == 0 ? amber : keyInk);
                                gg.drawText ("A", key.withWidth (key.getWidth() * 0.5f), Justification::centred);
                                gg.setColour (i == 1 ? amber : keyInk);
                                gg.drawText ("B", key.withTrimmedLeft (key.getWidth() * 0.5f), Justification::centred);
                            });
                        }) });
    images.push_back ({ "btn_abcopy", renderKey (64, 38 * ControlLooks::framesOf ("btn_abcopy"), ControlLooks::framesOf ("btn_abcopy"), [] (Graphics& g, Rectangle<float> f, int i) {
                            // Even frames are off and odd frames on. Frames 0 and 1 put A first,
                            // frames 2 and 3 put B first.
                            const bool on = i % 2 == 1;
                            const String text = i < 2 ? String::fromUTF8 ("A\xe2\x86\x92"
                                                                          "B")
                                                      : String::fromUTF8 ("B\xe2\x86\x92"
                                                                          "A");
                            drawKey (g, f, on, amber, wide, 0.25f, textSymbol (text, 0.72f));
                        }) });
    images.push_back ({ "btn_prev", twoStateKey (22, 76, white, 0.05f, 0.3f, [] (Graphics& g, Rectangle<float> k, Colour c) { arrowSymbol (g, k, c, false); }) });
    images.push_back ({ "btn_next", twoStateKey (22, 76, white, 0.05f, 0.3f, [] (Graphics& g, Rectangle<float> k, Colour c) { arrowSymbol (g, k, c, true); }) });
    images.push_back ({ "btn_timel", twoStateKey (54, 108, green, 0.1f, 0.5f, textSymbol ("L", 0.52f)) });
    images.push_back ({ "btn_timer", twoStateKey (54, 108, green, 0.1f, 0.5f, textSymbol ("R", 0.52f)) });
    // The large background, at 2 pixels per base unit, records nothing. The small one, at the
    // editor's smallest scale, records the boxes of its texts.
    images.push_back ({ "background", renderBackground (2.0f, false) });
    images.push_back ({ "background_small", renderBackground (PanelLayout::smallestScale, true) });
    images.push_back ({ "logo", renderLogo() });

    // The keys' own texts, over the whole face of each key (the sprites fill their
    // controls' bounds).
    {
        using K = PanelLayout::Kind;
        // Each key's text, with the same inset its sprite uses (wide, 0.15 for SPLIT, 0.1 for L
        // and R), so that the recorded face matches the drawn face.
        const struct
        {
            K kind;
            const char* text;
            float inset;
        } keyTexts[] {
            { K::GrainButton, "GRAIN", wide },
            { K::OsButton, "OS", wide },
            { K::AButton, "A", wide },
            { K::BButton, "B", wide },
            { K::CButton, "C", wide },
            { K::RndButton, "RND", wide },
            { K::AbCopyButton, "A>B", wide },
            { K::SplitButton, "SPLIT", 0.15f },
            { K::TimeLeftButton, "L", 0.1f },
            { K::TimeRightButton, "R", 0.1f },
        };
        // Inside the face's lit outline, clear of its rounded corners.
        const auto faceOf = [] (const PanelLayout::Control& c, float inset) {
            // The first step matches drawKey's reduction. The second clears the rounded corners
            // and the outline: a 54 × 108 control at 0.1 gives a 43.2 × 86.4 face, and then 29.8 ×
            // 83.4.
            const auto face = Rectangle<float> (c.x, c.y, c.w, c.h).reduced (c.w * inset, c.h * inset);
            return face.reduced (face.getWidth() * 0.12f + 1.5f, 1.5f);
        };
        for (const auto& c : PanelLayout::controls)
        {
            for (const auto& k : keyTexts)
                if (k.kind == c.kind)
                    printedLabels.push_back ({ k.text, faceOf (c, k.inset), true });
            // The A/B selector records each half of its face separately, since each letter fills
            // one half.
            if (c.kind == K::AbSelectButton) // one letter lit, the other dim
            {
                const auto face = faceOf (c, wide);
                printedLabels.push_back ({ "A", face.withWidth (face.getWidth() * 0.5f), true });
                printedLabels.push_back ({ "B", face.withTrimmedLeft (face.getWidth() * 0.5f), true });
            }
        }
    }

    // The texts of the smallest background, for the checks that measure them on screen.
    {
        // Tab-separated, one line per label, with a header line starting with '#'. exact is
        // written as 1 or 0.
        String table ("# text\tx\ty\tw\th (base units)\texact (a key's face: no margin)\n");
        for (const auto& l : printedLabels)
            table << l.text << '\t' << l.box.getX() << '\t' << l.box.getY() << '\t' << l.box.getWidth() << '\t' << l.box.getHeight()
                  << '\t' << (l.exact ? 1 : 0) << '\n';
        // A failed write stops the run with 1 before the binary sources are generated.
        if (! outDir.getChildFile ("printed-labels.tsv").replaceWithText (table))
        {
            std::cerr << "fb12_artwork: cannot write the label table in " << outDir.getFullPathName() << std::endl;
            return 1;
        }
    }

    std::vector<std::pair<String, MemoryBlock>> resources;
    // The font bytes are embedded unchanged, as the first resource.
    resources.emplace_back ("Inter_Regular_otf", fontData);
    for (auto& n : images)
        resources.emplace_back (n.name + "_png", encodePng (n.image));
    if (! writeResourceSources (outDir, resources))
    {
        std::cerr << "fb12_artwork: cannot write the resource sources in " << outDir.getFullPathName() << std::endl;
        return 1;
    }

    // A contact sheet: the background, then first and last frames of every image.
    if (argc > 3)
    {
        // The large background is drawn at the origin; the thumbnails start at y = 675.
        Image sheet (Image::RGB, 2334, 665 + 420, true);
        Graphics g (sheet);
        g.fillAll (Colour (0xff101113));
        for (auto& n : images)
            if (n.name == "background")
                g.drawImageAt (n.image, 0, 0);
        int x = 10, y = 675, rowHeight = 0;
        for (auto& n : images)
        {
            if (n.name.startsWith ("background"))
                continue;
            const auto& img = n.image;
            // The frame count by name: 4 for btn_abcopy, 2 for other keys, 1 for the logo. −1
            // means a strip, whose frameHeight is found in `strips` below.
            const int frames = n.name.startsWith ("btn_abcopy") ? 4 : (n.name.startsWith ("btn_") ? 2 : (n.name == "logo" ? 1 : -1));
            int frameH = img.getHeight();
            for (const auto& s : strips)
                if (n.name == s.name)
                    frameH = s.frameHeight;
            if (frames > 0)
                frameH = img.getHeight() / frames;
            // Only the first and last frames are shown. With one frame the loop stops after
            // drawing it once.
            const int count = img.getHeight() / frameH;
            for (int f : { 0, count - 1 })
            {
                auto frame = img.getClippedImage ({ 0, f * frameH, img.getWidth(), frameH });
                // Scaled down to at most 180 pixels tall, never up: a 381-pixel frame is drawn at
                // 180 / 381 ≈ 0.47.
                const float scale = jmin (1.0f, 180.0f / (float) frameH);
                const int w = (int) ((float) img.getWidth() * scale), h = (int) ((float) frameH * scale);
                // Starts a new row when a thumbnail would pass 2324, keeping a 10-pixel right
                // margin.
                if (x + w > 2324)
                {
                    x = 10;
                    y += rowHeight + 10;
                    rowHeight = 0;
                }
                g.drawImage (frame, x, y, w, h, 0, 0, frame.getWidth(), frame.getHeight());
                x += w + 8;
                rowHeight = jmax (rowHeight, h);
                if (count == 1)
                    break;
            }
        }
        // Cropped to the rows used, plus a 10-pixel margin, and never taller than the sheet.
        writePng (sheet.getClippedImage ({ 0, 0, 2334, jmin (sheet.getHeight(), y + rowHeight + 10) }), File (String::fromUTF8 (argv[3])));
    }
    return 0;
}
