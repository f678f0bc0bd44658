// The code's layers, lowest first, a folder (or two) under Source/ each: each file
// includes only files of its own layer and those below it. What must reach up goes
// through a callback or an interface that its owner sets (the browser reaches the
// plug-in through PresetHost). No source file lies outside the layers' folders.
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace
{
struct Layer
{
    const char* name;
    std::vector<const char*> folders;          // relative to Source/
    std::vector<const char*> forbiddenModules; // framework modules the layer must not use
};

const std::vector<Layer>& layers()
{
    static const std::vector<Layer> table {
        { "base", { "Base/" }, { "juce_gui_basics", "juce_gui_extra", "juce_graphics", "juce_audio_processors" } },
        { "DSP", { "DSP/" }, { "juce_gui_basics", "juce_gui_extra", "juce_graphics", "juce_audio_processors" } },
        { "engine", { "Engine/" }, { "juce_gui_basics", "juce_gui_extra", "juce_graphics", "juce_audio_processors" } },
        { "state and preset library", { "State/", "Library/" }, { "juce_gui_basics", "juce_gui_extra" } },
        { "frame", { "Plugin/" }, { "juce_gui_basics", "juce_gui_extra" } },
        { "look", { "Look/" }, {} },
        { "browser", { "Browser/" }, {} },
        { "editor", { "Editor/" }, {} },
    };
    return table;
}

int indexOfLayer (const char* name)
{
    for (size_t i = 0; i < layers().size(); ++i)
        if (juce::String (layers()[i].name) == name)
            return (int) i;
    return -1;
}

juce::File sourceRoot() { return juce::File (FB12_SOURCE_DIR).getChildFile ("Source"); }

// The layer of a file under Source/, or -1: the layer whose folder holds it.
int layerOf (const juce::File& file)
{
    const auto relative = file.getRelativePathFrom (sourceRoot()).replaceCharacter ('\\', '/');
    for (size_t i = 0; i < layers().size(); ++i)
        for (auto* folder : layers()[i].folders)
            if (relative.startsWith (folder))
                return (int) i;
    return -1;
}
} // namespace

TEST (Layers, EveryFileIncludesOnlyItsOwnLayerAndThoseBelow)
{
    const auto files = sourceRoot().findChildFiles (juce::File::findFiles, true, "*.h;*.cpp");
    ASSERT_GT (files.size(), 40);
    for (const auto& file : files)
    {
        const auto relative = file.getRelativePathFrom (sourceRoot());
        const int layer = layerOf (file);
        EXPECT_GE (layer, 0) << relative << " has no layer";
        if (layer < 0)
            continue;

        juce::StringArray lines;
        file.readLines (lines);
        for (const auto& line : lines)
        {
            const auto text = line.trim();
            if (! text.startsWith ("#include"))
                continue;
            const auto quoted = text.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
            if (quoted.isNotEmpty())
            {
                const auto target = file.getParentDirectory().getChildFile (quoted);
                if (! target.isAChildOf (sourceRoot()))
                    continue; // generated resources
                const int targetLayer = layerOf (target);
                EXPECT_LE (targetLayer, layer) << relative << " (" << layers()[(size_t) layer].name << ") includes " << quoted
                                               << " (" << (targetLayer >= 0 ? layers()[(size_t) targetLayer].name : "no layer") << ")";
                continue;
            }
            for (auto* module : layers()[(size_t) layer].forbiddenModules)
                EXPECT_FALSE (text.contains (juce::String ("<") + module + "/"))
                    << relative << " (" << layers()[(size_t) layer].name << ") uses " << module;
        }
    }
}

TEST (Layers, TheProcessorsHeaderNamesNoEngineOrDspHeader)
{
    // The frame owns the engine through a pointer: what includes the processor does
    // not compile the signal path's headers.
    juce::StringArray lines;
    const auto header = sourceRoot().getChildFile ("Plugin/PluginProcessor.h");
    header.readLines (lines);
    for (const auto& line : lines)
    {
        const auto quoted = line.fromFirstOccurrenceOf ("#include \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        if (quoted.isEmpty())
            continue;
        const int layer = layerOf (header.getParentDirectory().getChildFile (quoted));
        EXPECT_NE (layer, indexOfLayer ("DSP")) << line;
        EXPECT_NE (layer, indexOfLayer ("engine")) << line;
    }
}
