/*
 * Presents the preset library as a name strip that is always shown, plus a folder tree, a preset
 * list, six action keys and five inline panels, all children of one component that lets clicks
 * through. The tree reports folder picks through itemCallback to onFolderSelected, which points
 * the list model at a folder or at the favourites. List clicks, keys and the strip's arrows load
 * presets through loadPresetBytes, and a file is adopted by the library only after its load
 * succeeds. The close key's visibility is the open state: setBrowserOpen shows or hides every
 * browser child at once, and resized lays out everything as fractions of the component's size. A
 * 500 ms timer redraws the modified mark and follows states the host loads, while the library's
 * listener callbacks keep the strip and the stars current.
 */
#include "PresetBrowser.h"
#include "PresetAlert.h"
#include "../Look/BrowserLook.h"
#include "../Library/PresetFavorites.h"

namespace
{
// The only id given to the MultiTimer.
enum TimerIDs
{
    markTimer = 0
};
} // namespace

PresetBrowser::PresetBrowser (PresetLibrary& presetLibrary) : library (presetLibrary)
{
    // The library's news: the strip follows its preset; the list its stars.
    library.addListener (this);

    // The tree: favourites, then the preset root, under a root item that shows.
    tree.setRootItemVisible (true);
    // Folders open when asked (their contents load then); open by default they would
    // show as open but empty.
    tree.setDefaultOpenness (false);
    // The tree's look is detached in the destructor.
    tree.setLookAndFeel (&treeLook);
    // Rows wider than the tree are cut, not scrolled sideways; quiet scroll bars.
    tree.getViewport()->setScrollBarsShown (true, false);
    treeLook.setColour (juce::ScrollBar::thumbColourId, Palette::inkFaint);
    list.setColour (juce::ScrollBar::thumbColourId, Palette::inkFaint);
    // An empty File shows no folder; rebuildTree also hides the root item again, leaving
    // favourites and the preset root as top rows.
    rebuildTree ({});

    // The list of the preset root.
    listModel.listBox = &list;
    listModel.setDirectory (library.root());
    list.updateContent();
    // A single click loads at once; in favourites mode it re-enables Delete, which
    // onFolderSelected turned off for the favourites folder.
    listModel.onClick = [this] (const juce::File& f) {
        loadPresetIntoProcessor (f);
        if (listModel.favoritesMode)
            deleteButton.setEnabled (true);
    };
    // A double click loads the preset and closes the browser.
    listModel.onDoubleClick = [this] (const juce::File& f) {
        loadPresetIntoProcessor (f);
        setBrowserOpen (false);
    };
    listModel.onFavoriteToggled = [this] (const juce::File&) {
        // An un-starred favourite leaves the favourites list at once.
        if (! listModel.favoritesMode)
            return;
        // The rebuild drops the old items, so the fresh favourites item is the one selected again.
        rebuildTree ({});
        if (favoritesItem != nullptr)
            favoritesItem->setSelected (true, true);
    };

    // The favourites of this user.
    listModel.stars = &library.favorites();

    // Tree and list with their dark backgrounds and key handlers.
    addAndMakeVisible (tree);
    addAndMakeVisible (list);
    list.setColour (juce::ListBox::backgroundColourId, Palette::well);
    // The && stops both handlers before they act while the browser is closed, and the key then
    // goes on unhandled.
    list.keyHandler = [this] (const juce::KeyPress& k) { return isBrowserOpen() && handleListKey (k); };
    tree.keyHandler = [this] (const juce::KeyPress& k) { return isBrowserOpen() && handleTreeKey (k); };
    // Drops and file imports are done by the library, which returns the result.
    tree.onDrop = [this] (const juce::var& description, const juce::File& folder, bool copy) { return library.drop (description, folder, copy); };
    tree.onFilesDropped = [this] (const juce::StringArray& paths, const juce::File& folder) { return library.importFiles (paths, folder); };

    // Buttons and inline panels; later children paint over earlier ones.
    setUpButton (saveButton, saveLook, "Save");
    addChildComponent (overwritePanel);
    setUpButton (newFolderButton, newFolderLook, "New Folder");
    setUpButton (deleteButton, deleteLook, "Delete");
    addChildComponent (deletePanel);
    setWantsKeyboardFocus (true);
    list.setRowSelectedOnMouseDown (true);
    list.setMultipleSelectionEnabled (false);
    list.setMouseMoveSelectsRows (false);
    setUpButton (renameButton, renameLook, "Rename");
    addChildComponent (renameWarningPanel);
    setUpButton (closeButton, closeLook, "Close");
    // Both name fields share one look, detached in the destructor.
    renamePanel.editor.setLookAndFeel (&nameEntryLook);
    addChildComponent (renamePanel);
    setUpButton (saveAsButton, saveAsLook, "Save as");
    saveAsPanel.editor.setLookAndFeel (&nameEntryLook);
    addChildComponent (saveAsPanel);
    addKeyListener (this);
    addAndMakeVisible (nameStrip);
    nameStrip.onNameClicked = [this] { onNameBoxClicked(); };
    nameStrip.onStep = [this] (int offset) { onArrow (offset); };

    // What each key does, on hover.
    for (auto [button, tip] : { std::pair<juce::ToggleButton*, const char*> { &newFolderButton, "Makes a new folder in the selected folder" },
                                { &saveButton, "Saves the current setting over the selected preset" },
                                { &saveAsButton, "Saves the current setting as a new preset" },
                                { &renameButton, "Renames the selected preset or folder" },
                                { &deleteButton, "Moves the selected preset or folder to the trash" },
                                { &closeButton, "Closes the browser" } })
        button->setTooltip (juce::translate (tip));

    saveButton.onClick = [this] { onSave(); };
    saveAsButton.onClick = [this] { onSaveAs(); };
    renameButton.onClick = [this] { onRename(); };
    deleteButton.onClick = [this] { onDelete(); };
    newFolderButton.onClick = [this] { onNewFolder(); };
    closeButton.onClick = [this] { setBrowserOpen (false); };

    // Overwrite saves when confirmed; on cancel the panel is hidden and the layout redone.
    overwritePanel.onConfirm = [this] { saveCurrentPreset(); };
    overwritePanel.onCancel = [this] { overwritePanel.setVisible (false); resized(); };
    deletePanel.onConfirm = [this] { deleteSelected(); };
    deletePanel.onCancel = [this] { deletePanel.setVisible (false); resized(); };
    // One handler serves both keys, and it closes the warning together with the rename field it
    // was about.
    renameWarningPanel.onConfirm = renameWarningPanel.onCancel = [this] {
        renamePanel.setVisible (false);
        renameWarningPanel.setVisible (false);
    };
    saveAsPanel.onConfirm = [this] (const juce::String& name) { saveAs (name); };
    saveAsPanel.onCancel = [this] { saveAsPanel.setVisible (false); };
    renamePanel.onConfirm = [this] (const juce::String& name) { rename (name); };
    renamePanel.onCancel = [this] { renamePanel.setVisible (false); resized(); };

    // The panel itself lets clicks through to its children only.
    setOpaque (false);
    // Clicks on the browser's own empty area pass to what lies beneath, while its children still
    // get theirs.
    setInterceptsMouseClicks (false, true);
    startTimer (markTimer, 500);
    // Starts closed, which also sets the backdrop transparent and lays out the children.
    setBrowserOpen (false);
    updatePresetNameBox();
}

