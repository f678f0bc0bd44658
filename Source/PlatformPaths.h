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

// common documents + "Vantorra/FB12 Tesselon/Presets"
juce::File presetRootFolder();
} // namespace PlatformPaths
