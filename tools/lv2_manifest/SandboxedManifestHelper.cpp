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

#define main writeTurtleFiles
#include <juce_audio_plugin_client/LV2/juce_LV2TurtleDumpProgram.cpp>
#undef main

#include <fstream>
#include <sstream>
#include <string>

// The framework writes the maker's e-mail as "foaf:mbox <>" even when there is none:
// an empty, relative address, which hosts resolve to the .ttl file itself. The
// plug-in publishes no address, so the line goes.
static void dropEmptyMailbox (const std::string& libraryPath)
{
    const auto folder = libraryPath.substr (0, libraryPath.find_last_of ('/') + 1);
    const auto ttl = folder + "dsp.ttl";
    std::ifstream in (ttl);
    if (! in)
        return;
    std::ostringstream kept;
    for (std::string line; std::getline (in, line);)
        if (line.find ("foaf:mbox <>") == std::string::npos)
            kept << line << '\n';
    in.close();
    std::ofstream (ttl, std::ios::trunc) << kept.str();
}

int main (int argc, const char** argv)
{
    const int result = writeTurtleFiles (argc, argv);
    if (result == 0 && argc > 1)
        dropEmptyMailbox (argv[1]);
    return result;
}
