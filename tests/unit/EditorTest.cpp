// The real editor on the real processor, headless: placement, the window size and
// its storage, A/B compare, RND, the mute-row and keyboard shortcuts, the hidden
// InfoDump switch and the menu's guides. Folders are temporary.
#include "TestSupport.h"
#include "Editor/PluginEditor.h"
#include "Engine/AnalyserFeed.h"

using namespace testsupport;

namespace
{
// Each test builds one rig: a temporary documents folder, a processor made inside it, and an
// editor that open() can create again and again on the same processor.
struct EditorRig
{
    // The documents override is set before the processor is made, so whatever the processor reads
    // or writes through that folder stays in the sandbox.
    EditorRig()
    {
        previousDocs = PlatformPaths::commonDocumentsFolder();
        PlatformPaths::setCommonDocumentsOverride (sandbox.file);
        processor = std::make_unique<PluginProcessor>();
    }
    // The editor goes first because it works on the processor. The documents override is put back
    // only after both are gone.
    ~EditorRig()
    {
        editor.reset();
        processor.reset();
        PlatformPaths::setCommonDocumentsOverride (previousDocs);
    }

    // Each call replaces any editor still open with a fresh one, which lets tests check what a
    // reopened editor shows.
    PluginEditor& open()
    {
        editor = std::make_unique<PluginEditor> (*processor);
        return *editor;
    }
    void close() { editor.reset(); }

    juce::File presets() const { return PlatformPaths::presetRootFolder(); }
    ControlPanel& controlPanel() { return editor->controlPanel; }

    // The modifiers are set globally so the button's handler can read them. The synchronous
    // notification makes that handler run before they are cleared again.
    void clickWith (juce::ToggleButton& b, juce::ModifierKeys mods)
    {
        juce::ModifierKeys::currentModifiers = mods;
        b.setToggleState (! b.getToggleState(), juce::sendNotificationSync);
        juce::ModifierKeys::currentModifiers = {};
    }

    // Builds a synthetic mouse event with `on` as both event component and originator, at position
    // `at` (the origin by default), with the given modifiers and click count. Pressure,
    // orientation and tilt are zero.
    juce::MouseEvent mouseEvent (juce::Component& on, juce::ModifierKeys mods, int clicks, juce::Point<float> at = {})
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on,
                 juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), clicks, false };
    }

    TempFolder sandbox;
    juce::File previousDocs;
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
};

using Mods = juce::ModifierKeys;
// The command and alt modifiers together, the base of the mute-row and reset shortcuts below.
const auto commandAlt = Mods::commandModifier | Mods::altModifier;
} // namespace

