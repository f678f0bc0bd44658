// The filmstrip knob and the image buttons.
#include "Look/Palette.h"
#include "TestSupport.h"
#include "Look/ImageKey.h"
#include "Look/FilmstripKnob.h"

using PanelControls::FilmstripKnob;
using PanelControls::ImageKey;

namespace
{
// Builds a synthetic single-click press at (x, y) in c's own coordinates, with c as both target
// and originator, full pressure, identical event and press times, and the dragged-since-press flag
// false, so handlers see a fresh press rather than a drag.
juce::MouseEvent pressAt (juce::Component& c, float x, float y, juce::ModifierKeys mods)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, { x, y }, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, { x, y }, now, 1, false);
}

// A left press steps a selector forward and a right press steps it back, as the selector test
// shows.
const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// Fixture pairing a FilmstripKnob look with a rotary slider of a given range, step and size
// (default 129 x 159). The destructor detaches the look before the members are destroyed; the
// slider is declared after the look, so it is destroyed first.
struct Knob
{
    Knob (ControlLooks::Look type, double lo, double hi, double step, int w = 129, int h = 159)
        : laf (type)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (lo, hi, step);
        // Passes the control size twice and a centre at half the width and 40 % of the height; for
        // 129 x 159 that centre is (64.5, 63.6).
        laf.setGeometry ((float) w, (float) h, (float) w, (float) h, (float) w / 2.0f, 0.4f * (float) h);
        slider.setLookAndFeel (&laf);
        // The look is installed on the slider before it is attached to it.
        laf.attachToSlider (slider);
        slider.setBounds (0, 0, w, h);
    }
    ~Knob() { slider.setLookAndFeel (nullptr); }

    juce::Image paint()
    {
        // Clears the image first and renders at scale 1, so the snapshot's pixel size equals the
        // slider bounds, which the snapshot tests check.
        return slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);
    }

    FilmstripKnob laf;
    PanelControls::PanelSlider slider;
};

// Keeps a rendered control in the temporary folder fb12-control-snapshots for a look.
void writeSnapshot (const juce::Image& image, const juce::String& name)
{
    // All snapshots from both test groups share this one folder, so file names must be unique
    // across them.
    const auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("fb12-control-snapshots");
    // Creating a folder that already exists is harmless, so repeated runs reuse it.
    dir.createDirectory();
    const auto bytes = [&] {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }();
    // replaceWithData overwrites any earlier PNG of the same name, so the folder always holds the
    // latest run.
    dir.getChildFile (name + ".png").replaceWithData (bytes.getData(), bytes.getSize());
}

// Mean brightness weighted by alpha: a fully transparent pixel adds nothing, so a control that
// draws nothing scores 0 and a visible one scores above 0.
double imageBrightness (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getBrightness() * image.getPixelAt (x, y).getFloatAlpha();
    return sum / (image.getWidth() * image.getHeight());
}
} // namespace

TEST (FilmstripKnob, FrameFollowsTheProportionAndSteppedValues)
{
    FilmstripKnob knob (ControlLooks::Look::BandTopKnob);
    // 151 frames span proportions 0 to 1, so frame = round(proportion x 150).
    ASSERT_EQ (knob.frameCount, 151);
    struct Case
    {
        float proportion;
        int frame;
    };
    // Cases at the rounding boundary: 0.503 x 150 = 75.45 rounds down to 75, while 0.504 x 150 =
    // 75.6 rounds up to 76.
    for (const auto& c : { Case { 0.0f, 0 }, Case { 0.5f, 75 }, Case { 0.503f, 75 }, Case { 0.504f, 76 }, Case { 1.0f, 150 } })
        EXPECT_EQ (knob.frameIndexFor (0.0, c.proportion), c.frame) << c.proportion;

    // A five-position selector with one frame per value; in both checks the expected frame equals
    // the value passed.
    FilmstripKnob tx (ControlLooks::Look::TxSelect);
    EXPECT_EQ (tx.frameCount, 5);
    EXPECT_EQ (tx.frameIndexFor (4.0, 1.0f), 4);
    EXPECT_EQ (tx.frameIndexFor (2.0, 0.5f), 2);

    // Delay time text has one decimal place: 0.04 shows as "0.0" and 12.5 as "12.5".
    EXPECT_EQ (FilmstripKnob::delayTimeText (0.04), "0.0");
    EXPECT_EQ (FilmstripKnob::delayTimeText (12.5), "12.5");
}

