// The browser's five file actions: Save, Save as, Rename, Delete and New Folder. The
// panels ask and confirm; the library changes the files and says what failed.
#include "PresetBrowser.h"
#include "../Library/PresetFiles.h"
#include "PresetAlert.h"

namespace
{
// Every caller's title and message go through juce::translate, library error text included; text
// with no translation is shown as it is.
void alert (const char* title, const juce::String& message)
{
    PresetAlert::report (juce::translate (title), juce::translate (message));
}

// Whether a file is the Default preset goes by its name without the extension, so the folder it
// sits in makes no difference.
bool isDefault (const juce::File& f)
{
    return PresetFiles::isDefaultPresetName (f.getFileNameWithoutExtension());
}
} // namespace

// The name typed text gives. A name that would start with a dot is refused (the
// file or folder would be hidden from the browser); when characters had to be
// removed, the panel shows the name that will be used and waits for a second
// confirmation.
bool PresetBrowser::acceptTypedName (NameEntryPanel& panel, const juce::String& typed, const char* title, juce::String& name)
{
    // Every refusing case still leaves name filled in, so callers use name only after a true
    // result.
    name = PresetFiles::makeLegalName (typed);
    if (name.isEmpty())
        alert (title, "Please enter a name.");
    else if (name.startsWithChar ('.'))
        alert (title, "A name cannot start with a dot: the browser would not show it.");
    else if (name != typed.trim())
    {
        // Puts the legal name in the editor without a change message, so the next confirmation
        // submits text that already equals its legal form and passes.
        panel.editor.setText (name, false);
        PresetAlert::report (juce::translate (title), juce::translate ("Some characters cannot be used in a name. Confirm again to use the name shown:")
                                                          + " '" + name + "'");
    }
    else
        return true;
    return false;
}

// setDirectory also ends favourites mode, so after this the list shows the current folder even if
// favourites were listed before.
void PresetBrowser::relistCurrentFolder()
{
    listModel.setDirectory (listModel.currentDirectory);
    list.updateContent();
}

//==============================================================================
void PresetBrowser::onSave()
{
    // getSelectedRow (0) is negative when no row is selected.
    const bool haveRow = list.getSelectedRow (0) >= 0;
    // With no row selected the panel only informs ('Pick a preset to save!'); the message is set
    // after the panel is shown and painted by the repaint that follows.
    overwritePanel.infoOnly = ! haveRow;
    overwritePanel.resized();
    overwritePanel.setVisible (true);
    overwritePanel.message = haveRow ? "Overwrite the preset '" + selectedFile().getFileNameWithoutExtension() + "'?"
                                     : juce::String ("Pick a preset to save!");
    overwritePanel.repaint();
}

void PresetBrowser::saveCurrentPreset()
{
    // The selection is checked again on confirmation: with none, the panel is hidden and nothing
    // is written.
    if (list.getSelectedRow (0) < 0)
    {
        overwritePanel.setVisible (false);
        return;
    }
    const auto file = selectedFile();
    // saveOver reports failure as a non-empty string, not as a Result like the other library
    // calls; an empty string means the save worked.
    if (const auto problem = library.saveOver (file); problem.isNotEmpty())
    {
        alert ("Error whilst saving", problem);
        return;
    }
    // Relisting first lets selectListRowFor find the saved file's row in the fresh listing before
    // the browser closes.
    relistCurrentFolder();
    selectListRowFor (file, true);
    setBrowserOpen (false);
}

//==============================================================================
void PresetBrowser::onSaveAs()
{
    // Save as toggles: a second press hides the panel and lays the browser out again; otherwise
    // editing starts with "New Preset" proposed.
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
    // The folder is checked before the name, so an invalid folder is reported even when the typed
    // name is bad too.
    if (! folder.isDirectory())
    {
        alert ("Save Preset", "Destination folder is invalid.");
        return;
    }
    juce::String name;
    if (! acceptTypedName (saveAsPanel, typedName, "Save Preset", name))
        return;

    juce::File target;
    // target is filled with the written file and used only after success.
    if (const auto saved = library.saveAsNew (folder, name, target); saved.failed())
    {
        alert ("Save Preset", saved.getErrorMessage());
        return;
    }
    // Lists the destination folder through setDirectory, which also leaves favourites mode, so the
    // new preset's row exists to be selected.
    listModel.setDirectory (folder);
    list.updateContent();
    selectListRowFor (target, true);
    setBrowserOpen (false);
    // The panel is hidden only on success; a refused name or a library failure returns earlier and
    // leaves it open with the text.
    saveAsPanel.setVisible (false);
    resized();
}

//==============================================================================
void PresetBrowser::onRename()
{
    // With a row selected the preset is renamed, otherwise the current folder; a selected row
    // whose file no longer exists does nothing.
    if (list.getSelectedRow (0) >= 0)
    {
        const auto file = selectedFile();
        if (! file.existsAsFile())
            return;
        if (isDefault (file))
        {
            // The Default preset gets an information-only warning, and the rename panel is not
            // opened.
            renameWarningPanel.infoOnly = true;
            renameWarningPanel.message = "Cannot rename the Default Preset!";
            renameWarningPanel.resized();
            renameWarningPanel.setVisible (true);
            renameWarningPanel.repaint();
            return;
        }
        // Resets the flag an earlier Default warning may have left true.
        renameWarningPanel.infoOnly = false;
    }
    // Also reached with no row selected, where beginRenameSelectedFile falls back to the current
    // folder.
    beginRenameSelectedFile();
}