TEST (Editor, PlacesItsPartsFromTheLayoutAtEverySize)
{
    EditorRig rig;
    auto& e = rig.open();
    struct Case
    {
        int w, h;
        juce::Rectangle<int> knob125, knob250, menu, card, link;
    };
    const Case cases[] = {
        { 1167, 332, { 306, 82, 64, 79 }, { 404, 81, 64, 79 }, { 1133, 2, 31, 18 }, { 233, 34, 700, 265 }, { 140, 238, 420, 26 } },
        { 2334, 664, { 612, 164, 129, 159 }, { 808, 163, 129, 159 }, { 2266, 4, 62, 37 }, { 467, 67, 1400, 531 }, { 280, 478, 840, 53 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.w);
        e.setSize (c.w, c.h);
        EXPECT_EQ (rig.controlPanel().knobFor (ParamIndex::Band125)->slider->getBounds(), c.knob125);
        // Only the position of the 250 Hz knob is checked.
        EXPECT_EQ (rig.controlPanel().knobFor (ParamIndex::Band250)->slider->getBounds().getPosition(), c.knob250.getPosition());
        EXPECT_EQ (e.menuButton.getBounds(), c.menu);
        EXPECT_EQ (e.aboutCard.getBounds(), c.card);
        EXPECT_EQ (e.aboutCard.link.getBounds(), c.link);
    }
    // The card at its own base size.
    e.aboutCard.setSize (500, 250);
    EXPECT_EQ (e.aboutCard.link.getBounds(), juce::Rectangle<int> (100, 225, 300, 25));
    EXPECT_TRUE (e.aboutCard.cardText().startsWith ("FB12 Tesselon v2.0.2\n\nBuild date: "));
    // The tests run without a plugin wrapper, so the last line names no format. formatLine below
    // gives the line each wrapper would produce.
    EXPECT_TRUE (e.aboutCard.cardText().endsWith ("Plug-in for Linux")); // no wrapper here
    for (auto [format, line] : {
             std::pair { "VST3", "VST3 plug-in for Linux" },
             { "LV2", "LV2 plug-in for Linux" },
             { "Standalone", "Standalone application for Linux" },
             { "AudioUnit", "AudioUnit plug-in for Linux" },
         })
        EXPECT_EQ (AboutCard::formatLine (format, "Linux"), line);
    EXPECT_EQ (AboutCard::systemNameWithoutVersion ("Mac OSX 14.2.1"), "Mac OSX");
}

TEST (Editor, OpensAtTheStoredSizeWithinItsLimits)
{
    struct Case
    {
        const char* label;
        juce::var width, height;
        int expectW, expectH;
    };
    const auto largest = PluginEditor::maximumSize();
    // Sizes that are missing, zero, too small, or equal to the old base size all open at 1400 by
    // 399 rather than being clamped. Only sizes that are too large are clamped, and to
    // maximumSize().
    const Case cases[] = {
        { "nothing stored", {}, {}, 1400, 399 },
        { "one side stored", 2334, {}, 1400, 399 },
        { "a side of 0", 2334, 0, 1400, 399 },
        { "twice the size", 2334, 664, 2334, 664 },
        { "too small", 500, 100, 1400, 399 },
        { "the old base size (earlier Default presets)", 1167, 332.5, 1400, 399 },
        { "too large", 100000, 100000, largest.x, largest.y },
        { "a billion", 1e9, 1e9, largest.x, largest.y },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EditorRig rig;
        // A state holding the case's size entries only (a new Default preset carries some).
        auto& tree = rig.processor->getParameterState().state;
        // The loop counts down because removeChild shifts the indices of every later child.
        for (int i = tree.getNumChildren(); --i >= 0;)
            if (tree.getChild (i)["id"].toString().startsWith ("vt_fb12_width") || tree.getChild (i)["id"].toString().startsWith ("vt_fb12_height"))
                tree.removeChild (i, nullptr);
        // A void value in a case adds no entry, so "nothing stored" and "one side stored" really
        // lack those children.
        for (auto [id, value] : { std::pair { "vt_fb12_width", c.width }, { "vt_fb12_height", c.height } })
            if (! value.isVoid())
                tree.appendChild (juce::ValueTree ("EXTRA", { { "id", id }, { "value", value } }), nullptr);
        auto& e = rig.open();
        EXPECT_EQ (e.getWidth(), c.expectW);
        EXPECT_EQ (e.getHeight(), c.expectH);
    }

    // Closing stores the size; the next editor opens at it.
    EditorRig rig;
    // The close below must write the window size into the processor's extra values, which the next
    // open reads.
    rig.open().setSize (1400, 399);
    rig.close();
    EXPECT_EQ ((int) rig.processor->extraValues().windowWidth(), 1400);
    auto& again = rig.open();
    EXPECT_EQ (again.getBounds().getWidth(), 1400);
    EXPECT_EQ (again.getBounds().getHeight(), 399);
}

TEST (Editor, SetDefaultSizeWritesTheDefaultPresetsAndTellsTheHost)
{
    EditorRig rig;
    const auto defaultFile = rig.presets().getChildFile ("Default.FB12preset");
    // A Default preset without size entries, dot-named files at any depth (the
    // user's, whatever they are) and a link to a Default outside the library.
    {
        // A processor made with DefaultPreset::skip gives a state without size entries, and that
        // state becomes the Default preset on disk.
        PluginProcessor bare (PluginProcessor::DefaultPreset::skip);
        juce::MemoryBlock bytes;
        bare.getStateInformation (bytes);
        defaultFile.replaceWithData (bytes.getData(), bytes.getSize());
    }
    // The dot-named files at the top and two levels deep, and the Default behind the linked
    // folder, must all keep their contents.
    const auto dotted = rig.presets().getChildFile ("._Default.FB12preset");
    const auto deepDotted = rig.presets().getChildFile ("A/B/.x.FB12preset");
    deepDotted.getParentDirectory().createDirectory();
    dotted.replaceWithText ("junk");
    deepDotted.replaceWithText ("junk");
    const auto outside = rig.sandbox.file.getChildFile ("elsewhere/Default.FB12preset");
    outside.getParentDirectory().createDirectory();
    outside.replaceWithText ("not ours");
    outside.getParentDirectory().createSymbolicLink (rig.presets().getChildFile ("Linked"), false);

    auto& e = rig.open();
    e.setSize (1400, 399);
    auto entries = [&] {
        juce::MemoryBlock bytes;
        defaultFile.loadFileAsData (bytes);
        return testsupport::stateText (bytes);
    };
    // The InfoDump parameter's value is noted here so the host notification further down can be
    // seen as a change to it.
    const float dumpBefore = parameterOf (*rig.processor, ParamIndex::InfoDump).getValue();

    // The first request writes 1167.0 by 332.5 even though the window is 1400 wide, and the
    // processor's stored width stays 1400. The second request, below, writes the window's own 1400
    // by 399.
    e.handleMenuResult (PluginEditor::menuSetDefaultSize);
    EXPECT_TRUE (entries().contains ("<EXTRA id=\"vt_fb12_width\" value=\"1167.0\"/>")) << entries();
    EXPECT_TRUE (entries().contains ("<EXTRA id=\"vt_fb12_height\" value=\"332.5\"/>"));
    EXPECT_EQ (dotted.loadFileAsString(), "junk");
    EXPECT_EQ (deepDotted.loadFileAsString(), "junk");
    EXPECT_EQ (outside.loadFileAsString(), "not ours");
    EXPECT_EQ ((int) rig.processor->extraValues().windowWidth(), 1400);

    e.handleMenuResult (PluginEditor::menuSetDefaultSize);
    EXPECT_TRUE (entries().contains ("<EXTRA id=\"vt_fb12_width\" value=\"1400.0\"/>"));
    EXPECT_TRUE (entries().contains ("<EXTRA id=\"vt_fb12_height\" value=\"399.0\"/>"));

    // The host hears of it through one flip of the hidden switch per request.
    e.timerCallback (0);
    pumpMessages();
    const float dumpAfter = parameterOf (*rig.processor, ParamIndex::InfoDump).getValue();
    EXPECT_NE (dumpAfter, dumpBefore);
    e.timerCallback (0);
    pumpMessages();
    EXPECT_EQ (parameterOf (*rig.processor, ParamIndex::InfoDump).getValue(), dumpAfter);
    // The switch is there only to move the parameter. Its bounds are empty, so it never shows on
    // screen.
    EXPECT_TRUE (e.infoDumpSwitch.getBounds().isEmpty());
    EXPECT_FALSE (e.infoDumpSwitch.isShowing() && ! e.infoDumpSwitch.getBounds().isEmpty());

    // With no Default preset nothing on disk changes.
    defaultFile.deleteFile();
    rig.presets().getChildFile ("Keep.FB12preset").replaceWithText ("keep");
    // With the Default preset deleted, a request must neither create it again nor touch other
    // presets.
    e.handleMenuResult (PluginEditor::menuSetDefaultSize);
    EXPECT_FALSE (defaultFile.exists());
    EXPECT_EQ (rig.presets().getChildFile ("Keep.FB12preset").loadFileAsString(), "keep");
}

TEST (Editor, CompareSlotsKeepAndRestoreWholeStates)
{
    EditorRig rig;
    rig.open();
    auto& p = *rig.processor;
    auto& ab = *rig.controlPanel().toggleOfKind (PanelLayout::Kind::AbSelectButton)->button;
    // Focus is set to 40 while slot A is active, and it is that value the switches below must give
    // back.
    setParameter (p, ParamIndex::Focus, 40.0f);

    rig.clickWith (ab, {}); // to B: slot B is empty, the settings stay
    EXPECT_EQ (p.compareSlots.active(), 1);
    EXPECT_FALSE (p.compareSlots.slot (0).isEmpty());
    EXPECT_EQ (p.getMirror (ParamIndex::Focus), 40.0f);
    setParameter (p, ParamIndex::Focus, -60.0f);

    rig.clickWith (ab, {}); // back to A
    EXPECT_EQ (p.compareSlots.active(), 0);
    EXPECT_EQ (p.getMirror (ParamIndex::Focus), 40.0f);
    rig.clickWith (ab, {}); // and to B again
    EXPECT_EQ (p.getMirror (ParamIndex::Focus), -60.0f);

    // The copy key fills the slot not in use; a click leaves its light as it was.
    p.compareSlots.slot (0).reset();
    auto& copyKey = *rig.controlPanel().toggleOfKind (PanelLayout::Kind::AbCopyButton)->button;
    const bool lit = copyKey.getToggleState();
    // The click's effect is delivered through the message queue, so the queue is pumped before
    // anything is checked.
    copyKey.triggerClick();
    pumpMessages();
    EXPECT_EQ (copyKey.getToggleState(), lit);
    // A bare processor decodes the slot's bytes to show which settings the slot holds.
    PluginProcessor fromSlot (PluginProcessor::DefaultPreset::skip);
    fromSlot.setStateInformation (p.compareSlots.slot (0).getData(), (int) p.compareSlots.slot (0).getSize());
    EXPECT_EQ (fromSlot.getMirror (ParamIndex::Focus), -60.0f);

    // Closed and reopened with B active: the selector shows B, and the next
    // click goes to A without storing B's settings over A's snapshot.
    setParameter (p, ParamIndex::Focus, 10.0f);
    rig.close();
    rig.open();
    auto& reopened = *rig.controlPanel().toggleOfKind (PanelLayout::Kind::AbSelectButton)->button;
    EXPECT_TRUE (reopened.getToggleState());
    rig.clickWith (reopened, {});
    EXPECT_EQ (p.compareSlots.active(), 0);
    EXPECT_EQ (p.getMirror (ParamIndex::Focus), -60.0f); // A's snapshot, filled by the copy key
    fromSlot.setStateInformation (p.compareSlots.slot (1).getData(), (int) p.compareSlots.slot (1).getSize());
    EXPECT_EQ (fromSlot.getMirror (ParamIndex::Focus), 10.0f);
}

TEST (Editor, EachCompareSlotKeepsItsPresetNameAndModifiedMark)
{
    EditorRig rig;
    rig.open();
    auto& p = *rig.processor;
    auto& manager = rig.controlPanel().presetBrowser;
    auto& ab = *rig.controlPanel().toggleOfKind (PanelLayout::Kind::AbSelectButton)->button;
    // Focus is set before saving, so each preset file holds its own Focus value, and the load
    // makes the preset current in the browser.
    const auto loadPreset = [&] (const char* name, float focus) {
        setParameter (p, ParamIndex::Focus, focus);
        const auto file = rig.presets().getChildFile (juce::String (name) + ".FB12preset");
        juce::MemoryBlock bytes;
        p.getStateInformation (bytes);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        manager.loadPresetIntoProcessor (file);
        manager.library.watchForEdits(); // the watch starts a second after the load
    };
    // The name shown is the text of the browser's name button.
    const auto nameShown = [&] { return manager.nameStrip.nameBox.getButtonText(); };

    loadPreset ("Kick Punch", 5.0f);
    rig.clickWith (ab, {}); // to B, a copy of A
    // After the switch the watch is restarted by hand, as the load's own delayed start would do.
    manager.library.watchForEdits();
    setParameter (p, ParamIndex::Focus, 30.0f); // an edit in B, switched away from within its tick
    rig.clickWith (ab, {});                     // to A: unmodified
    EXPECT_FALSE (p.isModified());
    EXPECT_EQ (nameShown(), "Kick Punch");
    setParameter (p, ParamIndex::Focus, 7.0f); // the switch's own load is no edit ...
    // A processor tick after a setting is applied is not counted as an edit because the watch was
    // not restarted after the switch.
    p.timerCallback (0);
    EXPECT_FALSE (p.isModified());
    manager.library.watchForEdits(); // ... but an edit after it is
    // Loading a new preset while A is active changes A's name only; B keeps Kick Punch with its
    // edit.
    loadPreset ("Snare Crack", 9.0f);

    rig.clickWith (ab, {}); // to B: Kick Punch, modified
    EXPECT_TRUE (p.isModified());
    EXPECT_EQ (nameShown(), "Kick Punch");
    EXPECT_EQ (p.getMirror (ParamIndex::Focus), 30.0f);
    rig.clickWith (ab, {}); // to A: Snare Crack, unmodified
    EXPECT_FALSE (p.isModified());
    EXPECT_EQ (nameShown(), "Snare Crack");
    rig.clickWith (ab, {});
    EXPECT_TRUE (p.isModified());
}

TEST (Editor, TheStandaloneKeepsBothCompareSlotsAndTheActiveOne)
{
    TempFolder folder;
    const auto file = folder.file.getChildFile ("Compare.settings");
    std::vector<float> focusOfSlot;
    {
        EditorRig rig;
        auto& p = *rig.processor;
        // keepIn names the file where the slots are kept. Leaving this block destroys the rig,
        // after which the file must hold both slots and the active index.
        p.compareSlots.keepIn (file);
        rig.open();
        auto& ab = *rig.controlPanel().toggleOfKind (PanelLayout::Kind::AbSelectButton)->button;
        setParameter (p, ParamIndex::Focus, 20.0f);
        rig.clickWith (ab, {}); // B
        setParameter (p, ParamIndex::Focus, -20.0f);
        rig.clickWith (ab, {}); // A
        rig.clickWith (ab, {}); // B, the one in use at the end
    }
    const auto restoredFocus = [] (const juce::MemoryBlock& bytes) {
        PluginProcessor fromSlot (PluginProcessor::DefaultPreset::skip);
        fromSlot.setStateInformation (bytes.getData(), (int) bytes.getSize());
        return fromSlot.getMirror (ParamIndex::Focus);
    };
    CompareSlots restored;
    restored.keepIn (file);
    // restore returns an empty string on success and otherwise a message saying what went wrong.
    EXPECT_EQ (restored.restore(), "");
    EXPECT_EQ (restored.active(), 1);
    EXPECT_EQ (restoredFocus (restored.slot (0)), 20.0f);
    EXPECT_EQ (restoredFocus (restored.slot (1)), -20.0f);

    // A damaged file changes nothing and says why; the file stays for the user.
    for (auto damaged : { "<FB12Compare active=\"1\" a=\"%%%\"/>", "<other/>", "not xml" })
    {
        file.replaceWithText (damaged);
        CompareSlots slots;
        // A known slot, four bytes of "keep", shows whether a failed restore touched anything.
        slots.slot (0).append ("keep", 4);
        slots.keepIn (file);
        EXPECT_NE (slots.restore(), "") << damaged;
        EXPECT_EQ (slots.slot (0).toString(), "keep");
        EXPECT_EQ (slots.active(), 0);
        EXPECT_EQ (file.loadFileAsString(), damaged);
    }
}

TEST (Editor, RandomQSetFollowsTheClockSecondAndTravelsWithTheState)
{
    // The table depends only on the second it is drawn from: the same second gives the same table,
    // and the next second gives a different one.
    const auto a = ControlPanel::drawRandomQTable (1765000000), b = ControlPanel::drawRandomQTable (1765000000);
    const auto c = ControlPanel::drawRandomQTable (1765000001);
    EXPECT_EQ (a, b);
    EXPECT_NE (a, c);
    // The seconds at zero and at the largest 32-bit value test the extremes; every value must stay
    // within the half-open range checked below.
    for (auto seconds : { (juce::int64) 0, (juce::int64) 1765000000, (juce::int64) 2147483647 })
        for (float q : ControlPanel::drawRandomQTable (seconds))
        {
            EXPECT_GE (q, 1.9318516f);
            EXPECT_LT (q, 5.7368564f);
        }

    EditorRig rig;
    rig.open();
    rig.clickWith (*rig.controlPanel().toggleFor (ParamIndex::QRnd)->button, {});
    EXPECT_TRUE (rig.processor->isOn (ParamIndex::QRnd));
    // Turning on QRnd turns the QA table off.
    EXPECT_FALSE (rig.processor->isOn (ParamIndex::QA)); // one table at a time
    const auto drawn = rig.processor->getRandomQTable();
    juce::MemoryBlock saved;
    rig.processor->getStateInformation (saved);
    PluginProcessor other (PluginProcessor::DefaultPreset::skip);
    other.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (other.getRandomQTable(), drawn);
    // The drawn table is kept in the extra values one value per band, and index 13 is checked
    // against it.
    EXPECT_EQ ((float) *rig.processor->extraValues().randomQ (13), drawn[13]);
}

TEST (Editor, MuteRowShortcutsSetOrLocallyInvertTheRows)
{
    EditorRig rig;
    rig.open();
    auto& p = *rig.processor;
    auto mute = [&] (int band) -> juce::ToggleButton& { return *rig.controlPanel().toggleFor (bandMuteParam (band))->button; };

    // A command-alt left click on the 250 Hz mute sets its whole row to its new value: bands 0, 2,
    // 4, 6, 8 and 10 come on and the others stay off.
    rig.clickWith (mute (2), commandAlt | Mods::leftButtonModifier); // "M 250": the upper row follows
    for (int band = 0; band < 12; ++band)
        EXPECT_EQ (p.isOn (bandMuteParam (band)), band % 2 == 0) << band;
    // With the right button both rows follow, so every one of the twelve bands ends off.
    rig.clickWith (mute (2), commandAlt | Mods::rightButtonModifier); // both rows follow "M 250" off
    for (int band = 0; band < 12; ++band)
        EXPECT_FALSE (p.isOn (bandMuteParam (band))) << band;

    // Shift inverts the other five of the row in the sound only.
    setParameter (p, ParamIndex::Band125, 1.0f);
    setParameter (p, ParamIndex::Blend, 1.0f);
    p.prepareToPlay (48000.0, 512);
    // Each render processes 9600 samples of a 125 Hz sine in 512-sample blocks, then measures the
    // RMS of the second half only, skipping the start-up.
    auto render = [&] { auto in = makeSine (2, 9600, 125.0, 48000.0, 0.5); processInBlocks (p, in, 512); return in.getRMSLevel (0, 4800, 4800); };
    const double before = render();
    juce::MemoryBlock stateBefore;
    p.getStateInformation (stateBefore);
    // Shift inverts the other bands of the row on screen and in the sound, while the parameters
    // keep their values.
    rig.clickWith (mute (2), Mods::shiftModifier | commandAlt | Mods::leftButtonModifier);
    EXPECT_TRUE (mute (0).getToggleState());                               // on screen
    EXPECT_EQ (p.getMirror (bandMuteParam (0)), 1.0f);                     // in the sound
    // The mute shows on screen and in the mirror, but the host-facing parameter is unchanged, so a
    // saved state still holds the old value.
    EXPECT_FALSE (parameterOf (p, ParamIndex::Mute125).getValue() > 0.5f); // not the parameter
    const double after = render();
    EXPECT_LT (after, 0.5 * before) << "the 125 Hz band is muted in the sound";
    juce::MemoryBlock stateAfter;
    p.getStateInformation (stateAfter);
    PluginProcessor reloaded (PluginProcessor::DefaultPreset::skip);
    reloaded.setStateInformation (stateAfter.getData(), (int) stateAfter.getSize());
    EXPECT_FALSE (reloaded.isOn (ParamIndex::Mute125)) << "a saved preset keeps the old value";
}

TEST (Editor, TabWalksTheBandsAndDoubleClicksReset)
{
    EditorRig rig;
    rig.open();
    auto& controlPanel = rig.controlPanel();
    const juce::KeyPress tab (juce::KeyPress::tabKey), shiftTab (juce::KeyPress::tabKey, Mods::shiftModifier, 0);
    controlPanel.currentBand = 11; // 5600 Hz
    // Tab wraps from the last band, 11, to band 0, and shift-tab wraps back. Both report the key
    // as used; any other key is passed on.
    EXPECT_TRUE (controlPanel.keyPressed (tab, controlPanel.bandKnobs[11]));
    EXPECT_EQ (controlPanel.currentBand, 0);
    EXPECT_TRUE (controlPanel.keyPressed (shiftTab, controlPanel.bandKnobs[0]));
    EXPECT_EQ (controlPanel.currentBand, 11);
    EXPECT_FALSE (controlPanel.keyPressed (juce::KeyPress ('a'), controlPanel.bandKnobs[0]));

    auto& knob700 = *controlPanel.bandKnobs[5];
    // A press on a band knob makes that knob's band the current one.
    controlPanel.mouseDown (rig.mouseEvent (knob700, {}, 1));
    EXPECT_EQ (controlPanel.currentBand, 5);
    // A shift double-click on a knob resets only that knob. The message pump delivers the change,
    // and the mirror then reads 0.5.
    controlPanel.mouseDoubleClick (rig.mouseEvent (knob700, Mods::shiftModifier, 2));
    pumpMessages();
    EXPECT_FLOAT_EQ (rig.processor->getMirror (ParamIndex::Band700), 0.5f);

    setParameter (*rig.processor, ParamIndex::Band4000, 0.8f);
    // A command-alt double-click on the panel itself resets all twelve band gains, and their
    // mirrors read 0.
    controlPanel.mouseDoubleClick (rig.mouseEvent (controlPanel, commandAlt, 2));
    pumpMessages();
    for (int band = 0; band < 12; ++band)
        EXPECT_EQ (rig.processor->getMirror (bandGainParam (band)), 0.0f) << band;
}

TEST (Editor, InAHostOnlyTextFieldsAndTheOpenBrowserTakeTheKeyboard)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto& browser = rig.controlPanel().presetBrowser;
    auto& knob = *rig.controlPanel().bandKnobs[0];
    // A component takes the keyboard if a click on it grabs focus or if it wants focus at all.
    const auto takes = [] (juce::Component& c) { return c.getMouseClickGrabsKeyboardFocus() || c.getWantsKeyboardFocus(); };

    // The host keyboard handling is active in the tests, so only text fields and the open browser
    // may take keys.
    ASSERT_TRUE (editor.hostKeyboard.isActive()); // the tests are no Standalone
    EXPECT_FALSE (takes (knob));
    EXPECT_FALSE (takes (browser));
    EXPECT_FALSE (takes (browser.nameStrip.nameBox));
    juce::TextEditor field;
    EXPECT_TRUE (editor.mayTakeKeyboard (&field));

    // Opening the browser lets its tree and list take the keyboard. The knobs still do not.
    browser.setBrowserOpen (true);
    EXPECT_TRUE (browser.tree.getWantsKeyboardFocus() && browser.tree.getMouseClickGrabsKeyboardFocus());
    EXPECT_TRUE (browser.list.getWantsKeyboardFocus());
    EXPECT_FALSE (takes (knob));

    // Escape closes it, and the lists stop taking the keyboard.
    EXPECT_TRUE (browser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &browser.list));
    EXPECT_FALSE (browser.isBrowserOpen());
    EXPECT_FALSE (takes (browser.tree));
    EXPECT_FALSE (takes (browser.list));
}

