/*
 * Draws each toggle from the off and on frames of an artwork strip, or as a painted key with text
 * when its look is the text key. The first paint after each setGeometry attaches the look as the
 * button's mouse and click listener, so mouseDown, mouseUp and buttonClicked only run after that
 * paint. mouseDown records where the press landed, and buttonClicked uses that point to undo a
 * click outside the click zone. mouseUp starts the release timer that turns a momentary key off
 * again. PanelToggle adds a rectangular hit area and a tooltip that reports the switch state.
 */
#include "ImageKey.h"
#include "Palette.h"
#include "KeyFace.h"
#include "TextFonts.h"
#include "Artwork.h"

namespace PanelControls
{
namespace
{
// The confirm and cancel keys carry a tick and a cross, which the embedded font
// lacks: they are drawn as strokes in the text's place.
bool drawMarkGlyph (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    // The tick and cross are recognised by exact text equality. Any other text, including an empty
    // one, falls through to normal font drawing.
    const bool tick = text == juce::String::fromUTF8 ("\xe2\x9c\x94"), cross = text == juce::String::fromUTF8 ("\xe2\x9c\x98");
    if (! tick && ! cross)
        return false;
    // All stroke offsets scale with s. For example, with an area 20 high, s is 5.6 and the tick
    // runs from 5.6 left of the centre down to its low point, then up to 5.6 right of the centre.
    const float s = 0.28f * area.getHeight();
    const auto c = area.getCentre();
    juce::Path p;
    if (tick)
    {
        p.startNewSubPath (c.x - s, c.y);
        p.lineTo (c.x - 0.3f * s, c.y + 0.7f * s);
        p.lineTo (c.x + s, c.y - 0.8f * s);
    }
    else
    {
        p.startNewSubPath (c.x - 0.8f * s, c.y - 0.8f * s);
        p.lineTo (c.x + 0.8f * s, c.y + 0.8f * s);
        p.startNewSubPath (c.x + 0.8f * s, c.y - 0.8f * s);
        p.lineTo (c.x - 0.8f * s, c.y + 0.8f * s);
    }
    // The stroke width is a tenth of the height, but never thinner than 1.5 pixels, so the mark
    // stays visible on small keys.
    g.strokePath (p, juce::PathStrokeType (juce::jmax (1.5f, 0.1f * area.getHeight()), juce::PathStrokeType::curved,
                                           juce::PathStrokeType::rounded));
    return true;
}
} // namespace

ImageKey::ImageKey (ControlLooks::Look t, bool isMomentary) : type (t), momentary (isMomentary)
{
    frameCount = ControlLooks::of (type).frames;
    loadFrames();
    chooseImages();
}

ImageKey::~ImageKey()
{
    stopTimer (releaseTimer);
    if (button != nullptr)
    {
        button->removeMouseListener (this);
        button->removeListener (this);
    }
}

void ImageKey::loadFrames()
{
    // A look with no image name leaves frames as it was, which is empty for a new key.
    // chooseImages then yields invalid images and nothing is drawn from artwork.
    if (auto* name = ControlLooks::of (type).image)
        frames = Artwork::cutFrames (Artwork::image (name), frameCount);
}

void ImageKey::showFramePair (int pairIndex)
{
    if (type != ControlLooks::Look::AbCopyButton)
        return;
    // The strip is reloaded on every call, because chooseImages may have pointed the images at
    // other frames.
    loadFrames();
    // With fewer than four frames, both images keep their previous frames.
    if (frames.size() >= 4)
    {
        offImage = frames[pairIndex != 0 ? 2 : 0];
        onImage = frames[pairIndex != 0 ? 3 : 1];
    }
}

void ImageKey::suppressLitFrame (bool suppress)
{
    // The flag is stored as 0 or 1. The images are recomputed at once, so the next paint shows the
    // change.
    litFrameSuppression = suppress ? 1 : 0;
    chooseImages();
}

void ImageKey::chooseImages()
{
    // With the lit frame suppressed, the on image is the unlit frame, so toggling changes nothing
    // visible.
    offImage = frames.isEmpty() ? juce::Image() : frames[0];
    if (litFrameSuppression != 0)
        onImage = offImage;
    else
        onImage = frames.size() > 1 ? frames[1] : juce::Image();
}

void ImageKey::setGeometry (float w, float h)
{
    // The image fills the whole button, centred at half its width and height.
    buttonWidth = imageAreaW = w;
    buttonHeight = imageAreaH = h;
    imageCentreX = w / 2.0f;
    imageCentreY = h / 2.0f;
    // Setting this makes the next drawToggleButton register the listeners again, on whatever
    // button it paints.
    attachPending = true;
}

juce::Image ImageKey::imageFor (bool toggledOn, bool mouseHeld) const
{
    // With pressDisplay set, the image follows the mouse button rather than the toggle state, so
    // the key lights only while held.
    if (pressDisplay != 0)
        return mouseHeld ? onImage : offImage;
    return toggledOn ? onImage : offImage;
}

void ImageKey::drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool, bool)
{
    if (attachPending)
    {
        button = &b;
        b.addMouseListener (this, true);
        b.addListener (this);
        attachPending = false;
    }

    // The centre and area sizes are turned into a top-left rectangle. For example, a 46.5 square
    // key with its centre at 23.25 gives a rectangle at 0, 0.
    const juce::Rectangle<float> drawRect (imageCentreX - imageAreaW / 2.0f, imageCentreY - imageAreaH / 2.0f, imageAreaW, imageAreaH);

    if (type == ControlLooks::Look::TextButton)
    {
        // A key like the panel's (a dark face, ink lettering, amber while held), or
        // the preset window's display.
        const auto area = b.getLocalBounds().toFloat().reduced (0.5f);
        const float h = area.getHeight();
        bool enabled = b.isEnabled();
        // The walk up the parents stops at the first disabled ancestor. A key inside a disabled
        // panel is therefore drawn disabled, even when the key itself is enabled.
        for (auto* p = b.getParentComponent(); p != nullptr && enabled; p = p->getParentComponent())
            enabled = p->isEnabled();
        const bool held = b.isMouseButtonDown() && enabled;
        if (display)
        {
            g.setColour (Palette::display);
            g.fillRoundedRectangle (area, 0.2f * h);
        }
        else
            KeyFace::paint (g, b.getLocalBounds().toFloat(), held, b.isMouseOver() && enabled);
        // The colour is chosen by precedence: disabled gives faint ink, then held gives amber,
        // then a display gives white, otherwise plain ink.
        g.setColour (! enabled ? Palette::inkFaint : held  ? Palette::amber
                                                 : display ? Palette::white
                                                           : Palette::ink);
        if (! drawMarkGlyph (g, b.getButtonText(), area))
        {
            // The text height is a share of the key height. For example, at 19 pixels high a key's
            // text is 8.74 and a display's is about 11.8.
            g.setFont (TextFonts::forText (b.getButtonText(), (display ? 0.62f : 0.46f) * h));
            // A quarter of the height is trimmed from each side, and the text is fitted onto one
            // line.
            g.drawFittedText (b.getButtonText(), area.reduced (0.25f * h, 0.0f).toNearestInt(), juce::Justification::centred, 1);
        }
    }

    // This runs for every look, so a text key that has frames also gets its image drawn over its
    // text.
    const auto image = imageFor (b.getToggleState(), b.isMouseButtonDown());
    if (image.isValid())
    {
        // The artwork is drawn at twice the base size: thin strokes need a proper downscale.
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (image, drawRect, juce::RectanglePlacement::stretchToFit);
    }
}

