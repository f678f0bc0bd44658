// The preset browser driven as a user drives it (buttons, list rows, keys),
// headless, on a preset library, settings and trash in a temporary folder.
#include "TestSupport.h"
#include "Look/TextFonts.h"
#include "Look/Palette.h"
#include "Library/FactoryPresets.h"
#include "Browser/PresetBrowser.h"
#include "Library/PresetFiles.h"
#include "Browser/PresetAlert.h"
#include "Library/PresetDrops.h"
#include "Library/PresetFavorites.h"
#include "Base/FolderLock.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace
{
// A fresh library, settings folder and home (for the trash) per test, a processor
// and its browser at the base size.
struct BrowserRig
{
    // Saves every path override and environment variable the rig changes so the destructor can
    // restore them. Documents, settings and HOME are pointed into the sandbox before any processor
    // exists, so whatever the processor and library read or create lands there.
    BrowserRig()
    {
        previousDocs = PlatformPaths::commonDocumentsFolder();
        previousSettings = PlatformPaths::userSettingsFolder();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        sandbox.file.getChildFile ("docs").createDirectory();
        sandbox.file.getChildFile ("settings").createDirectory();
        home = sandbox.file.getChildFile ("home");
        home.createDirectory();
        PlatformPaths::setCommonDocumentsOverride (sandbox.file.getChildFile ("docs"));
        PlatformPaths::setUserSettingsOverride (sandbox.file.getChildFile ("settings"));
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        previousDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        unsetenv ("XDG_DATA_HOME"); // the trash is the one below the sandbox home
        // The alert hook is swapped for one that records "title / message", so alerts are read
        // from the alerts array instead of opening a dialog.
        previousAlert = PresetAlert::show();
        PresetAlert::show() = [this] (const juce::String& title, const juce::String& message) { alerts.add (title + " / " + message); };

        processor = std::make_unique<PluginProcessor>();
        open();
    }

    // Destroys the browser, then the library, then the processor, since each was built on a
    // reference to the next. Only after that are the hooks, paths and environment restored.
    ~BrowserRig()
    {
        browser.reset();
        library.reset();
        processor.reset();
        PresetAlert::show() = previousAlert;
        // Cleared here as well in case a test left a replace hook set.
        PresetFiles::replaceHookForTests = nullptr;
        PlatformPaths::setCommonDocumentsOverride (previousDocs);
        PlatformPaths::setUserSettingsOverride (previousSettings);
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        // XDG_DATA_HOME is restored only if it had a value before.
        if (previousDataHome.isNotEmpty())
            setenv ("XDG_DATA_HOME", previousDataHome.toRawUTF8(), 1);
    }

    // Rebuilds the library and browser on the same processor, as a new editor would. The browser
    // goes first because it holds a reference to the library. The size 583 by 249 is the base size
    // the layout scales from.
    void open()
    {
        browser.reset();
        library.reset();
        library = std::make_unique<PresetLibrary> (*processor);
        browser = std::make_unique<PresetBrowser> (*library);
        browser->setSize (583, 249);
    }

    juce::File root() const { return PlatformPaths::presetRootFolder(); }

    // A preset file whose state has "Focus" at the given value.
    juce::File writePreset (const juce::String& relativePath, float focus)
    {
        // The source is made with DefaultPreset::skip and only its Focus is set. After a load, the
        // Focus value therefore tells which file was loaded.
        PluginProcessor source (PluginProcessor::DefaultPreset::skip);
        setParameter (source, ParamIndex::Focus, focus);
        juce::MemoryBlock bytes;
        source.getStateInformation (bytes);
        const auto file = root().getChildFile (relativePath + Globals::PresetExtension);
        // Creates any intermediate folders, such as "Beats" for "Beats/Kick".
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    // What a click does to a toggling button: flips it and runs its click handlers.
    static void click (juce::ToggleButton& b) { b.setToggleState (! b.getToggleState(), juce::sendNotificationSync); }

    // Rebuilds the tree at the folder and clears the list selection. Each step then starts with no
    // row selected, a case that save, rename and delete treat differently.
    void showFolder (const juce::File& folder)
    {
        browser->rebuildTree (folder);
        browser->list.deselectAllRows();
    }

    // A click on a row's name (not its star), and a double click.
    void clickRow (int row) { browser->listModel.clickRow (row, 40, 5); }
    // An x of 5 falls on the star column, while the 40 used by clickRow falls on the name.
    void clickStar (int row) { browser->listModel.clickRow (row, 5, 5); }
    void doubleClickRow (int row)
    {
        // A click count of 2 marks the event as a double click. The positions are left at zero
        // since only the row index matters.
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &browser->list, &browser->list, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false);
        browser->listModel.listBoxItemDoubleClicked (row, e);
    }

    float focus() const { return processor->getMirror (ParamIndex::Focus); }
    // Returns the key saved with the plugin state: the path below the preset root without its
    // extension, for example "Beats/Snare".
    juce::String storedKey() const { return processor->extraValues().presetKey(); }
    // Returns the names of the list's rows without extensions, in list order.
    juce::StringArray rowNames() const
    {
        juce::StringArray names;
        for (auto& f : browser->listModel.files)
            names.add (f.getFileNameWithoutExtension());
        return names;
    }

    TempFolder sandbox;
    juce::File home, previousDocs, previousSettings;
    juce::String previousHome, previousDataHome;
    PresetAlert::Show previousAlert;
    // Collects every alert raised through the hook, oldest first, as "title / message".
    juce::StringArray alerts;
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PresetLibrary> library;
    std::unique_ptr<PresetBrowser> browser;
};

// Command+S with no text character.
const juce::KeyPress commandS ('s', juce::ModifierKeys::commandModifier, 0);
} // namespace

// A new instance starts closed, on the Default preset at the root. Opening selects Default's row
// at full backdrop opacity, and a second click on the name box closes the panel again.
TEST (PresetBrowser, StartsClosedOnTheDefaultPresetWithTheLibraryInPlace)
{
    BrowserRig rig;
    EXPECT_TRUE (rig.root().isDirectory());
    EXPECT_FALSE (rig.browser->isBrowserOpen());
    EXPECT_TRUE (rig.browser->nameStrip.nameBox.isVisible());
    EXPECT_EQ (rig.browser->nameStrip.nameBox.getButtonText(), "Default");
    // The current file is Default.FB12preset directly in the preset root.
    EXPECT_EQ (rig.library->currentFile(), rig.root().getChildFile ("Default.FB12preset"));

    BrowserRig::click (rig.browser->nameStrip.nameBox);
    EXPECT_TRUE (rig.browser->isBrowserOpen());
    EXPECT_EQ (rig.browser->list.getSelectedRow (0), 0); // Default, selected where it lives
    EXPECT_EQ (rig.browser->backdropOpacity(), 1.0f);
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    EXPECT_FALSE (rig.browser->isBrowserOpen());
}