TEST (Editor, OsTypeShowsOnlyWithOversamplingAndBlendFollowsParDelta)
{
    EditorRig rig;
    auto& e = rig.open();
    auto& osType = *rig.controlPanel().knobFor (ParamIndex::OsType)->slider;
    EXPECT_FALSE (osType.isVisible());
    // The OsType knob shows only while OsOn is set.
    rig.clickWith (*rig.controlPanel().toggleFor (ParamIndex::OsOn)->button, {});
    EXPECT_TRUE (osType.isVisible());
    rig.close();
    // A newly opened editor must show the knob at once when OsOn is already on.
    rig.open();
    EXPECT_TRUE (rig.controlPanel().knobFor (ParamIndex::OsType)->slider->isVisible()) << "from the first frame";
    juce::ignoreUnused (e);

    auto& blendLook = *rig.controlPanel().knobFor (ParamIndex::Blend)->look;
    // The Blend knob's look is in parallel mode by default; turning on ParDelta switches that mode
    // off.
    EXPECT_TRUE (blendLook.parallelMode);
    rig.clickWith (*rig.controlPanel().toggleFor (ParamIndex::ParDelta)->button, {});
    EXPECT_FALSE (blendLook.parallelMode);
    // Every control is named for screen readers.
    for (auto& k : rig.controlPanel().knobs)
        EXPECT_TRUE (k.slider->getTitle().isNotEmpty());
    EXPECT_EQ (rig.controlPanel().knobFor (ParamIndex::Band700)->slider->getTitle(), "700 Hz");
}

