/*
 * Draws panel sliders from filmstrip artwork, or as a text readout for looks without a picture, by
 * overriding the slider's drawing, layout, text box and editor styling while also listening to its
 * mouse, keys and label. attachToSlider connects a slider. setGeometry supplies the sizes from
 * which the layout, the frame rectangle and every font height derive. On hover the value box fades
 * in on one timer, lingers on a second and fades out on a third. Showing one knob's box hides the
 * box of the knob shown before. PanelSlider adds fine-drag text, tooltips, region-limited hit
 * tests and a switchable mouse wheel.
 */
#include "FilmstripKnob.h"
#include "Artwork.h"

namespace PanelControls
{
namespace
{
// A number with its decimal point drawn as a plain square on the baseline, a whole
// pixel or more: the face's own point, narrowed with the digits, is one dim pixel at
// the smallest size and "1.0" reads as "10".
void drawReadout (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& f)
{
    const bool hasPoint = text.containsChar ('.');
    const auto whole = text.upToFirstOccurrenceOf (".", false, false), fraction = text.fromFirstOccurrenceOf (".", false, false);
    // The point is a square about 13% of the font height, at least 2 pixels, with half that as the
    // gap on each side: at a 12-pixel font, round(1.56) gives a dot of 2 and a gap of 1.
    const float dot = juce::jmax (2.0f, std::round (f.getHeight() * 0.13f)), gap = std::round (dot * 0.5f);
    const float wholeWidth = f.getStringWidthFloat (whole), fractionWidth = f.getStringWidthFloat (fraction);
    // Centres the whole string, point and gaps included, and rounds the start to a whole pixel.
    float x = std::round (area.getCentreX() - 0.5f * (wholeWidth + fractionWidth + (hasPoint ? dot + 2.0f * gap : 0.0f)));
    const float top = area.getCentreY() - 0.5f * f.getHeight();
    g.setFont (f);
    g.drawSingleLineText (whole, juce::roundToInt (x), juce::roundToInt (top + f.getAscent()));
    x += wholeWidth;
    // Without a point, whole already holds the entire text, so nothing else is drawn.
    if (! hasPoint)
        return;
    const float baseline = std::round (top + f.getAscent());
    // The square's bottom edge rests on the rounded baseline, the same baseline the fraction uses.
    g.fillRect (std::round (x + gap), baseline - dot, dot, dot);
    g.drawSingleLineText (fraction, juce::roundToInt (x + dot + 2.0f * gap), juce::roundToInt (baseline));
}
} // namespace

// stepped is fixed from the look given here, and a later setLook leaves it unchanged.
FilmstripKnob::FilmstripKnob (ControlLooks::Look t) : type (t), stepped (ControlLooks::of (t).stepped)
{
    setLook (t);
}

FilmstripKnob::~FilmstripKnob()
{
    stopTimer (fadeInTimer);
    stopTimer (fadeOutTimer);
    stopTimer (lingerTimer);
    // slider is a safe pointer, so a slider that is already deleted is skipped.
    if (slider != nullptr)
    {
        slider->removeMouseListener (this);
        slider->removeKeyListener (this);
    }
}

void FilmstripKnob::setLook (ControlLooks::Look newType)
{
    type = newType;
    const auto& look = ControlLooks::of (type);
    // A look without a picture switches to text mode and loads no frames.
    if (look.image == nullptr)
    {
        textMode = true;
        return;
    }
    frameCount = look.frames;
    // Unless parallelMode is set, a look with an alternate picture uses that picture, as the Blend
    // strip does in delta mode.
    const auto* image = parallelMode || look.alternate == nullptr ? look.image : look.alternate;
    // A missing PNG gives an empty frame list, and drawRotarySlider then draws nothing.
    frames = Artwork::cutFrames (Artwork::image (image), frameCount);
}

void FilmstripKnob::setGeometry (float sliderW, float sliderH, float areaW, float areaH, float centreX, float centreY)
{
    sliderWidth = sliderW;
    sliderHeight = sliderH;
    imageAreaW = areaW;
    imageAreaH = areaH;
    imageCentreX = centreX;
    imageCentreY = centreY;
    if (slider != nullptr)
        attachToSlider (*slider); // the value box's size follows the geometry
}

int FilmstripKnob::frameIndexFor (double value, float proportion) const
{
    // A stepped value is the frame index itself, so a 5-frame selector holds 0 to 4. Otherwise the
    // proportion is scaled to the last frame: 0.5 on 151 frames gives frame 75.
    if (stepped)
        return (int) value;
    return (int) std::lround ((float) (frameCount - 1) * proportion);
}

juce::Rectangle<float> FilmstripKnob::getDrawRectangle() const
{
    float w = imageAreaW, h = 0.0f;
    // The height follows the first frame's aspect ratio at the image-area width, so imageAreaH
    // plays no part in the size.
    if (! frames.isEmpty() && frames.getReference (0).getWidth() > 0)
        h = w * (float) frames.getReference (0).getHeight() / (float) frames.getReference (0).getWidth();
    // When every geometry value is zero, the rectangle is placed at the origin instead of being
    // centred.
    if (imageCentreX > 0.0f || imageCentreY > 0.0f || imageAreaW > 0.0f || imageAreaH > 0.0f)
        return { imageCentreX - w / 2.0f, imageCentreY - h / 2.0f, w, h };
    return { 0.0f, 0.0f, w, h };
}

void FilmstripKnob::attachToSlider (juce::Slider& s)
{
    slider = &s;
    s.addMouseListener (this, true);
    s.addKeyListener (this);

    if (! stepped)
    {
        // getSliderLayout later replaces these text-box bounds with the ones from the look table.
        s.setTextBoxStyle (juce::Slider::TextBoxBelow, false, (int) sliderWidth, (int) (0.01f * sliderHeight));
    }
    else
    {
        // Stepped selectors change only by clicks: a drag switches the slider's own handling off.
        juce::Component::SafePointer<juce::Slider> safe (&s);
        // The safe pointer makes the lambda do nothing once the slider is gone.
        s.onDragStart = [safe] {
            if (safe != nullptr)
                safe->setEnabled (false);
        };
        // valueBox exists only after createSliderTextBox has run.
        if (valueBox != nullptr)
            valueBox->setVisible (false);
    }

    if (valueBox != nullptr)
    {
        if (textMode)
        {
            // The text-mode box stays hidden until a double-click opens it. The slider's
            // double-click reset is turned off so it does not compete.
            valueBox->setVisible (false);
            valueBox->addListener (this);
            s.setDoubleClickReturnValue (false, 0.0);
        }
        else
        {
            // In filmstrip mode the box stays in place but transparent until a hover fades it in.
            valueBox->setAlpha (0.0f);
        }
    }
}

void FilmstripKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float sliderPos, float, float,
                                      juce::Slider& s)
{
    if (textMode)
    {
        // While the box is being edited the readout is not drawn, so the text does not appear
        // twice.
        if (valueBox == nullptr || ! valueBox->isBeingEdited())
        {
            g.setColour (juce::Colour (0xffadff2f));
            drawReadout (g, delayTimeText (s.getValue()), juce::Rectangle<int> (width, height).toFloat(),
                         font.withHeight (valueBoxFontHeight (sliderWidth, sliderHeight)).withHorizontalScale (0.8f));
        }
        return;
    }

    const int frame = frameIndexFor (s.getValue(), sliderPos);
    // An empty frame list, or a stepped value beyond the frame count, draws nothing.
    if (! juce::isPositiveAndBelow (frame, frames.size()))
        return;
    const auto& image = frames.getReference (frame);
    const auto r = getDrawRectangle();
    // The artwork is drawn at twice the base size: thin strokes need a proper downscale.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (image, r, juce::RectanglePlacement::stretchToFit);
}

