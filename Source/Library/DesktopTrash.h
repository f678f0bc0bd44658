#pragma once

#include <juce_core/juce_core.h>

// Deleting from the preset library moves files and folders to the desktop's trash,
// where the user can restore them. On Linux that is the freedesktop.org home trash,
// $XDG_DATA_HOME/Trash (else ~/.local/share/Trash), created when missing; elsewhere
// the system's own.
namespace DesktopTrash
{
// The home trash folder (holding "files" and "info").
juce::File homeTrash();

// Moves the file or folder into the trash. False, with the item untouched, when it
// cannot be moved there (another file system, no permission): the caller then asks
// before deleting for good.
bool moveToTrash (const juce::File& item);
} // namespace DesktopTrash
