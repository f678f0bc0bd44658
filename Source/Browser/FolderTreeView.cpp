/*
 * Builds the preset browser's folder tree: each item lists its folder's subfolders through
 * FolderScan when it is opened, sorts them with FolderOrder, and passes the chosen folder to its
 * callback on selection or on a repeated click. A drop on an item goes to the owning view's onDrop
 * or onFilesDropped handler. The tree is then reloaded and the target reselected, either at once
 * from the item or later on the message thread from the preset root. The deferred refresh takes
 * the root's second child as the preset root item. FolderTreeLook draws the open/close chevrons
 * with no connecting lines.
 */
#include "FolderTreeView.h"
#include "../Base/Globals.h"
#include "../Base/PlatformPaths.h"
#include "../Look/TextFonts.h"
#include "../Look/BrowserLook.h"
#include "../Library/FolderScan.h"
#include "PresetAlert.h"
#include "../Library/PresetDrops.h"

#include <cctype>

// Reads the live keyboard state when a drop lands; itemDropped also checks that the function is
// set, so an unset one means move.
std::function<bool()> FolderTreeView::isCopyModifierDown = [] {
    return juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();
};

FolderTreeView::FolderTreeView()
{
    // A negative indent makes the tree ask its look-and-feel for the size, which FolderTreeLook
    // gives as 18.
    setIndentSize (-1);
    // Items start closed, so a folder is listed from disk only when it is opened.
    setDefaultOpenness (false);
    setRootItemVisible (true);
    setMultiSelectEnabled (false);
    setOpenCloseButtonsVisible (true);
    setColour (selectedItemBackgroundColourId, BrowserLook::selectionColour());
    setColour (backgroundColourId, Palette::well);
}

void FolderTreeView::paint (juce::Graphics& g)
{
    BrowserLook::paintBackdrop (g);
}

void FolderTreeView::paintOverChildren (juce::Graphics& g)
{
    juce::TreeView::paintOverChildren (g);
    BrowserLook::paintEdge (g, getWidth(), getHeight());
}

bool FolderTreeView::keyPressed (const juce::KeyPress& key)
{
    // Keys the browser does not use go on to the editor and the host.
    return keyHandler != nullptr && keyHandler (key);
}

//==============================================================================
FolderTreeItem::FolderTreeItem (const juce::File& folder, Callback callback)
    : itemCallback (std::move (callback)), file (folder), hasSubfolders (! visibleSubfolders (folder).isEmpty())
{
    setDrawsInLeftMargin (true); // the selection runs across the whole row
}

juce::Array<juce::File> FolderTreeItem::visibleSubfolders (const juce::File& folder)
{
    // Links are not followed: one out of the library or into a loop would make the
    // tree, its searches and its copies endless.
    return FolderScan::read (folder).folders;
}

bool FolderTreeItem::mightContainSubItems()
{
    // Asked on every paint: answered from what the folder held when it was loaded.
    return hasSubfolders;
}

juce::String FolderTreeItem::getUniqueName() const
{
    return file.getFullPathName();
}

void FolderTreeItem::reloadSubItems()
{
    // Keep the favourites entry (and a real FAV folder's item); rebuild the rest.
    const auto favoritesName = PlatformPaths::presetRootFolder().getChildFile ("FAV").getFileName();
    // Walks backwards so that removing an item does not shift the indices still to be visited.
    for (int i = getNumSubItems(); --i >= 0;)
    {
        auto* sub = dynamic_cast<FolderTreeItem*> (getSubItem (i));
        // The favourites entry is known by its unique name and a real folder by its file name, so
        // both keep their items and openness across reloads.
        const bool keep = sub != nullptr
                          && (sub->getUniqueName() == "virtual:FAVORITES" || sub->getFile().getFileName() == favoritesName);
        if (! keep)
            removeSubItem (i, true);
    }

    // The cached flag is refreshed here because mightContainSubItems reads only this flag and
    // never the disk.
    const auto subfolders = visibleSubfolders (file);
    hasSubfolders = ! subfolders.isEmpty();
    for (const auto& folder : subfolders)
        addSubItem (new FolderTreeItem (folder, itemCallback));

    // Layout is redone later on the message thread; the SafePointer makes the call do nothing if
    // the view is deleted first.
    if (auto* view = getOwnerView())
    {
        juce::Component::SafePointer<juce::TreeView> safeView (view);
        juce::MessageManager::callAsync ([safeView] {
            if (safeView != nullptr)
                safeView->resized();
        });
    }

    // Sorting comes after every item is added, so kept and new items share one order.
    FolderOrder comparator;
    sortSubItems (comparator);
}