float FilmstripKnob::valueBoxFontHeight (float w, float h) const
{
    const auto& box = ControlLooks::of (type).valueBox;
    // For example, the band box gives 0.19 × a 100-pixel-wide slider, which is 19-pixel text. The
    // level bar scales by 0.8 × the height instead.
    return box.fontFactor * (box.fontFromHeight ? h : w);
}

juce::Rectangle<int> FilmstripKnob::valueBoxBounds (int sliderW, int sliderH) const
{
    const float w = (float) sliderW, h = (float) sliderH;
    const auto& box = ControlLooks::of (type).valueBox;
    const int boxW = (int) (box.w * w), boxH = (int) (box.h * h);
    // Table fractions become pixels, centred on the fractional centre: bandBox on a 100×100 slider
    // gives a 70×22 box at (15, 78).
    return { (int) (box.centreX * w) - boxW / 2, (int) (box.centreY * h) - boxH / 2, boxW, boxH };
}

juce::Label* FilmstripKnob::createSliderTextBox (juce::Slider& s)
{
    // Starts from the stock V4 box, then sets centring, font and colours. The knob listens to the
    // box for editorHidden.
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (s);
    box->setJustificationType (juce::Justification::centred);
    box->addListener (this);
    box->setFont (font.withHeight (valueBoxFontHeight (sliderWidth, sliderHeight)));

    if (textMode)
    {
        // In text mode only the glyphs show, with no fill or outline, so editing looks like the
        // readout.
        for (auto id : { juce::Label::textColourId, juce::Label::textWhenEditingColourId })
            box->setColour (id, juce::Colour (0xff32cd32));
        for (auto id : { juce::Label::backgroundColourId, juce::Label::backgroundWhenEditingColourId,
                         juce::Label::outlineColourId, juce::Label::outlineWhenEditingColourId })
            box->setColour (id, juce::Colours::transparentBlack);
    }
    else
    {
        box->setColour (juce::Label::textColourId, juce::Colours::white);
        box->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
        // Opaque: the label printed under the knob must not show through the number.
        box->setColour (juce::Label::backgroundColourId, juce::Colour (0xff121416));
        box->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::black);
        box->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    }
    // Stored so hovering, fading and editing can reach the box. Each call replaces the stored box.
    valueBox = box;
    return box;
}

