// The browser's five file actions: Save, Save as, Rename, Delete and New Folder.
// Every preset written goes through the atomic write, so a failed write leaves the
// old file as it was; a rename or delete that fails leaves both names as they were.
#include "PresetBrowser.h"
#include "../Library/DesktopTrash.h"
#include "../Library/PresetFiles.h"
#include "../Base/FolderLock.h"
#include "../Base/Globals.h"
#include "PresetAlert.h"

namespace
{
void alert (const char* title, const char* message)
{
    PresetAlert::report (juce::translate (title), juce::translate (message));
}

bool isDefault (const juce::File& f)
{
    return PresetFiles::isDefaultPresetName (f.getFileNameWithoutExtension());
}

// Renames a file or folder unless the new name is taken; says why when it cannot.
bool moveOrSay (const juce::File& from, const juce::File& to, const char* title, const char* taken, const char* failed)
{
    if (to.exists())
        alert (title, taken);
    else if (! from.moveFileTo (to))
        alert (title, failed);
    else
        return true;
    return false;
}

} // namespace

bool PresetBrowser::writeCurrentState (const juce::File& file)
{
    clearRedDot(); // the stored mark is 0 in every written preset
    juce::MemoryBlock bytes;
    host.writeState (bytes);
    const FolderLock lock (presetsRootFolder); // see PresetFiles::storeWindowSizeInDefaults
    return PresetFiles::writePresetFile (file, bytes);
}

bool PresetBrowser::isPresetRoot (const juce::File& folder) const
{
    return folder.getFullPathName().equalsIgnoreCase (presetsRootFolder.getFullPathName());
}

// The name typed text gives. A name that would start with a dot is refused (the
// file or folder would be hidden from the browser); when characters had to be
// removed, the panel shows the name that will be used and waits for a second
// confirmation.
bool PresetBrowser::acceptTypedName (NameEntryPanel& panel, const juce::String& typed, const char* title, juce::String& name)
{
    name = makeLegalName (typed);
    if (name.isEmpty())
        alert (title, "Please enter a name.");
    else if (name.startsWithChar ('.'))
        alert (title, "A name cannot start with a dot: the browser would not show it.");
    else if (name != typed.trim())
    {
        panel.editor.setText (name, false);
        PresetAlert::report (juce::translate (title), juce::translate ("Some characters cannot be used in a name. Confirm again to use the name shown:")
                                                          + " '" + name + "'");
    }
    else
        return true;
    return false;
}

// The current preset follows its file when it (or a folder holding it) moves; the
// modified mark stays as it was.
void PresetBrowser::followMovedPreset (const juce::File& from, const juce::File& to)
{
    if (currentPresetFile == juce::File() || ! PresetFiles::isSameOrInside (currentPresetFile, from))
        return;
    pointAtCurrentPreset (to.getChildFile (currentPresetFile.getRelativePathFrom (from)));
}

// The current preset's file went to the trash: the settings are now unsaved, which
// the modified mark shows.
void PresetBrowser::markUnsavedIfRemoved (const juce::File& removed)
{
    if (currentPresetFile == juce::File() || ! PresetFiles::isSameOrInside (currentPresetFile, removed))
        return;
    host.extraValues().setModifiedMark (true);
    host.setModified (true);
    repaint (redDotBounds());
}

void PresetBrowser::relistCurrentFolder()
{
    listModel.setDirectory (listModel.currentDirectory);
    list.updateContent();
}

//==============================================================================
void PresetBrowser::onSave()
{
    const bool haveRow = list.getSelectedRow (0) >= 0;
    overwritePanel.infoOnly = ! haveRow;
    overwritePanel.resized();
    overwritePanel.setVisible (true);
    overwritePanel.message = haveRow ? "Overwrite the preset '" + selectedFile().getFileNameWithoutExtension() + "'?"
                                     : juce::String ("Pick a preset to save!");
    overwritePanel.repaint();
}