// Three presets with Focus 10, 20 and 30 make loads distinguishable. A single click loads a preset
// and keeps the panel open; a double click loads it and closes the panel.
TEST (PresetBrowser, LoadsByClickAndDoubleClickAndStepsWithoutWrapping)
{
    BrowserRig rig;
    rig.writePreset ("Beats/Kick", 10.0f);
    rig.writePreset ("Beats/Snare", 20.0f);
    rig.writePreset ("Beats/Tom", 30.0f);
    const auto drums = rig.root().getChildFile ("Beats");
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (drums);
    // Rows are listed in name order.
    EXPECT_EQ (rig.rowNames(), juce::StringArray ({ "Kick", "Snare", "Tom" }));

    rig.clickRow (1);
    EXPECT_EQ (rig.focus(), 20.0f);
    // A click also stores the key and puts the preset's name in the strip.
    EXPECT_EQ (rig.storedKey(), "Beats/Snare");
    EXPECT_EQ (rig.browser->nameStrip.nameBox.getButtonText(), "Snare");
    EXPECT_TRUE (rig.browser->isBrowserOpen());

    rig.doubleClickRow (2);
    EXPECT_EQ (rig.focus(), 30.0f);
    EXPECT_FALSE (rig.browser->isBrowserOpen());

    // The arrows step through the current preset's folder and stop at its ends.
    BrowserRig::click (rig.browser->nameStrip.nextButton);
    // Next on the last row leaves Tom loaded; stepping stops at the ends instead of wrapping.
    EXPECT_EQ (rig.storedKey(), "Beats/Tom");
    BrowserRig::click (rig.browser->nameStrip.previousButton);
    BrowserRig::click (rig.browser->nameStrip.previousButton);
    EXPECT_EQ (rig.storedKey(), "Beats/Kick");
    EXPECT_EQ (rig.focus(), 10.0f);
    BrowserRig::click (rig.browser->nameStrip.previousButton);
    EXPECT_EQ (rig.storedKey(), "Beats/Kick");

    // With no row selected, next loads the first row and previous does nothing.
    rig.browser->list.deselectAllRows();
    // With no row selected, an offset of −1 does nothing, and +1 loads row 0 and selects it.
    rig.browser->loadPresetWithOffset (-1);
    EXPECT_EQ (rig.storedKey(), "Beats/Kick");
    rig.browser->list.deselectAllRows();
    rig.browser->loadPresetWithOffset (1);
    EXPECT_EQ (rig.storedKey(), "Beats/Kick");
    EXPECT_EQ (rig.browser->list.getSelectedRow (0), 0);
}

// A star click adds the file to the favourites. The favourites view lists only starred presets,
// disables New Folder, and disables Delete until a row is picked.
TEST (PresetBrowser, FavouritesListStarredPresetsAndDeleteTheFileItself)
{
    BrowserRig rig;
    const auto bass = rig.writePreset ("Bass", 5.0f);
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());
    rig.clickStar (1); // Default is row 0
    EXPECT_TRUE (rig.browser->listModel.isFavorite (bass));

    // Selecting the favourites item switches the list into favourites mode.
    rig.browser->favoritesItem->setSelected (true, true);
    EXPECT_TRUE (rig.browser->listModel.favoritesMode);
    EXPECT_EQ (rig.rowNames(), juce::StringArray ({ "Bass" }));
    EXPECT_FALSE (rig.browser->newFolderButton.isEnabled());
    EXPECT_FALSE (rig.browser->deleteButton.isEnabled());

    rig.clickRow (0);
    EXPECT_TRUE (rig.browser->deleteButton.isEnabled());
    EXPECT_EQ (rig.focus(), 5.0f);
    BrowserRig::click (rig.browser->deleteButton);
    // The button only opens a question naming the preset; nothing is removed before the confirm.
    EXPECT_EQ (rig.browser->deletePanel.message, "Delete preset 'Bass'?");
    BrowserRig::click (rig.browser->deletePanel.confirmButton);
    EXPECT_FALSE (bass.exists());
    // Its star went with it, on disk too.
    EXPECT_FALSE (PresetFavorites::Store (PresetFavorites::settingsFile()).read().contains (bass.getFullPathName()));
    // Deselecting and reselecting the item refreshes the favourites list, which is now empty.
    rig.browser->favoritesItem->setSelected (false, false);
    rig.browser->favoritesItem->setSelected (true, true);
    EXPECT_TRUE (rig.rowNames().isEmpty());
}