PresetBrowser::~PresetBrowser()
{
    // The timer and listener are removed first so no callback reaches a half-destroyed browser;
    // the tree lets go of its root before rootItem frees the items.
    stopTimer (markTimer);
    library.removeListener (this);
    removeKeyListener (this);
    tree.setRootItem (nullptr);
    tree.setLookAndFeel (nullptr);
    renamePanel.editor.setLookAndFeel (nullptr);
    saveAsPanel.editor.setLookAndFeel (nullptr);
    for (auto* b : { &newFolderButton, &saveButton, &saveAsButton, &renameButton, &deleteButton, &closeButton })
        b->setLookAndFeel (nullptr);
}

void PresetBrowser::currentPresetChanged (const juce::File& file)
{
    // The strip shows the file name without its extension.
    nameStrip.showName (file.getFileNameWithoutExtension());
}

void PresetBrowser::favoritesChanged()
{
    // Setting favourites mode again gathers the starred files anew; in folder mode only the rows
    // are redrawn with new stars.
    if (listModel.favoritesMode)
        listModel.setFavoritesMode (true);
    list.updateContent();
    list.repaint();
}

void PresetBrowser::favoritesProblem (const juce::String& problem)
{
    // Problems with favourites go through the shared alert under the title "Favourites".
    PresetAlert::report (juce::translate ("Favourites"), problem);
}