TEST (FilmstripKnob, SteppedSelectorsStepByClicksWrapAndIgnoreDrags)
{
    // A selector over 0..4 in steps of 1, which the look's mouseDown steps through.
    Knob tx (ControlLooks::Look::TxSelect, 0.0, 4.0, 1.0, 67, 38);
    tx.paint();
    tx.slider.setValue (4.0);
    // A left click at the maximum wraps to the minimum (4 to 0).
    tx.laf.mouseDown (pressAt (tx.slider, 10, 10, leftButton));
    EXPECT_EQ (tx.slider.getValue(), 0.0);
    // A right click at the minimum wraps to the maximum (0 to 4), and a second one steps down to
    // 3.
    tx.laf.mouseDown (pressAt (tx.slider, 10, 10, rightButton));
    EXPECT_EQ (tx.slider.getValue(), 4.0);
    tx.laf.mouseDown (pressAt (tx.slider, 10, 10, rightButton));
    EXPECT_EQ (tx.slider.getValue(), 3.0);

    // A drag starts the slider's own handling, which the selector switches off.
    tx.slider.mouseDown (pressAt (tx.slider, 10, 10, leftButton));
    // The drag ends 210 px above the press, far enough to move any vertical-drag slider, yet the
    // value must stay at 3.
    auto drag = pressAt (tx.slider, 10, -200, leftButton);
    tx.slider.mouseDrag (drag);
    EXPECT_EQ (tx.slider.getValue(), 3.0);
    // The drag handling leaves the slider disabled, but the look's own mouseDown still receives
    // clicks.
    EXPECT_FALSE (tx.slider.isEnabled());
    tx.laf.mouseDown (pressAt (tx.slider, 10, 10, leftButton)); // clicks still step
    EXPECT_EQ (tx.slider.getValue(), 4.0);
}

TEST (FilmstripKnob, HitAreaIsTheCircleAndTheValueBoxBand)
{
    PanelControls::PanelSlider s;
    s.setBounds (0, 0, 129, 159);
    // Hits count inside a circle centred at (W/2, 0.4 H) or inside a band for the value box; the
    // checks below probe each side of both.
    s.setCircularHitArea (1.0f, 0.8f, 1.0f);
    EXPECT_TRUE (s.hitTest (64, 63));    // centre at (W/2, 0.4 H)
    EXPECT_FALSE (s.hitTest (2, 2));     // corner, outside the circle and above the band
    EXPECT_TRUE (s.hitTest (64, 150));   // the value-box band
    EXPECT_FALSE (s.hitTest (5, 150));   // left of the band
    EXPECT_FALSE (s.hitTest (126, 127)); // outside circle, just above the band
}

