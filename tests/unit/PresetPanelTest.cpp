// The preset browser panel driven as a user drives it (buttons, list rows, keys),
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
// and its browser panel at the base size.
struct PanelRig
{
    // Saves the current documents, settings, HOME, XDG_DATA_HOME and alert hook so the destructor
    // can put them back. It then redirects all of them into the sandbox and records each alert as
    // "title / message" in alerts, so tests compare text and no window opens.
    PanelRig()
    {
        previousDocs = PlatformPaths::commonDocumentsFolder();
        previousSettings = PlatformPaths::userSettingsFolder();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        // The subfolders are created before the overrides point at them.
        sandbox.file.getChildFile ("docs").createDirectory();
        sandbox.file.getChildFile ("settings").createDirectory();
        home = sandbox.file.getChildFile ("home");
        home.createDirectory();
        PlatformPaths::setCommonDocumentsOverride (sandbox.file.getChildFile ("docs"));
        PlatformPaths::setUserSettingsOverride (sandbox.file.getChildFile ("settings"));
        // The trash is found through HOME, so deletes land under the sandbox.
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        previousDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        unsetenv ("XDG_DATA_HOME"); // the trash is the one below the sandbox home
        // Copied before it is replaced, so the destructor can restore the hook.
        previousAlert = PresetAlert::show();
        // Captures this; the destructor restores the previous hook before the rig is gone.
        PresetAlert::show() = [this] (const juce::String& title, const juce::String& message) { alerts.add (title + " / " + message); };

        // Built after the overrides, so its first start writes Default into the sandbox library.
        processor = std::make_unique<PluginProcessor>();
        open();
    }

    // Destroys panel, library and processor in reverse order of construction, since the panel
    // holds the library and the library holds the processor; then it undoes the hooks and the
    // environment.
    ~PanelRig()
    {
        panel.reset();
        library.reset();
        processor.reset();
        PresetAlert::show() = previousAlert;
        PresetFiles::replaceHookForTests = nullptr;
        PlatformPaths::setCommonDocumentsOverride (previousDocs);
        PlatformPaths::setUserSettingsOverride (previousSettings);
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        if (previousDataHome.isNotEmpty())
            setenv ("XDG_DATA_HOME", previousDataHome.toRawUTF8(), 1);
    }

    // Builds a new library and panel on the same processor, as reopening the editor would; the old
    // panel goes first because it refers to the old library. 583 by 249 is the base size.
    void open()
    {
        panel.reset();
        library.reset();
        library = std::make_unique<PresetLibrary> (*processor);
        panel = std::make_unique<PresetBrowser> (*library);
        panel->setSize (583, 249);
    }

    juce::File root() const { return PlatformPaths::presetRootFolder(); }

    // A preset file whose state has "Focus" at the given value.
    juce::File writePreset (const juce::String& relativePath, float focus)
    {
        // skip keeps this source instance from reading Default, so only Focus differs from the
        // initial state.
        PluginProcessor source (PluginProcessor::DefaultPreset::skip);
        setParameter (source, ParamIndex::Focus, focus);
        juce::MemoryBlock bytes;
        source.getStateInformation (bytes);
        // relativePath has no extension; the preset extension is appended here.
        const auto file = root().getChildFile (relativePath + Globals::PresetExtension);
        file.getParentDirectory().createDirectory();
        // Written directly rather than through writePresetFile, so the replace hook never affects
        // these fixtures.
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    // What a click does to a toggling button: flips it and runs its click handlers.
    static void click (juce::ToggleButton& b) { b.setToggleState (! b.getToggleState(), juce::sendNotificationSync); }

    // Rows are deselected afterwards, so each test picks its row on purpose.
    void showFolder (const juce::File& folder)
    {
        panel->rebuildTree (folder);
        panel->list.deselectAllRows();
    }

    // A click on a row's name (not its star), and a double click.
    void clickRow (int row) { panel->listModel.clickRow (row, 40, 5); }
    // x 40 in clickRow lies beyond the star, and x 5 lies within it.
    void clickStar (int row) { panel->listModel.clickRow (row, 5, 5); }
    // Builds a mouse event with a click count of 2 on the list and calls the model's double-click
    // handler directly, with no event dispatch.
    void doubleClickRow (int row)
    {
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &panel->list, &panel->list, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false);
        panel->listModel.listBoxItemDoubleClicked (row, e);
    }

    float focus() const { return processor->getMirror (ParamIndex::Focus); }
    // Reads the key kept in the processor's extra values, which is what its saved state carries.
    juce::String storedKey() const { return processor->extraValues().presetKey(); }
    juce::StringArray rowNames() const
    {
        juce::StringArray names;
        for (auto& f : panel->listModel.files)
            names.add (f.getFileNameWithoutExtension());
        return names;
    }

    // The root of every redirected folder: docs, settings, home, and any data folder a test adds.
    TempFolder sandbox;
    juce::File home, previousDocs, previousSettings;
    juce::String previousHome, previousDataHome;
    PresetAlert::Show previousAlert;
    juce::StringArray alerts;
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PresetLibrary> library;
    std::unique_ptr<PresetBrowser> panel;
};

// The character 's' with the command modifier and no text character.
const juce::KeyPress commandS ('s', juce::ModifierKeys::commandModifier, 0);
} // namespace

TEST (PresetPanel, StartsClosedOnTheDefaultPresetWithTheLibraryInPlace)
{
    PanelRig rig;
    EXPECT_TRUE (rig.root().isDirectory());
    EXPECT_FALSE (rig.panel->isBrowserOpen());
    EXPECT_TRUE (rig.panel->nameStrip.nameBox.isVisible());
    EXPECT_EQ (rig.panel->nameStrip.nameBox.getButtonText(), "Default");
    EXPECT_EQ (rig.library->currentFile(), rig.root().getChildFile ("Default.FB12preset"));

    PanelRig::click (rig.panel->nameStrip.nameBox);
    EXPECT_TRUE (rig.panel->isBrowserOpen());
    EXPECT_EQ (rig.panel->list.getSelectedRow (0), 0); // Default, selected where it lives
    EXPECT_EQ (rig.panel->backdropOpacity(), 1.0f);
    PanelRig::click (rig.panel->nameStrip.nameBox);
    EXPECT_FALSE (rig.panel->isBrowserOpen());
}