void FolderTreeItem::itemOpennessChanged (bool isNowOpen)
{
    // Only opening reloads; closing keeps the children, and the next opening lists the folder from
    // disk again.
    if (isNowOpen)
        reloadSubItems();
}

int FolderTreeItem::getItemHeight() const
{
    // Outside a FolderTreeView the height falls back to 20, the same as the view's default
    // rowHeight.
    if (auto* view = dynamic_cast<const FolderTreeView*> (getOwnerView()))
        return view->rowHeight;
    return 20;
}

void FolderTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    // The tree fills the selected row; the name at the panel's text size.
    const auto name = file.getFileName();
    // White text stands against the selection colour that the view fills behind the selected row.
    g.setColour (isSelected() ? Palette::white : Palette::ink);
    g.setFont (TextFonts::forText (name, BrowserLook::rowTextHeight (height)));
    // The name is inset 4 pixels on each side; the last argument shortens a long name with an
    // ellipsis.
    g.drawText (name, 4, 0, width - 8, height, juce::Justification::centredLeft, true);
}

void FolderTreeItem::paintOpenCloseButton (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour background,
                                           bool isMouseOver)
{
    auto* view = getOwnerView();
    // An item left at default openness counts as open when the view opens items by default, so the
    // chevron matches what the tree shows.
    const bool open = isOpen() || (getOpenness() == Openness::opennessDefault && view != nullptr && view->areItemsOpenByDefault());
    if (view != nullptr)
        view->getLookAndFeel().drawTreeviewPlusMinusBox (g, area, background, open, isMouseOver);
}

void FolderTreeItem::itemClicked (const juce::MouseEvent&)
{
    // Selecting reports the folder (itemSelectionChanged); a click on the folder that
    // is already selected reports it once as well.
    const bool wasSelected = isSelected();
    setSelected (true, true);
    if (wasSelected && itemCallback)
        itemCallback (file);
}

void FolderTreeItem::itemDoubleClicked (const juce::MouseEvent&)
{
    // Only items that may hold subfolders toggle; opening reloads through itemOpennessChanged.
    if (mightContainSubItems())
        setOpen (! isOpen());
}

void FolderTreeItem::itemSelectionChanged (bool isNowSelected)
{
    repaintItem();
    if (isNowSelected && itemCallback)
        itemCallback (file);
}

juce::var FolderTreeItem::getDragSourceDescription()
{
    // An empty var starts no drag, so only existing folders can be dragged.
    return file.isDirectory() ? PresetDrops::describeFolder (file) : juce::var();
}

bool FolderTreeItem::isInterestedInFileDrag (const juce::StringArray& files)
{
    return PresetDrops::acceptsFileImport (files, file);
}

void FolderTreeItem::filesDropped (const juce::StringArray& files, int)
{
    auto* view = dynamic_cast<FolderTreeView*> (getOwnerView());
    // With no folder on disk or no handler, the drop does nothing, not even a refresh.
    if (! file.isDirectory() || view == nullptr || view->onFilesDropped == nullptr)
        return;
    const auto outcome = view->onFilesDropped (files, file);
    // The tree is reloaded from this item whatever the outcome, then the target folder is selected
    // again.
    refreshWholeTreeAndSelect (file);
    if (outcome.alertTitle.isNotEmpty())
        PresetAlert::report (outcome.alertTitle, outcome.alertMessage);
}

