/*
 * Implements the PMUtils steps: creating and loading the Default preset, mapping preset files to
 * keys relative to the root and back, checking names, and writing preset bytes to disk. Every
 * write goes through writePresetFile, which uses the file's own replaceWithData. When tests set
 * replaceHookForTests, the bytes go to a hidden temporary file and the hook performs the swap
 * instead. loadDefaultPreset needs presetFolder, and to create the file also parameterState, set
 * before it is called.
 */
#include "PMUtils.h"
#include "../Globals.h"

std::function<bool (const juce::File&, const juce::File&)> PMUtils::replaceHookForTests;

void PMUtils::loadDefaultPreset (juce::AudioProcessor& processor)
{
    const auto defaultName = "Default" + Globals::PresetExtention;
    auto files = presetFolder.findChildFiles (juce::File::findFiles, false, "*" + Globals::PresetExtention);

    bool haveDefault = false;
    // The match ignores letter case, so a Default file spelled in any case counts as present.
    for (auto& f : files)
        haveDefault = haveDefault || f.getFileName().equalsIgnoreCase (defaultName);

    // Without a parameter state no Default file is created, and nothing loads unless one already
    // exists.
    if (! haveDefault && parameterState != nullptr)
    {
        const auto file = presetFolder.getChildFile (defaultName);
        if (file.create().wasOk())
        {
            // The extras are appended to the live state, through the undo manager, before it is
            // copied, so the written file carries the preset name and window size.
            auto& state = parameterState->state;
            const std::pair<juce::String, juce::var> extras[] = { { Globals::pPresetName, juce::var ("Default") },
                                                                  { Globals::pWindowWidth, juce::var (1167.0) },
                                                                  { Globals::pWindowHeight, juce::var (332.5) } };
            for (auto& [id, value] : extras)
            {
                juce::ValueTree child (Globals::pEXTRATree);
                child.setProperty ("id", id, undoManager);
                child.setProperty ("value", value, undoManager);
                state.appendChild (child, undoManager);
            }

            juce::MemoryBlock bytes;
            if (auto xml = parameterState->copyState().createXml())
                juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
            // The new file joins the list only when the write succeeded, so the loop below loads
            // it right away.
            if (writePresetFile (file, bytes))
                files.add (file);
        }
    }

    // Each file whose name matches Default, ignoring case, is loaded in turn. Empty or unreadable
    // files are skipped.
    for (auto& f : files)
    {
        if (! f.getFileName().equalsIgnoreCase (defaultName))
            continue;
        juce::MemoryBlock bytes;
        if (f.loadFileAsData (bytes) && bytes.getSize() > 0)
            processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
    }
}

juce::String PMUtils::presetKeyFor (const juce::File& presetFile, const juce::File& root)
{
    // With root /P and file /P/Drums/Punchy plus the extension, the relative path "Drums/Punchy"
    // plus the extension loses the extension's length. Backslashes become '/' so keys match on
    // every platform, and jmax keeps a path shorter than the extension from giving a negative
    // length.
    auto relative = presetFile.getRelativePathFrom (root).replaceCharacter ('\\', '/');
    const int cut = Globals::PresetExtention.length();
    return relative.substring (0, juce::jmax (0, relative.length() - cut));
}

juce::File PMUtils::fileForPresetKey (const juce::String& key, const juce::File& root)
{
    return root.getChildFile (key + Globals::PresetExtention);
}

juce::String PMUtils::presetNameForKey (const juce::String& key)
{
    // A state without the entry reads as the "InvalidTree" marker: that names no preset.
    if (key.isEmpty() || key == Globals::pInValidTree)
        return {};
    return key.fromLastOccurrenceOf ("/", false, false);
}

bool PMUtils::isDefaultPresetName (const juce::String& nameWithoutExtension)
{
    return nameWithoutExtension.equalsIgnoreCase ("Default");
}

bool PMUtils::isPresetFile (const juce::File& f)
{
    return f.hasFileExtension (Globals::PresetExtention) && ! f.getFileName().startsWith (".");
}

juce::String PMUtils::makeLegalName (const juce::String& text)
{
    auto name = juce::File::createLegalFileName (text.trim());
    // Trailing dots and spaces are stripped one at a time. For example, "Lead. ." becomes "Lead.
    // ", then "Lead.", then "Lead". A name made only of dots ends up empty, which callers treat as
    // no name.
    while (name.isNotEmpty() && (name.endsWithChar ('.') || name.endsWithChar (' ')))
        name = name.dropLastCharacters (1);
    return name;
}

juce::File PMUtils::saveAsTarget (const juce::File& folder, const juce::String& name)
{
    // With bracketed numbers on, an existing "Lead" gives "Lead (2)", so the result never names an
    // existing file.
    return folder.getNonexistentChildFile (name, Globals::PresetExtention, true);
}

bool PMUtils::savePreset (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock bytes;
    processor.getStateInformation (bytes);
    // An empty state counts as a failure, and nothing is written.
    return bytes.getSize() > 0 && writePresetFile (file, bytes);
}

bool PMUtils::writePresetFile (const juce::File& target, const juce::MemoryBlock& bytes)
{
    if (! replaceHookForTests)
        return target.replaceWithData (bytes.getData(), bytes.getSize());

    // Same sequence as replaceWithData, with the swap routed through the hook.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    if (! temp.getFile().replaceWithData (bytes.getData(), bytes.getSize()))
        return false;
    // The result is whatever the hook returns. The TemporaryFile deletes its file when it goes out
    // of scope, so on failure no temporary copy is left behind.
    return replaceHookForTests (temp.getFile(), target);
}