TEST (PresetPanel, LoadsByClickAndDoubleClickAndStepsWithoutWrapping)
{
    PanelRig rig;
    // Focus values 10, 20 and 30 tell which preset was loaded.
    rig.writePreset ("Beats/Kick", 10.0f);
    rig.writePreset ("Beats/Snare", 20.0f);
    rig.writePreset ("Beats/Tom", 30.0f);
    const auto drums = rig.root().getChildFile ("Beats");
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (drums);
    EXPECT_EQ (rig.rowNames(), juce::StringArray ({ "Kick", "Snare", "Tom" }));

    // A single click loads and leaves the browser open; the double click below loads and closes
    // it.
    rig.clickRow (1);
    EXPECT_EQ (rig.focus(), 20.0f);
    EXPECT_EQ (rig.storedKey(), "Beats/Snare");
    EXPECT_EQ (rig.panel->nameStrip.nameBox.getButtonText(), "Snare");
    EXPECT_TRUE (rig.panel->isBrowserOpen());

    rig.doubleClickRow (2);
    EXPECT_EQ (rig.focus(), 30.0f);
    EXPECT_FALSE (rig.panel->isBrowserOpen());

    // The arrows step through the current preset's folder and stop at its ends.
    PanelRig::click (rig.panel->nameStrip.nextButton);
    EXPECT_EQ (rig.storedKey(), "Beats/Tom");
    PanelRig::click (rig.panel->nameStrip.previousButton);
    PanelRig::click (rig.panel->nameStrip.previousButton);
    EXPECT_EQ (rig.storedKey(), "Beats/Kick");
    EXPECT_EQ (rig.focus(), 10.0f);
    // Already on the first row, so previous stays on Kick.
    PanelRig::click (rig.panel->nameStrip.previousButton);
    EXPECT_EQ (rig.storedKey(), "Beats/Kick");

    // With no row selected, next loads the first row and previous does nothing.
    rig.panel->list.deselectAllRows();
    rig.panel->loadPresetWithOffset (-1);
    EXPECT_EQ (rig.storedKey(), "Beats/Kick");
    rig.panel->list.deselectAllRows();
    rig.panel->loadPresetWithOffset (1);
    EXPECT_EQ (rig.storedKey(), "Beats/Kick");
    // The selection also moved to row 0.
    EXPECT_EQ (rig.panel->list.getSelectedRow (0), 0);
}

TEST (PresetPanel, FavouritesListStarredPresetsAndDeleteTheFileItself)
{
    PanelRig rig;
    const auto bass = rig.writePreset ("Bass", 5.0f);
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());
    rig.clickStar (1); // Default is row 0
    EXPECT_TRUE (rig.panel->listModel.isFavorite (bass));

    // Selecting the favourites tree item switches the list to favourites mode; new folder and
    // delete stay disabled until a row is picked.
    rig.panel->favoritesItem->setSelected (true, true);
    EXPECT_TRUE (rig.panel->listModel.favoritesMode);
    EXPECT_EQ (rig.rowNames(), juce::StringArray ({ "Bass" }));
    EXPECT_FALSE (rig.panel->newFolderButton.isEnabled());
    EXPECT_FALSE (rig.panel->deleteButton.isEnabled());

    rig.clickRow (0);
    EXPECT_TRUE (rig.panel->deleteButton.isEnabled());
    EXPECT_EQ (rig.focus(), 5.0f);
    PanelRig::click (rig.panel->deleteButton);
    EXPECT_EQ (rig.panel->deletePanel.message, "Delete preset 'Bass'?");
    PanelRig::click (rig.panel->deletePanel.confirmButton);
    EXPECT_FALSE (bass.exists());
    // Its star went with it, on disk too.
    EXPECT_FALSE (PresetFavorites::Store (PresetFavorites::settingsFile()).read().contains (bass.getFullPathName()));
    // Deselecting and then selecting again makes the list refill; the deleted preset's row is
    // gone.
    rig.panel->favoritesItem->setSelected (false, false);
    rig.panel->favoritesItem->setSelected (true, true);
    EXPECT_TRUE (rig.rowNames().isEmpty());
}