// Save writes the processor's exported state byte for byte over the selected preset. Without a
// selection it only shows an info panel with no cancel button.
TEST (PresetBrowser, SaveOverwritesExactlyWhatTheProcessorExportsOrKeepsTheOldFile)
{
    BrowserRig rig;
    const auto lead = rig.writePreset ("Lead", 0.0f);
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());

    // No row selected: only the acknowledging key.
    BrowserRig::click (rig.browser->saveButton);
    EXPECT_TRUE (rig.browser->overwritePanel.isVisible());
    EXPECT_TRUE (rig.browser->overwritePanel.infoOnly);
    // The panel is info only, so its single button just closes it.
    EXPECT_EQ (rig.browser->overwritePanel.message, "Pick a preset to save!");
    EXPECT_FALSE (rig.browser->overwritePanel.cancelButton.isVisible());
    BrowserRig::click (rig.browser->overwritePanel.confirmButton);
    EXPECT_FALSE (rig.browser->overwritePanel.isVisible());

    rig.clickRow (1);
    setParameter (*rig.processor, ParamIndex::Focus, 42.0f);
    BrowserRig::click (rig.browser->saveButton);
    EXPECT_EQ (rig.browser->overwritePanel.message, "Overwrite the preset 'Lead'?");
    EXPECT_TRUE (rig.browser->overwritePanel.cancelButton.isVisible());
    BrowserRig::click (rig.browser->overwritePanel.confirmButton);
    juce::MemoryBlock written, exported;
    lead.loadFileAsData (written);
    rig.processor->getStateInformation (exported);
    // The file must equal getStateInformation's output exactly.
    EXPECT_EQ (written, exported);
    EXPECT_FALSE (rig.browser->isBrowserOpen());

    // A write that fails keeps the old bytes, says so, and leaves the edit marked.
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());
    rig.clickRow (1);
    // Starts the modification watch at once, as the library's timer does a second after a load, so
    // the Focus edit below counts.
    rig.library->watchForEdits();
    setParameter (*rig.processor, ParamIndex::Focus, -42.0f);
    rig.processor->timerCallback (0);
    ASSERT_TRUE (rig.processor->isModified());
    // A replace hook that returns false makes the file replace fail. It is cleared straight after
    // the save so later saves write for real.
    PresetFiles::replaceHookForTests = [] (const juce::File&, const juce::File&) { return false; };
    rig.browser->saveCurrentPreset();
    PresetFiles::replaceHookForTests = nullptr;
    auto bytesOf = [] (const juce::File& f) { juce::MemoryBlock m; f.loadFileAsData (m); return m; };
    EXPECT_EQ (bytesOf (lead), written);
    // Exactly one alert is raised for the failed write.
    EXPECT_EQ (rig.alerts, juce::StringArray ({ "Error whilst saving / Couldn't overwrite the selected preset!" }));
    EXPECT_TRUE (rig.processor->isModified());
    EXPECT_TRUE (rig.processor->extraValues().modifiedMark());

    // Command+S saves at once while the browser is open: the list passes it on to
    // the panel. With the browser closed it is the host's key: nothing is written,
    // and neither the list nor the tree keeps the arrows or Return.
    EXPECT_FALSE (rig.browser->list.keyPressed (commandS));
    EXPECT_EQ (bytesOf (lead), written);
    // The browser takes the key and saves the selected row at once, so the file's bytes now differ
    // from the earlier write.
    EXPECT_TRUE (rig.browser->keyPressed (commandS, rig.browser.get()));
    const auto saved = bytesOf (lead);
    EXPECT_NE (saved, written);

    rig.browser->setBrowserOpen (false);
    setParameter (*rig.processor, ParamIndex::Focus, 17.0f);
    EXPECT_FALSE (rig.browser->keyPressed (commandS, rig.browser.get()));
    EXPECT_EQ (bytesOf (lead), saved);
    // None of these keys is consumed while the browser is closed, and Focus keeps 17, so none of
    // them loaded a preset.
    for (auto key : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::returnKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey })
    {
        EXPECT_FALSE (rig.browser->list.keyPressed (juce::KeyPress (key)));
        EXPECT_FALSE (rig.browser->tree.keyPressed (juce::KeyPress (key)));
    }
    EXPECT_EQ (rig.focus(), 17.0f);

    // Another instance deleted the preset while its row stayed selected here: the
    // confirm key writes it again rather than doing nothing.
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());
    rig.clickRow (1);
    setParameter (*rig.processor, ParamIndex::Focus, 23.0f);
    // The file is deleted from outside while its row stays selected.
    ASSERT_TRUE (lead.deleteFile());
    BrowserRig::click (rig.browser->saveButton);
    BrowserRig::click (rig.browser->overwritePanel.confirmButton);
    rig.processor->getStateInformation (exported);
    // The confirm recreates the file with the current state.
    EXPECT_EQ (bytesOf (lead), exported);
    EXPECT_FALSE (rig.browser->isBrowserOpen());
}

// Save As starts with "New Preset". Empty, blank, dot-only and slash-only names each raise an
// alert and keep the panel open for another try.
TEST (PresetBrowser, SaveAsNumbersNewNamesAndRefusesWhatItCannotWrite)
{
    BrowserRig rig;
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());

    BrowserRig::click (rig.browser->saveAsButton);
    EXPECT_TRUE (rig.browser->saveAsPanel.isVisible());
    EXPECT_EQ (rig.browser->saveAsPanel.editor.getText(), "New Preset");

    for (auto* bad : { "", "   ", "...", "///" })
    {
        rig.browser->saveAsPanel.onConfirm (bad);
        EXPECT_TRUE (rig.browser->saveAsPanel.isVisible()) << "stays open after an alert";
    }
    // Four bad names give four alerts, one each, in order.
    EXPECT_EQ (rig.alerts.size(), 4);
    EXPECT_EQ (rig.alerts[0], "Save Preset / Please enter a name.");

    // Default already exists, so the new file gets "(2)" with no space, and it becomes the current
    // preset.
    rig.browser->saveAsPanel.onConfirm ("Default");
    EXPECT_TRUE (rig.root().getChildFile ("Default(2).FB12preset").existsAsFile());
    EXPECT_EQ (rig.storedKey(), "Default(2)");
    EXPECT_FALSE (rig.browser->saveAsPanel.isVisible());

    // The folder the list shows was removed outside the browser.
    const auto gone = rig.root().getChildFile ("Gone");
    gone.createDirectory();
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (gone);
    // The folder is removed after the list shows it, and Save As must not recreate it.
    gone.deleteRecursively();
    BrowserRig::click (rig.browser->saveAsButton);
    rig.browser->saveAsPanel.onConfirm ("Anything");
    // The newest alert is the one for this confirm.
    EXPECT_EQ (rig.alerts[rig.alerts.size() - 1], "Save Preset / Destination folder is invalid.");
    EXPECT_TRUE (rig.browser->saveAsPanel.isVisible());
    EXPECT_FALSE (gone.exists());
}