TEST (Editor, AFineDragShowsTheFinerValue)
{
    EditorRig rig;
    auto& e = rig.open();
    // The knobs' looks are joined to their sliders during painting, so a snapshot is taken before
    // the look is used.
    e.createComponentSnapshot (e.getLocalBounds());                   // a first paint joins each knob to its look
    auto& knob = *rig.controlPanel().knobFor (ParamIndex::HighBloom); // steps of 0.01 %, shown to 0.1 %
    const auto normal = knob.slider->getTextFromValue (0.1234);
    // A shift left-button press starts a fine drag, during which the value text shows one more
    // decimal, two instead of one.
    knob.look->mouseDown (rig.mouseEvent (*knob.slider, juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier), 1));
    EXPECT_EQ (knob.slider->getTextFromValue (0.1234), "12.34  ");
    // Releasing the mouse brings back the normal text, with one decimal.
    knob.look->mouseUp (rig.mouseEvent (*knob.slider, {}, 1));
    EXPECT_EQ (knob.slider->getTextFromValue (0.1234), normal);
    EXPECT_EQ (normal, "12.3  ");
}

TEST (Editor, OneValueBoxShowsAtATime)
{
    EditorRig rig;
    rig.open();
    auto& a = *rig.controlPanel().knobFor (ParamIndex::Band700)->look;
    auto& b = *rig.controlPanel().knobFor (ParamIndex::Band1000)->look;
    // The value box fades in over timer ticks, and six ticks are enough to reach full alpha.
    a.showValueBox();
    for (int tick = 0; tick < 6; ++tick)
        a.timerCallback (PanelControls::FilmstripKnob::fadeInTimer);
    ASSERT_EQ (a.getValueBoxAlpha(), 1.0f);
    // The pointer moves on to the next knob: the first box goes at once.
    b.showValueBox();
    EXPECT_EQ (a.getValueBoxAlpha(), 0.0f);
    // After a single tick the new box has started to fade in.
    b.timerCallback (PanelControls::FilmstripKnob::fadeInTimer);
    EXPECT_GT (b.getValueBoxAlpha(), 0.0f);
}