void PresetBrowser::setUpButton (juce::ToggleButton& button, PanelControls::ImageKey& look, const juce::String& text)
{
    button.setClickingTogglesState (true);
    button.setButtonText (text);
    button.setLookAndFeel (&look);
    addAndMakeVisible (button);
}

//==============================================================================
void PresetBrowser::setBrowserOpen (bool show)
{
    // The name strip is not in this list, so it stays shown while the rest opens or closes.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &tree, &list, &newFolderButton, &saveButton, &saveAsButton, &renameButton,
                                                                        &deleteButton, &closeButton, &overwritePanel, &deletePanel, &renameWarningPanel,
                                                                        &saveAsPanel, &renamePanel })
        c->setVisible (show);
    // Stars set meanwhile are read again only when opening.
    if (show)
        listModel.reloadFavorites();    // stars another instance set meanwhile show too
    backdropAlpha = show ? 1.0f : 0.0f; // opaque: the panel beneath does not show through
    repaint();
    resized();
    if (onBrowserShown)
        onBrowserShown (show);
}

// Hides all five panels without laying out again.
void PresetBrowser::hideInlinePanels()
{
    for (auto* panel : std::initializer_list<juce::Component*> { &overwritePanel, &deletePanel, &renameWarningPanel, &saveAsPanel, &renamePanel })
        panel->setVisible (false);
}

void PresetBrowser::onFolderSelected (const juce::File& folder)
{
    // Paths are compared case-insensitively, so ".../Favorites" matches ".../favorites".
    const bool favourites = folder.getFullPathName().equalsIgnoreCase (library.favoritesFolder().getFullPathName());
    if (favourites)
        listModel.setFavoritesMode (true);
    else
    {
        listModel.setFavoritesMode (false);
        listModel.setDirectory (folder);
    }
    list.updateContent();
    list.deselectAllRows();
    // Favourites cannot hold new folders; Delete comes back only once a favourite row is picked.
    newFolderButton.setEnabled (! favourites);
    deleteButton.setEnabled (! favourites);
    resized();
    repaint();
}

void PresetBrowser::showInTree (const juce::File& folder)
{
    // A folder with no item in the tree is ignored.
    if (auto* item = findItemForDir (rootItem.get(), folder))
    {
        item->setOpen (true);
        item->setSelected (true, true);
        tree.scrollToKeepItemVisible (item);
    }
}

void PresetBrowser::selectListRowFor (const juce::File& file, bool scroll)
{
    const int row = listModel.indexOfFile (file);
    if (row < 0)
        return;
    // The second argument is "don't scroll", hence the negation; other rows are deselected.
    list.selectRow (row, ! scroll, true);
}

void PresetBrowser::reportUnwritableLibraryOnce()
{
    // Saving and new folders would fail; say so once rather than failing silently.
    if (libraryProblemReported || library.isWritable())
        return;
    // The flag is set before reporting, so the alert is raised once per browser even if reporting
    // calls back.
    libraryProblemReported = true;
    PresetAlert::report (juce::translate ("Presets"), juce::translate ("The preset folder cannot be created or written, so presets cannot be saved:")
                                                          + " " + library.root().getFullPathName());
}

void PresetBrowser::onNameBoxClicked()
{
    updatePresetNameBox();
    const auto& file = library.currentFile();
    // Only a file or folder inside the library root moves the tree and list; anything else leaves
    // them as they were, but the browser still opens or closes.
    if (file.exists() && (file == library.root() || file.isAChildOf (library.root())))
    {
        // For a preset, its folder is shown and its row selected; for a folder, that folder is
        // listed.
        if (file.existsAsFile())
        {
            const auto folder = file.getParentDirectory();
            if (folder.isDirectory())
            {
                showInTree (folder);
                listModel.setDirectory (folder);
                list.updateContent();
                selectListRowFor (file, true);
            }
        }
        else
        {
            showInTree (file);
            listModel.setDirectory (file);
            list.updateContent();
        }
    }

    // Toggles: the close key's visibility tells whether the browser is open now.
    setBrowserOpen (! closeButton.isVisible());
    hideInlinePanels();
    resized();
    // The list takes focus only after opening, when it is showing.
    if (list.isShowing())
        list.grabKeyboardFocus();
    if (isBrowserOpen())
        reportUnwritableLibraryOnce();
}