void PresetBrowser::beginRenameSelectedFile()
{
    // The proposed name is the selected preset's, else the current folder's unless that is the
    // library root; with neither, the panel is left as it is.
    juce::String name;
    const auto file = selectedFile();
    if (list.getSelectedRow (0) >= 0 && file.existsAsFile())
        name = file.getFileNameWithoutExtension();
    else if (! library.isRoot (currentFolder()) && currentFolder().isDirectory())
        name = currentFolder().getFileName();
    else
        return;

    // A visible rename panel is closed instead of restarted; resized runs either way.
    if (renamePanel.isVisible())
        renamePanel.setVisible (false);
    else
        renamePanel.beginEditing (name);
    resized();
}

void PresetBrowser::rename (const juce::String& typedName)
{
    const auto file = selectedFile();
    // The target is decided again at confirm time with the same tests as beginRenameSelectedFile,
    // not remembered from when the panel opened.
    const bool presetSelected = list.getSelectedRow (0) >= 0 && file.existsAsFile();
    const auto folder = currentFolder();
    const bool folderRenamable = ! presetSelected && ! library.isRoot (folder) && folder.isDirectory();
    juce::String name;

    // A selected Default preset matches neither branch, because folderRenamable needs no preset
    // selected: nothing is renamed and the panel just closes.
    if (presetSelected && ! isDefault (file))
    {
        if (! acceptTypedName (renamePanel, typedName, "Rename Preset", name))
            return;
        juce::File target;
        const auto renamed = library.renamePreset (file, name, target);
        // A success that leaves target as an empty File changes neither the listing nor the
        // selection.
        if (renamed.failed())
            alert ("Rename Preset", renamed.getErrorMessage());
        else if (target != juce::File())
        {
            // In favourites mode the favourites are listed again, keeping that mode;
            // relistCurrentFolder would switch to the folder.
            if (listModel.favoritesMode)
                listModel.setFavoritesMode (true); // lists the favourites again
            else
            {
                relistCurrentFolder();
                repaint();
            }
            selectListRowFor (target, true);
        }
    }
    else if (folderRenamable)
    {
        if (! acceptTypedName (renamePanel, typedName, "Rename Folder", name))
            return;
        juce::File target;
        const auto renamed = library.renameFolder (folder, name, target);
        if (renamed.failed())
            alert ("Rename Folder", renamed.getErrorMessage());
        else if (target != juce::File())
        {
            // The old folder path no longer exists, so the list and the tree move to the new path.
            listModel.setDirectory (target);
            list.updateContent();
            rebuildTree (target);
            resized();
        }
    }
    // Reached on every path that does not return early; a refused name returns before this and
    // keeps the panel open with the legal name shown.
    renamePanel.setVisible (false);
}

//==============================================================================
void PresetBrowser::onDelete()
{
    // A fresh delete request always tries the trash first; only deleteSelected sets deleteForGood,
    // after the trash refuses.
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
        // The library root or a missing folder gets no panel.
        if (library.isRoot (folder) || ! folder.isDirectory())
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
    // std::exchange reads and clears the flag in one step, so a permanent delete is confirmed for
    // one attempt only and the next request tries the trash again.
    const bool forGood = std::exchange (deleteForGood, false);
    const bool presetSelected = list.getSelectedRow (0) >= 0;
    const auto item = presetSelected ? selectedFile() : currentFolder();
    // The onDelete rules are checked again on confirmation, since the selection may differ now.
    const bool deletable = presetSelected ? item.existsAsFile() && ! isDefault (item)
                                          : ! library.isRoot (item) && item.isDirectory();
    if (! deletable)
    {
        deletePanel.setVisible (false);
        return;
    }

    // To the trash, so the user can restore it. Where the trash cannot take it,
    // the panel asks once more before the item is deleted for good.
    if (! forGood && ! library.moveToTrash (item))
    {
        // Trace: first confirmation, the trash refuses, the flag is set and the same panel reopens
        // with the new question; the second confirmation enters with forGood true and skips the
        // trash.
        deleteForGood = true;
        deletePanel.infoOnly = false;
        deletePanel.message = "The trash cannot take '" + item.getFileNameWithoutExtension() + "'. Delete it for good?";
        deletePanel.resized();
        deletePanel.setVisible (true);
        deletePanel.repaint();
        return;
    }
    // A failed permanent delete is reported, and the existence check below still runs.
    if (forGood)
        if (const auto deleted = library.deleteForGood (item); deleted.failed())
            alert (presetSelected ? "Delete Preset" : "Delete Folder", deleted.getErrorMessage());

    // The view is refreshed only when the item is really gone, so a failed delete keeps the
    // current listing.
    if (! item.exists())
    {
        // Repaints only the mark's rectangle, given in the browser's coordinates.
        repaint (nameStrip.markBounds()); // the current preset's file may have gone: the mark shows
        if (presetSelected)
        {
            relistCurrentFolder();
            // Clears the selection so no row stays selected where the deleted preset was.
            list.deselectAllRows();
        }
        else
        {
            // A deleted folder moves both the list and the tree to its parent.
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
    juce::File target;
    // newFolderIn takes no name; target receives the folder it made.
    const auto created = library.newFolderIn (currentFolder(), target);
    if (created.failed())
    {
        PresetAlert::report (juce::translate ("New Folder"), juce::translate ("Could not create the folder:") + " " + created.getErrorMessage());
        return;
    }
    listModel.setDirectory (target);
    list.updateContent();
    rebuildTree (target);
    resized();
    // When set, the owner's callback hears of the new folder before the rename panel opens on it.
    if (itemCallback)
        itemCallback (target);
    // The new, empty folder has no selected row: its name goes into the rename panel.
    beginRenameSelectedFile();
}