bool FolderTreeItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    return PresetDrops::acceptsDrag (details.description, file);
}

void FolderTreeItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int)
{
    auto* view = dynamic_cast<FolderTreeView*> (getOwnerView());
    if (view == nullptr || view->onDrop == nullptr)
        return;
    const bool copy = FolderTreeView::isCopyModifierDown && FolderTreeView::isCopyModifierDown();
    const auto outcome = view->onDrop (details.description, file, copy);
    // A drop of files refreshes even when the outcome reports no change. The refresh is deferred
    // because it rebuilds the preset root, and doing that at once could delete this item while its
    // own method still runs.
    if (outcome.changed || details.description["kind"].toString() == "files")
    {
        refreshEntireTreeAsyncSelect (view, file);
        // The callback reports the target at once, before the deferred reselection.
        if (itemCallback)
            itemCallback (file);
    }
    if (outcome.alertTitle.isNotEmpty())
        PresetAlert::report (outcome.alertTitle, outcome.alertMessage);
}

FolderTreeItem* FolderTreeItem::findItemFor (FolderTreeItem* start, const juce::File& folder)
{
    // A null start also comes from a subitem that is not a FolderTreeItem, which ends that branch.
    if (start == nullptr)
        return nullptr;
    if (start->getFile() == folder)
        return start;
    // Only the folders on the way down to the target are opened.
    if (start->getFile() != juce::File() && ! folder.isAChildOf (start->getFile()))
        return nullptr;
    // Opening runs reloadSubItems, so the children exist before the loop searches them. For
    // root/A/B, only root and A are opened, because A's siblings fail the isAChildOf test.
    if (! start->isOpen() && start->mightContainSubItems())
        start->setOpen (true);
    for (int i = 0; i < start->getNumSubItems(); ++i)
        if (auto* found = findItemFor (dynamic_cast<FolderTreeItem*> (start->getSubItem (i)), folder))
            return found;
    return nullptr;
}

void FolderTreeItem::refreshWholeTreeAndSelect (const juce::File& target)
{
    // Openness is saved first because reloadSubItems recreates the children and loses which were
    // open; it is restored by unique name, the full path.
    auto saved = getOpennessState();
    setOpen (true);
    reloadSubItems();
    if (saved != nullptr)
        restoreOpennessState (*saved);
    // A target outside this item's folder finds no item, and nothing is selected.
    if (auto* item = findItemFor (this, target))
    {
        item->setSelected (true, true);
        if (auto* view = getOwnerView())
            view->scrollToKeepItemVisible (item);
    }
}

void FolderTreeItem::refreshEntireTreeAsyncSelect (FolderTreeView* view, const juce::File& folder)
{
    juce::Component::SafePointer<FolderTreeView> safeView (view);
    juce::MessageManager::callAsync ([safeView, folder] {
        // With fewer than two root children, the preset root item is not there yet and nothing is
        // refreshed.
        if (safeView == nullptr || safeView->getRootItem() == nullptr || safeView->getRootItem()->getNumSubItems() < 2)
            return;
        auto* presetRoot = dynamic_cast<FolderTreeItem*> (safeView->getRootItem()->getSubItem (1));
        if (presetRoot == nullptr)
            return;
        auto saved = presetRoot->getOpennessState();
        // Closing before clearing makes the setOpen (true) that follows a real change, so
        // itemOpennessChanged reloads the folder from disk.
        presetRoot->setOpen (false);
        presetRoot->clearSubItems();
        presetRoot->setOpen (true);
        if (auto* item = findItemFor (presetRoot, folder))
        {
            item->setSelected (true, true);
            safeView->scrollToKeepItemVisible (item);
        }
        if (saved != nullptr)
            presetRoot->restoreOpennessState (*saved);
        // The view lays out its rows again after they have been rebuilt.
        safeView->resized();
    });
}