TEST (Editor, MenuOpensTheGuideOfEachItemOrSaysItIsMissing)
{
    EditorRig rig;
    auto& e = rig.open();
    juce::Array<juce::File> opened;
    int dialogs = 0;
    // The two static hooks are replaced so nothing is really opened and no dialog blocks. They are
    // put back further down.
    const auto previousOpen = PluginEditor::openDocument;
    const auto previousDialog = PluginEditor::showNoFileDialog;
    PluginEditor::openDocument = [&] (const juce::File& f) { opened.add (f); return true; };
    juce::StringArray missing;
    PluginEditor::showNoFileDialog = [&] (PluginEditor&, const juce::File& guide) { ++dialogs; missing.add (guide.getFileName()); };

    const auto guides = rig.sandbox.file.getChildFile ("Vantorra/FB12 Tesselon/User Guides");
    // Ids 3 to 14 are the twelve guide items. No guides exist yet, so each one must bring up the
    // missing-file dialog and none may open a document.
    for (int id = 3; id <= 14; ++id)
        e.handleMenuResult (id);
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_EQ (dialogs, 12);
    EXPECT_EQ (missing[0], "FB12 Tesselon User Guide-EN.pdf");

    struct Case
    {
        int id;
        const char* name;
    };
    const Case cases[] = {
        { 8, "FB12 Tesselon User Guide-JA_D.pdf" },
        { 10, "FB12 Tesselon Quick Guide-DE.pdf" },
        { 3, "FB12 Tesselon User Guide-EN.pdf" },
        { 12, "FB12 Tesselon Quick Guide-EN_D.pdf" },
    };
    // Each case creates its guide just before its menu item is chosen, and that item must open
    // exactly that file and nothing else.
    guides.createDirectory();
    for (const auto& c : cases)
    {
        guides.getChildFile (c.name).replaceWithText ("%PDF-1.4");
        opened.clear();
        e.handleMenuResult (c.id);
        EXPECT_EQ (opened, juce::Array<juce::File> ({ guides.getChildFile (c.name) })) << c.id;
    }
    // A folder where a guide should be is missing too.
    guides.getChildFile ("FB12 Tesselon User Guide-DE.pdf").createDirectory();
    e.handleMenuResult (4);
    EXPECT_EQ (dialogs, 13);

    PluginEditor::openDocument = previousOpen;
    PluginEditor::showNoFileDialog = previousDialog;

    // What the alert says: the guide, every folder looked in, how to install them.
    const auto message = PluginEditor::missingGuideMessage ("FB12 Tesselon Quick Guide-DE.pdf");
    EXPECT_TRUE (message.startsWith ("'FB12 Tesselon Quick Guide-DE.pdf' is not installed")) << message;
    for (const auto& folder : PlatformPaths::guideFolders())
        EXPECT_TRUE (message.contains (folder.getFullPathName())) << message;
    EXPECT_TRUE (message.contains ("make install-user") && message.contains ("package")) << message;

    // The menu: items, ids and order; its text grows with the window.
    const auto menu = e.makeMainMenu();
    // The iterator lists only the top level. Items with id 0 and text are submenus, and the item
    // with empty text and id 0 is the separator.
    juce::PopupMenu::MenuItemIterator it (menu);
    juce::StringArray top;
    while (it.next())
        top.add (it.getItem().text + ":" + juce::String (it.getItem().itemID));
    EXPECT_EQ (top, juce::StringArray ({ "About:1", "Manuals:0", "Set Default Size:15", ":0", "Match Level:16", "Response:17" }));
    // The manuals: a language, its dark and print guides, each with the id of its file.
    juce::StringArray manuals;
    // The walk recurses into each submenu, building paths such as "Manuals/EN/Dark/". Only leaves
    // under Manuals are listed.
    std::function<void (const juce::PopupMenu&, const juce::String&)> walk = [&] (const juce::PopupMenu& m, const juce::String& path) {
        for (juce::PopupMenu::MenuItemIterator item (m); item.next();)
        {
            const auto& i = item.getItem();
            if (i.subMenu != nullptr)
                walk (*i.subMenu, path + i.text + "/");
            else if (path.startsWith ("Manuals/"))
                manuals.add (path.fromFirstOccurrenceOf ("Manuals/", false, false) + i.text + ":" + juce::String (i.itemID));
        }
    };
    walk (menu, {});
    EXPECT_EQ (manuals.joinIntoString (" "), "EN/Dark/User Guide:6 EN/Dark/Quick Guide:12 EN/Print/User Guide:3 EN/Print/Quick Guide:9 "
                                             "DE/Dark/User Guide:7 DE/Dark/Quick Guide:13 DE/Print/User Guide:4 DE/Print/Quick Guide:10 "
                                             "JA/Dark/User Guide:8 JA/Dark/Quick Guide:14 JA/Print/User Guide:5 JA/Print/Quick Guide:11");
    // At a window height of 400 the menu font is 0.05 × 400 = 20, and the test expects an item
    // height of 27 from it.
    e.setSize (1404, 400);
    PopupMenuLookAndFeel look;
    look.menuFontHeight = 0.05f * 400.0f;
    int w = 0, h = 0;
    look.getIdealPopupMenuItemSize ("About", false, 10, w, h);
    EXPECT_EQ (h, 27);
}