void PresetBrowser::onArrow (int offset)
{
    // Arrows step within the current preset's folder, even if the list showed another folder or
    // the favourites.
    const auto folder = library.currentFile().getParentDirectory();
    rebuildTree (folder); // selecting the folder in the tree lists it
    if (listModel.favoritesMode || listModel.currentDirectory != folder)
        listModel.setDirectory (folder);
    // The current preset's row becomes the base of the step. If it is not in the list, no row is
    // selected: the offset then counts from -1, so +1 loads row 0 and -1 does nothing.
    list.deselectAllRows();
    selectListRowFor (library.currentFile(), false);
    list.updateContent();
    loadPresetWithOffset (offset);
    resized();
}

//==============================================================================
bool PresetBrowser::loadPresetBytes (const juce::File& file)
{
    // An empty error string means success, and that is what is returned.
    const auto error = library.load (file);
    if (error.isNotEmpty())
        PresetAlert::report (juce::translate ("Load Preset"), "'" + file.getFileNameWithoutExtension() + "' " + juce::translate ("cannot be loaded:") + " " + error + ".");
    return error.isEmpty();
}

void PresetBrowser::loadPresetIntoProcessor (const juce::File& file)
{
    if (! loadPresetBytes (file))
        return;
    // The library takes the file as current only after its bytes loaded.
    library.adopt (file, true);
    repaint();
}

void PresetBrowser::loadPresetWithOffset (int offset)
{
    // -1 when nothing is selected; offset 0 reloads the selected row.
    const int row = list.getSelectedRow (0);
    const int target = row + offset;
    // Stepping past either end of the list does nothing.
    if (target < 0 || target >= listModel.files.size())
        return;

    const auto file = listModel.files[target];
    if (! loadPresetBytes (file))
        return;
    // The folder is re-read and the row found again by file, since its index may have moved.
    listModel.setDirectory (listModel.currentDirectory);
    list.updateContent();
    selectListRowFor (file, true);
    library.adopt (file, true);
    repaint();
}

void PresetBrowser::followPresetOfState()
{
    // The tree and the list show the preset the loaded state names, then the strip.
    const auto file = library.fileOfStatePreset();
    rebuildTree (file.getParentDirectory());
    // The row is selected while the state's folder is listed; the list then goes back to the
    // folder it showed before.
    const auto current = listModel.currentDirectory;
    listModel.setDirectory (file.getParentDirectory());
    list.updateContent();
    if (const int row = listModel.indexOfFile (file); row >= 0)
        list.selectRow (row);
    listModel.setDirectory (current);
    list.updateContent();
    // The library follows the state only after the view was moved.
    library.followState();
    repaint();
}

void PresetBrowser::updatePresetNameBox()
{
    // An empty name leaves the strip as it is.
    if (const auto name = library.takePresetFromState(); name.isNotEmpty())
        nameStrip.showName (name);
}

juce::File PresetBrowser::selectedFile() const
{
    const int row = list.getSelectedRow (0);
    // An empty File stands for no selection or a row outside the list.
    return row >= 0 && row < listModel.files.size() ? listModel.files[row] : juce::File();
}

//==============================================================================
void PresetBrowser::timerCallback (int timerID)
{
    if (timerID == markTimer)
    {
        // Only when the mark comes or goes: an idle window draws nothing (a new name
        // repaints its strip, the old mark's place with it).
        if (const bool mark = library.isModified(); mark != markShown)
        {
            markShown = mark;
            repaint (nameStrip.markBounds());
        }
        // The host loaded a program or a state while the editor is open: the name
        // strip follows.
        if (library.stateNamesAnotherPreset())
            followPresetOfState();
    }
}