juce::Slider::SliderLayout FilmstripKnob::getSliderLayout (juce::Slider&)
{
    juce::Slider::SliderLayout layout;
    // The slider takes the geometry's size from the top-left corner, and the text box sits over it
    // at the position given in the table.
    layout.sliderBounds = { 0, 0, (int) sliderWidth, (int) sliderHeight };
    layout.textBoxBounds = valueBoxBounds ((int) sliderWidth, (int) sliderHeight);
    return layout;
}

void FilmstripKnob::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor& editor)
{
    // Runs on every paint, so the editor's font tracks the current geometry. Text mode narrows it
    // to 70%, and a knob's box uses 94% of the label height.
    editor.setJustification (juce::Justification::centred);
    // The editor's text follows the control's size, as its value box does.
    const auto height = valueBoxFontHeight (sliderWidth, sliderHeight);
    if (textMode)
        editor.applyFontToAllText (font.withHeight (height).withHorizontalScale (0.7f));
    else
        editor.applyFontToAllText (font.withHeight (height * 0.94f));
}

//==============================================================================
namespace
{
// The knob whose value box shows: one at a time, so a box fading out never stands
// beside the next one.
juce::Component::SafePointer<FilmstripKnob>& showingValueBox()
{
    // One slot shared by every knob. The safe pointer reads null once that knob is deleted.
    static juce::Component::SafePointer<FilmstripKnob> showing;
    return showing;
}
} // namespace

void FilmstripKnob::showValueBox()
{
    // Another knob's box is hidden at once, without its fade.
    if (auto* other = showingValueBox().getComponent(); other != nullptr && other != this)
        other->hideValueBoxNow();
    showingValueBox() = this;
    stopTimer (fadeOutTimer);
    stopTimer (lingerTimer);
    // Fades in by 0.2 every 25 ms, reaching full in 5 ticks, about 125 ms.
    startTimer (fadeInTimer, 25);
}

void FilmstripKnob::hideValueBoxNow()
{
    for (auto id : { fadeInTimer, fadeOutTimer, lingerTimer })
        stopTimer (id);
    // A box that is being edited keeps its alpha.
    if (valueBox != nullptr && ! valueBox->isBeingEdited())
        valueBox->setAlpha (0.0f);
}

