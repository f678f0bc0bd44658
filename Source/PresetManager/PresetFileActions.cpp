// The browser's five file actions: Save, Save as, Rename, Delete and New Folder.
// Every preset written goes through the atomic write, so a failed write leaves the
// old file as it was; a rename or delete that fails leaves both names as they were.
#include "MPresetManager.h"
#include "../PluginProcessor.h"
#include "PMUtils.h"
#include "PresetAlert.h"

namespace
{
// Title and message both pass through translate, so these literals also serve as translation keys.
void alert (const char* title, const char* message)
{
    PresetAlert::report (juce::translate (title), juce::translate (message));
}

bool isDefault (const juce::File& f)
{
    // Only the name without extension is compared, ignoring case, so a "default" file in any
    // folder counts as the Default preset.
    return PMUtils::isDefaultPresetName (f.getFileNameWithoutExtension());
}

// Renames a file or folder unless the new name is taken; says why when it cannot.
bool moveOrSay (const juce::File& from, const juce::File& to, const char* title, const char* taken, const char* failed)
{
    // The existence check comes first, so a rename never lands on a name already in use.
    if (to.exists())
        alert (title, taken);
    else if (! from.moveFileTo (to))
        alert (title, failed);
    else
        return true;
    return false;
}

// To the trash where there is one, else gone for good.
bool removeFileOrFolder (const juce::File& f)
{
    // When the trash is unavailable or refuses, the item is deleted permanently, with folders
    // removed recursively.
    if (f.moveToTrash())
        return true;
    return f.isDirectory() ? f.deleteRecursively() : f.deleteFile();
}
} // namespace

bool MPresetManager::writeCurrentState (const juce::File& file)
{
    clearRedDot(); // the stored mark is 0 in every written preset
    return PMUtils::savePreset (processor, file);
}

bool MPresetManager::isPresetRoot (const juce::File& folder) const
{
    // The root is compared by full path, ignoring case. The rename and delete paths use this check
    // to leave the root alone.
    return folder.getFullPathName().equalsIgnoreCase (presetsRootFolder.getFullPathName());
}

void MPresetManager::relistCurrentFolder()
{
    // Setting the same directory again rescans it, so added or removed files show in the list.
    listModel.setDirectory (listModel.currentDirectory);
    list.updateContent();
}

//==============================================================================
void MPresetManager::onSave()
{
    // onSave only opens the overwrite panel. With no selected row, the panel becomes a notice with
    // the confirm key alone.
    const bool haveRow = list.getSelectedRow (0) >= 0;
    overwritePanel.infoOnly = ! haveRow;
    // Layout is redone after infoOnly changes so the keys match the mode.
    overwritePanel.resized();
    overwritePanel.setVisible (true);
    overwritePanel.message = haveRow ? "Overwrite the preset '" + selectedFile().getFileNameWithoutExtension() + "'?"
                                     : juce::String ("Pick a preset to save!");
    overwritePanel.repaint();
}

void MPresetManager::saveCurrentPreset()
{
    // Confirming the notice with no row selected just hides the panel.
    if (list.getSelectedRow (0) < 0)
    {
        overwritePanel.setVisible (false);
        return;
    }
    const auto file = selectedFile();
    if (! file.existsAsFile())
        return;

    // The write comes first, so on failure the list, selection and current preset stay as they
    // were.
    if (! writeCurrentState (file))
    {
        alert ("Error whilst saving", "Couldn't overwrite the selected preset!");
        return;
    }
    // After a successful write, the folder is rescanned, the row reselected, the file recorded as
    // the current preset and the browser closed.
    relistCurrentFolder();
    selectListRowFor (file, true);
    saveToState (file, true);
    setPMVisibility (false);
}

//==============================================================================
void MPresetManager::onSaveAs()
{
    if (saveAsPanel.isVisible())
    {
        saveAsPanel.setVisible (false);
        resized();
        return;
    }
    saveAsPanel.beginEditing ("New Preset");
}

void MPresetManager::saveAs (const juce::String& typedName)
{
    // While favourites are listed, the folder listed last receives the preset.
    const auto folder = currentFolder();
    if (! folder.isDirectory())
    {
        alert ("Save Preset", "Destination folder is invalid.");
        return;
    }
    // A name that sanitises to nothing, such as "...", gets the "enter a name" alert.
    const auto name = makeLegalName (typedName);
    if (name.isEmpty())
    {
        alert ("Save Preset", "Please enter a name.");
        return;
    }

    const auto target = PMUtils::saveAsTarget (folder, name); // never an existing file
    if (! writeCurrentState (target))
    {
        alert ("Save Preset", "Couldn't write the preset file.");
        return;
    }
    // The destination folder is listed so that selectListRowFor can find the new file's row.
    listModel.setDirectory (folder);
    list.updateContent();
    selectListRowFor (target, true);
    saveToState (target, true);
    setPMVisibility (false);
    saveAsPanel.setVisible (false);
    resized();
}