// Renaming the current preset moves its key, name strip and star to the new file. Renaming any
// other preset leaves the key and strip alone.
TEST (PresetBrowser, RenameKeepsTheCurrentPresetAndFavouritesOnTrack)
{
    BrowserRig rig;
    const auto pad = rig.writePreset ("Pads/Warm", 1.0f);
    const auto other = rig.writePreset ("Pads/Cold", 2.0f);
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (pad.getParentDirectory());
    rig.clickRow (1); // Warm: the current preset
    rig.clickStar (1);
    ASSERT_TRUE (rig.browser->listModel.isFavorite (pad));

    BrowserRig::click (rig.browser->renameButton);
    EXPECT_TRUE (rig.browser->renamePanel.isVisible());
    EXPECT_EQ (rig.browser->renamePanel.editor.getText(), "Warm");
    rig.browser->renamePanel.onConfirm ("Glow");
    const auto glow = pad.getSiblingFile ("Glow.FB12preset");
    EXPECT_TRUE (glow.existsAsFile());
    EXPECT_FALSE (pad.exists());
    EXPECT_EQ (rig.storedKey(), "Pads/Glow");
    EXPECT_EQ (rig.browser->nameStrip.nameBox.getButtonText(), "Glow");
    EXPECT_TRUE (rig.browser->listModel.isFavorite (glow));
    EXPECT_FALSE (rig.browser->listModel.isFavorite (pad));

    // Another preset: the name strip and the key stay.
    rig.browser->list.selectRow (0); // Cold
    BrowserRig::click (rig.browser->renameButton);
    rig.browser->renamePanel.onConfirm ("Frost");
    EXPECT_TRUE (other.getSiblingFile ("Frost.FB12preset").existsAsFile());
    EXPECT_EQ (rig.storedKey(), "Pads/Glow");

    // A name that is taken: both files stay as they were.
    rig.browser->list.selectRow (0); // Frost
    BrowserRig::click (rig.browser->renameButton);
    // Unlike Save As, the rename panel closes after this alert, and both files stay as they were.
    rig.browser->renamePanel.onConfirm ("Glow");
    EXPECT_EQ (rig.alerts[rig.alerts.size() - 1], "Rename Preset / A file with that name already exists.");
    EXPECT_TRUE (other.getSiblingFile ("Frost.FB12preset").existsAsFile());
    EXPECT_TRUE (glow.existsAsFile());
    EXPECT_FALSE (rig.browser->renamePanel.isVisible());

    // Default is refused inline.
    rig.showFolder (rig.root());
    rig.browser->list.selectRow (0);
    BrowserRig::click (rig.browser->renameButton);
    // Default is refused through a warning panel before the rename panel ever opens.
    EXPECT_TRUE (rig.browser->renameWarningPanel.isVisible());
    EXPECT_EQ (rig.browser->renameWarningPanel.message, "Cannot rename the Default Preset!");
    EXPECT_FALSE (rig.browser->renamePanel.isVisible());

    // A folder (no row selected) is renamed and the tree follows it.
    rig.showFolder (pad.getParentDirectory());
    // With no row selected, the button renames the shown folder and offers its current name.
    BrowserRig::click (rig.browser->renameButton);
    EXPECT_EQ (rig.browser->renamePanel.editor.getText(), "Pads");
    rig.browser->renamePanel.onConfirm ("Textures");
    const auto textures = rig.root().getChildFile ("Textures");
    EXPECT_TRUE (textures.isDirectory());
    // The browser's current folder follows the rename.
    EXPECT_EQ (rig.browser->currentFolder(), textures);
    ASSERT_NE (rig.browser->tree.getSelectedItem (0), nullptr);
    // The tree's selection moves to the renamed folder.
    EXPECT_EQ (dynamic_cast<FolderTreeItem*> (rig.browser->tree.getSelectedItem (0))->getFile(), textures);
    // The current preset was in it: the strip and the key follow.
    EXPECT_EQ (rig.storedKey(), "Textures/Glow");
    EXPECT_EQ (rig.library->currentFile(), textures.getChildFile ("Glow.FB12preset"));
}

// Names starting with a dot are refused outright, since the browser would not show them;
// "../../escape" falls under the same rule. Names with unusable characters are cleaned and shown
// in the editor, and only a second confirm of the cleaned name writes a file.
TEST (PresetBrowser, NamesThatWouldHideAFileOrLoseCharactersAreNeverWrittenUnseen)
{
    BrowserRig rig;
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());
    const juce::String dotRefusal = "A name cannot start with a dot: the browser would not show it.";
    const juce::String changed = "Some characters cannot be used in a name. Confirm again to use the name shown: ";

    struct Case
    {
        const char* typed;
        juce::String alert;
        const char* shown;
    };
    // The characters ":", "/", "#", "?" and "," are dropped and a trailing dot is removed, so
    // "Mix: A/B #2?" becomes "Mix AB 2".
    const Case cases[] {
        { ".hidden", dotRefusal, ".hidden" },
        { "../../escape", dotRefusal, "../../escape" },
        { "Mix: A/B #2?", changed + "'Mix AB 2'", "Mix AB 2" },
        { "Verse, take 1.", changed + "'Verse take 1'", "Verse take 1" },
    };
    // Counting every entry at the root shows that nothing was written for any refused or changed
    // name.
    const auto entriesBefore = rig.root().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*");
    for (auto& c : cases)
    {
        rig.alerts.clear();
        BrowserRig::click (rig.browser->saveAsButton);
        rig.browser->saveAsPanel.editor.setText (c.typed);
        // The typed text is put in the editor too, so the editor's text after the alert shows what
        // the panel changed it to.
        rig.browser->saveAsPanel.onConfirm (c.typed);
        EXPECT_EQ (rig.alerts, juce::StringArray ("Save Preset / " + c.alert)) << c.typed;
        EXPECT_TRUE (rig.browser->saveAsPanel.isVisible()) << c.typed;
        EXPECT_EQ (rig.browser->saveAsPanel.editor.getText(), c.shown) << c.typed;
        EXPECT_EQ (rig.root().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), entriesBefore) << c.typed;
        // Cancel closes the panel before the next case reopens it.
        rig.browser->saveAsPanel.onCancel();
    }

    // The name shown, confirmed, is the name written.
    BrowserRig::click (rig.browser->saveAsButton);
    // Confirming the cleaned name directly writes exactly that file.
    rig.browser->saveAsPanel.onConfirm ("Mix AB 2");
    EXPECT_TRUE (rig.root().getChildFile ("Mix AB 2.FB12preset").existsAsFile());

    // A folder cannot be renamed out of sight either.
    const auto folder = rig.root().getChildFile ("Loops");
    folder.createDirectory();
    rig.alerts.clear();
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (folder);
    BrowserRig::click (rig.browser->renameButton);
    rig.browser->renamePanel.onConfirm (".secret");
    EXPECT_EQ (rig.alerts, juce::StringArray ("Rename Folder / " + dotRefusal));
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_FALSE (rig.root().getChildFile (".secret").exists());
}