void FilmstripKnob::mouseMove (const juce::MouseEvent&)
{
    // Brings back a box that is lingering or fading out when the pointer moves over the knob
    // again, unless a fade-in is already running.
    if (! isTimerRunning (fadeInTimer) && ! textMode && getValueBoxAlpha() < 1.0f)
        showValueBox();
}

void FilmstripKnob::mouseEnter (const juce::MouseEvent&)
{
    if (textMode)
        return;
    showValueBox();
}

void FilmstripKnob::mouseExit (const juce::MouseEvent&)
{
    // Gone soon after the pointer leaves: the box covers the label beneath.
    if (! textMode)
        startTimer (lingerTimer, 300);
}

void FilmstripKnob::mouseDown (const juce::MouseEvent& e)
{
    if (slider == nullptr)
        return;

    // Every drag is absolute; shift or control + left, or any right drag, is the fine
    // one, a tenth as fast (the framework's velocity mode at 0.01 moved 1 % per 400 px).
    const bool fine = (e.mods.isLeftButtonDown() && (e.mods.isShiftDown() || e.mods.isCtrlDown())) || e.mods.isRightButtonDown();
    // The base sensitivity is read only outside a fine drag, so a second press during one does not
    // multiply it again: a base of 250 stays 250, not 2500.
    if (! fineDragActive)
        normalDragPixels = slider->getMouseDragSensitivity();
    slider->setVelocityModeParameters (0.01, 0, 0.1, false);
    // A fine drag needs ten times the pixels for the same travel, so 250 becomes 2500.
    slider->setMouseDragSensitivity (fine ? normalDragPixels * 10 : normalDragPixels);
    fineDragActive = fine;
    // Only a PanelSlider shows fine-drag text. Other sliders just get the slower drag.
    if (auto* m = dynamic_cast<PanelSlider*> (slider.getComponent()))
        m->setFineDragging (fine);

    if (stepped)
    {
        // Steps wrap around: a left click goes up and a right click goes down. On a 3-frame
        // selector, a left click moves 2 to 0 and a right click moves 0 to 2.
        const int last = frameCount - 1;
        int v = (int) slider->getValue();
        if (e.mods.isRightButtonDown())
            v = v - 1 < 0 ? last : v - 1;
        else
            v = v + 1 > last ? 0 : v + 1;
        // Listeners are notified synchronously, within this click.
        slider->setValue ((double) v, juce::sendNotificationSync);
    }
}

void FilmstripKnob::mouseUp (const juce::MouseEvent&)
{
    // Restores the base sensitivity saved in mouseDown.
    if (fineDragActive && slider != nullptr)
        slider->setMouseDragSensitivity (normalDragPixels);
    fineDragActive = false;
    if (auto* m = dynamic_cast<PanelSlider*> (slider.getComponent()))
        m->setFineDragging (false);
}

void FilmstripKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    // Only the text-mode readout opens on a double-click. A filmstrip box opens on a single click
    // once it is visible.
    if (! textMode || valueBox == nullptr)
        return;
    valueBox->setVisible (true);
    valueBox->setAlpha (1.0f);
    valueBox->showEditor();
}

void FilmstripKnob::editorHidden (juce::Label*, juce::TextEditor&)
{
    if (textMode && valueBox != nullptr)
        valueBox->setVisible (false);
    // In filmstrip mode the box lingers at least a second after editing before it may fade out.
    startTimer (lingerTimer, 1000);
}

bool FilmstripKnob::keyPressed (const juce::KeyPress&, juce::Component*)
{
    juce::ModifierKeys::getCurrentModifiersRealtime(); // refreshes the framework's current modifiers
    // Returns false so the slider's own key handling still runs.
    return false;
}

void FilmstripKnob::changeBoxAlpha (float delta)
{
    if (valueBox != nullptr)
        valueBox->setAlpha (juce::jlimit (0.0f, 1.0f, valueBox->getAlpha() + delta));
}