TEST (PresetPanel, SaveOverwritesExactlyWhatTheProcessorExportsOrKeepsTheOldFile)
{
    PanelRig rig;
    const auto lead = rig.writePreset ("Lead", 0.0f);
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());

    // No row selected: only the acknowledging key.
    PanelRig::click (rig.panel->saveButton);
    EXPECT_TRUE (rig.panel->overwritePanel.isVisible());
    // infoOnly shows only the acknowledging button.
    EXPECT_TRUE (rig.panel->overwritePanel.infoOnly);
    EXPECT_EQ (rig.panel->overwritePanel.message, "Pick a preset to save!");
    EXPECT_FALSE (rig.panel->overwritePanel.cancelButton.isVisible());
    PanelRig::click (rig.panel->overwritePanel.confirmButton);
    EXPECT_FALSE (rig.panel->overwritePanel.isVisible());

    // Row 1 is Lead, after Default in row 0.
    rig.clickRow (1);
    setParameter (*rig.processor, ParamIndex::Focus, 42.0f);
    PanelRig::click (rig.panel->saveButton);
    EXPECT_EQ (rig.panel->overwritePanel.message, "Overwrite the preset 'Lead'?");
    EXPECT_TRUE (rig.panel->overwritePanel.cancelButton.isVisible());
    PanelRig::click (rig.panel->overwritePanel.confirmButton);
    juce::MemoryBlock written, exported;
    lead.loadFileAsData (written);
    rig.processor->getStateInformation (exported);
    // Compared with the export taken after the save, so the file holds exactly those bytes.
    EXPECT_EQ (written, exported);
    EXPECT_FALSE (rig.panel->isBrowserOpen());

    // A write that fails keeps the old bytes, says so, and leaves the edit marked.
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());
    rig.clickRow (1);
    // Starts the edit watch at once instead of after the library's delay, so the processor's tick
    // below sees the Focus change and sets the mark.
    rig.library->watchForEdits();
    setParameter (*rig.processor, ParamIndex::Focus, -42.0f);
    rig.processor->timerCallback (0);
    ASSERT_TRUE (rig.processor->modifiedMark);
    // This one write fails; the hook is cleared right after so later writes in the test go
    // through.
    PresetFiles::replaceHookForTests = [] (const juce::File&, const juce::File&) { return false; };
    rig.panel->saveCurrentPreset();
    PresetFiles::replaceHookForTests = nullptr;
    auto bytesOf = [] (const juce::File& f) { juce::MemoryBlock m; f.loadFileAsData (m); return m; };
    EXPECT_EQ (bytesOf (lead), written);
    EXPECT_EQ (rig.alerts, juce::StringArray ({ "Error whilst saving / Couldn't overwrite the selected preset!" }));
    // The mark holds in both the processor's flag and its extra values, the part kept in the
    // plug-in state.
    EXPECT_TRUE (rig.processor->modifiedMark);
    EXPECT_TRUE (rig.processor->extraValues().modifiedMark());

    // Command+S saves at once while the browser is open: the list passes it on to
    // the panel. With the browser closed it is the host's key: nothing is written,
    // and neither the list nor the tree keeps the arrows or Return.
    EXPECT_FALSE (rig.panel->list.keyPressed (commandS));
    EXPECT_EQ (bytesOf (lead), written);
    // The panel saves, and since Focus is now -42 instead of 42 the bytes differ.
    EXPECT_TRUE (rig.panel->keyPressed (commandS, rig.panel.get()));
    const auto saved = bytesOf (lead);
    EXPECT_NE (saved, written);

    // With Focus at 17 a save would write new bytes, so equal bytes below prove nothing was
    // written.
    rig.panel->setBrowserOpen (false);
    setParameter (*rig.processor, ParamIndex::Focus, 17.0f);
    EXPECT_FALSE (rig.panel->keyPressed (commandS, rig.panel.get()));
    EXPECT_EQ (bytesOf (lead), saved);
    for (auto key : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::returnKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey })
    {
        EXPECT_FALSE (rig.panel->list.keyPressed (juce::KeyPress (key)));
        EXPECT_FALSE (rig.panel->tree.keyPressed (juce::KeyPress (key)));
    }
    // Focus is still 17: no arrow key and no Return loaded another preset.
    EXPECT_EQ (rig.focus(), 17.0f);

    // Another instance deleted the preset while its row stayed selected here: the
    // confirm key writes it again rather than doing nothing.
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());
    rig.clickRow (1);
    setParameter (*rig.processor, ParamIndex::Focus, 23.0f);
    // The file goes while its row is still selected.
    ASSERT_TRUE (lead.deleteFile());
    PanelRig::click (rig.panel->saveButton);
    PanelRig::click (rig.panel->overwritePanel.confirmButton);
    rig.processor->getStateInformation (exported);
    // The confirm wrote it again with the current state, Focus 23.
    EXPECT_EQ (bytesOf (lead), exported);
    EXPECT_FALSE (rig.panel->isBrowserOpen());
}

TEST (PresetPanel, SaveAsNumbersNewNamesAndRefusesWhatItCannotWrite)
{
    PanelRig rig;
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());

    PanelRig::click (rig.panel->saveAsButton);
    EXPECT_TRUE (rig.panel->saveAsPanel.isVisible());
    EXPECT_EQ (rig.panel->saveAsPanel.editor.getText(), "New Preset");

    // Each of these becomes empty once cleaned, so each raises an alert and leaves the panel open.
    for (auto* bad : { "", "   ", "...", "///" })
    {
        rig.panel->saveAsPanel.onConfirm (bad);
        EXPECT_TRUE (rig.panel->saveAsPanel.isVisible()) << "stays open after an alert";
    }
    EXPECT_EQ (rig.alerts.size(), 4);
    // Only the first, the empty input, is checked for its wording.
    EXPECT_EQ (rig.alerts[0], "Save Preset / Please enter a name.");

    // Default is taken, so the name is numbered as saveAsTarget does, and the new file becomes the
    // current preset.
    rig.panel->saveAsPanel.onConfirm ("Default");
    EXPECT_TRUE (rig.root().getChildFile ("Default(2).FB12preset").existsAsFile());
    EXPECT_EQ (rig.storedKey(), "Default(2)");
    EXPECT_FALSE (rig.panel->saveAsPanel.isVisible());

    // The folder the list shows was removed outside the browser.
    const auto gone = rig.root().getChildFile ("Gone");
    gone.createDirectory();
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (gone);
    // Removed after it is shown, so the list still points at it.
    gone.deleteRecursively();
    PanelRig::click (rig.panel->saveAsButton);
    rig.panel->saveAsPanel.onConfirm ("Anything");
    EXPECT_EQ (rig.alerts[rig.alerts.size() - 1], "Save Preset / Destination folder is invalid.");
    EXPECT_TRUE (rig.panel->saveAsPanel.isVisible());
    // The failed save did not create the folder again.
    EXPECT_FALSE (gone.exists());
}