void ImageKey::mouseDown (const juce::MouseEvent& e)
{
    // The listener was added for nested children too, so the event may come from a child
    // component. Converting to the button keeps the point in the button's own coordinates, which
    // clickZone also uses.
    pressPosition = e.getEventRelativeTo (button != nullptr ? (juce::Component*) button.getComponent() : e.eventComponent).getPosition();
    pressFlag = true;
}

void ImageKey::mouseUp (const juce::MouseEvent&)
{
    // A momentary key stays lit for releaseDelayMs after release, which is 100 ms unless the owner
    // changes it, before the timer turns it off.
    if (momentary)
        startTimer (releaseTimer, releaseDelayMs);
}

void ImageKey::timerCallback (int timerID)
{
    if (timerID != releaseTimer)
        return;
    if (button != nullptr)
        button->setToggleState (false, juce::dontSendNotification);
    // Stopping the timer here makes the release fire only once per mouse-up.
    stopTimer (releaseTimer);
}

juce::Rectangle<float> ImageKey::clickZone() const
{
    const auto& zone = ControlLooks::of (type).clickZone;
    // An empty zone means every press counts: buttonClicked then leaves the new state alone.
    if (zone.isEmpty())
        return {};
    // The zone is stored as fractions of the button and scaled to pixels here. For example, an x
    // of 0.25 on a 46.5 wide key gives 11.625.
    return { zone.x * buttonWidth, zone.y * buttonHeight, zone.w * buttonWidth, zone.h * buttonHeight };
}

void ImageKey::buttonClicked (juce::Button* b)
{
    // Only clicks that followed a mouseDown seen by this listener are checked. Other clicks, such
    // as keyboard or programmatic ones, keep their state.
    if (! pressFlag)
        return;
    const auto zone = clickZone();
    if (! zone.isEmpty() && b != nullptr)
    {
        const float x = (float) pressPosition.x, y = (float) pressPosition.y;
        // The right and bottom edges count as outside, matching the half-open rectangle.
        const bool outside = x < zone.getX() || x >= zone.getRight() || y < zone.getY() || y >= zone.getBottom();
        // Flipping the state again undoes the flip the click made, without a notification, so a
        // press outside the zone leaves the shown state as before.
        if (outside)
            b->setToggleState (! b->getToggleState(), juce::dontSendNotification);
    }
    // The flag is cleared so the next click needs a new press.
    pressFlag = false;
}

//==============================================================================
juce::String PanelToggle::getTooltip()
{
    // With state tooltips turned off, the button's plain tooltip text is used.
    if (! tooltipShowsState)
        return juce::ToggleButton::getTooltip();
    if (tooltipForState)
        return tooltipForState (getToggleState());
    // Without a custom function, the tooltip reads like "Bypass: On", with On or Off translated.
    return getTitle() + ": " + juce::translate (getToggleState() ? "On" : "Off");
}

bool PanelToggle::hitTest (int x, int y)
{
    // Only mode 1, set by setRelativeHitArea, restricts hits. Any other mode accepts the whole
    // bounds.
    if (hitMode != 1)
        return true;
    const float W = (float) getWidth(), H = (float) getHeight();
    // The relative rectangle is scaled by the current size, with the right and bottom edges
    // excluded. For example, a rectangle of (0.2, 0, 0.6, 1) on a key 50 wide accepts x from 10 up
    // to but not including 40.
    return (float) x >= relativeHitRect.getX() * W && (float) y >= relativeHitRect.getY() * H
           && (float) x < relativeHitRect.getRight() * W && (float) y < relativeHitRect.getBottom() * H;
}
} // namespace PanelControls