//==============================================================================
void FavoritesTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    // Amber text sets the favourites entry apart from the folder rows.
    g.setColour (Palette::amber);
    g.setFont (juce::Font (BrowserLook::rowTextHeight (height)));
    g.drawText ("Favorites", 4, 0, width - 8, height, juce::Justification::centredLeft, true);
}

//==============================================================================
int FolderOrder::compareFiles (const juce::File& a, const juce::File& b)
{
    // Folders come before files whatever their names.
    const bool aDir = a.isDirectory(), bDir = b.isDirectory();
    if (aDir != bDir)
        return aDir ? -1 : 1;

    const auto left = a.getFileName().toStdString();
    const auto right = b.getFileName().toStdString();
    // p and q move through the two names separately, because digit runs of different lengths are
    // each passed in one step.
    size_t p = 0, q = 0;
    const auto isDigit = [] (char c) { return std::isdigit ((unsigned char) c) != 0; };

    while (true)
    {
        // When one name runs out, the shorter one sorts first, e.g. "Bass" before "Bass 2".
        if (p >= left.size())
            return q >= right.size() ? 0 : -1;
        if (q >= right.size())
            return 1;

        // Example: "Folder 2" against "Folder 10" reaches runs "2" and "10"; lengths 1 and 2 give
        // -1. "007" against "7" skips the zeros, compares "7" with "7" as equal and goes on, so
        // names that differ only in leading zeros compare as 0.
        if (isDigit (left[p]) && isDigit (right[q]))
        {
            // Numbers of any length: without leading zeros, the longer run is the
            // larger number, and runs of one length compare digit by digit.
            while (p < left.size() && left[p] == '0')
                ++p;
            while (q < right.size() && right[q] == '0')
                ++q;
            const size_t p0 = p, q0 = q;
            while (p < left.size() && isDigit (left[p]))
                ++p;
            while (q < right.size() && isDigit (right[q]))
                ++q;
            if (p - p0 != q - q0)
                return p - p0 < q - q0 ? -1 : 1;
            const int digits = left.compare (p0, p - p0, right, q0, q - q0);
            if (digits != 0)
                return digits < 0 ? -1 : 1;
            // Equal numbers go on to compare the text after them.
            continue;
        }

        // The cast to unsigned char keeps bytes above 127 valid arguments for tolower.
        const int cl = std::tolower ((unsigned char) left[p]);
        const int cr = std::tolower ((unsigned char) right[q]);
        if (cl != cr)
            return cl < cr ? -1 : 1;
        ++p;
        ++q;
    }
}

int FolderOrder::compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b) const
{
    auto* ia = dynamic_cast<FolderTreeItem*> (a);
    auto* ib = dynamic_cast<FolderTreeItem*> (b);
    // Items that are not FolderTreeItems compare as equal.
    if (ia == nullptr || ib == nullptr)
        return 0;
    return compareFiles (ia->getFile(), ib->getFile());
}

//==============================================================================
void FolderTreeLook::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                               bool isOpen, bool isMouseOver)
{
    const auto c = area.getCentre();
    // s is 35% of the smaller side; a 16 by 16 area gives s = 5.6, so the open chevron is 11.2
    // pixels wide.
    const float s = 0.35f * juce::jmin (area.getWidth(), area.getHeight());
    juce::Path chevron;
    if (isOpen)
    {
        // Open points the chevron down; closed, below, points it right.
        chevron.startNewSubPath (c.x - s, c.y - 0.5f * s);
        chevron.lineTo (c.x, c.y + 0.6f * s);
        chevron.lineTo (c.x + s, c.y - 0.5f * s);
    }
    else
    {
        chevron.startNewSubPath (c.x - 0.4f * s, c.y - s);
        chevron.lineTo (c.x + 0.6f * s, c.y);
        chevron.lineTo (c.x - 0.4f * s, c.y + s);
    }
    // The background colour is ignored; hovering alone changes the stroke colour.
    g.setColour (isMouseOver ? Palette::amber : Palette::inkDim);
    g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