// With XDG_DATA_HOME set, the trash is created below it in the desktop trash layout. The file goes
// under Trash/files, and a .trashinfo under Trash/info records its original path, with spaces
// written as %20, and a deletion date.
TEST (PresetBrowser, DeleteMovesToTheDesktopTrashOrAsksBeforeDeletingForGood)
{
    BrowserRig rig;
    const auto data = rig.sandbox.file.getChildFile ("data");
    setenv ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1); // no trash there yet
    const auto bass = rig.writePreset ("Bass", 5.0f);
    BrowserRig::click (rig.browser->nameStrip.nameBox);

    // Shows the root, clicks the named row and presses Delete, leaving the confirmation panel
    // open.
    auto selectRow = [&] (const juce::String& name) {
        rig.showFolder (rig.root());
        rig.clickRow (rig.rowNames().indexOf (name));
        BrowserRig::click (rig.browser->deleteButton);
    };
    selectRow ("Bass"); // also the current preset now
    BrowserRig::click (rig.browser->deletePanel.confirmButton);
    const auto trashed = data.getChildFile ("Trash/files/Bass.FB12preset");
    EXPECT_FALSE (bass.exists());
    // The preset now lives in the trash's files folder under its own name.
    EXPECT_TRUE (trashed.existsAsFile());
    const auto info = data.getChildFile ("Trash/info/Bass.FB12preset.trashinfo").loadFileAsString();
    EXPECT_TRUE (info.startsWith ("[Trash Info]\nPath=" + bass.getFullPathName().replace (" ", "%20") + "\nDeletionDate=")) << info;
    // The settings are no longer saved anywhere: the modified mark says so.
    EXPECT_TRUE (rig.processor->isModified());

    // A second file of the same name gets its own entry.
    rig.writePreset ("Bass", 6.0f);
    selectRow ("Bass");
    BrowserRig::click (rig.browser->deletePanel.confirmButton);
    // The second "Bass" cannot take the name already in the trash, so both its file and its info
    // get ".2" appended, and the first entry stays.
    EXPECT_TRUE (data.getChildFile ("Trash/files/Bass.FB12preset.2").existsAsFile());
    EXPECT_TRUE (data.getChildFile ("Trash/info/Bass.FB12preset.2.trashinfo").existsAsFile());
    EXPECT_TRUE (trashed.existsAsFile());

    // Where there can be no trash, the panel asks once more; cancel keeps the file.
    data.deleteRecursively();
    // A plain file at the data path prevents the trash folders from being created.
    data.replaceWithText ("a file where the trash would go");
    const auto lead = rig.writePreset ("Lead", 1.0f);
    selectRow ("Lead");
    // The first confirm fails to trash the file, keeps it, and turns the panel into a second
    // question.
    BrowserRig::click (rig.browser->deletePanel.confirmButton);
    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_TRUE (rig.browser->deletePanel.isVisible());
    EXPECT_EQ (rig.browser->deletePanel.message, "The trash cannot take 'Lead'. Delete it for good?");
    BrowserRig::click (rig.browser->deletePanel.cancelButton);
    EXPECT_TRUE (lead.existsAsFile());
    selectRow ("Lead");
    BrowserRig::click (rig.browser->deletePanel.confirmButton);
    // Two confirms are needed: the first to delete, the second to delete for good.
    BrowserRig::click (rig.browser->deletePanel.confirmButton);
    EXPECT_FALSE (lead.exists());
}

// A drag that moves the current preset's folder, or the preset itself, updates the stored key and
// current file, while the strip keeps the preset's name.
TEST (PresetBrowser, TheNameStripFollowsACurrentPresetThatADropMoves)
{
    BrowserRig rig;
    const auto warm = rig.writePreset ("Pads/Warm", 1.0f);
    rig.root().getChildFile ("Keep").createDirectory();
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (warm.getParentDirectory());
    rig.clickRow (0);
    ASSERT_EQ (rig.storedKey(), "Pads/Warm");

    rig.showFolder (rig.root());
    auto* keep = PresetBrowser::findItemForDir (rig.browser->presetRootItem, rig.root().getChildFile ("Keep"));
    ASSERT_NE (keep, nullptr);
    // The copy-modifier hook is saved so it can be restored after the drops.
    const auto previousModifier = FolderTreeView::isCopyModifierDown;
    FolderTreeView::isCopyModifierDown = [] { return false; }; // a move
    // Drops the description of the whole Pads folder onto Keep.
    keep->itemDropped ({ PresetDrops::describeFolder (warm.getParentDirectory()), nullptr, {} }, 0);
    EXPECT_EQ (rig.storedKey(), "Keep/Pads/Warm");
    EXPECT_EQ (rig.browser->nameStrip.nameBox.getButtonText(), "Warm");

    const auto moved = rig.root().getChildFile ("Keep/Pads/Warm.FB12preset");
    keep->itemDropped ({ PresetDrops::describeFiles ({ moved.getFullPathName() }), nullptr, {} }, 0);
    EXPECT_EQ (rig.storedKey(), "Keep/Warm");
    EXPECT_EQ (rig.library->currentFile(), rig.root().getChildFile ("Keep/Warm.FB12preset"));
    FolderTreeView::isCopyModifierDown = previousModifier;
}

// HOME's trash is used because the rig unset XDG_DATA_HOME. Its files folder is made first so a
// folder can be trashed there.
TEST (PresetBrowser, DeleteRefusesDefaultAndRemovesFoldersToTheTrash)
{
    BrowserRig rig;
    const auto trash = rig.home.getChildFile (".local/share/Trash/files");
    trash.createDirectory();
    const auto folder = rig.root().getChildFile ("Old");
    rig.writePreset ("Old/One", 0.0f);
    BrowserRig::click (rig.browser->nameStrip.nameBox);

    rig.showFolder (rig.root());
    rig.browser->list.selectRow (0);
    BrowserRig::click (rig.browser->deleteButton);
    // Deleting Default is refused with an info-only panel, and confirming only closes it.
    EXPECT_TRUE (rig.browser->deletePanel.infoOnly);
    EXPECT_EQ (rig.browser->deletePanel.message, "Cannot delete the Default Preset!");
    BrowserRig::click (rig.browser->deletePanel.confirmButton);
    EXPECT_TRUE (rig.root().getChildFile ("Default.FB12preset").existsAsFile());
    // The panel closes once confirmed, with Default still on disk.
    EXPECT_FALSE (rig.browser->deletePanel.isVisible());

    // The preset root itself cannot be deleted; another folder goes to the trash.
    rig.browser->list.deselectAllRows();
    // With the root shown and no row selected, Delete opens no panel.
    BrowserRig::click (rig.browser->deleteButton);
    EXPECT_FALSE (rig.browser->deletePanel.isVisible());
    rig.showFolder (folder);
    BrowserRig::click (rig.browser->deleteButton);
    EXPECT_EQ (rig.browser->deletePanel.message, "Delete folder 'Old'?");
    BrowserRig::click (rig.browser->deletePanel.confirmButton);
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (trash.getChildFile ("Old").isDirectory());
    // After its folder is trashed, the browser falls back to showing the root.
    EXPECT_EQ (rig.browser->currentFolder(), rig.root());
}

// New Folder creates "New Folder" and then "New Folder (2)", with a space, unlike the "(2)" of
// Save As. Each time it opens the rename panel on the name it made.
TEST (PresetBrowser, NewFolderNumbersItsNameAndOpensTheRenamePanel)
{
    BrowserRig rig;
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());
    BrowserRig::click (rig.browser->newFolderButton);
    EXPECT_TRUE (rig.root().getChildFile ("New Folder").isDirectory());
    EXPECT_TRUE (rig.browser->renamePanel.isVisible());
    EXPECT_EQ (rig.browser->renamePanel.editor.getText(), "New Folder");
    rig.browser->renamePanel.onCancel();

    rig.showFolder (rig.root());
    BrowserRig::click (rig.browser->newFolderButton);
    EXPECT_TRUE (rig.root().getChildFile ("New Folder (2)").isDirectory());
    EXPECT_TRUE (rig.browser->renamePanel.isVisible());
    EXPECT_EQ (rig.browser->renamePanel.editor.getText(), "New Folder (2)");
}

