// The framework's LV2 manifest helper, run by the build: it loads the built plug-in
// to write its .ttl files, and the plug-in's constructor creates the Default preset
// in the library. Before anything else runs, the library, the settings and the
// home folder are pointed into the build tree, so a build writes nothing outside it.
#include <cstdlib>
#include <initializer_list>

namespace
{
const bool sandboxed = [] {
    for (const char* name : { "FB12_COMMON_DOCUMENTS", "FB12_USER_SETTINGS", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME" })
        setenv (name, FB12_MANIFEST_RUN_DIR, 1);
    return true;
}();
} // namespace

#include <juce_audio_plugin_client/LV2/juce_LV2TurtleDumpProgram.cpp>