//==============================================================================
void PresetBrowser::rebuildTree (const juce::File& folder)
{
    // The tree lets go of its old root before new items are built.
    tree.setRootItem (nullptr);
    itemCallback = [this] (const juce::File& f) { onFolderSelected (f); };

    auto newRoot = std::make_unique<SuperRootItem>();
    // The tree items own their sub-items, so favoritesItem and presetRootItem only point into the
    // new root and are replaced on each rebuild.
    favoritesItem = new FavoritesTreeItem (library.favoritesFolder(), itemCallback);
    presetRootItem = new FolderTreeItem (library.root(), itemCallback);
    newRoot->addSubItem (favoritesItem, 0);
    newRoot->addSubItem (presetRootItem, 1);
    tree.setRootItem (newRoot.get());
    rootItem = std::move (newRoot); // the old items go with the old root
    // The root stays hidden, so favourites and the preset root are the top rows.
    tree.setRootItemVisible (false);
    rootItem->setOpen (true);
    rootItem->setSelected (true, true);
    presetRootItem->setOpen (true);

    // An empty path shows no folder, which leaves the tree at its top.
    if (folder.getFullPathName().isNotEmpty())
        showInTree (folder);
    resized();
}

FolderTreeItem* PresetBrowser::findItemForDir (FolderTreeItem* item, const juce::File& folder)
{
    return FolderTreeItem::findItemFor (item, folder);
}

void PresetBrowser::forEachSubtree (FolderTreeItem& item, const std::function<void (FolderTreeItem&, int)>& fn, int depth)
{
    // Depth-first, parent before children, depth 0 for the given item; children that are not
    // FolderTreeItems are skipped along with their subtrees.
    fn (item, depth);
    for (int i = 0; i < item.getNumSubItems(); ++i)
        if (auto* sub = dynamic_cast<FolderTreeItem*> (item.getSubItem (i)))
            forEachSubtree (*sub, fn, depth + 1);
}

//==============================================================================
bool PresetBrowser::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // In a host Ctrl+S saves the project: the browser takes it only while it is open.
    if (! isBrowserOpen())
        return false;
    // Escape closes the open browser.
    if (key == juce::KeyPress::escapeKey)
    {
        setBrowserOpen (false);
        return true;
    }
    const auto c = key.getTextCharacter();
    // 's' is matched both by its character and by its key code, together with the command modifier
    // (Ctrl, or Cmd on macOS).
    if ((c == 's' || c == 'S' || key.getKeyCode() == 'S' || key.getKeyCode() == 's') && key.getModifiers().isCommandDown())
    {
        saveCurrentPreset();
        return true;
    }
    // Other keys pass on to the host.
    return false;
}

bool PresetBrowser::handleListKey (const juce::KeyPress& key)
{
    // Return only closes the browser, since moving the selection already loaded the preset.
    if (key == juce::KeyPress::returnKey)
    {
        setBrowserOpen (false);
        repaint();
        return true;
    }
    // Left hands focus to the tree and clears the row; in favourites mode Delete goes off with it.
    if (key == juce::KeyPress::leftKey)
    {
        tree.grabKeyboardFocus();
        list.deselectAllRows();
        if (listModel.favoritesMode)
            deleteButton.setEnabled (false);
        return true;
    }
    if (key != juce::KeyPress::upKey && key != juce::KeyPress::downKey)
        return false;

    // current is -1 when no row is selected. Up gives max(current,1)-1, so -1 → 0, 0 → 0, 3 → 2.
    // Down gives min(current+1, rows-1), so -1 → 0 and the last row stays.
    const int last = list.getLastRowSelected();
    const int current = list.isRowSelected (last) ? last : -1;
    const int rows = listModel.getNumRows();
    const int row = key == juce::KeyPress::upKey ? juce::jmax (current, 1) - 1 : juce::jmin (current + 1, rows - 1);
    list.selectRow (row);
    // In folder mode the selected row is loaded and the folder relisted. In favourites mode that
    // relist would list the folder shown before, so the file is loaded directly.
    if (! listModel.favoritesMode)
        loadPresetWithOffset (0);
    else if (auto f = selectedFile(); f != juce::File())
        loadPresetIntoProcessor (f);
    return true;
}

