// The filmstrip knob: frames, drags and steps, hit areas, the value box.
#include "ControlSupport.h"
#include "TestSupport.h"
#include "Look/Palette.h"
#include "Look/FilmstripKnob.h"

using PanelControls::FilmstripKnob;
using namespace testsupport;

namespace
{
// Test fixture that pairs a rotary PanelSlider with a FilmstripKnob look of the given type and
// size. The destructor clears the slider's look-and-feel before the members are destroyed, so the
// slider does not keep pointing at laf.
struct Knob
{
    Knob (ControlLooks::Look type, double lo, double hi, double step, int w = 129, int h = 159)
        : laf (type)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (lo, hi, step);
        // The last two arguments place the knob centre at (w/2, 0.4·h). These are the coordinates
        // the hit-area test relies on.
        laf.setGeometry ((float) w, (float) h, (float) w, (float) h, (float) w / 2.0f, 0.4f * (float) h);
        slider.setLookAndFeel (&laf);
        laf.attachToSlider (slider);
        slider.setBounds (0, 0, w, h);
    }
    ~Knob() { slider.setLookAndFeel (nullptr); }

    juce::Image paint()
    {
        // The snapshot covers the full local bounds at scale 1, so the image is exactly w × h, as
        // the snapshot test checks.
        return slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);
    }

    FilmstripKnob laf;
    PanelControls::PanelSlider slider;
};
} // namespace

// BandTopKnob has 151 frames, and the frame is the proportion times 150 rounded to the nearest
// integer. For example, 0.503 × 150 = 75.45 gives frame 75, while 0.504 × 150 = 75.6 gives frame
// 76.
TEST (FilmstripKnob, FrameFollowsTheProportionAndSteppedValues)
{
    FilmstripKnob knob (ControlLooks::Look::BandTopKnob);
    ASSERT_EQ (knob.frameCount, 151);
    struct Case
    {
        float proportion;
        int frame;
    };
    for (const auto& c : { Case { 0.0f, 0 }, Case { 0.5f, 75 }, Case { 0.503f, 75 }, Case { 0.504f, 76 }, Case { 1.0f, 150 } })
        EXPECT_EQ (knob.frameIndexFor (0.0, c.proportion), c.frame) << c.proportion;

    // For the five-position selector, the expected frame equals the stepped value itself.
    FilmstripKnob tx (ControlLooks::Look::TxSelect);
    EXPECT_EQ (tx.frameCount, 5);
    EXPECT_EQ (tx.frameIndexFor (4.0, 1.0f), 4);
    EXPECT_EQ (tx.frameIndexFor (2.0, 0.5f), 2);

    // Delay time is shown with one decimal, so 0.04 rounds to "0.0".
    EXPECT_EQ (FilmstripKnob::delayTimeText (0.04), "0.0");
    EXPECT_EQ (FilmstripKnob::delayTimeText (12.5), "12.5");
}

// A left click steps up and a right click steps down, wrapping at both ends. From 4, a left click
// gives 0; from 0, a right click gives 4, and another gives 3.
TEST (FilmstripKnob, SteppedSelectorsStepByClicksWrapAndIgnoreDrags)
{
    Knob tx (ControlLooks::Look::TxSelect, 0.0, 4.0, 1.0, 67, 38);
    tx.paint();
    tx.slider.setValue (4.0);
    tx.laf.mouseDown (pressAt (tx.slider, 10, 10, leftButton));
    EXPECT_EQ (tx.slider.getValue(), 0.0);
    tx.laf.mouseDown (pressAt (tx.slider, 10, 10, rightButton));
    EXPECT_EQ (tx.slider.getValue(), 4.0);
    tx.laf.mouseDown (pressAt (tx.slider, 10, 10, rightButton));
    EXPECT_EQ (tx.slider.getValue(), 3.0);

    // A drag starts the slider's own handling, which the selector switches off.
    tx.slider.mouseDown (pressAt (tx.slider, 10, 10, leftButton));
    auto drag = pressAt (tx.slider, 10, -200, leftButton);
    tx.slider.mouseDrag (drag);
    EXPECT_EQ (tx.slider.getValue(), 3.0);
    EXPECT_FALSE (tx.slider.isEnabled());
    // Clicks go through the look-and-feel's own mouseDown, so they still step from 3 to 4 while
    // the slider is disabled.
    tx.laf.mouseDown (pressAt (tx.slider, 10, 10, leftButton)); // clicks still step
    EXPECT_EQ (tx.slider.getValue(), 4.0);
}

// On a 129 × 159 slider the circle is centred near (64.5, 63.6). Below the circle, only a central
// horizontal band near the bottom also counts as a hit.
TEST (FilmstripKnob, HitAreaIsTheCircleAndTheValueBoxBand)
{
    PanelControls::PanelSlider s;
    s.setBounds (0, 0, 129, 159);
    s.setCircularHitArea (1.0f, 0.8f, 1.0f);
    EXPECT_TRUE (s.hitTest (64, 63));    // centre at (W/2, 0.4 H)
    EXPECT_FALSE (s.hitTest (2, 2));     // corner, outside the circle and above the band
    EXPECT_TRUE (s.hitTest (64, 150));   // the value-box band
    EXPECT_FALSE (s.hitTest (5, 150));   // left of the band
    EXPECT_FALSE (s.hitTest (126, 127)); // outside circle, just above the band
}

// Each look places its value box differently. For BandTopKnob the box is 90 × 34, centred on x =
// 64 and y = 141, and its font height is 0.19 × 129 = 24.51. DelayTime fills its whole 43 × 26
// area with a font as tall as the control.
TEST (FilmstripKnob, ValueBoxPlacementAndFontHeightPerType)
{
    struct Case
    {
        ControlLooks::Look type;
        int w, h;
        juce::Rectangle<int> box;
        float fontHeight;
    };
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
        EXPECT_EQ (laf.valueBoxBounds (c.w, c.h), c.box) << (int) c.type;
        EXPECT_FLOAT_EQ (laf.valueBoxFontHeight ((float) c.w, (float) c.h), c.fontHeight) << (int) c.type;
    }
}

// The box starts fully transparent, reaches alpha 1 after exactly five fade-in ticks, and is then
// editable on a single click. Ten fade-out ticks bring it back to 0, and one more tick also stops
// single-click editing.
TEST (FilmstripKnob, ValueBoxFadesInOverFiveTicksAndOutAfterLingering)
{
    Knob knob (ControlLooks::Look::BandTopKnob, 0.0, 1.0, 0.01);
    knob.paint();
    auto* box = knob.laf.getValueBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getAlpha(), 0.0f);
    for (int tick = 0; tick < 5; ++tick)
        knob.laf.timerCallback (FilmstripKnob::fadeInTimer);
    EXPECT_EQ (box->getAlpha(), 1.0f);
    EXPECT_TRUE (box->isEditableOnSingleClick());

    for (int tick = 0; tick < 10; ++tick)
        knob.laf.timerCallback (FilmstripKnob::fadeOutTimer);
    EXPECT_EQ (box->getAlpha(), 0.0f);
    knob.laf.timerCallback (FilmstripKnob::fadeOutTimer);
    EXPECT_FALSE (box->isEditableOnSingleClick());
}

// Each look is painted at its minimum and maximum value. The maximum must not be completely dark,
// and the two images must differ in brightness. Both images are written out as <name>_min and
// <name>_max snapshots.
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
    for (const auto& c : cases)
    {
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