TEST (PresetPanel, RenameKeepsTheCurrentPresetAndFavouritesOnTrack)
{
    PanelRig rig;
    const auto pad = rig.writePreset ("Pads/Warm", 1.0f);
    const auto other = rig.writePreset ("Pads/Cold", 2.0f);
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (pad.getParentDirectory());
    rig.clickRow (1); // Warm: the current preset
    rig.clickStar (1);
    ASSERT_TRUE (rig.panel->listModel.isFavorite (pad));

    PanelRig::click (rig.panel->renameButton);
    EXPECT_TRUE (rig.panel->renamePanel.isVisible());
    EXPECT_EQ (rig.panel->renamePanel.editor.getText(), "Warm");
    // Renaming the current preset moves the file, the stored key, the name strip and the star
    // together.
    rig.panel->renamePanel.onConfirm ("Glow");
    const auto glow = pad.getSiblingFile ("Glow.FB12preset");
    EXPECT_TRUE (glow.existsAsFile());
    EXPECT_FALSE (pad.exists());
    EXPECT_EQ (rig.storedKey(), "Pads/Glow");
    EXPECT_EQ (rig.panel->nameStrip.nameBox.getButtonText(), "Glow");
    EXPECT_TRUE (rig.panel->listModel.isFavorite (glow));
    EXPECT_FALSE (rig.panel->listModel.isFavorite (pad));

    // Another preset: the name strip and the key stay.
    rig.panel->list.selectRow (0); // Cold
    PanelRig::click (rig.panel->renameButton);
    rig.panel->renamePanel.onConfirm ("Frost");
    EXPECT_TRUE (other.getSiblingFile ("Frost.FB12preset").existsAsFile());
    // The renamed preset was not current, so the key stays on Glow.
    EXPECT_EQ (rig.storedKey(), "Pads/Glow");

    // A name that is taken: both files stay as they were.
    rig.panel->list.selectRow (0); // Frost
    PanelRig::click (rig.panel->renameButton);
    rig.panel->renamePanel.onConfirm ("Glow");
    EXPECT_EQ (rig.alerts[rig.alerts.size() - 1], "Rename Preset / A file with that name already exists.");
    EXPECT_TRUE (other.getSiblingFile ("Frost.FB12preset").existsAsFile());
    EXPECT_TRUE (glow.existsAsFile());
    // Unlike Save As, this panel closes after its alert.
    EXPECT_FALSE (rig.panel->renamePanel.isVisible());

    // Default is refused inline.
    rig.showFolder (rig.root());
    rig.panel->list.selectRow (0);
    PanelRig::click (rig.panel->renameButton);
    EXPECT_TRUE (rig.panel->renameWarningPanel.isVisible());
    EXPECT_EQ (rig.panel->renameWarningPanel.message, "Cannot rename the Default Preset!");
    EXPECT_FALSE (rig.panel->renamePanel.isVisible());

    // A folder (no row selected) is renamed and the tree follows it.
    rig.showFolder (pad.getParentDirectory());
    PanelRig::click (rig.panel->renameButton);
    EXPECT_EQ (rig.panel->renamePanel.editor.getText(), "Pads");
    // No row is selected, so the rename applies to the folder on show.
    rig.panel->renamePanel.onConfirm ("Textures");
    const auto textures = rig.root().getChildFile ("Textures");
    EXPECT_TRUE (textures.isDirectory());
    EXPECT_EQ (rig.panel->currentFolder(), textures);
    ASSERT_NE (rig.panel->tree.getSelectedItem (0), nullptr);
    // The tree's items are FolderTreeItem, so the cast gives the selected folder.
    EXPECT_EQ (dynamic_cast<FolderTreeItem*> (rig.panel->tree.getSelectedItem (0))->getFile(), textures);
    // The current preset was in it: the strip and the key follow.
    EXPECT_EQ (rig.storedKey(), "Textures/Glow");
    EXPECT_EQ (rig.library->currentFile(), textures.getChildFile ("Glow.FB12preset"));
}

TEST (PresetPanel, NamesThatWouldHideAFileOrLoseCharactersAreNeverWrittenUnseen)
{
    PanelRig rig;
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());
    // The exact alert texts each case expects.
    const juce::String dotRefusal = "A name cannot start with a dot: the browser would not show it.";
    const juce::String changed = "Some characters cannot be used in a name. Confirm again to use the name shown: ";

    struct Case
    {
        const char* typed;
        juce::String alert;
        const char* shown;
    };
    // A name starting with a dot is refused and left as typed; a name with unusable characters is
    // replaced in the editor by its cleaned form and needs a second confirm. "../../escape" starts
    // with a dot, so it is refused at once.
    const Case cases[] {
        { ".hidden", dotRefusal, ".hidden" },
        { "../../escape", dotRefusal, "../../escape" },
        { "Mix: A/B #2?", changed + "'Mix AB 2'", "Mix AB 2" },
        { "Verse, take 1.", changed + "'Verse take 1'", "Verse take 1" },
    };
    // Each case must leave this count unchanged: nothing is written.
    const auto entriesBefore = rig.root().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*");
    for (auto& c : cases)
    {
        rig.alerts.clear();
        PanelRig::click (rig.panel->saveAsButton);
        // Set as typing would set it, so the check afterwards shows whether the panel replaced the
        // text.
        rig.panel->saveAsPanel.editor.setText (c.typed);
        rig.panel->saveAsPanel.onConfirm (c.typed);
        EXPECT_EQ (rig.alerts, juce::StringArray ("Save Preset / " + c.alert)) << c.typed;
        EXPECT_TRUE (rig.panel->saveAsPanel.isVisible()) << c.typed;
        EXPECT_EQ (rig.panel->saveAsPanel.editor.getText(), c.shown) << c.typed;
        EXPECT_EQ (rig.root().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), entriesBefore) << c.typed;
        // Closes the panel before the next case opens it again.
        rig.panel->saveAsPanel.onCancel();
    }

    // The name shown, confirmed, is the name written.
    PanelRig::click (rig.panel->saveAsButton);
    // The cleaned name, confirmed, is written as it stands.
    rig.panel->saveAsPanel.onConfirm ("Mix AB 2");
    EXPECT_TRUE (rig.root().getChildFile ("Mix AB 2.FB12preset").existsAsFile());

    // A folder cannot be renamed out of sight either.
    const auto folder = rig.root().getChildFile ("Loops");
    folder.createDirectory();
    rig.alerts.clear();
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (folder);
    PanelRig::click (rig.panel->renameButton);
    rig.panel->renamePanel.onConfirm (".secret");
    EXPECT_EQ (rig.alerts, juce::StringArray ("Rename Folder / " + dotRefusal));
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_FALSE (rig.root().getChildFile (".secret").exists());
}