TEST (FilmstripKnob, ValueBoxPlacementAndFontHeightPerType)
{
    struct Case
    {
        ControlLooks::Look type;
        int w, h;
        juce::Rectangle<int> box;
        float fontHeight;
    };
    // Boxes are written as centre minus half size: BandTopKnob is 90 x 34 around (64, 141), which
    // gives (19, 124, 90, 34). Font heights are a fraction of the width except DeltaVolStrip (0.8
    // x height) and DelayTime, whose box and font fill the whole control.
    const Case cases[] = {
        { ControlLooks::Look::BandTopKnob, 129, 159, { 64 - 45, 141 - 17, 90, 34 }, 0.19f * 129 },
        { ControlLooks::Look::DensityKnob, 119, 155, { 59 - 41, 137 - 17, 83, 34 }, 0.21f * 119 },
        { ControlLooks::Look::FocusStrip, 85, 400, { 0, 380 - 16, 85, 32 }, 0.35f * 85 },
        { ControlLooks::Look::FoundationKnob, 90, 130, { 0, 111 - 18, 90, 36 }, 0.28f * 90 },
        { ControlLooks::Look::DepthKnob, 131, 162, { 65 - 52, 145 - 16, 104, 32 }, 0.19f * 131 },
        { ControlLooks::Look::DeltaVolStrip, 116, 38, { 90 - 29, 19 - 19, 58, 38 }, 0.8f * 38 },
        { ControlLooks::Look::DelayTime, 43, 26, { 0, 0, 43, 26 }, 26.0f },
        { ControlLooks::Look::TxSelect, 67, 38, { 33 - 26, 34 - 3, 53, 7 }, 0.19f * 67 },
    };
    for (const auto& c : cases)
    {
        FilmstripKnob laf (c.type);
        // Streams the look's numeric value into any failure message so a failing case can be
        // identified.
        EXPECT_EQ (laf.valueBoxBounds (c.w, c.h), c.box) << (int) c.type;
        EXPECT_FLOAT_EQ (laf.valueBoxFontHeight ((float) c.w, (float) c.h), c.fontHeight) << (int) c.type;
    }
}

TEST (FilmstripKnob, ValueBoxFadesInOverFiveTicksAndOutAfterLingering)
{
    Knob knob (ControlLooks::Look::BandTopKnob, 0.0, 1.0, 0.01);
    knob.paint();
    // The box is fetched after the first paint and starts fully transparent.
    auto* box = knob.laf.getValueBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getAlpha(), 0.0f);
    // Calling timerCallback directly with a timer id drives the fade one tick at a time without
    // waiting in real time; five fade-in ticks take alpha from 0 to 1.
    for (int tick = 0; tick < 5; ++tick)
        knob.laf.timerCallback (FilmstripKnob::fadeInTimer);
    EXPECT_EQ (box->getAlpha(), 1.0f);
    // Single-click editing is on once the box is fully shown.
    EXPECT_TRUE (box->isEditableOnSingleClick());

    // Ten fade-out ticks take alpha back to 0; one more tick then turns single-click editing off,
    // so a hidden box cannot be edited by a click.
    for (int tick = 0; tick < 10; ++tick)
        knob.laf.timerCallback (FilmstripKnob::fadeOutTimer);
    EXPECT_EQ (box->getAlpha(), 0.0f);
    knob.laf.timerCallback (FilmstripKnob::fadeOutTimer);
    EXPECT_FALSE (box->isEditableOnSingleClick());
}

TEST (FilmstripKnob, SnapshotsAtMinimumAndMaximumDiffer)
{
    struct Case
    {
        ControlLooks::Look type;
        const char* name;
        double lo, hi, step;
        int w, h;
    };
    const Case cases[] = {
        { ControlLooks::Look::BandTopKnob, "band_top", 0, 1, 0.01, 129, 159 },
        { ControlLooks::Look::BandBottomKnob, "band_bottom", 0, 1, 0.01, 129, 159 },
        { ControlLooks::Look::DensityKnob, "density", 0, 1, 0.001, 119, 155 },
        { ControlLooks::Look::FocusStrip, "focus", -100, 100, 1, 85, 400 },
        { ControlLooks::Look::BlendStrip, "blend", 0, 1, 0.01, 85, 400 },
        { ControlLooks::Look::FoundationKnob, "foundation", 0, 1, 0.01, 90, 130 },
        { ControlLooks::Look::AirKnob, "air", 6500, 20000, 1, 131, 162 },
        { ControlLooks::Look::MainOutStrip, "main_out", -12, 12, 0.1, 116, 38 },
        { ControlLooks::Look::TxSelect, "tx", 0, 4, 1, 67, 38 },
        { ControlLooks::Look::OsTypeSelect, "os_type", 0, 2, 1, 89, 38 },
        { ControlLooks::Look::DelayTime, "delay_time", 0, 99, 0.1, 43, 26 },
    };
    // Each look is painted at its minimum and maximum. The pictures must differ, the maximum must
    // draw something, and the image must match the requested size.
    for (const auto& c : cases)
    {
        // Labels every failure inside this iteration with the case name.
        SCOPED_TRACE (c.name);
        Knob knob (c.type, c.lo, c.hi, c.step, c.w, c.h);
        knob.slider.setValue (c.lo);
        const auto low = knob.paint();
        knob.slider.setValue (c.hi);
        const auto high = knob.paint();
        EXPECT_EQ (low.getWidth(), c.w);
        EXPECT_EQ (low.getHeight(), c.h);
        EXPECT_GT (imageBrightness (high), 0.0);
        EXPECT_NE (imageBrightness (low), imageBrightness (high));
        writeSnapshot (low, juce::String (c.name) + "_min");
        writeSnapshot (high, juce::String (c.name) + "_max");
    }
}

