#pragma once

#include "../Library/PresetDrops.h"
#include "../Look/BrowserLook.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// The browser's folder tree: "Favorites" and the preset root with its subfolders,
// loaded lazily and sorted naturally. Rows, selection, open/close buttons, the
// insert-point rule and accessibility are the framework tree view's own.
class FolderTreeView : public juce::TreeView
{
public:
    FolderTreeView();

    std::function<bool (const juce::KeyPress&)> keyHandler;
    // What a drop on a folder does, given by the owner (the library performs it);
    // the tree shows the outcome. Without them a drop changes nothing.
    std::function<PresetDrops::Outcome (const juce::var& description, const juce::File& folder, bool copy)> onDrop;
    std::function<PresetDrops::Outcome (const juce::StringArray& paths, const juce::File& folder)> onFilesDropped;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // The height of every row, set with the browser's size; rows opened later get it too.
    int rowHeight = 20;

    // Whether a drag copies (Shift held) instead of moving; tests replace it.
    static std::function<bool()> isCopyModifierDown;
};

class FolderTreeItem : public juce::TreeViewItem
{
public:
    using Callback = std::function<void (const juce::File&)>;

    FolderTreeItem (const juce::File& folder, Callback callback);

    const juce::File& getFile() const noexcept { return file; }

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    juce::String getAccessibilityName() override { return file.getFileName(); }
    void itemOpennessChanged (bool isNowOpen) override;
    // Rows as high as the tree's row height, across the whole tree.
    int getItemHeight() const override;
    void paintItem (juce::Graphics&, int width, int height) override;
    void paintOpenCloseButton (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour background, bool isMouseOver) override;
    void itemClicked (const juce::MouseEvent&) override;
    void itemDoubleClicked (const juce::MouseEvent&) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::var getDragSourceDescription() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int insertIndex) override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int insertIndex) override;

    // Reloads this item's subfolders and selects the item for target below it.
    void refreshWholeTreeAndSelect (const juce::File& target);
    // Later on the message thread: reload the preset root and select folder.
    static void refreshEntireTreeAsyncSelect (FolderTreeView* view, const juce::File& folder);

    // The folder's visible subfolders (no dot names, no hidden entries).
    static juce::Array<juce::File> visibleSubfolders (const juce::File& folder);
    // The first item below (or at) start for the folder, opening items on the way.
    static FolderTreeItem* findItemFor (FolderTreeItem* start, const juce::File& folder);

    Callback itemCallback;

protected:
    juce::File file;
    bool hasSubfolders = false; // as found when the folder was last listed

private:
    void reloadSubItems();
};

class SuperRootItem : public FolderTreeItem
{
public:
    SuperRootItem() : FolderTreeItem ({}, nullptr) {}
    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return "superRoot"; }
    void itemOpennessChanged (bool) override {}
    void paintItem (juce::Graphics&, int, int) override {}
    juce::var getDragSourceDescription() override { return {}; }
};

class FavoritesTreeItem : public FolderTreeItem
{
public:
    using FolderTreeItem::FolderTreeItem;
    bool mightContainSubItems() override { return false; }
    juce::String getUniqueName() const override { return "virtual:FAVORITES"; }
    juce::String getAccessibilityName() override { return "Favorites"; }
    void paintItem (juce::Graphics&, int width, int height) override;
    juce::var getDragSourceDescription() override { return {}; }
};

// Folders first, then names compared naturally: "Folder 2" before "Folder 10",
// case ignored, leading zeros of numbers ignored.
struct FolderOrder
{
    static int compareFiles (const juce::File& a, const juce::File& b);
    int compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b) const;
};

class FolderTreeLook : public BrowserLook::LookAndFeel
{
public:
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour background,
                                   bool isOpen, bool isMouseOver) override;
    bool areLinesDrawnForTreeView (juce::TreeView&) override { return false; }
    int getTreeViewIndentSize (juce::TreeView&) override { return 18; }
};