TEST (PresetPanel, DeleteMovesToTheDesktopTrashOrAsksBeforeDeletingForGood)
{
    PanelRig rig;
    const auto data = rig.sandbox.file.getChildFile ("data");
    setenv ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1); // no trash there yet
    const auto bass = rig.writePreset ("Bass", 5.0f);
    PanelRig::click (rig.panel->nameStrip.nameBox);

    auto selectRow = [&] (const juce::String& name) {
        rig.showFolder (rig.root());
        rig.clickRow (rig.rowNames().indexOf (name));
        PanelRig::click (rig.panel->deleteButton);
    };
    selectRow ("Bass"); // also the current preset now
    PanelRig::click (rig.panel->deletePanel.confirmButton);
    // The trash follows the freedesktop layout below XDG_DATA_HOME, with files/ and info/ created
    // on first use.
    const auto trashed = data.getChildFile ("Trash/files/Bass.FB12preset");
    EXPECT_FALSE (bass.exists());
    EXPECT_TRUE (trashed.existsAsFile());
    const auto info = data.getChildFile ("Trash/info/Bass.FB12preset.trashinfo").loadFileAsString();
    // The path is percent-encoded (a space as %20) and a deletion date follows.
    EXPECT_TRUE (info.startsWith ("[Trash Info]\nPath=" + bass.getFullPathName().replace (" ", "%20") + "\nDeletionDate=")) << info;
    // The settings are no longer saved anywhere: the modified mark says so.
    EXPECT_TRUE (rig.processor->modifiedMark);

    // A second file of the same name gets its own entry.
    rig.writePreset ("Bass", 6.0f);
    selectRow ("Bass");
    PanelRig::click (rig.panel->deletePanel.confirmButton);
    // A name already in the trash gets a ".2" suffix on both the file and its info entry, and the
    // first file stays.
    EXPECT_TRUE (data.getChildFile ("Trash/files/Bass.FB12preset.2").existsAsFile());
    EXPECT_TRUE (data.getChildFile ("Trash/info/Bass.FB12preset.2.trashinfo").existsAsFile());
    EXPECT_TRUE (trashed.existsAsFile());

    // Where there can be no trash, the panel asks once more; cancel keeps the file.
    data.deleteRecursively();
    // A plain file where the data folder should be means no Trash folder can be made.
    data.replaceWithText ("a file where the trash would go");
    const auto lead = rig.writePreset ("Lead", 1.0f);
    selectRow ("Lead");
    // The move to the trash fails, so the panel stays open with a new question instead of
    // deleting.
    PanelRig::click (rig.panel->deletePanel.confirmButton);
    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_TRUE (rig.panel->deletePanel.isVisible());
    EXPECT_EQ (rig.panel->deletePanel.message, "The trash cannot take 'Lead'. Delete it for good?");
    PanelRig::click (rig.panel->deletePanel.cancelButton);
    EXPECT_TRUE (lead.existsAsFile());
    selectRow ("Lead");
    // Two confirms: the first tries the trash again, the second deletes for good.
    PanelRig::click (rig.panel->deletePanel.confirmButton);
    PanelRig::click (rig.panel->deletePanel.confirmButton);
    EXPECT_FALSE (lead.exists());
}

TEST (PresetPanel, TheNameStripFollowsACurrentPresetThatADropMoves)
{
    PanelRig rig;
    const auto warm = rig.writePreset ("Pads/Warm", 1.0f);
    rig.root().getChildFile ("Keep").createDirectory();
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (warm.getParentDirectory());
    rig.clickRow (0);
    ASSERT_EQ (rig.storedKey(), "Pads/Warm");

    rig.showFolder (rig.root());
    // Finds Keep's item below the preset root in the tree.
    auto* keep = PresetBrowser::findItemForDir (rig.panel->presetRootItem, rig.root().getChildFile ("Keep"));
    ASSERT_NE (keep, nullptr);
    // Saved and restored afterwards, so later tests see the real modifier check.
    const auto previousModifier = FolderTreeView::isCopyModifierDown;
    FolderTreeView::isCopyModifierDown = [] { return false; }; // a move
    // The whole Pads folder moves, so the current preset inside it gets a longer key but keeps its
    // name.
    keep->itemDropped ({ PresetDrops::describeFolder (warm.getParentDirectory()), nullptr, {} }, 0);
    EXPECT_EQ (rig.storedKey(), "Keep/Pads/Warm");
    EXPECT_EQ (rig.panel->nameStrip.nameBox.getButtonText(), "Warm");

    const auto moved = rig.root().getChildFile ("Keep/Pads/Warm.FB12preset");
    // Then the preset file itself is dropped onto Keep, leaving its folder behind.
    keep->itemDropped ({ PresetDrops::describeFiles ({ moved.getFullPathName() }), nullptr, {} }, 0);
    EXPECT_EQ (rig.storedKey(), "Keep/Warm");
    EXPECT_EQ (rig.library->currentFile(), rig.root().getChildFile ("Keep/Warm.FB12preset"));
    FolderTreeView::isCopyModifierDown = previousModifier;
}

TEST (PresetPanel, DeleteRefusesDefaultAndRemovesFoldersToTheTrash)
{
    PanelRig rig;
    // The rig leaves XDG_DATA_HOME unset, so the trash is the one below the sandbox home.
    const auto trash = rig.home.getChildFile (".local/share/Trash/files");
    trash.createDirectory();
    const auto folder = rig.root().getChildFile ("Old");
    rig.writePreset ("Old/One", 0.0f);
    PanelRig::click (rig.panel->nameStrip.nameBox);

    rig.showFolder (rig.root());
    rig.panel->list.selectRow (0);
    PanelRig::click (rig.panel->deleteButton);
    // A refusal: confirm only closes the panel.
    EXPECT_TRUE (rig.panel->deletePanel.infoOnly);
    EXPECT_EQ (rig.panel->deletePanel.message, "Cannot delete the Default Preset!");
    PanelRig::click (rig.panel->deletePanel.confirmButton);
    EXPECT_TRUE (rig.root().getChildFile ("Default.FB12preset").existsAsFile());
    EXPECT_FALSE (rig.panel->deletePanel.isVisible());

    // The preset root itself cannot be deleted; another folder goes to the trash.
    rig.panel->list.deselectAllRows();
    // With no row selected, delete targets the folder on show, the root, and nothing is asked.
    PanelRig::click (rig.panel->deleteButton);
    EXPECT_FALSE (rig.panel->deletePanel.isVisible());
    rig.showFolder (folder);
    PanelRig::click (rig.panel->deleteButton);
    EXPECT_EQ (rig.panel->deletePanel.message, "Delete folder 'Old'?");
    PanelRig::click (rig.panel->deletePanel.confirmButton);
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (trash.getChildFile ("Old").isDirectory());
    // After the folder on show is deleted, the browser falls back to the root.
    EXPECT_EQ (rig.panel->currentFolder(), rig.root());
}

