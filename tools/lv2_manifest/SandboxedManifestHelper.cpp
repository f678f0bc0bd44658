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

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The framework writes metadata that the LV2 schemas do not accept (lv2_validate
// names each): it is put the way LV2 says it once the files are written.
namespace
{
const std::string pluginUri = FB12_LV2_URI;

std::vector<std::string> readLines (const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in (path);
    for (std::string line; std::getline (in, line);)
        lines.push_back (line);
    return lines;
}

void writeLines (const std::string& path, const std::vector<std::string>& lines)
{
    std::ostringstream out;
    for (const auto& line : lines)
        out << line << '\n';
    std::ofstream (path, std::ios::trunc) << out.str();
}

bool startsWith (const std::string& text, const std::string& prefix)
{
    return text.compare (0, prefix.size(), prefix) == 0;
}

// Drops a list item; where it ended the list, the item before it ends it.
void dropItem (std::vector<std::string>& kept, const std::string& dropped)
{
    if (! dropped.empty() && dropped.back() == ';' && ! kept.empty() && ! kept.back().empty() && kept.back().back() == ',')
        kept.back().back() = ';';
}

// The highest program number the presets in the manifest carry.
int lastProgram (const std::string& folder)
{
    int last = 0;
    const std::string key = "<" + pluginUri + ":Program> \"";
    for (const auto& line : readLines (folder + "manifest.ttl"))
        if (const auto at = line.find (key); at != std::string::npos)
            last = std::max (last, std::atoi (line.c_str() + at + key.size()));
    return last;
}

// dsp.ttl:
// - the maker's e-mail "foaf:mbox <>" when there is none: an empty, relative
//   address, which hosts resolve to the .ttl file itself; the plug-in publishes none;
// - lv2:portProperty on parameters (allowed on ports only): a switch gets a boolean
//   range instead, every discrete parameter keeps its scale points;
// - the maintainer and the release, which describe a project: on the plug-in's
//   project, named by lv2:project;
// - the property that carries a preset's program number, used by every preset but
//   never defined: a parameter with its label and range.
void tidyPluginData (const std::string& folder)
{
    const auto path = folder + "dsp.ttl";
    const auto lines = readLines (path);
    if (lines.empty())
        return;
    std::vector<std::string> kept, projectLines;
    std::string nameLine;
    std::size_t rangeLine = std::string::npos;
    bool inPlugin = false, inProjectBlock = false;
    for (const auto& line : lines)
    {
        if (line.find ("foaf:mbox <>") != std::string::npos)
            continue;
        if (startsWith (line, "plug:") || startsWith (line, "<"))
        {
            rangeLine = std::string::npos;
            inPlugin = line == "<" + pluginUri + ">";
        }
        if (line == "\trdfs:range atom:Float ;")
            rangeLine = kept.size();
        if (startsWith (line, "\tlv2:portProperty lv2:enumeration"))
        {
            if (line.find ("lv2:toggled") != std::string::npos && rangeLine != std::string::npos)
                kept[rangeLine] = "\trdfs:range atom:Bool ;";
            continue;
        }
        if (inPlugin && (line == "\tdoap:maintainer [" || line == "\tdoap:release ["))
            inProjectBlock = true;
        if (inProjectBlock)
        {
            projectLines.push_back (line);
            inProjectBlock = line != "\t] ;";
            continue;
        }
        kept.push_back (line);
        if (inPlugin && startsWith (line, "\tdoap:name "))
            nameLine = line;
        if (inPlugin && startsWith (line, "\tdoap:name "))
            kept.push_back ("\tlv2:project <" + pluginUri + "#project> ;");
    }
    if (! projectLines.empty())
    {
        projectLines.back() = "\t] .";
        kept.push_back ("");
        kept.push_back ("<" + pluginUri + "#project>");
        kept.push_back ("\ta doap:Project ;");
        kept.push_back (nameLine);
        kept.insert (kept.end(), projectLines.begin(), projectLines.end());
        kept.push_back ("");
    }
    kept.push_back ("<" + pluginUri + ":Program>");
    kept.push_back ("\ta lv2:Parameter ;");
    kept.push_back ("\trdfs:label \"Program\" ;");
    kept.push_back ("\trdfs:range atom:Int ;");
    kept.push_back ("\tlv2:minimum 0 ;");
    kept.push_back ("\tlv2:maximum " + std::to_string (lastProgram (folder)) + " .");
    writeLines (path, kept);
}

// ui.ttl: ui:noUserResize is a feature, not extension data, and opts:interface
// extension data, not a feature: each goes from the list it does not belong in.
void tidyUiData (const std::string& folder)
{
    const auto path = folder + "ui.ttl";
    const auto lines = readLines (path);
    if (lines.empty())
        return;
    std::vector<std::string> kept;
    std::string list;
    for (const auto& line : lines)
    {
        if (startsWith (line, "\tlv2:"))
            list = line;
        const bool misplaced = (list == "\tlv2:extensionData" && startsWith (line, "\t\tui:noUserResize"))
                               || (list == "\tlv2:optionalFeature" && startsWith (line, "\t\topts:interface"));
        if (misplaced)
        {
            dropItem (kept, line);
            continue;
        }
        kept.push_back (line);
    }
    writeLines (path, kept);
}
} // namespace

int main (int argc, const char** argv)
{
    const int result = writeTurtleFiles (argc, argv);
    if (result == 0 && argc > 1)
    {
        const std::string library (argv[1]);
        const auto folder = library.substr (0, library.find_last_of ('/') + 1);
        tidyPluginData (folder);
        tidyUiData (folder);
    }
    return result;
}