//==============================================================================
namespace
{
// Fixture for an ImageKey look on a toggle that flips its state on click; the momentary flag is
// handed to the look. The destructor detaches the look first, and the button is destroyed before
// the look it uses.
struct Key
{
    Key (ControlLooks::Look type, bool momentary = false, int w = 93, int h = 93) : laf (type, momentary)
    {
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&laf);
        button.setBounds (0, 0, w, h);
        laf.setGeometry ((float) w, (float) h);
        // Renders once during construction and discards the image.
        snapshot();
    }
    ~Key() { button.setLookAndFeel (nullptr); }
    juce::Image snapshot() { return button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f); }

    ImageKey laf;
    PanelControls::PanelToggle button;
};
} // namespace

TEST (ImageKey, ShowsTheFrameOfItsStateUnlessSuppressed)
{
    Key key (ControlLooks::Look::MuteButton);
    // Frame 0 is the unlit picture and frame 1 the lit one; (46, 46) is the centre of the 93 x 93
    // key.
    const auto frames = key.laf.frames;
    ASSERT_EQ (frames.size(), 2);
    EXPECT_TRUE (key.laf.imageFor (true, false).getPixelAt (46, 46) == frames[1].getPixelAt (46, 46));
    EXPECT_TRUE (key.laf.imageFor (false, false).getPixelAt (46, 46) == frames[0].getPixelAt (46, 46));
    // The rendered button must change with its toggle state, not only imageFor's result.
    const auto off = key.snapshot();
    key.button.setToggleState (true, juce::dontSendNotification);
    const auto on = key.snapshot();
    EXPECT_NE (imageBrightness (off), imageBrightness (on));

    // Suppression makes the on state show the unlit frame, and turning it off restores the lit
    // frame.
    key.laf.suppressLitFrame (true);
    EXPECT_TRUE (key.laf.imageFor (true, false).getPixelAt (46, 46) == frames[0].getPixelAt (46, 46));
    key.laf.suppressLitFrame (false);
    EXPECT_TRUE (key.laf.imageFor (true, false).getPixelAt (46, 46) == frames[1].getPixelAt (46, 46));
}

TEST (ImageKey, PressDisplayFollowsTheMouseButtonNotTheState)
{
    ImageKey arrow (ControlLooks::Look::NextArrowButton, false);
    // With pressDisplay set, the frame follows the second argument (the mouse button held down):
    // on but not pressed shows frame 0, and off but pressed shows frame 1.
    arrow.pressDisplay = 1;
    EXPECT_TRUE (arrow.imageFor (true, false).getPixelAt (11, 19) == arrow.frames[0].getPixelAt (11, 19));
    EXPECT_TRUE (arrow.imageFor (false, true).getPixelAt (11, 19) == arrow.frames[1].getPixelAt (11, 19));
}

