/*
 * Resolves the folders the plug-in reads and writes. Each of the two redirectable roots comes from
 * a code override, then an environment variable, then a platform default, and the preset, guide
 * and settings locations are built below them. The overrides live in file-scope statics behind one
 * lock, so setters and readers on different threads do not race. The environment is read on every
 * call, so a change to it takes effect at the next lookup.
 */
#include "PlatformPaths.h"
#include "Globals.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <pwd.h>
#include <unistd.h>
#endif

namespace PlatformPaths
{
namespace
{
// Guards only the two override files; the environment and the file system are consulted outside
// it.
juce::CriticalSection lock;
juce::File commonOverride, settingsOverride;

juce::File fromEnvironment (const char* name)
{
    const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    // An empty or relative value counts as unset and yields an empty File, which is the marker
    // every caller tests against.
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
    // No default here: an empty result tells userSettingsFile to pick the platform's own base.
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

juce::File userSettingsFile (const juce::String& name)
{
    auto base = userSettingsFolder();
    if (base == juce::File())
    {
#if JUCE_LINUX || JUCE_BSD
        base = userConfigFolder();
#elif JUCE_MAC
        base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Application Support");
#else
        base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#endif
    }
    // When even the platform base is unknown, such as no home on Linux, no path is made.
    return base == juce::File() ? juce::File() : base.getChildFile (Globals::MakerFolderName).getChildFile (name);
}

juce::File productFolderIn (const juce::File& base)
{
    return base.getChildFile (Globals::MakerFolderName + "/" + Globals::PluginFolderName);
}

juce::File homeFolder()
{
    // An empty or relative HOME counts as unset, as the XDG rules treat such
    // variables: the framework would put "~" at the file system's root.
    if (auto home = fromEnvironment ("HOME"); home != juce::File())
        return home;
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    // Without a usable HOME the account database is asked; a relative home entry there is refused
    // as well.
    if (const auto* entry = ::getpwuid (::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        if (const juce::String dir (juce::CharPointer_UTF8 (entry->pw_dir)); juce::File::isAbsolutePath (dir))
            return juce::File (dir);
#endif
    return {};
}

namespace
{
// $VARIABLE when it holds an absolute path, else the home folder + fallback;
// nothing when there is no home either.
juce::File xdgFolder (const char* variable, const char* belowHome)
{
    if (auto folder = fromEnvironment (variable); folder != juce::File())
        return folder;
    const auto home = homeFolder();
    return home != juce::File() ? home.getChildFile (belowHome) : juce::File();
}
} // namespace

juce::File userDataFolder()
{
    return xdgFolder ("XDG_DATA_HOME", ".local/share");
}

juce::File userConfigFolder()
{
    return xdgFolder ("XDG_CONFIG_HOME", ".config");
}

namespace
{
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
    const auto shared = productFolderIn (commonDocumentsFolder()).getChildFile ("Presets");
#if JUCE_LINUX || JUCE_BSD
    // The machine-wide folder needs root to create; a user who cannot write it
    // keeps presets in their own data folder.
    if (const auto own = userDataFolder();
        own != juce::File() && ! commonDocumentsRedirected() && ! (shared.isDirectory() && shared.hasWriteAccess()))
        return productFolderIn (own).getChildFile ("Presets");
#endif
    return shared;
}

juce::Array<juce::File> guideFolders()
{
    const juce::String guides ("User Guides");
    // A redirected documents folder is the only place looked, so no guide installed elsewhere is
    // found.
    if (commonDocumentsRedirected())
        return { productFolderIn (commonDocumentsFolder()).getChildFile (guides) };
#if JUCE_LINUX || JUCE_BSD
    return { productFolderIn (userDataFolder()).getChildFile (guides), productFolderIn (commonDocumentsFolder()).getChildFile (guides),
             juce::File ("/usr/share/doc/fb12-tesselon/" + guides) };
#else
    return { productFolderIn (commonDocumentsFolder()).getChildFile (guides) };
#endif
}
} // namespace PlatformPaths
