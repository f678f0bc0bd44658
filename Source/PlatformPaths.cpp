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
} // namespace

juce::File commonDocumentsFolder()
{
    {
        const juce::ScopedLock sl (lock);
        if (commonOverride != juce::File())
            return commonOverride;
    }
    if (auto env = fromEnvironment ("FB12_COMMON_DOCUMENTS"); env != juce::File())
        return env;
    return juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
}

juce::File userSettingsFolder()
{
    {
        const juce::ScopedLock sl (lock);
        if (settingsOverride != juce::File())
            return settingsOverride;
    }
    if (auto env = fromEnvironment ("FB12_USER_SETTINGS"); env != juce::File())
        return env;
    return {};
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