TEST (PresetPanel, NewFolderNumbersItsNameAndOpensTheRenamePanel)
{
    PanelRig rig;
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());
    PanelRig::click (rig.panel->newFolderButton);
    EXPECT_TRUE (rig.root().getChildFile ("New Folder").isDirectory());
    EXPECT_TRUE (rig.panel->renamePanel.isVisible());
    EXPECT_EQ (rig.panel->renamePanel.editor.getText(), "New Folder");
    // Cancel keeps the folder under its first name, so the next one is numbered.
    rig.panel->renamePanel.onCancel();

    rig.showFolder (rig.root());
    PanelRig::click (rig.panel->newFolderButton);
    // Folders are numbered with a space before the parenthesis, unlike presets' "Bass(2)".
    EXPECT_TRUE (rig.root().getChildFile ("New Folder (2)").isDirectory());
    EXPECT_TRUE (rig.panel->renamePanel.isVisible());
    EXPECT_EQ (rig.panel->renamePanel.editor.getText(), "New Folder (2)");
}

TEST (PresetPanel, TheNameStripFollowsAStateOrProgramTheHostLoadsWhileItIsOpen)
{
    PanelRig rig;
    const auto presets = FactoryPresets::all();
    // factoryPresetStates() returns a callable that gives a factory preset's state bytes.
    const auto bytes = PluginProcessor::factoryPresetStates() (presets[2]);
    rig.processor->setStateInformation (bytes.getData(), (int) bytes.getSize());
    rig.panel->timerCallback (0); // the panel's half-second tick
    EXPECT_EQ (rig.panel->nameStrip.nameBox.getButtonText(), presets[2].name);

    // A program the host chooses likewise, unmodified, and edits count again after it.
    auto& p = *rig.processor;
    p.startModificationWatch();
    // By the check below, program 5 shows the name of presets[4].
    p.setCurrentProgram (5);
    rig.panel->timerCallback (0);
    EXPECT_EQ (rig.panel->nameStrip.nameBox.getButtonText(), presets[4].name);
    // The watch started before the program change, yet the tick leaves the mark clear: choosing a
    // program is not an edit.
    p.timerCallback (0);
    EXPECT_FALSE (p.modifiedMark);
    rig.library->watchForEdits(); // a second later
    setParameter (p, ParamIndex::Focus, 21.0f);
    p.timerCallback (0);
    EXPECT_TRUE (p.modifiedMark);
}

TEST (PresetPanel, TheModifiedMarkFollowsRealEditsOnly)
{
    PanelRig rig;
    rig.writePreset ("Keys", 3.0f);
    auto& p = *rig.processor;
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());

    // A load clears the mark, asks the editor's tick to clear it once more, and the
    // watch starts a second later (the library's timer).
    rig.clickRow (1);
    EXPECT_FALSE (p.modifiedMark);
    // The request to clear is taken once: true the first time, false after.
    EXPECT_TRUE (rig.library->clearMarkIfAsked());
    EXPECT_FALSE (rig.library->clearMarkIfAsked());
    p.timerCallback (0);
    EXPECT_FALSE (p.modifiedMark);
    setParameter (p, ParamIndex::Focus, 12.0f); // within the second: no mark
    p.timerCallback (0);
    EXPECT_FALSE (p.modifiedMark);

    // Starts the watch now, rather than after the library's second.
    rig.library->watchForEdits();
    setParameter (p, ParamIndex::Focus, 13.0f);
    p.timerCallback (0);
    EXPECT_TRUE (p.modifiedMark);
    EXPECT_EQ (p.extraValues().modifiedMark(), true);

    // The mark comes back from the plug-in state with a new panel.
    rig.open();
    EXPECT_TRUE (p.modifiedMark);

    // A save never sets it.
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());
    // Row 1 is Keys, after Default; saveCurrentPreset writes at once with no confirm panel.
    rig.panel->list.selectRow (1);
    rig.panel->saveCurrentPreset();
    EXPECT_FALSE (p.modifiedMark);
    p.timerCallback (0);
    EXPECT_FALSE (p.modifiedMark);
}

TEST (PresetPanel, TheModifiedMarkSitsBesideTheNameInTheDevicesRed)
{
    PanelRig rig;
    auto& panel = *rig.panel;
    // Sets the mark directly, with no edit.
    rig.processor->setModified (true);
    for (auto* name : { "Default", "A Much Longer Preset Name" })
    {
        SCOPED_TRACE (name);
        panel.nameStrip.nameBox.setButtonText (name);
        // Renders the panel and its children at scale 1, so pixels can be read.
        const auto snapshot = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        const auto dot = panel.nameStrip.markBounds();
        // The pixel at the dot's centre must be exactly the palette's red.
        EXPECT_EQ (snapshot.getPixelAt (dot.getCentreX(), dot.getCentreY()), Palette::red);
        // Beside the name: right of the strip's middle, within a dot's width or two of
        // the text's end, and away from the strip's corner.
        const auto box = panel.nameStrip.nameBox.getBounds();
        // The name is drawn centred, so its end lies half its width right of the box centre; the
        // width is measured with the font at 0.62 of the box height, and the check below allows
        // half the box height either way.
        const float textEnd = (float) box.getCentreX()
                              + 0.5f * TextFonts::forText (name, 0.62f * (float) box.getHeight()).getStringWidthFloat (name);
        EXPECT_GT (dot.getX(), box.getCentreX());
        EXPECT_NEAR ((float) dot.getX(), textEnd, (float) box.getHeight() * 0.5f);
        // A pixel near the strip's top-left corner must not be red.
        EXPECT_NE (snapshot.getPixelAt (box.getX() + 2, box.getY() + 2), Palette::red);
    }
}

