#pragma once

#include <juce_core/juce_core.h>

// Where the shared library folders and the per-user settings live. Both default to
// the framework's locations and can be redirected (tests, sandboxed runs) through
// the environment variables FB12_COMMON_DOCUMENTS and FB12_USER_SETTINGS, or in
// code with the setters.
namespace PlatformPaths
{
juce::File commonDocumentsFolder();
juce::File userSettingsFolder();

void setCommonDocumentsOverride (const juce::File& folder);
void setUserSettingsOverride (const juce::File& folder);

// The folder of this plug-in below a base: base + "Vantorra/FB12 Tesselon".
juce::File productFolderIn (const juce::File& base);

// The preset library. With FB12_COMMON_DOCUMENTS (or its override) set: that folder
// + "Vantorra/FB12 Tesselon/Presets". Otherwise on macOS the shared folder; on
// Linux the machine-wide folder when it exists and this user may write it, else
// the user's own data folder ($XDG_DATA_HOME, else ~/.local/share), so a user
// without root has a library.
juce::File presetRootFolder();

// The user's home: $HOME when it is an absolute path, else the account's home
// folder; nothing when neither is known.
juce::File homeFolder();

// The user's data folder: $XDG_DATA_HOME when absolute, else ~/.local/share.
juce::File userDataFolder();
// The user's settings folder: $XDG_CONFIG_HOME when absolute, else ~/.config.
juce::File userConfigFolder();

// A settings file of this user's own, by name, in a folder "Vantorra": below the
// redirected settings folder when one is set; on Linux below the settings folder;
// elsewhere below the framework's per-user application data (on macOS its
// "Application Support"). Nothing when no home is known.
juce::File userSettingsFile (const juce::String& name);

// Where a guide file may be, in the order to look: with FB12_COMMON_DOCUMENTS set
// only below it; otherwise (Linux) the user's data folder, the machine-wide folder
// and the packaged guides in /usr/share.
juce::Array<juce::File> guideFolders();
} // namespace PlatformPaths