// The browser's timer tick notices a state the host sets and puts the matching factory preset's
// name in the strip.
TEST (PresetBrowser, TheNameStripFollowsAStateOrProgramTheHostLoadsWhileItIsOpen)
{
    BrowserRig rig;
    const auto presets = FactoryPresets::all();
    // factoryPresetStates gives a callable that returns a factory preset's state bytes.
    const auto bytes = PluginProcessor::factoryPresetStates() (presets[2]);
    rig.processor->setStateInformation (bytes.getData(), (int) bytes.getSize());
    rig.browser->timerCallback (0); // the panel's half-second tick
    // After the tick, the strip shows the factory preset's name.
    EXPECT_EQ (rig.browser->nameStrip.nameBox.getButtonText(), presets[2].name);

    // A program the host chooses likewise, unmodified, and edits count again after it.
    auto& p = *rig.processor;
    p.startModificationWatch();
    // Program 5 shows the name of factory entry 4.
    p.setCurrentProgram (5);
    rig.browser->timerCallback (0);
    EXPECT_EQ (rig.browser->nameStrip.nameBox.getButtonText(), presets[4].name);
    p.timerCallback (0);
    EXPECT_FALSE (p.isModified());
    rig.library->watchForEdits(); // a second later
    setParameter (p, ParamIndex::Focus, 21.0f);
    p.timerCallback (0);
    EXPECT_TRUE (p.isModified());
}

TEST (PresetBrowser, TheModifiedMarkFollowsRealEditsOnly)
{
    BrowserRig rig;
    rig.writePreset ("Keys", 3.0f);
    auto& p = *rig.processor;
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());

    // A load clears the mark, asks the editor's tick to clear it once more, and the
    // watch starts a second later (the library's timer).
    rig.clickRow (1);
    EXPECT_FALSE (p.isModified());
    // The request to clear the mark is answered once: the first call reports it and the second
    // finds none.
    EXPECT_TRUE (rig.library->clearMarkIfAsked());
    EXPECT_FALSE (rig.library->clearMarkIfAsked());
    p.timerCallback (0);
    EXPECT_FALSE (p.isModified());
    setParameter (p, ParamIndex::Focus, 12.0f); // within the second: no mark
    p.timerCallback (0);
    EXPECT_FALSE (p.isModified());

    rig.library->watchForEdits();
    setParameter (p, ParamIndex::Focus, 13.0f);
    p.timerCallback (0);
    EXPECT_TRUE (p.isModified());
    EXPECT_EQ (p.extraValues().modifiedMark(), true);

    // The mark comes back from the plug-in state with a new panel.
    rig.open();
    // The mark survives a new library and browser because it is kept in the processor's extra
    // values.
    EXPECT_TRUE (p.isModified());

    // A save never sets it.
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());
    rig.browser->list.selectRow (1);
    // Saving over the selected Keys preset clears the mark, and the next watch tick does not set
    // it again.
    rig.browser->saveCurrentPreset();
    EXPECT_FALSE (p.isModified());
    p.timerCallback (0);
    EXPECT_FALSE (p.isModified());
}

// A modified mark is drawn as a red dot just after the centred name, for both short and long
// names. The pixels are read from a snapshot of the whole browser.
TEST (PresetBrowser, TheModifiedMarkSitsBesideTheNameInTheDevicesRed)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    rig.processor->setModified (true);
    for (auto* name : { "Default", "A Much Longer Preset Name" })
    {
        SCOPED_TRACE (name);
        browser.nameStrip.nameBox.setButtonText (name);
        const auto snapshot = browser.createComponentSnapshot (browser.getLocalBounds(), true, 1.0f);
        const auto dot = browser.nameStrip.markBounds();
        // The pixel at the dot's centre must be exactly the palette's red.
        EXPECT_EQ (snapshot.getPixelAt (dot.getCentreX(), dot.getCentreY()), Palette::red);
        // Beside the name: right of the strip's middle, within a dot's width or two of
        // the text's end, and away from the strip's corner.
        const auto box = browser.nameStrip.nameBox.getBounds();
        // The name is taken to be centred in the box and set at 0.62 of the box height, so its
        // right edge is the centre plus half its width.
        const float textEnd = (float) box.getCentreX()
                              + 0.5f * TextFonts::forText (name, 0.62f * (float) box.getHeight()).getStringWidthFloat (name);
        EXPECT_GT (dot.getX(), box.getCentreX());
        // The tolerance is half the box height.
        EXPECT_NEAR ((float) dot.getX(), textEnd, (float) box.getHeight() * 0.5f);
        EXPECT_NE (snapshot.getPixelAt (box.getX() + 2, box.getY() + 2), Palette::red);
    }
}

TEST (PresetBrowser, LayoutFollowsTheTableAtAnySize)
{
    BrowserRig rig;
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const int W = (int) (583.5f * scale), H = (int) (249.0f * scale);
        rig.browser->setSize (W, H);
        const float w = (float) W, h = (float) H;
        EXPECT_EQ (rig.browser->nameStrip.nameBox.getBounds(), juce::Rectangle<int> ((int) (w * 166.5f / 583.5f), 0, (int) (w * 250.0f / 583.5f), (int) (h * 19.0f / 246.2963f)));
        EXPECT_EQ (rig.browser->nameStrip.previousButton.getBounds(), juce::Rectangle<int> ((int) (w * 152.5f / 583.5f), 0, (int) (w * 11.0f / 583.5f), (int) (h * 20.0f / 246.2963f)));
        EXPECT_EQ (rig.browser->nameStrip.nextButton.getBounds().getX(), (int) (w * 420.0f / 583.5f));
        const int nameH = rig.browser->nameStrip.nameBox.getHeight();
        // The tree and list share the height between the name strip and the bottom 1.5 name
        // heights. For example, 249 − 19 × 2.5 = 201.5, truncated to 201.
        EXPECT_EQ (rig.browser->tree.getBounds(), juce::Rectangle<int> (0, nameH, (int) (w * 0.5f), (int) (h - (float) nameH * 2.5f)));
        EXPECT_EQ (rig.browser->list.getBounds(), juce::Rectangle<int> ((int) (w * 0.5f), nameH, (int) (w * 0.5f), (int) (h - (float) nameH * 2.5f)));
        // The close button takes the last sixth of the width, 1.3 name heights high at the bottom.
        EXPECT_EQ (rig.browser->closeButton.getBounds(), juce::Rectangle<int> ((int) (w / 6.0f * 5.0f), (int) (h - (float) nameH * 1.3f), W / 6, (int) ((float) nameH * 1.3f)));
        // The Save As panel is centred, 80 % of the width and 40 % of the height.
        EXPECT_EQ (rig.browser->saveAsPanel.getBounds(), juce::Rectangle<int> ((int) (w * 0.1f), (int) (h * 0.3f), (int) (w * 0.8f), (int) (h * 0.4f)));
        // Rows at the panel's text size, the tree's as high as the list's.
        EXPECT_EQ (rig.browser->list.getRowHeight(), (int) (h * 0.075f));
        EXPECT_EQ (rig.browser->tree.rowHeight, rig.browser->list.getRowHeight());
    }
    // A folder opened after the layout (by the arrow keys, say) has rows of that height at once.
    const auto deep = rig.writePreset ("Outer/Inner/Deep", 1.0f).getParentDirectory();
    rig.showFolder (deep.getParentDirectory().getParentDirectory());
    auto* outer = PresetBrowser::findItemForDir (rig.browser->rootItem.get(), deep.getParentDirectory());
    ASSERT_NE (outer, nullptr);
    outer->setOpen (true);
    auto* inner = PresetBrowser::findItemForDir (outer, deep);
    ASSERT_NE (inner, nullptr);
    // The newly opened item's height must equal the list's row height without another layout pass.
    EXPECT_EQ (inner->getItemHeight(), rig.browser->list.getRowHeight());
}

