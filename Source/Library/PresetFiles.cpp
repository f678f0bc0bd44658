#include "PresetFiles.h"
#include "../Base/Globals.h"
#include "../Base/FolderLock.h"
#include "../Base/StateDocument.h"
#include "../State/ExtraValues.h"

std::function<bool (const juce::File&, const juce::File&)> PresetFiles::replaceHookForTests;

juce::Array<juce::File> PresetFiles::findDefaultPresets (const juce::File& folder, bool searchSubfolders)
{
    const auto defaultName = "Default" + Globals::PresetExtension;
    juce::Array<juce::File> found;
    // Links are never followed: a link out of the library, or a loop, would make a
    // search touch files elsewhere or never end.
    for (auto& f : folder.findChildFiles (juce::File::findFiles, searchSubfolders, "*" + Globals::PresetExtension,
                                          juce::File::FollowSymlinks::no))
        if (f.getFileName().equalsIgnoreCase (defaultName) && ! f.isSymbolicLink())
            found.add (f);
    return found;
}

juce::String PresetFiles::presetKeyFor (const juce::File& presetFile, const juce::File& root)
{
    auto relative = presetFile.getRelativePathFrom (root).replaceCharacter ('\\', '/');
    const int cut = Globals::PresetExtension.length();
    return relative.substring (0, juce::jmax (0, relative.length() - cut));
}

juce::File PresetFiles::fileForPresetKey (const juce::String& key, const juce::File& root)
{
    return root.getChildFile (key + Globals::PresetExtension);
}

juce::String PresetFiles::presetNameForKey (const juce::String& key)
{
    if (key.isEmpty())
        return {};
    return key.fromLastOccurrenceOf ("/", false, false);
}

bool PresetFiles::isDefaultPresetName (const juce::String& nameWithoutExtension)
{
    return nameWithoutExtension.equalsIgnoreCase ("Default");
}

bool PresetFiles::isPresetFile (const juce::File& f)
{
    return f.hasFileExtension (Globals::PresetExtension) && ! f.getFileName().startsWith (".");
}

bool PresetFiles::isSameOrInside (const juce::File& candidate, const juce::File& folder)
{
    return candidate.getFullPathName().equalsIgnoreCase (folder.getFullPathName()) || candidate.isAChildOf (folder);
}

juce::String PresetFiles::makeLegalName (const juce::String& text)
{
    auto name = juce::File::createLegalFileName (text.trim());
    while (name.isNotEmpty() && (name.endsWithChar ('.') || name.endsWithChar (' ')))
        name = name.dropLastCharacters (1);
    return name;
}

juce::File PresetFiles::saveAsTarget (const juce::File& folder, const juce::String& name)
{
    return folder.getNonexistentChildFile (name, Globals::PresetExtension, true);
}

bool PresetFiles::writePresetFile (const juce::File& target, const juce::MemoryBlock& bytes)
{
    // The framework's replace deletes the file when given nothing to write.
    if (bytes.isEmpty())
        return false;
    if (! replaceHookForTests)
        return target.replaceWithData (bytes.getData(), bytes.getSize());

    // Same sequence as replaceWithData, with the swap routed through the hook.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    if (! temp.getFile().replaceWithData (bytes.getData(), bytes.getSize()))
        return false;
    return replaceHookForTests (temp.getFile(), target);
}

juce::String PresetFiles::storeWindowSizeInDefaults (const juce::File& folder, int width, int height, float baseWidth, float baseHeight)
{
    // Read, changed and written back under the library's lock: a save another
    // instance makes meanwhile is not written over with the older settings.
    if (! folder.isDirectory())
        return {}; // no library, no Default preset
    const FolderLock lock (folder, lockWaitMs);
    if (! lock.isHeld())
        return "Another program holds the preset library " + folder.getFullPathName().quoted ('\'') + ". Try again in a moment.";
    // Only the Default presets are rewritten; no other file is touched.
    const auto defaults = findDefaultPresets (folder, true);
    if (defaults.isEmpty())
        return {};

    juce::MemoryBlock bytes;
    StateDocument::readFile (defaults.getLast(), bytes);
    // Read with the same checks as any state, so a planted file cannot harm.
    auto parsed = StateDocument::parse (bytes.getData(), bytes.getSize(), Globals::PluginNameInPresetFile);
    if (auto* root = parsed.xml.get())
    {
        ExtraValues::setWindowSizeInPreset (*root, (double) width, (double) height, baseWidth, baseHeight);
        juce::MemoryBlock rewritten;
        juce::AudioProcessor::copyXmlToBinary (*root, rewritten);
        for (const auto& f : defaults)
            if (! writePresetFile (f, rewritten))
                return "The Default preset " + f.getFullPathName().quoted ('\'') + " cannot be written.";
    }
    return {};
}