TEST (Editor, ClicksOutsideCloseTheBrowserAndTheCard)
{
    EditorRig rig;
    auto& e = rig.open();
    auto& browser = rig.controlPanel().presetBrowser;
    browser.setBrowserOpen (true);
    // The click's own position decides, wherever the pointer is by the time the
    // event is handled: one inside the browser keeps it open, one outside closes it.
    const auto insideBrowser = e.getLocalPoint (&browser, browser.getLocalBounds().getCentre()).toFloat();
    e.mouseDown (rig.mouseEvent (e, {}, 1, insideBrowser));
    EXPECT_TRUE (browser.isBrowserOpen());
    e.mouseDown (rig.mouseEvent (e, {}, 1)); // the corner, nowhere near the panel
    EXPECT_FALSE (browser.isBrowserOpen());

    // Choosing About raises showRequest and keeps a backdrop image. The card shows only on the
    // next timer tick, and the control panel is hidden while it shows.
    e.handleMenuResult (PluginEditor::menuAbout);
    EXPECT_EQ (e.aboutCard.showRequest, 1);
    EXPECT_TRUE (e.backdrop.isValid());
    e.timerCallback (0);
    EXPECT_TRUE (e.aboutCard.isVisible());
    EXPECT_FALSE (rig.controlPanel().isVisible());
    // A click anywhere with the card up takes it away on the next tick and shows the control panel
    // again.
    e.mouseDown (rig.mouseEvent (e, {}, 1));
    e.timerCallback (0);
    EXPECT_FALSE (e.aboutCard.isVisible());
    EXPECT_TRUE (rig.controlPanel().isVisible());
    // The version stored in the extra values is this editor's version.
    EXPECT_EQ (rig.processor->extraValues().editorVersion(), "2.0.2");
}

