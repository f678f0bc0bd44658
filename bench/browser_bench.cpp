// The preset browser on a large library, headless: 5,000 presets in one folder.
// Opening the browser there and one arrow step are what a user waits for.
#include "Base/PlatformPaths.h"
#include "Plugin/PluginProcessor.h"
#include "Browser/PresetBrowser.h"
#include "Base/StateDocument.h"
#include "Library/PresetFavorites.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr int presetCount = 5000;

struct Library
{
    Library()
    {
        root.getFile().createDirectory();
        PlatformPaths::setCommonDocumentsOverride (root.getFile());
        PlatformPaths::setUserSettingsOverride (root.getFile());
        PluginProcessor source (PluginProcessor::DefaultPreset::skip);
        juce::MemoryBlock bytes;
        source.getStateInformation (bytes);
        folder = PlatformPaths::presetRootFolder().getChildFile ("Many");
        folder.createDirectory();
        for (int i = 0; i < presetCount; ++i)
            folder.getChildFile ("Preset " + juce::String (i) + Globals::PresetExtension).replaceWithData (bytes.getData(), bytes.getSize());
    }
    ~Library() { root.getFile().deleteRecursively(); }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::TemporaryFile root;
    juce::File folder;
};

Library& library()
{
    static Library l;
    return l;
}

// A browser whose current preset sits among the 5,000.
struct Browser
{
    Browser()
    {
        panel.setSize (583, 249);
        panel.loadPresetIntoProcessor (library().folder.getChildFile ("Preset 2500" + Globals::PresetExtension));
    }
    PluginProcessor processor;
    PresetLibrary presets { processor };
    PresetBrowser panel { presets };
};

void BM_BrowserOpensAmong5000Presets (benchmark::State& state)
{
    library();
    Browser b;
    for (auto _ : state)
    {
        b.panel.nameStrip.nameBox.setToggleState (! b.panel.nameStrip.nameBox.getToggleState(), juce::sendNotificationSync); // open
        benchmark::DoNotOptimize (b.panel.list.getSelectedRow (0));
        state.PauseTiming();
        b.panel.setBrowserOpen (false);
        state.ResumeTiming();
    }
}

void BM_ArrowStepAmong5000Presets (benchmark::State& state)
{
    library();
    Browser b;
    int direction = 1;
    for (auto _ : state)
    {
        auto& arrow = direction > 0 ? b.panel.nameStrip.nextButton : b.panel.nameStrip.previousButton;
        arrow.setToggleState (! arrow.getToggleState(), juce::sendNotificationSync); // a click
        direction = -direction;
    }
}
// Reading the favourites file at its size limit with as many character references
// as a file of that size may hold (the framework's reader copies a text once per
// reference): the slowest file the editor opens with.
void BM_FavouritesFileAtItsLimit (benchmark::State& state)
{
    juce::TemporaryFile file;
    const auto header = juce::String ("<PROPERTIES><VALUE name=\"favoritePresets\" val=\""), footer = juce::String ("\"/></PROPERTIES>");
    const size_t bytes = PresetFavorites::maximumFileBytes - 64;
    const auto references = (int) (StateDocument::maximumReferenceWork / PresetFavorites::maximumFileBytes);
    const int between = (int) (bytes - (size_t) header.length() - (size_t) footer.length()) / references - 5;
    juce::String value;
    for (int i = 0; i < references; ++i)
        value << juce::String (i).paddedLeft ('0', 8) << juce::String::repeatedString ("x", between - 8) << "&#10;";
    file.getFile().replaceWithText (header + value + footer);
    const PresetFavorites::Store store (file.getFile());
    for (auto _ : state)
    {
        juce::StringArray list;
        const auto problem = store.read (list);
        if (problem.isNotEmpty() || list.size() != references)
            state.SkipWithError (problem.isNotEmpty() ? problem.toRawUTF8() : "not every entry was read");
        benchmark::DoNotOptimize (list);
    }
    state.counters["bytes"] = (double) file.getFile().getSize();
    state.counters["references"] = references;
}
} // namespace

BENCHMARK (BM_FavouritesFileAtItsLimit)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BrowserOpensAmong5000Presets)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ArrowStepAmong5000Presets)->Unit (benchmark::kMillisecond);
