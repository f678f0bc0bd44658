// Opening the editor, headless: construction, layout and the first paint into an
// image. The first benchmark runs first in this process, while no artwork has been
// decoded yet; the second measures later editors. A counter reports how much
// memory a second editor adds while the first is open.
#include "Base/PlatformPaths.h"
#include "Editor/PluginEditor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <chrono>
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

    // Never shut down among the other statics at exit: the framework's singletons
    // (fonts among them) were gone by then and its shutdown wrote into freed memory.
    juce::ScopedJuceInitialiser_GUI* gui = new juce::ScopedJuceInitialiser_GUI();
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
// One frame of the response overlay while sound plays: a thirtieth of a second of
// 48 kHz stereo noise through the processor (its analyser feed listening; not
// timed), then the overlay's frame (the feed read, both spectra) and the repaint of
// the plot, where the spectra move, at the smallest size.
void BM_ResponseOverlayFrame (benchmark::State& state)
{
    environment();
    PluginProcessor processor;
    processor.prepareToPlay (48000.0, 1600);
    PluginEditor editor (processor);
    editor.setSize (PluginEditor::defaultWidth, PluginEditor::defaultHeight);
    editor.handleMenuResult (PluginEditor::menuResponse);
    auto& overlay = editor.responseOverlay;
    juce::AudioBuffer<float> block (2, 1600);
    juce::Random random (5);
    juce::MidiBuffer midi;
    double frameSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, 0.2f * (random.nextFloat() - 0.5f));
        processor.processBlock (block, midi);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        overlay.nextFrame();
        // What the frame repaints: the plot, where the spectra move.
        const auto plot = ResponseGraph::plotArea (overlay.getLocalBounds().toFloat()).toNearestInt().expanded (2) + overlay.getPosition();
        auto image = editor.createComponentSnapshot (plot, true, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        frameSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
    // At 30 frames a second, with the backdrop drawn again once a second (as when
    // nothing under it changes): the share of one core.
    const auto backdrop = std::chrono::steady_clock::now();
    editor.setSize (editor.getWidth(), editor.getHeight() + 1); // the backdrop is redrawn on the next frame
    overlay.nextFrame();
    const double backdropSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - backdrop).count();
    state.counters["percent_of_a_core"] = 100.0 * (ResponseOverlay::framesPerSecond * frameSeconds / (double) state.iterations() + backdropSeconds);
}
} // namespace

BENCHMARK (BM_FirstEditorOfTheProcess)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorOnceTheImagesAreDecoded)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SecondOpenEditorMemory)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ResponseOverlayFrame)->Unit (benchmark::kMillisecond);