TEST (Install, PutsEveryPieceForTheUserAndAValidGuideBehindEveryManualsMenuItem)
{
    // A user's install without root, made into a temporary home.
    TempFolder target;
    const auto home = target.file.getChildFile ("home");
    home.createDirectory();
    juce::ChildProcess install;
    // The install script runs with HOME pointed at the temporary folder and XDG_DATA_HOME set
    // empty, so the data files are expected under HOME's .local/share.
    const juce::String command = "env HOME='" + home.getFullPathName() + "' XDG_DATA_HOME= '" + juce::String (FB12_SOURCE_DIR) + "/scripts/install.sh'";
    ASSERT_TRUE (install.start (juce::StringArray { "/bin/sh", "-c", command }));
    const auto log = install.readAllProcessOutput();
    // Installation is given 60 s. Its output is written to the failure message if the exit code is
    // not zero.
    ASSERT_TRUE (install.waitForProcessToFinish (60000));
    ASSERT_EQ (install.getExitCode(), 0u) << log;
    EXPECT_TRUE (home.getChildFile (".vst3/FB12 Tesselon.vst3").isDirectory());
    EXPECT_TRUE (home.getChildFile (".lv2/FB12 Tesselon.lv2").isDirectory());
    const auto data = home.getChildFile (".local/share");
    // Both launchers must be plain files without an extension.
    for (auto* program : { ".local/bin/fb12", ".local/bin/fb12-tesselon" })
        EXPECT_TRUE (home.getChildFile (program).hasFileExtension ("") && home.getChildFile (program).existsAsFile()) << program;
    const auto desktopEntry = data.getChildFile ("applications/fb12-tesselon.desktop").loadFileAsString();
    EXPECT_TRUE (desktopEntry.contains ("Exec=\"" + home.getChildFile (".local/bin/fb12-tesselon").getFullPathName() + "\""));
    EXPECT_TRUE (data.getChildFile ("icons/hicolor/scalable/apps/fb12-tesselon.svg").existsAsFile());

    // The editor finds the guides in the user's data folder when the library is not
    // redirected.
    EditorRig rig;
    // While an instance lives, the guides are looked for in the installed data folder:
    // FB12_COMMON_DOCUMENTS is unset and the documents override is cleared.
    struct UserDataFolder
    {
        explicit UserDataFolder (const juce::File& data)
        {
            setenv ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1);
            unsetenv ("FB12_COMMON_DOCUMENTS");
            PlatformPaths::setCommonDocumentsOverride ({});
        }
        ~UserDataFolder()
        {
            // FB12_COMMON_DOCUMENTS is set again only if it had a value. The documents override is
            // put back by the rig's destructor, which runs after this one because the rig was
            // declared first.
            setenv ("XDG_DATA_HOME", previousData.toRawUTF8(), 1);
            if (previousCommon.isNotEmpty())
                setenv ("FB12_COMMON_DOCUMENTS", previousCommon.toRawUTF8(), 1);
        }
        // Member initialisers run before the constructor body, so they capture the environment
        // before the constructor changes it.
        juce::String previousData = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        juce::String previousCommon = juce::SystemStats::getEnvironmentVariable ("FB12_COMMON_DOCUMENTS", {});
    };
    const UserDataFolder userData (data);
    auto& editor = rig.open();
    for (int id = 3; id <= 14; ++id)
    {
        // Each guide id must lead to an installed PDF of more than 20000 bytes that starts with
        // the PDF signature.
        const auto guide = editor.guideFor (id);
        SCOPED_TRACE (guide.getFullPathName());
        ASSERT_TRUE (guide.existsAsFile());
        juce::MemoryBlock bytes;
        guide.loadFileAsData (bytes);
        const auto text = juce::String::fromUTF8 ((const char*) bytes.getData(), juce::jmin (8, (int) bytes.getSize()));
        EXPECT_TRUE (text.startsWith ("%PDF-"));
        EXPECT_GT (bytes.getSize(), 20000u);
        juce::ChildProcess info;
        // An external PDF info tool must read each guide and report at least one page.
        ASSERT_TRUE (info.start (juce::StringArray { "pdfinfo", guide.getFullPathName() }));
        const auto details = info.readAllProcessOutput();
        info.waitForProcessToFinish (20000);
        EXPECT_EQ (info.getExitCode(), 0u) << details;
        EXPECT_GE (details.fromFirstOccurrenceOf ("Pages:", false, false).trim().getIntValue(), 1) << details;
    }
}

TEST (Editor, EveryControlGivesScreenReadersItsNameAndValue)
{
    // The framework's handlers report a control's title and, for a slider, the text
    // of its value, for a switch "On" or "Off" (headless they cannot be asked: the
    // components have no window). Each control is titled by its parameter and shows
    // the parameter's own value text.
    EditorRig rig;
    auto& e = rig.open();
    auto& state = rig.processor->getParameterState();
    for (auto& k : rig.controlPanel().knobs)
    {
        // A control's component name is its parameter's id, which is how each knob is matched to
        // its parameter.
        auto* parameter = state.getParameter (k.slider->getName());
        SCOPED_TRACE (k.slider->getName().toStdString());
        EXPECT_EQ (k.slider->getTitle(), parameter->getName (100));
        EXPECT_EQ (k.slider->getTextFromValue (k.slider->getValue()), parameter->getCurrentValueAsText());
        // The tooltip: the panel's words and the value in units.
        EXPECT_TRUE (k.slider->getTooltip().startsWith (parameterTooltip (k.layout->parameter, (float) k.slider->getValue())))
            << k.slider->getTooltip();
    }
    for (auto& t : rig.controlPanel().toggles)
    {
        // Toggles without a parameter, such as the compare buttons, are skipped.
        if (t.layout->parameter == PanelLayout::noParameter)
            continue;
        auto* parameter = state.getParameter (t.button->getName());
        SCOPED_TRACE (t.button->getName().toStdString());
        EXPECT_EQ (t.button->getTitle(), parameter->getName (100));
        EXPECT_TRUE (t.button->isToggleable());
        // A toggle shows on when its parameter's normalised value is at least 0.5.
        EXPECT_EQ (t.button->getToggleState(), parameter->getValue() >= 0.5f);
        EXPECT_EQ (t.button->getTooltip(), parameterTooltip (t.layout->parameter, t.button->getToggleState() ? 1.0f : 0.0f));
    }
    EXPECT_EQ (e.menuButton.getTooltip(), "Menu");
    // The browser's rows: the preset's and the folder's names.
    auto& browser = e.controlPanel.presetBrowser;
    ASSERT_GT (browser.listModel.getNumRows(), 0);
    // Row 0's accessible name is the first listed file's name without its extension.
    EXPECT_EQ (browser.listModel.getNameForRow (0), browser.listModel.files[0].getFileNameWithoutExtension());
    // The preset root's tree item is found, and its accessible name must be the folder's name.
    auto* folder = PresetBrowser::findItemForDir (browser.rootItem.get(), rig.presets());
    ASSERT_NE (folder, nullptr);
    EXPECT_EQ (folder->getAccessibilityName(), rig.presets().getFileName());
}