bool PresetBrowser::handleTreeKey (const juce::KeyPress& key)
{
    if (tree.getRootItem() == nullptr)
        return false;
    const auto mods = key.getModifiers();
    // Modified keys are left to the host and the framework.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    // The qualified call runs the framework TreeView's handling, not FolderTreeView's override.
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey || key == juce::KeyPress::homeKey
        || key == juce::KeyPress::endKey || key == juce::KeyPress::pageUpKey || key == juce::KeyPress::pageDownKey
        || key == juce::KeyPress::returnKey)
    {
        // The framework's own moves and open/close, as its tree does them.
        return tree.juce::TreeView::keyPressed (key);
    }
    if (key == juce::KeyPress::rightKey)
    {
        // Right selects the list's current row, or row 0 when none is selected, and loads it.
        list.selectRow (juce::jmax (list.getSelectedRow (0), 0));
        if (! listModel.favoritesMode)
            loadPresetWithOffset (0);
        else
        {
            if (auto f = selectedFile(); f != juce::File())
                loadPresetIntoProcessor (f);
            deleteButton.setEnabled (true);
        }
        list.grabKeyboardFocus();
        return true;
    }
    return false;
}

//==============================================================================
void PresetBrowser::placeButton (juce::ToggleButton& button, PanelControls::ImageKey& look, juce::Rectangle<int> bounds)
{
    // The look is given the key's size, as in InlinePanels::placeKey.
    button.setBounds (bounds);
    look.setGeometry ((float) bounds.getWidth(), (float) bounds.getHeight());
}

void PresetBrowser::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    nameStrip.layOut (getWidth(), getHeight());

    // The panels span the middle 80% of the width and 40% of the height: on 500×300 they are at
    // (50, 90) and 400×120.
    const juce::Rectangle<int> panelBounds { (int) (W * 0.1f), (int) (H * 0.3f), (int) (W * 0.8f), (int) (H * 0.4f) };
    for (auto* panel : std::initializer_list<juce::Component*> { &overwritePanel, &deletePanel, &renameWarningPanel, &saveAsPanel, &renamePanel })
    {
        panel->setBounds (panelBounds);
        panel->resized(); // info mode may have changed without a size change
    }

    const float nameH = (float) nameStrip.nameBox.getHeight();
    // Tree and list each take half the width below the strip, with height H − 2.5·nameH. With H =
    // 300 and nameH = 30 that is 225, leaving room for the key row, which starts at H − 1.3·nameH.
    tree.setBounds (0, (int) nameH, (int) (W * 0.5f), (int) (H - nameH * 2.5f));
    list.setBounds ((int) (W * 0.5f), (int) nameH, (int) (W * 0.5f), (int) (H - nameH * 2.5f));

    juce::ToggleButton* buttons[] { &newFolderButton, &saveButton, &saveAsButton, &renameButton, &deleteButton, &closeButton };
    PanelControls::ImageKey* looks[] { &newFolderLook, &saveLook, &saveAsLook, &renameLook, &deleteLook, &closeLook };
    // Six equal keys: x is W/6·k truncated and the width is getWidth()/6, so W = 500 gives x 0,
    // 83, 166, 250, 333, 416 and width 83.
    for (int k = 0; k < 6; ++k)
        placeButton (*buttons[k], *looks[k], { (int) ((double) W / 6.0 * k), (int) (H - nameH * 1.3f), getWidth() / 6, (int) (nameH * 1.3f) });

    tree.setIndentSize ((int) (W * 0.03f));
    // Rows at the panel's text size; the tree's rows, also those opened later, alike.
    tree.rowHeight = juce::jmax (12, (int) (H * 0.075f));
    if (rootItem != nullptr)
        rootItem->treeHasChanged(); // the tree lays its rows out again
    // List rows match the tree's rows.
    list.setRowHeight (tree.rowHeight);
    list.updateContent();
    tree.resized();
}

void PresetBrowser::paint (juce::Graphics& g)
{
    // While open, the browser covers the panel from below the name to its bottom.
    g.setColour (Palette::panelBottom.withAlpha (backdropAlpha));
    // backdropAlpha is 0 while closed, so this fill then leaves the panel beneath visible.
    g.fillRect (juce::Rectangle<float> (0.0f, (float) nameStrip.nameBox.getBottom(), (float) getWidth(), (float) getHeight()));
}

void PresetBrowser::paintOverChildren (juce::Graphics& g)
{
    // The frame is drawn only while the browser is open.
    if (closeButton.isVisible())
    {
        g.setColour (Palette::sectionEdge);
        const int nameH = nameStrip.nameBox.getHeight();
        g.drawRect (juce::Rectangle<int> (0, nameH, getWidth(), getHeight() - nameH), 1);
    }
}
