// Opening the editor, headless: construction, layout and the first paint into an
// image. The first benchmark runs first in this process, while no artwork has been
// decoded yet; the second measures later editors. A counter reports how much
// memory a second editor adds while the first is open.
#include "Base/PlatformPaths.h"
#include "Editor/PluginEditor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <unistd.h>

namespace
{
struct Environment
{
    Environment()
    {
        documents.getFile().createDirectory();
        PlatformPaths::setCommonDocumentsOverride (documents.getFile());
        PlatformPaths::setUserSettingsOverride (documents.getFile());
    }
    ~Environment() { documents.getFile().deleteRecursively(); }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::TemporaryFile documents;
};

Environment& environment()
{
    static Environment e;
    return e;
}

double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

void openAndPaint (PluginProcessor& processor)
{
    PluginEditor editor (processor);
    editor.setSize (1167, 332);
    auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    benchmark::DoNotOptimize (image.getPixelAt (10, 10));
}

void BM_FirstEditorOfTheProcess (benchmark::State& state)
{
    environment();
    PluginProcessor processor;
    for (auto _ : state)
        openAndPaint (processor);
}

void BM_EditorOnceTheImagesAreDecoded (benchmark::State& state)
{
    environment();
    PluginProcessor processor;
    openAndPaint (processor);
    for (auto _ : state)
        openAndPaint (processor);
}

void BM_SecondOpenEditorMemory (benchmark::State& state)
{
    environment();
    PluginProcessor first, second;
    PluginEditor open (first);
    open.setSize (1167, 332);
    benchmark::DoNotOptimize (open.createComponentSnapshot (open.getLocalBounds(), true, 1.0f).getWidth());
    double added = 0.0;
    for (auto _ : state)
    {
        const double before = residentMegabytes();
        auto editor = std::make_unique<PluginEditor> (second);
        editor->setSize (1167, 332);
        benchmark::DoNotOptimize (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f).getWidth());
        added = residentMegabytes() - before;
    }
    state.counters["added_MB"] = added;
}
} // namespace

BENCHMARK (BM_FirstEditorOfTheProcess)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorOnceTheImagesAreDecoded)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SecondOpenEditorMemory)->Iterations (1)->Unit (benchmark::kMillisecond);