namespace
{
// asPreset chooses the preset form of the state, writeState, rather than the session form,
// getStateInformation. The result tells whether the key appears in that state's text.
bool stateHolds (PluginProcessor& p, const char* key, bool asPreset)
{
    juce::MemoryBlock state;
    if (asPreset)
        p.writeState (state);
    else
        p.getStateInformation (state);
    return stateText (state).contains (key);
}

// Delivers messages until the overlay shows a curve other than before (or 5 s pass).
std::shared_ptr<const ResponseCurve::Curve> nextCurve (ResponseOverlay& overlay, const ResponseCurve::Curve* before)
{
    // 500 tries with 10 ms sleeps give about 5 s. nullptr means no new curve arrived.
    for (int i = 0; i < 500; ++i)
    {
        pumpMessages();
        // Pointer identity is compared, so a newly computed curve counts even if its values equal
        // the old ones.
        if (auto c = overlay.shownCurve(); c != nullptr && c.get() != before)
            return c;
        juce::Thread::sleep (10);
    }
    return nullptr;
}
} // namespace

TEST (Editor, ResponseOverlayFollowsTheSettingLetsKnobsBeTurnedAndClosesAsTheBrowserDoes)
{
    EditorRig rig;
    auto& e = rig.open();
    // At the default size, the 1 kHz knob lies inside the overlay's bounds.
    e.setSize (PluginEditor::defaultWidth, PluginEditor::defaultHeight);
    auto& overlay = e.responseOverlay;
    EXPECT_FALSE (overlay.isOpen());
    // With the overlay closed, the session state must not hold its key, so that state is unchanged
    // from before.
    EXPECT_FALSE (stateHolds (*rig.processor, "vt_fb12_response", false)); // closed: the state's bytes as before

    e.handleMenuResult (PluginEditor::menuResponse);
    ASSERT_TRUE (overlay.isOpen());
    EXPECT_TRUE (overlay.isVisible());
    const auto first = nextCurve (overlay, nullptr);
    ASSERT_NE (first, nullptr);

    // The 1 kHz knob under the overlay takes the mouse, and the curve follows its value.
    auto* knob = rig.controlPanel().knobFor (ParamIndex::Band1000);
    const auto onKnob = e.getLocalPoint (knob->slider.get(), knob->slider->getLocalBounds().getCentre());
    ASSERT_TRUE (overlay.getBounds().contains (onKnob));
    // Hit testing depends on what is visible, so the editor is made visible before asking which
    // component is under the point.
    e.setVisible (true); // as in a window: what is hit depends on what shows
    auto* hit = e.getComponentAt (onKnob);
    EXPECT_TRUE (hit == knob->slider.get() || knob->slider->isParentOf (hit)) << (hit ? typeid (*hit).name() : "nothing") << " " << (hit ? hit->getName() : "");
    // A press on the knob under the overlay must not close it.
    e.mouseDown (rig.mouseEvent (e, {}, 1, onKnob.toFloat()));
    EXPECT_TRUE (overlay.isOpen());
    // The curve is read at its first frequency of 1000 Hz or more, on channel 0. The curve must
    // reach 1 kHz, or the index runs past its end.
    const auto at1k = [] (const ResponseCurve::Curve& c) {
        size_t i = 0;
        while (c.frequencies[i] < 1000.0)
            ++i;
        return c.decibels[0][i];
    };
    // Band1000 at its top must raise the curve at 1 kHz by more than 1 dB once the new curve
    // arrives.
    setParameter (*rig.processor, ParamIndex::Band1000, 1.0f);
    const auto raised = nextCurve (overlay, first.get());
    ASSERT_NE (raised, nullptr);
    EXPECT_GT (at1k (*raised), at1k (*first) + 1.0);

    // A session keeps it open, a preset never holds it, and loading one leaves it open.
    EXPECT_TRUE (stateHolds (*rig.processor, "vt_fb12_response", false));
    EXPECT_FALSE (stateHolds (*rig.processor, "vt_fb12_response", true));
    juce::MemoryBlock preset;
    rig.processor->writeState (preset);
    rig.processor->readState (preset.getData(), (int) preset.getSize());
    EXPECT_TRUE (stateHolds (*rig.processor, "vt_fb12_response", false));
    rig.close();
    auto& reopened = rig.open();
    EXPECT_TRUE (reopened.responseOverlay.isOpen());

    // Closed by Escape, by a click beside it, and by its menu item; the click that
    // opens the menu leaves it open.
    EXPECT_TRUE (reopened.responseOverlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (reopened.responseOverlay.isOpen());
    // Once the overlay is closed it no longer uses Escape and reports the key as not handled.
    EXPECT_FALSE (reopened.responseOverlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); // closed, Escape is not its
    reopened.handleMenuResult (PluginEditor::menuResponse);
    const auto onMenu = reopened.getLocalPoint (&reopened.menuButton, reopened.menuButton.getLocalBounds().getCentre()).toFloat();
    // A press on the menu button leaves the overlay open; a press in the corner beside it closes
    // it and removes the key from the session state.
    reopened.mouseDown (rig.mouseEvent (reopened, {}, 1, onMenu));
    EXPECT_TRUE (reopened.responseOverlay.isOpen());
    reopened.mouseDown (rig.mouseEvent (reopened, {}, 1)); // the corner, beside the overlay
    EXPECT_FALSE (reopened.responseOverlay.isOpen());
    EXPECT_FALSE (stateHolds (*rig.processor, "vt_fb12_response", false));
    reopened.handleMenuResult (PluginEditor::menuResponse);
    // The menu item toggles the overlay, so choosing it twice leaves it closed.
    reopened.handleMenuResult (PluginEditor::menuResponse);
    EXPECT_FALSE (reopened.responseOverlay.isOpen());
    // With it closed the audio thread's feed is not listened to.
    EXPECT_FALSE (rig.processor->analyserFeed().isListening());
}
