#include "PlatformPaths.h"
#include "Globals.h"

namespace PlatformPaths
{
namespace
{
    juce::CriticalSection lock;
    juce::File commonOverride, settingsOverride;

    juce::File fromEnvironment (const char* name)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
        return value.isNotEmpty() && juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File();
    }

// The override set in code, else the environment variable, else the fallback.
juce::File resolve (const juce::File& override, const char* variable, const juce::File& fallback)
{
    {
        const juce::ScopedLock sl (lock);
        if (override != juce::File())
            return override;
    }
    if (auto env = fromEnvironment (variable); env != juce::File())
        return env;
    return fallback;
}
} // namespace

juce::File commonDocumentsFolder()
{
    return resolve (commonOverride, "FB12_COMMON_DOCUMENTS", juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory));
}

juce::File userSettingsFolder()
{
    return resolve (settingsOverride, "FB12_USER_SETTINGS", {});
}

void setCommonDocumentsOverride (const juce::File& folder)
{
    const juce::ScopedLock sl (lock);
    commonOverride = folder;
}

void setUserSettingsOverride (const juce::File& folder)
{
    const juce::ScopedLock sl (lock);
    settingsOverride = folder;
}

juce::File presetRootFolder()
{
    return commonDocumentsFolder().getChildFile (Globals::MakerFolderName + "/" + Globals::PluginFolderName + "/Presets");
}
} // namespace PlatformPaths
