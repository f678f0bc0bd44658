#pragma once

#include "InlinePanels.h"
#include "PresetListBox.h"
#include "FolderTreeView.h"
#include "PresetNameStrip.h"

// The preset browser, a view over the preset library it is given: a strip that
// always shows the current preset's name with previous/next arrows and, when
// opened, the folder tree, the preset list and the file actions over a dimmed
// backdrop. Questions and name entry appear in inline panels over the browser; what
// the library refuses or fails in the shared alert (PresetAlert).
class PresetBrowser : public juce::Component,
                      public juce::DragAndDropContainer,
                      public juce::KeyListener,
                      public juce::MultiTimer,
                      private PresetLibrary::Listener
{
public:
    using WarningInlinePanel = InlinePanels::WarningInlinePanel;
    using NameEntryPanel = InlinePanels::NameEntryPanel;
    using NameEntryLook = InlinePanels::NameEntryLook;

    explicit PresetBrowser (PresetLibrary&);
    ~PresetBrowser() override;

    // Shows or hides the browser (tree, list, buttons, inline panels); the name box
    // and the arrows stay.
    void setBrowserOpen (bool show);
    // Told when the browser opens (true) or closes (false).
    std::function<void (bool)> onBrowserShown;
    bool isBrowserOpen() const { return closeButton.isVisible(); }
    // How much the open browser's backdrop hides the panel beneath (1: all of it).
    float backdropOpacity() const noexcept { return backdropAlpha; }

    // Loading a preset (a failure is reported); the current preset.
    void loadPresetIntoProcessor (const juce::File& file);
    void loadPresetWithOffset (int offset);
    // After another state was loaded (A/B compare): the browser, the strip and the
    // list point at the preset that state names; the modified mark stays the state's.
    void followPresetOfState();
    void updatePresetNameBox();

    // Save over the selected preset (the browser's Save, and Ctrl+S while it is open).
    void saveCurrentPreset();

    // The tree, rebuilt and showing a folder (none: the root).
    void rebuildTree (const juce::File& folder);
    static FolderTreeItem* findItemForDir (FolderTreeItem* item, const juce::File& folder);
    static void forEachSubtree (FolderTreeItem& item, const std::function<void (FolderTreeItem&, int depth)>& fn, int depth = 0);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;
    void timerCallback (int timerID) override;

    // The file of the list's first selected row, or none.
    juce::File selectedFile() const;
    // The folder the list shows, or showed last while favourites are listed.
    const juce::File& currentFolder() const noexcept { return listModel.currentDirectory; }

    PresetLibrary& library;
    PresetNameStrip nameStrip { library };
    FolderTreeView tree;
    std::unique_ptr<SuperRootItem> rootItem;
    FavoritesTreeItem* favoritesItem = nullptr;
    FolderTreeItem* presetRootItem = nullptr;
    PresetListModel listModel;
    PresetListBox list { "File List", &listModel };

    juce::ToggleButton newFolderButton, saveButton, saveAsButton, renameButton, deleteButton, closeButton;

    WarningInlinePanel overwritePanel, deletePanel, renameWarningPanel;
    NameEntryPanel saveAsPanel, renamePanel;

private:
    void currentPresetChanged (const juce::File&) override;
    void favoritesChanged() override;
    void favoritesProblem (const juce::String&) override;

    bool markShown = false; // the modified mark as last drawn
    std::function<void (const juce::File&)> itemCallback;
    FolderTreeLook treeLook;
    PanelControls::ImageKey newFolderLook { ControlLooks::Look::TextButton, false },
        saveLook { ControlLooks::Look::TextButton, false }, saveAsLook { ControlLooks::Look::TextButton, false },
        renameLook { ControlLooks::Look::TextButton, false }, deleteLook { ControlLooks::Look::TextButton, false },
        closeLook { ControlLooks::Look::TextButton, false };
    NameEntryLook nameEntryLook;
    float backdropAlpha = 0.0f;
    void onSave();
    void onSaveAs();
    void onRename();
    void onDelete();
    void onNewFolder();
    void saveAs (const juce::String& typedName);
    void rename (const juce::String& typedName);
    void deleteSelected();
    void beginRenameSelectedFile();

    void onFolderSelected (const juce::File& folder);
    void onNameBoxClicked();
    void onArrow (int offset);
    bool handleListKey (const juce::KeyPress&);
    bool handleTreeKey (const juce::KeyPress&);
    void selectListRowFor (const juce::File& file, bool scroll);
    void showInTree (const juce::File& folder);
    void hideInlinePanels();
    void setUpButton (juce::ToggleButton& button, PanelControls::ImageKey& look, const juce::String& text);
    void placeButton (juce::ToggleButton& button, PanelControls::ImageKey& look, juce::Rectangle<int> bounds);
    void relistCurrentFolder();
    bool loadPresetBytes (const juce::File& file);
    bool acceptTypedName (NameEntryPanel& panel, const juce::String& typed, const char* title, juce::String& name);

    void reportUnwritableLibraryOnce();

    bool deleteForGood = false; // the trash refused the item: the next confirm deletes it
    bool libraryProblemReported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