void PresetBrowser::saveCurrentPreset()
{
    if (list.getSelectedRow (0) < 0)
    {
        overwritePanel.setVisible (false);
        return;
    }
    // A preset another instance deleted meanwhile is written again: the user asked
    // for the setting under that name, and nothing else is in its place.
    const auto file = selectedFile();
    if (file.isDirectory() || ! file.getParentDirectory().createDirectory() || ! writeCurrentState (file))
    {
        alert ("Error whilst saving", "Couldn't overwrite the selected preset!");
        return;
    }
    relistCurrentFolder();
    selectListRowFor (file, true);
    saveToState (file, true);
    setPMVisibility (false);
}

//==============================================================================
void PresetBrowser::onSaveAs()
{
    if (saveAsPanel.isVisible())
    {
        saveAsPanel.setVisible (false);
        resized();
        return;
    }
    saveAsPanel.beginEditing ("New Preset");
}

void PresetBrowser::saveAs (const juce::String& typedName)
{
    // While favourites are listed, the folder listed last receives the preset.
    const auto folder = currentFolder();
    if (! folder.isDirectory())
    {
        alert ("Save Preset", "Destination folder is invalid.");
        return;
    }
    juce::String name;
    if (! acceptTypedName (saveAsPanel, typedName, "Save Preset", name))
        return;

    const auto target = PresetFiles::saveAsTarget (folder, name); // never an existing file
    if (! writeCurrentState (target))
    {
        alert ("Save Preset", "Couldn't write the preset file.");
        return;
    }
    listModel.setDirectory (folder);
    list.updateContent();
    selectListRowFor (target, true);
    saveToState (target, true);
    setPMVisibility (false);
    saveAsPanel.setVisible (false);
    resized();
}

//==============================================================================
void PresetBrowser::onRename()
{
    if (list.getSelectedRow (0) >= 0)
    {
        const auto file = selectedFile();
        if (! file.existsAsFile())
            return;
        if (isDefault (file))
        {
            renameWarningPanel.infoOnly = true;
            renameWarningPanel.message = "Cannot rename the Default Preset!";
            renameWarningPanel.resized();
            renameWarningPanel.setVisible (true);
            renameWarningPanel.repaint();
            return;
        }
        renameWarningPanel.infoOnly = false;
    }
    beginRenameSelectedFile();
}

void PresetBrowser::beginRenameSelectedFile()
{
    juce::String name;
    const auto file = selectedFile();
    if (list.getSelectedRow (0) >= 0 && file.existsAsFile())
        name = file.getFileNameWithoutExtension();
    else if (! isPresetRoot (currentFolder()) && currentFolder().isDirectory())
        name = currentFolder().getFileName();
    else
        return;

    if (renamePanel.isVisible())
        renamePanel.setVisible (false);
    else
        renamePanel.beginEditing (name);
    resized();
}

void PresetBrowser::rename (const juce::String& typedName)
{
    const auto file = selectedFile();
    const bool presetSelected = list.getSelectedRow (0) >= 0 && file.existsAsFile();
    const auto folder = currentFolder();
    const bool folderRenamable = ! presetSelected && ! isPresetRoot (folder) && folder.isDirectory();
    juce::String name;

    if (presetSelected && ! isDefault (file))
    {
        if (! acceptTypedName (renamePanel, typedName, "Rename Preset", name))
            return;
        const auto target = file.getSiblingFile (name + Globals::PresetExtention);
        if (target != file
            && moveOrSay (file, target, "Rename Preset", "A file with that name already exists.", "Could not rename preset."))
        {
            if (listModel.isFavorite (file))
            {
                listModel.clearFavorite (file);
                listModel.setFavorite (target);
            }
            if (listModel.favoritesMode)
            {
                listModel.setFavoritesMode (true);
                selectListRowFor (target, false);
            }
            else
            {
                relistCurrentFolder();
                repaint();
            }
            followMovedPreset (file, target);
            selectListRowFor (target, true);
        }
    }
    else if (folderRenamable)
    {
        if (! acceptTypedName (renamePanel, typedName, "Rename Folder", name))
            return;
        const auto target = folder.getSiblingFile (name);
        if (target != folder
            && moveOrSay (folder, target, "Rename Folder", "A folder with that name already exists.", "Could not rename folder."))
        {
            listModel.setDirectory (target);
            list.updateContent();
            rebuildTree (target);
            followMovedPreset (folder, target);
            resized();
        }
    }
    renamePanel.setVisible (false);
}