TEST (PresetPanel, LayoutFollowsTheTableAtAnySize)
{
    PanelRig rig;
    PanelRig::click (rig.panel->nameStrip.nameBox);
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // Scale 1 gives W 583 (583.5 cut down) and H 249; scale 2 gives 1167 and 498.
        const int W = (int) (583.5f * scale), H = (int) (249.0f * scale);
        rig.panel->setSize (W, H);
        const float w = (float) W, h = (float) H;
        // Positions are fractions of a 583.5 by 246.2963 table; at scale 1 the name box is x 166,
        // width 249 and height 19, each cut down to int.
        EXPECT_EQ (rig.panel->nameStrip.nameBox.getBounds(), juce::Rectangle<int> ((int) (w * 166.5f / 583.5f), 0, (int) (w * 250.0f / 583.5f), (int) (h * 19.0f / 246.2963f)));
        EXPECT_EQ (rig.panel->nameStrip.previousButton.getBounds(), juce::Rectangle<int> ((int) (w * 152.5f / 583.5f), 0, (int) (w * 11.0f / 583.5f), (int) (h * 20.0f / 246.2963f)));
        EXPECT_EQ (rig.panel->nameStrip.nextButton.getBounds().getX(), (int) (w * 420.0f / 583.5f));
        const int nameH = rig.panel->nameStrip.nameBox.getHeight();
        // Tree and list split the width in half; their height leaves 2.5 name heights, so 249 -
        // 47.5 = 201.5 gives 201 at scale 1.
        EXPECT_EQ (rig.panel->tree.getBounds(), juce::Rectangle<int> (0, nameH, (int) (w * 0.5f), (int) (h - (float) nameH * 2.5f)));
        EXPECT_EQ (rig.panel->list.getBounds(), juce::Rectangle<int> ((int) (w * 0.5f), nameH, (int) (w * 0.5f), (int) (h - (float) nameH * 2.5f)));
        EXPECT_EQ (rig.panel->closeButton.getBounds(), juce::Rectangle<int> ((int) (w / 6.0f * 5.0f), (int) (h - (float) nameH * 1.3f), W / 6, (int) ((float) nameH * 1.3f)));
        EXPECT_EQ (rig.panel->saveAsPanel.getBounds(), juce::Rectangle<int> ((int) (w * 0.1f), (int) (h * 0.3f), (int) (w * 0.8f), (int) (h * 0.4f)));
        // Rows at the panel's text size, the tree's as high as the list's.
        EXPECT_EQ (rig.panel->list.getRowHeight(), (int) (h * 0.075f));
        // At scale 1 the list's rows are (int) 18.675 = 18 high, and the tree must match.
        EXPECT_EQ (rig.panel->tree.rowHeight, rig.panel->list.getRowHeight());
    }
    // A folder opened after the layout (by the arrow keys, say) has rows of that height at once.
    const auto deep = rig.writePreset ("Outer/Inner/Deep", 1.0f).getParentDirectory();
    rig.showFolder (deep.getParentDirectory().getParentDirectory());
    // Searched from rootItem, so Outer's item is found whether or not presetRootItem holds it.
    auto* outer = PresetBrowser::findItemForDir (rig.panel->rootItem.get(), deep.getParentDirectory());
    ASSERT_NE (outer, nullptr);
    // Opening Outer creates Inner's item; its height is checked with no further layout pass.
    outer->setOpen (true);
    auto* inner = PresetBrowser::findItemForDir (outer, deep);
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->getItemHeight(), rig.panel->list.getRowHeight());
}