TEST (ImageKey, CopyButtonSwitchesBetweenItsTwoFramePairs)
{
    // Four frames form two off/on pairs, and showFramePair(n) shows frames 2n and 2n+1; (32, 19)
    // is the centre of a 64 x 38 key.
    ImageKey copy (ControlLooks::Look::AbCopyButton, false);
    ASSERT_EQ (copy.frames.size(), 4);
    copy.showFramePair (1);
    EXPECT_TRUE (copy.offImage.getPixelAt (32, 19) == copy.frames[2].getPixelAt (32, 19));
    EXPECT_TRUE (copy.onImage.getPixelAt (32, 19) == copy.frames[3].getPixelAt (32, 19));
    copy.showFramePair (0);
    EXPECT_TRUE (copy.offImage.getPixelAt (32, 19) == copy.frames[0].getPixelAt (32, 19));
    EXPECT_TRUE (copy.onImage.getPixelAt (32, 19) == copy.frames[1].getPixelAt (32, 19));
}

TEST (ImageKey, MomentaryButtonsReleaseSilentlyAfter100ms)
{
    Key menu (ControlLooks::Look::MenuButton, true, 62, 38);
    int notifications = 0;
    menu.button.onClick = [&] { ++notifications; };
    menu.button.setToggleState (true, juce::dontSendNotification);
    // On a momentary key, releasing the mouse starts a 100 ms release timer instead of switching
    // the key off at once.
    menu.laf.mouseUp (pressAt (menu.button, 5, 5, leftButton));
    EXPECT_TRUE (menu.laf.isTimerRunning (ImageKey::releaseTimer));
    EXPECT_EQ (menu.laf.getTimerInterval (ImageKey::releaseTimer), 100);
    // When the timer fires, the key turns off and the timer stops. No onClick runs, so listeners
    // only hear of the original press.
    menu.laf.timerCallback (ImageKey::releaseTimer);
    EXPECT_FALSE (menu.button.getToggleState());
    EXPECT_FALSE (menu.laf.isTimerRunning (ImageKey::releaseTimer));
    EXPECT_EQ (notifications, 0);
}

TEST (ImageKey, ClickZonesAndHitAreas)
{
    // The split key: a press at 10 % height is outside the zone and flips back.
    Key split (ControlLooks::Look::SplitButton, false, 85, 65);
    split.button.setToggleState (false, juce::dontSendNotification);
    // y = 6.5 is 10 % of the 65 px height, above the key's click zone.
    split.laf.mouseDown (pressAt (split.button, 42, 6.5f, leftButton));
    split.button.setToggleState (true, juce::dontSendNotification); // the click's own flip
    // buttonClicked sees that the press was outside the zone and reverts the flip, leaving the key
    // off.
    split.laf.buttonClicked (&split.button);
    EXPECT_FALSE (split.button.getToggleState());

    // A press at mid-height (32 of 65) lands inside the zone, so the flip stands.
    split.laf.mouseDown (pressAt (split.button, 42, 32, leftButton));
    split.button.setToggleState (true, juce::dontSendNotification);
    split.laf.buttonClicked (&split.button);
    EXPECT_TRUE (split.button.getToggleState());

    ImageKey mute (ControlLooks::Look::MuteButton, false);
    mute.setGeometry (93.0f, 93.0f);
    // The mute zone is a centred square inset 22.5 % on every side with a side of 55 %: on 93 px
    // that is 20.925 and 51.15.
    EXPECT_EQ (mute.clickZone(), juce::Rectangle<float> (0.225f * 93, 0.225f * 93, 0.55f * 93, 0.55f * 93));

    PanelControls::PanelToggle b;
    b.setBounds (0, 0, 100, 100);
    // With no relative area set, the whole bounds hit, corners included.
    EXPECT_TRUE (b.hitTest (1, 1));
    // The area (0.2, 0.2, 0.6, 0.6) on 100 x 100 covers x and y from 20 up to but excluding 80: 19
    // and 80 miss, while 20 and 79 hit.
    b.setRelativeHitArea ({ 0.2f, 0.2f, 0.6f, 0.6f });
    EXPECT_FALSE (b.hitTest (19, 50));
    EXPECT_TRUE (b.hitTest (20, 20));
    EXPECT_TRUE (b.hitTest (79, 79));
    EXPECT_FALSE (b.hitTest (80, 50));
}

