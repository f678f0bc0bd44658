// The preset browser on a large library, headless: 5,000 presets in one folder.
// Opening the browser there and one arrow step are what a user waits for.
#include "Base/PlatformPaths.h"
#include "Plugin/PluginProcessor.h"
#include "Browser/PresetBrowser.h"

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
    PresetBrowser panel { processor };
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
        b.panel.setPMVisibility (false);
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
} // namespace

BENCHMARK (BM_BrowserOpensAmong5000Presets)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ArrowStepAmong5000Presets)->Unit (benchmark::kMillisecond);
