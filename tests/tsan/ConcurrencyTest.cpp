// Built with ThreadSanitizer: one thread automates every parameter while another
// processes audio (and Match Level's thread measures each new setting, the
// analyser's reader takes what the audio thread hands it, and a host draws the
// inline display, whose thread measures the curve of each new setting). Any data race
// between parameterChanged and the audio thread is reported by the sanitizer and
// fails the run.
#include "Plugin/PluginProcessor.h"
#include "Base/PlatformPaths.h"
#include "DSP/Analysis/FftAnalyser.h"
#include "Engine/AnalyserFeed.h"
#include "Engine/ResponseCurve.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <thread>

namespace juce
{
// The framework's message dispatch on Linux (what its plug-in message thread runs).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// The framework initialised, the shared folders in a temporary one, a prepared processor.
struct PreparedProcessor
{
    PreparedProcessor()
    {
        docs.getFile().createDirectory();
        PlatformPaths::setCommonDocumentsOverride (docs.getFile());
        p = std::make_unique<PluginProcessor>();
        p->prepareToPlay (48000.0, 256);
    }
    ~PreparedProcessor() { p.reset(); }

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::TemporaryFile docs;
    std::unique_ptr<PluginProcessor> p;
};
} // namespace

TEST (Concurrency, AutomationOnOneThreadWhileAnotherProcessesAudio)
{
    PreparedProcessor rig;
    auto& p = *rig.p;
    p.setMatchLevel (true); // its thread reads every new setting as it comes

    std::atomic<bool> stop { false };
    std::atomic<bool> allFinite { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random r (1);
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, 0.5f * (r.nextFloat() - 0.5f));
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        allFinite = false;
            ++blocks;
        }
    });

    std::thread automation ([&] {
        juce::Random r (2);
        const auto& params = p.getParameters();
        for (int round = 0; round < 60; ++round)
        {
            for (auto* param : params)
                param->setValueNotifyingHost (r.nextFloat());
            // Keep some rounds on the oversampled paths and the Q tables.
            p.getParameterState().getParameter (parameterIdOf (ParamIndex::OsOn))->setValueNotifyingHost (round % 2 ? 1.0f : 0.0f);
            p.getParameterState().getParameter (parameterIdOf (ParamIndex::QRnd))->setValueNotifyingHost (round % 3 ? 0.0f : 1.0f);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // The editor's analyser, as its frames read the feed.
    p.analyserFeed().setListening (true);
    std::atomic<int> framesRead { 0 };
    std::thread analyser ([&] {
        FftAnalyser spectrum;
        spectrum.prepare (48000.0, ResponseCurve::logFrequencies (64));
        std::vector<float> in ((size_t) AnalyserFeed::capacity), out ((size_t) AnalyserFeed::capacity);
        while (! stop.load())
        {
            const int n = p.analyserFeed().read (in.data(), out.data(), AnalyserFeed::capacity);
            spectrum.push (out.data(), n);
            spectrum.update (0.03);
            framesRead += n;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });

    // A host drawing the inline display from its GUI thread.
    std::thread hostDisplay ([&] {
        while (! stop.load())
        {
            const auto picture = p.renderInlineDisplay (100, 60);
            EXPECT_TRUE (picture.isValid());
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    });

    automation.join();
    while (blocks.load() < 200)
        std::this_thread::yield();
    stop = true;
    audio.join();
    analyser.join();
    hostDisplay.join();

    EXPECT_TRUE (allFinite.load());
    EXPECT_GE (blocks.load(), 200);
    EXPECT_GT (framesRead.load(), 0);
}

TEST (Concurrency, StateSavedAndLoadedWhileTheEditorWritesExtraValuesAndAudioRuns)
{
    PreparedProcessor rig;
    auto& p = *rig.p;
    juce::MemoryBlock saved;
    p.getStateInformation (saved);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, saves { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.5f);
            p.processBlock (buffer, midi);
            ++blocks;
        }
    });

    // A host saving (and now and then restoring) the state from a worker thread; now
    // and then it has just written a switch with a value between 0 and 1, whose exact
    // value the save reports through the message thread first.
    auto* someSwitch = p.getParameterState().getParameter (parameterIdOf (ParamIndex::ParDelta));
    std::thread host ([&] {
        for (int i = 0; i < 300; ++i)
        {
            if (i % 10 == 0)
                someSwitch->setValue (i % 20 == 0 ? 0.73f : 0.21f);
            juce::MemoryBlock m;
            p.getStateInformation (m);
            if (i % 25 == 0)
                p.setStateInformation (saved.getData(), (int) saved.getSize());
            ++saves;
        }
    });

    // The editor's side: window size, preset name, modified mark, "RND" values.
    std::array<float, Globals::numFilterSlots> random {};
    for (int i = 0; i < 300; ++i)
    {
        p.extraValues().setWindowSize (i, i);
        p.extraValues().setPresetKey ("Preset " + juce::String (i));
        p.extraValues().setModifiedMark (i % 2 != 0);
        if (i % 40 == 0)
            p.setMatchLevel (i % 80 == 0); // while the host's loads switch it off
        juce::ignoreUnused (p.extraValues().presetKey());
        if (i % 50 == 0)
        {
            random.fill (2.0f + 0.01f * (float) i);
            p.setRandomQTable (random);
        }
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {}
    }
    while (saves.load() < 300)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    host.join();
    stop = true;
    audio.join();
    EXPECT_EQ (saves.load(), 300);
    EXPECT_GT (blocks.load(), 0);
}

TEST (Concurrency, HostDestroysProcessorsOnItsOwnThreadWhileTheMessageThreadRunsTimers)
{
    // A plug-in host creating, automating and destroying instances on a thread of its
    // own while the message thread (here: this one) runs the parameter state's timer,
    // which writes the changed values into the state tree.
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::TemporaryFile docs;
    docs.getFile().createDirectory();
    PlatformPaths::setCommonDocumentsOverride (docs.getFile());

    std::atomic<bool> done { false };
    std::thread host ([&] {
        for (int round = 0; round < 12; ++round)
        {
            auto p = std::make_unique<PluginProcessor> (PluginProcessor::DefaultPreset::skip);
            auto* parameter = p->getParameters()[1];
            for (int i = 0; i < 40; ++i)
            {
                parameter->setValueNotifyingHost ((float) (i % 10) / 10.0f);
                std::this_thread::sleep_for (std::chrono::milliseconds (3));
            }
            p.reset();
        }
        done = true;
    });
    while (! done.load())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    host.join();
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