TEST (ImageKey, DisabledTextButtonDrawsItsLabelFaint)
{
    // A key's lettering is ink; on a disabled key (or in a disabled panel) it fades.
    auto brightestPixel = [] (bool enabled) {
        // Each call builds its own look and button, so the enabled and disabled renders share no
        // state; the look is detached before either goes out of scope.
        ImageKey laf (ControlLooks::Look::TextButton, false);
        juce::ToggleButton b ("Save");
        b.setLookAndFeel (&laf);
        b.setBounds (0, 0, 120, 30);
        laf.setGeometry (120.0f, 30.0f);
        b.setEnabled (enabled);
        const auto image = b.createComponentSnapshot (b.getLocalBounds(), true, 1.0f);
        b.setLookAndFeel (nullptr);
        float brightest = 0.0f;
        // Scans only the interior (x 10..109, y 6..23) to skip the key's edges; the brightest
        // pixel there is taken as the label colour.
        for (int y = 6; y < 24; ++y)
            for (int x = 10; x < 110; ++x)
                brightest = std::max (brightest, image.getPixelAt (x, y).getBrightness());
        return brightest;
    };
    // Allows 0.06 of brightness slack for antialiasing and blending against the key's face.
    EXPECT_NEAR (brightestPixel (true), Palette::ink.getBrightness(), 0.06f);
    EXPECT_NEAR (brightestPixel (false), Palette::inkFaint.getBrightness(), 0.06f);
}

TEST (ImageKey, SnapshotsOffAndOnForEveryType)
{
    struct Case
    {
        ControlLooks::Look type;
        const char* name;
        int w, h;
    };
    // Every button look is rendered off and on at its panel size.
    const Case cases[] = {
        { ControlLooks::Look::MuteButton, "mute", 93, 93 },
        { ControlLooks::Look::BypassButton, "bypass", 60, 38 },
        { ControlLooks::Look::PhaseButton, "phase", 58, 38 },
        { ControlLooks::Look::GrainButton, "grain", 84, 38 },
        { ControlLooks::Look::OsButton, "os", 60, 38 },
        { ControlLooks::Look::AirButton, "air", 93, 93 },
        { ControlLooks::Look::DepthButton, "depth", 93, 93 },
        { ControlLooks::Look::RndButton, "rnd", 62, 38 },
        { ControlLooks::Look::AButton, "a", 46, 38 },
        { ControlLooks::Look::BButton, "b", 46, 38 },
        { ControlLooks::Look::CButton, "c", 46, 38 },
        { ControlLooks::Look::MenuButton, "menu", 62, 38 },
        { ControlLooks::Look::SplitButton, "split", 85, 65 },
        { ControlLooks::Look::SumButton, "sum", 97, 65 },
        { ControlLooks::Look::AbSelectButton, "ab_select", 96, 38 },
        { ControlLooks::Look::AbCopyButton, "ab_copy", 64, 38 },
        { ControlLooks::Look::PrevArrowButton, "prev", 22, 38 },
        { ControlLooks::Look::NextArrowButton, "next", 22, 38 },
        { ControlLooks::Look::TimeLeftButton, "time_l", 54, 54 },
        { ControlLooks::Look::TimeRightButton, "time_r", 54, 54 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Key key (c.type, false, c.w, c.h);
        // Each key is set off explicitly before the first snapshot, then on, and the two renders
        // must differ.
        key.button.setToggleState (false, juce::dontSendNotification);
        const auto off = key.snapshot();
        key.button.setToggleState (true, juce::dontSendNotification);
        const auto on = key.snapshot();
        EXPECT_EQ (off.getWidth(), c.w);
        EXPECT_EQ (off.getHeight(), c.h);
        EXPECT_GT (imageBrightness (off), 0.0);
        EXPECT_NE (imageBrightness (off), imageBrightness (on));
        // The "button_" prefix keeps these files apart from the knob snapshots in the same folder;
        // without it AirButton's "air" would overwrite the AirKnob pictures' names.
        writeSnapshot (off, juce::String ("button_") + c.name + "_off");
        writeSnapshot (on, juce::String ("button_") + c.name + "_on");
    }
}