//==============================================================================
void MPresetManager::onRename()
{
    // Only the Default preset gets a notice here. With no row selected, the flow goes straight to
    // renaming the current folder.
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

void MPresetManager::beginRenameSelectedFile()
{
    juce::String name;
    const auto file = selectedFile();
    // The panel is filled with the selected preset's name, or else the current folder's name
    // unless it is the root. When neither applies, nothing opens.
    if (list.getSelectedRow (0) >= 0 && file.existsAsFile())
        name = file.getFileNameWithoutExtension();
    else if (! isPresetRoot (currentFolder()) && currentFolder().isDirectory())
        name = currentFolder().getFileName();
    else
        return;

    // A second press while the panel is showing closes it instead.
    if (renamePanel.isVisible())
        renamePanel.setVisible (false);
    else
        renamePanel.beginEditing (name);
    resized();
}

void MPresetManager::rename (const juce::String& typedName)
{
    const auto name = makeLegalName (typedName);
    const auto file = selectedFile();
    const bool presetSelected = list.getSelectedRow (0) >= 0 && file.existsAsFile();

    // The Default preset and an empty name are never renamed. The panel is hidden at the end in
    // every case.
    if (presetSelected && ! isDefault (file) && name.isNotEmpty())
    {
        const auto target = file.getSiblingFile (name + Globals::PresetExtention);
        if (target != file)
        {
            if (moveOrSay (file, target, "Rename Preset", "A file with that name already exists.", "Could not rename preset."))
            {
                // The favourite mark moves to the new path, so it follows the file.
                if (listModel.isFavorite (file))
                {
                    listModel.clearFavorite (file);
                    listModel.setFavorite (target);
                }
                // In favourites mode, the list is rebuilt from the favourites; otherwise the
                // current folder is rescanned.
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
                // The current preset follows its file under the new name.
                updatePresetNameBox();
                // The current preset is re-recorded under the new file only when it was the one
                // renamed.
                if (currentPresetFile == file)
                    saveToState (target, true);
                selectListRowFor (target, true);
            }
        }
    }
    else if (! presetSelected)
    {
        const auto folder = currentFolder();
        const bool renamable = ! isPresetRoot (folder) && folder.isDirectory();
        if (renamable && name.isNotEmpty())
        {
            // The folder is renamed within its parent. Afterwards the list and tree switch to the
            // new path.
            const auto target = folder.getSiblingFile (name);
            if (target != folder)
            {
                if (moveOrSay (folder, target, "Rename Folder", "A folder with that name already exists.", "Could not rename folder."))
                {
                    listModel.setDirectory (target);
                    list.updateContent();
                    rebuildTree (target);
                    resized();
                }
            }
        }
    }
    renamePanel.setVisible (false);
}

//==============================================================================
void MPresetManager::onDelete()
{
    if (list.getSelectedRow (0) >= 0)
    {
        const auto file = selectedFile();
        if (! file.existsAsFile())
            return;
        // Selecting the Default preset turns the panel into a notice. With no row selected, the
        // root or a missing folder opens no panel at all.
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

void MPresetManager::deleteSelected()
{
    const auto file = selectedFile();
    if (list.getSelectedRow (0) >= 0)
    {
        // Favourites keep the path; the list no longer shows a missing file.
        if (file.existsAsFile() && ! isDefault (file) && removeFileOrFolder (file))
        {
            relistCurrentFolder();
            list.deselectAllRows();
        }
    }
    else
    {
        const auto folder = currentFolder();
        if (! isPresetRoot (folder) && folder.isDirectory() && removeFileOrFolder (folder))
        {
            // After a folder is removed, the list and tree move to its parent.
            const auto parent = folder.getParentDirectory();
            listModel.setDirectory (parent);
            list.updateContent();
            rebuildTree (parent);
            resized();
        }
    }
    deletePanel.setVisible (false);
}

//==============================================================================
void MPresetManager::onNewFolder()
{
    auto folder = currentFolder();
    // The result of createDirectory is ignored. If the folder still cannot exist, creating the
    // child below fails and nothing is listed.
    folder.createDirectory();
    auto target = folder.getChildFile ("New Folder");
    // If "New Folder" exists, the next candidate is "New Folder (2)", then "(3)", and so on.
    for (int n = 2; target.exists(); ++n)
        target = folder.getChildFile ("New Folder (" + juce::String (n) + ")");

    if (target.createDirectory().wasOk())
    {
        listModel.setDirectory (target);
        list.updateContent();
        rebuildTree (target);
        resized();
        // The callback hears of the folder only when it was actually created.
        if (itemCallback)
            itemCallback (target);
    }
    // The new, empty folder has no selected row: its name goes into the rename panel.
    beginRenameSelectedFile();
}
