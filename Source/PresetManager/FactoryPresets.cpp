/*
 * Parses the built-in preset table into Preset records and writes any missing presets as files
 * under a preset root. all() reads the table one line at a time and matches each key=value token
 * against the parameter table. installInto() skips every preset whose key is already recorded in a
 * hidden list file in the root. It records each other preset once its file exists, whether it
 * wrote the file or found one there, so a preset the user later deletes is not written again.
 */
#include "FactoryPresets.h"
#include "../Globals.h"
#include "../ParameterTable.h"
#include "PMUtils.h"

namespace FactoryPresets
{
extern const char* const tableText;

namespace
{
// "125hz" -> "vt_fb12_125hz_sldr" or "vt_fb12_125hz_btn", whichever exists.
int parameterFor (const juce::String& key)
{
    // The slider ending is tried first, so when both names exist the slider parameter is chosen.
    for (auto* ending : { "_sldr", "_btn" })
        if (const int index = parameterIndexOf ("vt_fb12_" + key + ending); index >= 0)
            return index;
    return -1;
}

juce::File listFile (const juce::File& root)
{
    return root.getChildFile (".factory-presets");
}
} // namespace

std::vector<Preset> all()
{
    std::vector<Preset> presets;
    for (const auto& line : juce::StringArray::fromLines (tableText))
    {
        if (line.trim().isEmpty() || line.startsWithChar ('#'))
            continue;
        const auto cells = juce::StringArray::fromTokens (line, "\t", {});
        // Rows with fewer than four tab-separated cells are skipped, as are blank and '#' lines
        // above.
        if (cells.size() < 4)
            continue;
        Preset p { cells[0].trim(), cells[1].trim(), cells[2].trim(), {}, {} };
        for (const auto& token : juce::StringArray::fromTokens (cells[3], " ", {}))
        {
            if (token.isEmpty())
                continue;
            const auto key = token.upToFirstOccurrenceOf ("=", false, false);
            const int index = parameterFor (key);
            // A token with no '=' or with no matching parameter is kept verbatim in unknownKeys.
            // For example, "125hz=0.5" stores 0.5 under that parameter's id, while a bare "125hz"
            // is unknown. Text after '=' that is not a number reads as 0 through getFloatValue.
            if (index < 0 || ! token.containsChar ('='))
                p.unknownKeys.add (token);
            else
                p.settings.emplace_back (*parameterTable()[(size_t) index].id, token.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
        }
        presets.push_back (std::move (p));
    }
    return presets;
}

int installInto (const juce::File& root, const StateMaker& stateOf)
{
    // When the root can neither be found nor created, nothing is installed and 0 is returned.
    if (! root.isDirectory() && root.createDirectory().failed())
        return 0;
    auto installed = juce::StringArray::fromLines (listFile (root).loadFileAsString());
    installed.removeEmptyStrings();
    int written = 0;
    bool listChanged = false;
    for (const auto& preset : all())
    {
        if (installed.contains (preset.key()))
            continue;
        const auto file = root.getChildFile (preset.folder).getChildFile (preset.name + Globals::PresetExtention);
        if (! file.exists())
        {
            if (file.getParentDirectory().createDirectory().failed() || ! PMUtils::writePresetFile (file, stateOf (preset)))
                continue; // tried again next time
            ++written;
        }
        installed.add (preset.key()); // a file the user has keeps its place
        listChanged = true;
    }
    // The list is rewritten only when a key was added, one key per line with a trailing newline.
    if (listChanged)
        listFile (root).replaceWithText (installed.joinIntoString ("\n") + "\n", false, false, "\n");
    // The count covers files actually written, not keys newly recorded for files that already
    // existed.
    return written;
}
} // namespace FactoryPresets