//==============================================================================
void PresetBrowser::onDelete()
{
    deleteForGood = false;
    if (list.getSelectedRow (0) >= 0)
    {
        const auto file = selectedFile();
        if (! file.existsAsFile())
            return;
        deletePanel.infoOnly = isDefault (file);
        deletePanel.message = deletePanel.infoOnly ? juce::String ("Cannot delete the Default Preset!")
                                                   : "Delete preset '" + file.getFileNameWithoutExtension() + "'?";
    }
    else
    {
        const auto folder = currentFolder();
        if (isPresetRoot (folder) || ! folder.isDirectory())
            return;
        deletePanel.infoOnly = false;
        deletePanel.message = "Delete folder '" + folder.getFileName() + "'?";
    }
    deletePanel.resized();
    deletePanel.setVisible (true);
    deletePanel.repaint();
}

void PresetBrowser::deleteSelected()
{
    const bool forGood = std::exchange (deleteForGood, false);
    const bool presetSelected = list.getSelectedRow (0) >= 0;
    const auto item = presetSelected ? selectedFile() : currentFolder();
    const bool deletable = presetSelected ? item.existsAsFile() && ! isDefault (item)
                                          : ! isPresetRoot (item) && item.isDirectory();
    if (! deletable)
    {
        deletePanel.setVisible (false);
        return;
    }

    // To the trash, so the user can restore it. Where the trash cannot take it,
    // the panel asks once more before the item is deleted for good.
    if (! forGood && ! DesktopTrash::moveToTrash (item))
    {
        deleteForGood = true;
        deletePanel.infoOnly = false;
        deletePanel.message = "The trash cannot take '" + item.getFileNameWithoutExtension() + "'. Delete it for good?";
        deletePanel.resized();
        deletePanel.setVisible (true);
        deletePanel.repaint();
        return;
    }
    if (forGood && ! (item.isDirectory() ? item.deleteRecursively() : item.deleteFile()))
        alert (presetSelected ? "Delete Preset" : "Delete Folder", "Could not delete it. Check permissions.");

    if (! item.exists())
    {
        markUnsavedIfRemoved (item);
        if (presetSelected)
        {
            // Favourites keep the path; the list no longer shows a missing file.
            relistCurrentFolder();
            list.deselectAllRows();
        }
        else
        {
            const auto parent = item.getParentDirectory();
            listModel.setDirectory (parent);
            list.updateContent();
            rebuildTree (parent);
            resized();
        }
    }
    deletePanel.setVisible (false);
}

//==============================================================================
void PresetBrowser::onNewFolder()
{
    auto folder = currentFolder();
    folder.createDirectory();
    auto target = folder.getChildFile ("New Folder");
    for (int n = 2; target.exists(); ++n)
        target = folder.getChildFile ("New Folder (" + juce::String (n) + ")");

    const auto created = target.createDirectory();
    if (created.failed())
    {
        PresetAlert::report (juce::translate ("New Folder"), juce::translate ("Could not create the folder:") + " " + created.getErrorMessage());
        return;
    }
    listModel.setDirectory (target);
    list.updateContent();
    rebuildTree (target);
    resized();
    if (itemCallback)
        itemCallback (target);
    // The new, empty folder has no selected row: its name goes into the rename panel.
    beginRenameSelectedFile();
}