// The library holds links that loop back to the root, lead to / or point at a file outside it,
// plus a FIFO and a 1 GiB sparse file. Nothing may hang, follow a link, or read a file whole.
TEST (PresetBrowser, HostileLibraryEntriesAreNeverFollowedOrReadWhole)
{
    BrowserRig rig;
    const auto root = rig.root();
    const auto current = rig.writePreset ("Sub/Current", 4.0f);
    rig.writePreset ("Sub/Inner/Deep", 5.0f);
    // createSymbolicLink makes its argument a link to this file, so Loop in the root points back
    // at the root.
    root.createSymbolicLink (root.getChildFile ("Loop"), false);
    root.createSymbolicLink (current.getParentDirectory().getChildFile ("Up"), false);
    juce::File ("/").createSymbolicLink (root.getChildFile ("Everything"), false);
    const auto outside = rig.sandbox.file.getChildFile ("Outside.FB12preset");
    outside.replaceWithText ("not in the library");
    outside.createSymbolicLink (root.getChildFile ("Linked.FB12preset"), false);

    // A FIFO named like the Default and a 1 GB sparse preset: a new instance starts,
    // and a click on the giant says why it does not load.
    ASSERT_EQ (::mkfifo (root.getChildFile ("DEFAULT.FB12preset").getFullPathName().toRawUTF8(), 0600), 0);
    const auto giant = root.getChildFile ("Giant.FB12preset");
    giant.create();
    // truncate extends the empty file to 1 << 30 bytes without writing any data.
    ASSERT_EQ (::truncate (giant.getFullPathName().toRawUTF8(), 1 << 30), 0);
    // A fresh processor still settles on the key "Default" while the FIFO is present.
    PluginProcessor another;
    EXPECT_EQ (another.extraValues().presetKey(), "Default");

    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (root);
    // The linked preset that points outside the library is not listed.
    EXPECT_FALSE (rig.rowNames().contains ("Linked"));
    rig.alerts.clear();
    rig.clickRow (rig.rowNames().indexOf ("Giant"));
    // The size check refuses the file with an alert instead of loading it, and the key does not
    // change.
    EXPECT_EQ (rig.alerts, juce::StringArray ("Load Preset / 'Giant' cannot be loaded: it is larger than 1 MB."));
    EXPECT_NE (rig.storedKey(), "Giant");

    // The tree shows no linked folder; finding the current preset's folder (a click
    // on its name, an arrow) ends, and opens only the folders on the way.
    juce::StringArray shown;
    // forEachSubtree visits each item below the preset root; no linked folder may appear among
    // them.
    PresetBrowser::forEachSubtree (*rig.browser->presetRootItem, [&] (FolderTreeItem& item, int) { shown.add (item.getFile().getFileName()); });
    EXPECT_FALSE (shown.contains ("Loop") || shown.contains ("Everything"));
    rig.browser->setBrowserOpen (false);
    rig.showFolder (current.getParentDirectory());
    rig.clickRow (0);
    rig.browser->setBrowserOpen (false);
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    EXPECT_EQ (rig.browser->currentFolder(), current.getParentDirectory());
    // Stepping with Next from the current preset must not open the Inner folder.
    BrowserRig::click (rig.browser->nameStrip.nextButton);
    auto* inner = PresetBrowser::findItemForDir (rig.browser->presetRootItem, current.getParentDirectory().getChildFile ("Inner"));
    ASSERT_NE (inner, nullptr);
    EXPECT_FALSE (inner->isOpen());

    // A Shift-drag copy of the folder holding a link copies the folder, not the link.
    const auto keep = root.getChildFile ("Keep");
    keep.createDirectory();
    rig.showFolder (root);
    auto* keepItem = PresetBrowser::findItemForDir (rig.browser->presetRootItem, keep);
    ASSERT_NE (keepItem, nullptr);
    const auto previousModifier = FolderTreeView::isCopyModifierDown;
    FolderTreeView::isCopyModifierDown = [] { return true; };
    keepItem->itemDropped ({ PresetDrops::describeFolder (current.getParentDirectory()), nullptr, {} }, 0);
    FolderTreeView::isCopyModifierDown = previousModifier;
    // The copy includes the nested folders and presets.
    EXPECT_TRUE (keep.getChildFile ("Sub/Current.FB12preset").existsAsFile());
    EXPECT_TRUE (keep.getChildFile ("Sub/Inner/Deep.FB12preset").existsAsFile());
    EXPECT_FALSE (keep.getChildFile ("Sub/Up").exists());
    // Hidden entries are counted only without ignoreHiddenFiles, so equal counts mean no hidden
    // staging folder remains in Keep.
    EXPECT_EQ (keep.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               keep.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"))
        << "no staging folder left";
}

// Each file action runs at depth 0 and at depth 2, with a fresh rig each time: 16 runs in all.
TEST (PresetBrowser, StarsFollowTheirPresetsThroughEveryFileAction)
{
    enum class Action
    {
        renamePreset,
        movePreset,
        copyPreset,
        trashPreset,
        renameFolder,
        moveFolder,
        copyFolder,
        trashFolder
    };
    struct Case
    {
        const char* label;
        Action action;
        const char* starAfter; // where the star is afterwards, below the library; "" for nowhere
    };
    // The starred preset is Drums/Kick or, two folders deeper, Drums/A/B/Kick; "Keep"
    // receives what is dropped.
    const Case cases[] = {
        { "preset renamed", Action::renamePreset, "Drums/{}Thump" },
        { "preset moved by drag", Action::movePreset, "Keep/Kick" },
        { "preset copied by drag", Action::copyPreset, "Drums/{}Kick" },
        { "preset deleted", Action::trashPreset, "" },
        { "folder renamed", Action::renameFolder, "Percussion/{}Kick" },
        { "folder moved by drag", Action::moveFolder, "Keep/Drums/{}Kick" },
        { "folder copied by drag", Action::copyFolder, "Drums/{}Kick" },
        { "folder deleted", Action::trashFolder, "" },
    };
    // "{}" in an expected path is replaced by the depth, either "" or "A/B/".
    for (const auto& c : cases)
        for (const juce::String depth : { "", "A/B/" })
        {
            SCOPED_TRACE (juce::String (c.label) + (depth.isEmpty() ? ", depth 0" : ", depth 2"));
            BrowserRig rig;
            rig.home.getChildFile (".local/share/Trash/files").createDirectory();
            const auto kick = rig.writePreset ("Drums/" + depth + "Kick", 1.0f);
            const auto drums = rig.root().getChildFile ("Drums");
            const auto keep = rig.root().getChildFile ("Keep");
            keep.createDirectory();
            // Stars Kick through the list model before the other instance's star arrives.
            rig.browser->listModel.setFavorite (kick);

            // Another instance stars a preset of its own meanwhile: that star stays.
            const auto otherStar = rig.root().getChildFile ("Other.FB12preset");
            // A second store on the same settings file writes as another instance would.
            const PresetFavorites::Store disk (PresetFavorites::settingsFile());
            // The other star goes to disk only, after this instance's star. The action below must
            // keep it, merging with the file rather than writing its own list over it.
            ASSERT_TRUE (disk.update ([&] (juce::StringArray& list) { PresetFavorites::add (list, otherStar); }));

            auto& library = *rig.library;
            // Drops onto Keep from the root view with the copy modifier forced, then restores the
            // hook. An ASSERT inside the lambda leaves only the lambda, not the test.
            const auto drop = [&] (const juce::var& description, bool copy) {
                rig.showFolder (rig.root());
                auto* target = PresetBrowser::findItemForDir (rig.browser->presetRootItem, keep);
                ASSERT_NE (target, nullptr);
                const auto previousModifier = FolderTreeView::isCopyModifierDown;
                FolderTreeView::isCopyModifierDown = [copy] { return copy; };
                target->itemDropped ({ description, nullptr, {} }, 0);
                FolderTreeView::isCopyModifierDown = previousModifier;
            };
            // An out argument the checks here do not need.
            juce::File ignored;
            switch (c.action)
            {
                case Action::renamePreset: ASSERT_TRUE (library.renamePreset (kick, "Thump", ignored).wasOk()); break;
                case Action::movePreset: drop (PresetDrops::describeFiles ({ kick.getFullPathName() }), false); break;
                case Action::copyPreset: drop (PresetDrops::describeFiles ({ kick.getFullPathName() }), true); break;
                // moveToTrash uses the HOME trash prepared above.
                case Action::trashPreset: ASSERT_TRUE (library.moveToTrash (kick)); break;
                case Action::renameFolder: ASSERT_TRUE (library.renameFolder (drums, "Percussion", ignored).wasOk()); break;
                case Action::moveFolder: drop (PresetDrops::describeFolder (drums), false); break;
                case Action::copyFolder: drop (PresetDrops::describeFolder (drums), true); break;
                case Action::trashFolder: ASSERT_TRUE (library.moveToTrash (drums)); break;
            }

            juce::StringArray expected;
            if (juce::String (c.starAfter).isNotEmpty())
                expected.add (rig.root().getChildFile (juce::String (c.starAfter).replace ("{}", depth) + Globals::PresetExtension).getFullPathName());
            expected.add (otherStar.getFullPathName());
            // Both lists are sorted before comparing, so only membership counts, not order.
            expected.sort (false);
            auto onDisk = disk.read();
            onDisk.sort (false);
            EXPECT_EQ (onDisk.joinIntoString ("\n"), expected.joinIntoString ("\n"));
            // Every change must already be written, with none left waiting.
            EXPECT_FALSE (library.favorites().hasUnwrittenChanges());
            // The star that follows the preset must also show in this browser, not only on disk.
            if (expected.size() > 1)
                EXPECT_TRUE (rig.browser->listModel.isFavorite (juce::File (expected[0] == otherStar.getFullPathName() ? expected[1] : expected[0])));
            // A copy is not starred.
            if (c.action == Action::copyPreset || c.action == Action::copyFolder)
                EXPECT_FALSE (rig.browser->listModel.isFavorite (keep.getChildFile (c.action == Action::copyPreset ? "Kick.FB12preset" : "Drums/" + depth + "Kick.FB12preset")));
        }
}

// Another holder of the settings folder's lock must not stall a star click. The star shows at once
// and is kept waiting until the lock is free.
TEST (PresetBrowser, AStarClickNeverWaitsForAnotherProgramHoldingTheSettingsFolder)
{
    BrowserRig rig;
    const auto bass = rig.writePreset ("Bass", 5.0f);
    const auto settingsFolder = PresetFavorites::settingsFile().getParentDirectory();
    settingsFolder.createDirectory();
    BrowserRig::click (rig.browser->nameStrip.nameBox);
    rig.showFolder (rig.root());
    auto& stars = rig.library->favorites();
    {
        // Holds the folder lock as a second program would, until the end of this block.
        const FolderLock otherProgram (settingsFolder);
        ASSERT_TRUE (otherProgram.isHeld());
        const auto before = juce::Time::getMillisecondCounterHiRes();
        rig.clickStar (1); // Default is row 0
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0) << "the click waited for the lock (3 s before)";
        EXPECT_TRUE (rig.browser->listModel.isFavorite (bass)) << "the star shows at once";
        EXPECT_TRUE (stars.hasUnwrittenChanges());
        EXPECT_FALSE (PresetFavorites::Store (PresetFavorites::settingsFile()).read().contains (bass.getFullPathName()))
            << "nothing is written without the lock";
        // Writing while the lock is held reports failure and keeps the change waiting.
        EXPECT_FALSE (stars.writeWaitingChanges (0));
    }
    // Once the lock is free the star is written (the timer does it; here at once).
    EXPECT_TRUE (stars.writeWaitingChanges (0));
    EXPECT_TRUE (PresetFavorites::Store (PresetFavorites::settingsFile()).read().contains (bass.getFullPathName()));
}
