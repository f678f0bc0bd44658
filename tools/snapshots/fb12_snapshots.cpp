// fb12_snapshots OUTDIR: pictures of the real editor for the documentation, drawn
// headless at twice the base size: the device, the preset browser open over it
// (a small library with folders, presets, a favourite, a selected row and the
// modified mark), the strip alone, the response overlay with the analyser running,
// and the About card.
#include "Base/PlatformPaths.h"
#include "Editor/PluginEditor.h"
#include "Library/PresetFavorites.h"
#include "DSP/Noise/PinkNoise.h"

#include <juce_events/juce_events.h>
#include <iostream>

namespace juce
{
// The framework's own step of its message loop (juce_events): the tree lays out
// its rows asynchronously.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
void settle()
{
    for (int i = 0; i < 50 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    std::cout << file.getFullPathName() << std::endl;
}

juce::File writePreset (const juce::File& root, const juce::String& relative, float focus, float band)
{
    PluginProcessor source (PluginProcessor::DefaultPreset::skip);
    auto set = [&] (const juce::String& id, float v) {
        auto* p = source.getParameterState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };
    set (parameterIdOf (ParamIndex::Focus), focus);
    set (parameterIdOf (ParamIndex::Band1000), band);
    juce::MemoryBlock bytes;
    source.getStateInformation (bytes);
    const auto file = root.getChildFile (relative + Globals::PresetExtension);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: fb12_snapshots OUTDIR" << std::endl;
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    out.createDirectory();

    juce::TemporaryFile sandbox;
    const auto home = sandbox.getFile();
    home.createDirectory();
    PlatformPaths::setCommonDocumentsOverride (home.getChildFile ("docs"));
    PlatformPaths::setUserSettingsOverride (home.getChildFile ("settings"));

    const auto root = PlatformPaths::presetRootFolder();
    root.createDirectory();
    for (auto [name, focus, band] : {
             std::tuple { "Bass/Deep Round", -40.0f, 0.2f },
             { "Bass/Growl", -10.0f, 0.6f },
             { "Drums/Kick Thump", -30.0f, 0.3f },
             { "Drums/Snare Crack", 20.0f, 0.7f },
             { "Drums/Overheads Air", 45.0f, 0.5f },
             { "Drums/Room Glue", 5.0f, 0.4f },
             { "Keys/Rhodes Bloom", 15.0f, 0.5f },
             { "Vocals/Presence", 30.0f, 0.8f },
         })
        writePreset (root, name, focus, band);
    root.getChildFile ("Pads").createDirectory();

    // As a host shows it: the card names the format.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    PluginProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    auto set = [&] (ParamIndex index, float v) {
        auto* p = processor.getParameterState().getParameter (parameterIdOf (index));
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };
    for (auto [id, v] : {
             std::pair { ParamIndex::Band125, 0.7f },
             { ParamIndex::Band250, 0.45f },
             { ParamIndex::Band1000, 0.6f },
             { ParamIndex::Band2800, 0.35f },
             { ParamIndex::Band4000, 0.8f },
             { ParamIndex::Density, 0.4f },
             { ParamIndex::Foundation, 0.5f },
             { ParamIndex::HighBloom, 0.3f },
             { ParamIndex::Focus, 20.0f },
             { ParamIndex::AirOn, 1.0f },
             { ParamIndex::AirFreq, 14000.0f },
             { ParamIndex::Blend, 0.7f },
         })
        set (id, v);

    PluginEditor editor (processor);
    editor.setSize (PluginEditor::defaultWidth, PluginEditor::defaultHeight); // the smallest size: 1x
    settle();
    const float scale = 2.0f;
    writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, scale), out.getChildFile ("editor.png"));
    writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), out.getChildFile ("editor-1x.png"));

    // The preset browser: a folder listed, one favourite, a selected row, the mark on.
    auto& browser = editor.controlPanel.presetBrowser;
    const auto drums = root.getChildFile ("Drums");
    browser.listModel.setFavorite (drums.getChildFile ("Snare Crack.FB12preset"));
    browser.library.adopt (drums.getChildFile ("Room Glue.FB12preset"), false);
    browser.nameStrip.nameBox.setToggleState (! browser.nameStrip.nameBox.getToggleState(), juce::sendNotificationSync); // a click on the name
    processor.setModified (true);
    settle();
    const auto strip = browser.getBounds().withHeight (browser.nameStrip.nameBox.getBottom() + 4).expanded (8, 4);
    writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, scale), out.getChildFile ("editor-browser.png"));
    browser.setBrowserOpen (false);
    writePng (editor.createComponentSnapshot (strip, true, scale), out.getChildFile ("preset-strip.png"));

    // The response overlay with the analyser running: a second of pink noise played
    // through the processor while the editor's timers run as they would.
    editor.handleMenuResult (PluginEditor::menuResponse);
    processor.prepareToPlay (48000.0, 512);
    juce::Random random (7);
    std::vector<float> noise (48000 * 4);
    fillPinkNoise (random, noise.data(), (int) noise.size());
    juce::AudioBuffer<float> block (2, 512);
    for (int i = 0; i < 94 || editor.responseOverlay.shownCurve() == nullptr; ++i)
    {
        for (int n = 0; n < 512; ++n)
            for (int ch = 0; ch < 2; ++ch)
                block.setSample (ch, n, 0.03f * noise[(size_t) ((i * 512 + n) % (int) noise.size())]);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        juce::Thread::sleep (10);
        settle();
    }
    // At the scale it is drawn at: the panel under it is kept as an image of that size.
    writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), out.getChildFile ("response-overlay.png"));
    editor.handleMenuResult (PluginEditor::menuResponse);

    editor.handleMenuResult (PluginEditor::menuAbout);
    editor.timerCallback (0);
    writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, scale), out.getChildFile ("editor-about.png"));

    home.deleteRecursively();
    return 0;
}
