// The image keys: frames of their state, presses, momentary keys, hit areas.
#include "ControlSupport.h"
#include "TestSupport.h"
#include "Look/Palette.h"
#include "Look/ImageKey.h"

using PanelControls::ImageKey;
using namespace testsupport;

namespace
{
// The fixture pairs an ImageKey look with a PanelToggle of w by h pixels. Members are destroyed in
// reverse order, so the button goes before the look, and the destructor body detaches the look
// before either is destroyed.
struct Key
{
    Key (ControlLooks::Look type, bool momentary = false, int w = 93, int h = 93) : laf (type, momentary)
    {
        // Clicking toggles the state, so a real click flips the state before buttonClicked runs;
        // the split case below imitates that flip by hand.
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&laf);
        button.setBounds (0, 0, w, h);
        // The look gets the button's own size as floats, and its click zone is worked out from
        // this geometry.
        laf.setGeometry ((float) w, (float) h);
        // This first snapshot is thrown away: the key is painted once through the look before any
        // test reads it.
        snapshot();
    }
    ~Key() { button.setLookAndFeel (nullptr); }
    // The whole local bounds are taken at scale 1, so the image is exactly w by h, which the
    // snapshot test checks.
    juce::Image snapshot() { return button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f); }

    ImageKey laf;
    PanelControls::PanelToggle button;
};
} // namespace

TEST (ImageKey, ShowsTheFrameOfItsStateUnlessSuppressed)
{
    Key key (ControlLooks::Look::MuteButton);
    // The mute key has two frames, off at index 0 and lit at index 1; (46, 46) is the centre pixel
    // of the 93 by 93 key.
    const auto frames = key.laf.frames;
    ASSERT_EQ (frames.size(), 2);
    // The first argument of imageFor is the toggle state. With the second argument false, on picks
    // frames[1] and off picks frames[0].
    EXPECT_TRUE (key.laf.imageFor (true, false).getPixelAt (46, 46) == frames[1].getPixelAt (46, 46));
    EXPECT_TRUE (key.laf.imageFor (false, false).getPixelAt (46, 46) == frames[0].getPixelAt (46, 46));
    const auto off = key.snapshot();
    key.button.setToggleState (true, juce::dontSendNotification);
    const auto on = key.snapshot();
    // Painted through the button, the two states differ in mean brightness, so painting follows
    // the state's frame as well.
    EXPECT_NE (imageBrightness (off), imageBrightness (on));

    // While the lit frame is suppressed, an on key shows the off frame. Turning suppression off
    // gives the lit frame back.
    key.laf.suppressLitFrame (true);
    EXPECT_TRUE (key.laf.imageFor (true, false).getPixelAt (46, 46) == frames[0].getPixelAt (46, 46));
    key.laf.suppressLitFrame (false);
    EXPECT_TRUE (key.laf.imageFor (true, false).getPixelAt (46, 46) == frames[1].getPixelAt (46, 46));
}

TEST (ImageKey, PressDisplayFollowsTheMouseButtonNotTheState)
{
    ImageKey arrow (ControlLooks::Look::NextArrowButton, false);
    // With pressDisplay set, the frame follows the second argument, the mouse being down, and not
    // the state: on but released shows frames[0], off but pressed shows frames[1].
    arrow.pressDisplay = 1;
    EXPECT_TRUE (arrow.imageFor (true, false).getPixelAt (11, 19) == arrow.frames[0].getPixelAt (11, 19));
    EXPECT_TRUE (arrow.imageFor (false, true).getPixelAt (11, 19) == arrow.frames[1].getPixelAt (11, 19));
}

TEST (ImageKey, CopyButtonSwitchesBetweenItsTwoFramePairs)
{
    // The copy key has two off/on pairs. showFramePair (n) loads frames[2n] into offImage and
    // frames[2n+1] into onImage, so pair 1 gives frames 2 and 3 and pair 0 gives frames 0 and 1.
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
    // A left mouse-up on a lit momentary key does not clear the state at once; it starts
    // releaseTimer at 100 ms.
    menu.laf.mouseUp (pressAt (menu.button, 5, 5, leftButton));
    EXPECT_TRUE (menu.laf.isTimerRunning (ImageKey::releaseTimer));
    EXPECT_EQ (menu.laf.getTimerInterval (ImageKey::releaseTimer), 100);
    // Calling the callback directly stands in for the timer firing. It clears the state and stops
    // the timer without running onClick, so the count stays at 0.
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
    // Height 6.5 of 65 lies outside the zone, so buttonClicked undoes the flip and the state ends
    // false.
    split.laf.mouseDown (pressAt (split.button, 42, 6.5f, leftButton));
    split.button.setToggleState (true, juce::dontSendNotification); // the click's own flip
    split.laf.buttonClicked (&split.button);
    EXPECT_FALSE (split.button.getToggleState());

    // Height 32 is near the middle of 65 and inside the zone, so the flip stands.
    split.laf.mouseDown (pressAt (split.button, 42, 32, leftButton));
    split.button.setToggleState (true, juce::dontSendNotification);
    split.laf.buttonClicked (&split.button);
    EXPECT_TRUE (split.button.getToggleState());

    ImageKey mute (ControlLooks::Look::MuteButton, false);
    mute.setGeometry (93.0f, 93.0f);
    // The mute zone is the middle 55 % on each axis: at 93 pixels it starts at 20.925 and is 51.15
    // wide.
    EXPECT_EQ (mute.clickZone(), juce::Rectangle<float> (0.225f * 93, 0.225f * 93, 0.55f * 93, 0.55f * 93));

    PanelControls::PanelToggle b;
    b.setBounds (0, 0, 100, 100);
    EXPECT_TRUE (b.hitTest (1, 1));
    // The hit area is relative to the bounds, so 0.2 to 0.8 of 100 pixels hits from x 20 through
    // 79. The left edge at 20 hits and the right edge at 80 does not.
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
        ImageKey laf (ControlLooks::Look::TextButton, false);
        juce::ToggleButton b ("Save");
        b.setLookAndFeel (&laf);
        b.setBounds (0, 0, 120, 30);
        laf.setGeometry (120.0f, 30.0f);
        b.setEnabled (enabled);
        const auto image = b.createComponentSnapshot (b.getLocalBounds(), true, 1.0f);
        // Detached here because laf is destroyed when the lambda returns.
        b.setLookAndFeel (nullptr);
        float brightest = 0.0f;
        for (int y = 6; y < 24; ++y)
            for (int x = 10; x < 110; ++x)
                brightest = std::max (brightest, image.getPixelAt (x, y).getBrightness());
        return brightest;
    };
    // Within 0.06 brightness, the brightest pixel is Palette::ink when enabled and
    // Palette::inkFaint when disabled.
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
    // Each look is given the size it is drawn at; the name labels the trace and the snapshot
    // files.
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
        key.button.setToggleState (false, juce::dontSendNotification);
        const auto off = key.snapshot();
        key.button.setToggleState (true, juce::dontSendNotification);
        const auto on = key.snapshot();
        EXPECT_EQ (off.getWidth(), c.w);
        EXPECT_EQ (off.getHeight(), c.h);
        // The off image must not be all black, and the on image must differ from it in mean
        // brightness.
        EXPECT_GT (imageBrightness (off), 0.0);
        EXPECT_NE (imageBrightness (off), imageBrightness (on));
        // The files are named button_<name>_off and button_<name>_on, for example button_mute_on.
        writeSnapshot (off, juce::String ("button_") + c.name + "_off");
        writeSnapshot (on, juce::String ("button_") + c.name + "_on");
    }
}
