/*
 * Resolves the folders the plug-in reads and writes: each lookup takes an override set in code,
 * else an absolute path from an environment variable, else a platform default, and builds the
 * maker and plug-in subfolders beneath it. The overrides are shared state guarded by one lock,
 * which covers only their reads and writes; environment lookups run outside it.
 */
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
        // A relative or empty value counts as unset, so FB12_COMMON_DOCUMENTS=presets falls
        // through to the default.
        return value.isNotEmpty() && juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File();
    }

// The override set in code, else the environment variable, else the fallback.
juce::File resolve (const juce::File& override, const char* variable, const juce::File& fallback)
{
    {
        const juce::ScopedLock sl (lock);
        // An empty File means no override, so setting one to juce::File() clears it.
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

juce::File productFolderIn (const juce::File& base)
{
    return base.getChildFile (Globals::MakerFolderName + "/" + Globals::PluginFolderName);
}

juce::File userDataFolder()
{
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    return juce::File::isAbsolutePath (dataHome) ? juce::File (dataHome) : juce::File ("~/.local/share");
}

namespace
{
// Repeats the first two steps of resolve without the fallback: true whenever the override or the
// variable would win.
bool commonDocumentsRedirected()
{
    {
        const juce::ScopedLock sl (lock);
        if (commonOverride != juce::File())
            return true;
    }
    return fromEnvironment ("FB12_COMMON_DOCUMENTS") != juce::File();
}
} // namespace

juce::File presetRootFolder()
{
    // An explicit redirection is used even when it is not writable; only the default shared folder
    // gives way to the user's data folder when it is missing or read-only.
    const auto shared = productFolderIn (commonDocumentsFolder()).getChildFile ("Presets");
   #if JUCE_LINUX || JUCE_BSD
    // The machine-wide folder needs root to create; a user who cannot write it
    // keeps presets in their own data folder.
    if (! commonDocumentsRedirected() && ! (shared.isDirectory() && shared.hasWriteAccess()))
        return productFolderIn (userDataFolder()).getChildFile ("Presets");
   #endif
    return shared;
}

juce::Array<juce::File> guideFolders()
{
    const juce::String guides ("User Guides");
    if (commonDocumentsRedirected())
        return { productFolderIn (commonDocumentsFolder()).getChildFile (guides) };
   #if JUCE_LINUX || JUCE_BSD
    // On Linux and BSD three places are listed, the user's first, then the shared one, then the
    // system documentation folder.
    return { productFolderIn (userDataFolder()).getChildFile (guides), productFolderIn (commonDocumentsFolder()).getChildFile (guides),
             juce::File ("/usr/share/doc/fb12-tesselon/" + guides) };
   #else
    return { productFolderIn (commonDocumentsFolder()).getChildFile (guides) };
   #endif
}
} // namespace PlatformPaths
