#include "FactoryPresets.h"
#include "../Base/Globals.h"
#include "../Base/ParameterTable.h"
#include "../Base/TableText.h"
#include "PresetFiles.h"
#include "../Base/FolderLock.h"
#include "../Base/StateDocument.h"

namespace FactoryPresets
{
extern const char* const tableText;

namespace
{
juce::File listFile (const juce::File& root)
{
    return root.getChildFile (".factory-presets");
}
} // namespace

std::vector<Preset> all()
{
    std::vector<Preset> presets;
    for (const auto& line : TableText::rows (tableText))
    {
        const auto cells = juce::StringArray::fromTokens (line, "\t", {});
        if (cells.size() < 4)
            continue;
        Preset p { cells[0].trim(), cells[1].trim(), cells[2].trim(), {}, {} };
        for (const auto& token : juce::StringArray::fromTokens (cells[3], " ", {}))
        {
            if (token.isEmpty())
                continue;
            const auto key = token.upToFirstOccurrenceOf ("=", false, false);
            const int index = parameterIndexOfKey (key);
            if (index < 0 || ! token.containsChar ('='))
                p.unknownKeys.add (token);
            else
                p.settings.emplace_back (juce::String (parameterTable()[(size_t) index].id), token.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
        }
        presets.push_back (std::move (p));
    }
    return presets;
}

namespace
{
// A folder that exists once the call returns, whoever made it: another instance
// creating the same folder at the same moment is no failure.
bool ensureFolder (const juce::File& folder)
{
    return folder.isDirectory() || folder.createDirectory().wasOk() || folder.isDirectory();
}

// The list of presets offered before, read with the checks of any file from the
// library (a FIFO, a device or a huge file is refused, never waited on).
juce::String readInstalledList (const juce::File& root, juce::StringArray& installed)
{
    const auto file = listFile (root);
    if (! file.exists() && ! file.isSymbolicLink())
        return {};
    juce::MemoryBlock bytes;
    const auto error = StateDocument::readFile (file, bytes);
    if (error == StateDocument::emptyFileError)
        return {};
    if (error.isNotEmpty())
        return "cannot read the list of factory presets " + file.getFullPathName().quoted ('\'') + ": " + error;
    installed = juce::StringArray::fromLines (bytes.toString());
    installed.removeEmptyStrings();
    return {};
}
} // namespace

InstallResult installInto (const juce::File& root, const StateMaker& stateOf, int lockWaitMs)
{
    if (! ensureFolder (root))
        return { 0, "cannot create the folder " + root.getFullPathName().quoted ('\'') };

    // One instance at a time reads, completes and writes the list: two starting at
    // once would each write their own view of it and drop the other's entries.
    const FolderLock lock (root, lockWaitMs);
    if (! lock.isHeld())
        return { 0, "another program holds the library " + root.getFullPathName().quoted ('\''), true };
    juce::StringArray installed;
    if (auto error = readInstalledList (root, installed); error.isNotEmpty())
        return { 0, error }; // without the list a deleted preset would come back

    InstallResult result;
    bool listChanged = false;
    for (const auto& preset : all())
    {
        if (installed.contains (preset.key()))
            continue;
        const auto file = root.getChildFile (preset.folder).getChildFile (preset.name + Globals::PresetExtension);
        if (! file.exists())
        {
            if (! ensureFolder (file.getParentDirectory()) || ! PresetFiles::writePresetFile (file, stateOf (preset)))
            {
                if (result.error.isEmpty())
                    result.error = "cannot write " + file.getFullPathName().quoted ('\'');
                continue; // tried again next time
            }
            ++result.written;
        }
        installed.add (preset.key()); // a file the user has keeps its place
        listChanged = true;
    }
    if (listChanged && ! listFile (root).replaceWithText (installed.joinIntoString ("\n") + "\n", false, false, "\n")
        && result.error.isEmpty())
        result.error = "cannot write the list of factory presets " + listFile (root).getFullPathName().quoted ('\'');
    return result;
}
} // namespace FactoryPresets