TEST (PresetPanel, HostileLibraryEntriesAreNeverFollowedOrReadWhole)
{
    PanelRig rig;
    const auto root = rig.root();
    const auto current = rig.writePreset ("Sub/Current", 4.0f);
    rig.writePreset ("Sub/Inner/Deep", 5.0f);
    // createSymbolicLink makes its argument a link to the file it is called on: the root inside
    // itself, Sub's Up to the root, Everything to the filesystem root, and a preset name to a file
    // outside the library.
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
    ASSERT_EQ (::truncate (giant.getFullPathName().toRawUTF8(), 1 << 30), 0);
    // This instance must start without hanging on the FIFO and still keep Default as its key.
    PluginProcessor another;
    EXPECT_EQ (another.extraValues().presetKey(), "Default");

    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (root);
    // The linked preset gets no row.
    EXPECT_FALSE (rig.rowNames().contains ("Linked"));
    rig.alerts.clear();
    rig.clickRow (rig.rowNames().indexOf ("Giant"));
    EXPECT_EQ (rig.alerts, juce::StringArray ("Load Preset / 'Giant' cannot be loaded: it is larger than 1 MB."));
    EXPECT_NE (rig.storedKey(), "Giant");

    // The tree shows no linked folder; finding the current preset's folder (a click
    // on its name, an arrow) ends, and opens only the folders on the way.
    juce::StringArray shown;
    // Collects the name of every item below the preset root.
    PresetBrowser::forEachSubtree (*rig.panel->presetRootItem, [&] (FolderTreeItem& item, int) { shown.add (item.getFile().getFileName()); });
    EXPECT_FALSE (shown.contains ("Loop") || shown.contains ("Everything"));
    rig.panel->setBrowserOpen (false);
    rig.showFolder (current.getParentDirectory());
    // Row 0 is Current; loading it makes Sub the folder the browser reopens on.
    rig.clickRow (0);
    rig.panel->setBrowserOpen (false);
    PanelRig::click (rig.panel->nameStrip.nameBox);
    EXPECT_EQ (rig.panel->currentFolder(), current.getParentDirectory());
    // Stepping from Current must not open the Inner subfolder on the way.
    PanelRig::click (rig.panel->nameStrip.nextButton);
    auto* inner = PresetBrowser::findItemForDir (rig.panel->presetRootItem, current.getParentDirectory().getChildFile ("Inner"));
    ASSERT_NE (inner, nullptr);
    EXPECT_FALSE (inner->isOpen());

    // A Shift-drag copy of the folder holding a link copies the folder, not the link.
    const auto keep = root.getChildFile ("Keep");
    keep.createDirectory();
    rig.showFolder (root);
    auto* keepItem = PresetBrowser::findItemForDir (rig.panel->presetRootItem, keep);
    ASSERT_NE (keepItem, nullptr);
    const auto previousModifier = FolderTreeView::isCopyModifierDown;
    // A copy, as with Shift held.
    FolderTreeView::isCopyModifierDown = [] { return true; };
    keepItem->itemDropped ({ PresetDrops::describeFolder (current.getParentDirectory()), nullptr, {} }, 0);
    FolderTreeView::isCopyModifierDown = previousModifier;
    EXPECT_TRUE (keep.getChildFile ("Sub/Current.FB12preset").existsAsFile());
    EXPECT_TRUE (keep.getChildFile ("Sub/Inner/Deep.FB12preset").existsAsFile());
    // The Up link is not copied.
    EXPECT_FALSE (keep.getChildFile ("Sub/Up").exists());
    // Equal counts with and without hidden entries mean no hidden staging folder is left in Keep.
    EXPECT_EQ (keep.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               keep.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"))
        << "no staging folder left";
}

TEST (PresetPanel, StarsFollowTheirPresetsThroughEveryFileAction)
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
    // Every case runs at both depths, each with a fresh rig and library.
    for (const auto& c : cases)
        for (const juce::String depth : { "", "A/B/" })
        {
            SCOPED_TRACE (juce::String (c.label) + (depth.isEmpty() ? ", depth 0" : ", depth 2"));
            PanelRig rig;
            // Created so trash actions succeed.
            rig.home.getChildFile (".local/share/Trash/files").createDirectory();
            const auto kick = rig.writePreset ("Drums/" + depth + "Kick", 1.0f);
            const auto drums = rig.root().getChildFile ("Drums");
            const auto keep = rig.root().getChildFile ("Keep");
            keep.createDirectory();
            // Stars the preset through the list model, as a click on the star would.
            rig.panel->listModel.setFavorite (kick);

            // Another instance stars a preset of its own meanwhile: that star stays.
            const auto otherStar = rig.root().getChildFile ("Other.FB12preset");
            // A second Store on the same settings file, standing for another instance.
            const PresetFavorites::Store disk (PresetFavorites::settingsFile());
            // Written straight to disk after the panel's own star, so the action below must keep
            // entries it did not make.
            ASSERT_TRUE (disk.update ([&] (juce::StringArray& list) { PresetFavorites::add (list, otherStar); }));

            auto& library = *rig.library;
            // Shows the root, finds Keep, sets the copy modifier for this one drop and then
            // restores it.
            const auto drop = [&] (const juce::var& description, bool copy) {
                rig.showFolder (rig.root());
                auto* target = PresetBrowser::findItemForDir (rig.panel->presetRootItem, keep);
                ASSERT_NE (target, nullptr);
                const auto previousModifier = FolderTreeView::isCopyModifierDown;
                FolderTreeView::isCopyModifierDown = [copy] { return copy; };
                target->itemDropped ({ description, nullptr, {} }, 0);
                FolderTreeView::isCopyModifierDown = previousModifier;
            };
            juce::File ignored;
            switch (c.action)
            {
                case Action::renamePreset: ASSERT_TRUE (library.renamePreset (kick, "Thump", ignored).wasOk()); break;
                case Action::movePreset: drop (PresetDrops::describeFiles ({ kick.getFullPathName() }), false); break;
                case Action::copyPreset: drop (PresetDrops::describeFiles ({ kick.getFullPathName() }), true); break;
                case Action::trashPreset: ASSERT_TRUE (library.moveToTrash (kick)); break;
                case Action::renameFolder: ASSERT_TRUE (library.renameFolder (drums, "Percussion", ignored).wasOk()); break;
                case Action::moveFolder: drop (PresetDrops::describeFolder (drums), false); break;
                case Action::copyFolder: drop (PresetDrops::describeFolder (drums), true); break;
                case Action::trashFolder: ASSERT_TRUE (library.moveToTrash (drums)); break;
            }

            // The star's new path, if any, plus the other instance's star; both lists are sorted
            // so order does not matter.
            juce::StringArray expected;
            if (juce::String (c.starAfter).isNotEmpty())
                expected.add (rig.root().getChildFile (juce::String (c.starAfter).replace ("{}", depth) + Globals::PresetExtension).getFullPathName());
            expected.add (otherStar.getFullPathName());
            expected.sort (false);
            auto onDisk = disk.read();
            onDisk.sort (false);
            EXPECT_EQ (onDisk.joinIntoString ("\n"), expected.joinIntoString ("\n"));
            // Nothing is waiting to be written: the action's change reached the file.
            EXPECT_FALSE (library.favorites().hasUnwrittenChanges());
            // Picks the entry that is not the other instance's star and checks the list marks it.
            if (expected.size() > 1)
                EXPECT_TRUE (rig.panel->listModel.isFavorite (juce::File (expected[0] == otherStar.getFullPathName() ? expected[1] : expected[0])));
            // A copy is not starred.
            if (c.action == Action::copyPreset || c.action == Action::copyFolder)
                EXPECT_FALSE (rig.panel->listModel.isFavorite (keep.getChildFile (c.action == Action::copyPreset ? "Kick.FB12preset" : "Drums/" + depth + "Kick.FB12preset")));
        }
}

TEST (PresetPanel, AStarClickNeverWaitsForAnotherProgramHoldingTheSettingsFolder)
{
    PanelRig rig;
    const auto bass = rig.writePreset ("Bass", 5.0f);
    const auto settingsFolder = PresetFavorites::settingsFile().getParentDirectory();
    settingsFolder.createDirectory();
    PanelRig::click (rig.panel->nameStrip.nameBox);
    rig.showFolder (rig.root());
    auto& stars = rig.library->favorites();
    {
        // Holds the settings folder's lock until the end of this scope.
        const FolderLock otherProgram (settingsFolder);
        ASSERT_TRUE (otherProgram.isHeld());
        const auto before = juce::Time::getMillisecondCounterHiRes();
        rig.clickStar (1); // Default is row 0
        // The click must return in under a second even though the lock is held.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0) << "the click waited for the lock (3 s before)";
        EXPECT_TRUE (rig.panel->listModel.isFavorite (bass)) << "the star shows at once";
        EXPECT_TRUE (stars.hasUnwrittenChanges());
        EXPECT_FALSE (PresetFavorites::Store (PresetFavorites::settingsFile()).read().contains (bass.getFullPathName()))
            << "nothing is written without the lock";
        // While the lock is held the waiting change cannot be written.
        EXPECT_FALSE (stars.writeWaitingChanges (0));
    }
    // Once the lock is free the star is written (the timer does it; here at once).
    EXPECT_TRUE (stars.writeWaitingChanges (0));
    EXPECT_TRUE (PresetFavorites::Store (PresetFavorites::settingsFile()).read().contains (bass.getFullPathName()));
}