void FilmstripKnob::timerCallback (int timerID)
{
    // Text mode has no fade, so any timer that fires there stops itself.
    if (valueBox == nullptr || textMode)
    {
        stopTimer (timerID);
        return;
    }
    // A single click opens the box only once its alpha reaches 0.01, so a fully transparent box
    // does not open on a click.
    valueBox->setEditable (valueBox->getAlpha() >= 0.01f, false, false);

    if (timerID == fadeInTimer)
    {
        changeBoxAlpha (0.2f);
        if (valueBox->getAlpha() >= 1.0f)
            stopTimer (fadeInTimer);
    }
    else if (timerID == lingerTimer)
    {
        const bool buttonDown = slider != nullptr && slider->isMouseButtonDown (true);
        const bool overBox = valueBox->isMouseOver (true) || valueBox->isMouseButtonDown (true);
        // The linger timer keeps checking every 300 ms, or every second after an edit, while the
        // knob is held, the pointer is on the box or the box is being edited.
        if (! buttonDown && ! overBox && ! valueBox->isBeingEdited())
        {
            stopTimer (lingerTimer);
            // Fades out by 0.2 every 50 ms, so it goes from full to hidden in 250 ms. At zero, any
            // open editor is closed and its text discarded.
            startTimer (fadeOutTimer, 50);
        }
    }
    else if (timerID == fadeOutTimer)
    {
        changeBoxAlpha (-0.2f);
        if (valueBox->getAlpha() <= 0.0f)
        {
            stopTimer (fadeOutTimer);
            valueBox->hideEditor (true);
        }
    }
}

//==============================================================================
juce::String PanelSlider::getTextFromValue (double value)
{
    // During a fine drag the alternative formatter is used if one is set.
    if (fineDragging && fineTextFromValue)
        return fineTextFromValue (value);
    return juce::Slider::getTextFromValue (value);
}

void PanelSlider::setFineDragging (bool on)
{
    if (fineDragging == on)
        return;
    fineDragging = on;
    // Refreshes the text box at once, so the format switches in the middle of a drag.
    updateText();
}

juce::String PanelSlider::getTooltip()
{
    // A custom tooltip replaces the title-and-value default, and the hint is appended either way.
    if (tooltipForValue)
        return tooltipForValue (getValue()) + tooltipHint;
    return getTitle() + ": " + getTextFromValue (getValue()) + tooltipHint;
}

void PanelSlider::setCircularHitArea (float cx, float cy, float radius)
{
    hitMode = 2;
    circleCentreX = cx;
    circleCentreY = cy;
    circleRadius = radius;
}

bool PanelSlider::hitTest (int x, int y)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float fx = (float) x, fy = (float) y;
    // Mode 1 is a rectangle given as fractions of the size: 0.2, 0.2, 0.6, 0.6 on a 50×50 control
    // accepts x and y from 10 up to, but not including, 40.
    if (hitMode == 1)
        return fx >= relativeHitRect.getX() * W && fy >= relativeHitRect.getY() * H
               && fx < relativeHitRect.getRight() * W && fy < relativeHitRect.getBottom() * H;
    if (hitMode == 2)
    {
        // The radius is a fraction of half the shorter side, and the centre fractions are of half
        // the size, so 1, 1 is the middle: 100×80 with radius 0.9 gives a circle of 36 around (50,
        // 40).
        const float r = (float) juce::jmin (getWidth() / 2, getHeight() / 2) * circleRadius;
        const float cx = W / 2.0f * circleCentreX, cy = H / 2.0f * circleCentreY;
        if ((fx - cx) * (fx - cx) + (fy - cy) * (fy - cy) <= r * r)
            return true;
        // Outside the circle, the value-box band still counts, from its top down to the bottom
        // edge.
        return fx >= valueBoxBand.getX() * W && fx < valueBoxBand.getRight() * W && fy >= valueBoxBand.getY() * H && fy < H;
    }
    // Any other mode accepts the whole bounds.
    return true;
}

void PanelSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // When the wheel is disabled the event is dropped and not forwarded.
    if (wheelEnabled)
        juce::Slider::mouseWheelMove (e, wheel);
}
} // namespace PanelControls
