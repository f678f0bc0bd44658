// fb12_host: loads the built plug-in through the framework's VST3 or LV2 hosting
// classes, the way a DAW does, and checks what a host sees.
//
//   fb12_host FORMAT PLUGIN params
//   fb12_host FORMAT PLUGIN render IN OUT [--set ID=VALUE]... [--block N]
//   fb12_host FORMAT PLUGIN roundtrip
//   fb12_host FORMAT PLUGIN latency
//   fb12_host FORMAT PLUGIN restore ORDERS   (random values, a state load, every value read back)
//   fb12_host FORMAT PLUGIN allocations      (heap allocations in the process calls)
//   fb12_host FORMAT PLUGIN programs
//   fb12_host FORMAT PLUGIN automate EVENTS  (60 s of audio with EVENTS automated values; prints peak memory)
//   fb12_host FORMAT PLUGIN speed [--set ID=VALUE]... [--silence]  (real-time factor of the process calls, blocks 16 to 4096;
//                                                        with --silence, of digital silence after the sound has rung out)
//             [--blocks 16,512] [--runs N]                 (other block sizes; N timed runs of two seconds, 10 by default)
//   fb12_host compare A.wav B.wav TOLERANCE [SKIP_SECONDS]
//
// FORMAT is VST3 or LV2; PLUGIN is the .vst3 bundle path or the LV2 URI.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <iostream>
#include <random>
#include <sys/resource.h>

#if FB12_COUNT_ALLOCATIONS
#include "AllocationCounter.h"
#endif

// The framework's VST3 host lists programs only for plug-ins with a program-change
// parameter (more than one program); the program list itself is read here.
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
[[noreturn]] void fail (const juce::String& message)
{
    std::cerr << "fb12_host: " << message << std::endl;
    std::exit (2);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::String& formatName, const juce::String& where,
                                                       double sampleRate, int blockSize)
{
    juce::AudioPluginFormatManager manager;
    manager.addDefaultFormats();

    juce::AudioPluginFormat* format = nullptr;
    for (int i = 0; i < manager.getNumFormats(); ++i)
        if (manager.getFormat (i)->getName() == formatName)
            format = manager.getFormat (i);
    if (format == nullptr)
        fail ("no " + formatName + " hosting in this build");

    juce::OwnedArray<juce::PluginDescription> found;
    if (formatName == "LV2")
    {
        // The LV2 scanner always looks in the system folders: pick ours by URI.
        for (const auto& id : format->searchPathsForPlugins ({}, true, true))
            if (id == where)
                format->findAllTypesForFile (found, id);
    }
    else
    {
        format->findAllTypesForFile (found, where);
    }
    if (found.isEmpty())
        fail ("plug-in not found: " + where);

    juce::String error;
    auto instance = manager.createPluginInstance (*found[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        fail ("cannot load " + where + ": " + error);
    return instance;
}

juce::HostedAudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& idOrName)
{
    for (auto* p : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == idOrName || hosted->getName (100) == idOrName
                || hosted->getParameterID().endsWith (":" + idOrName) || hosted->getParameterID().endsWith ("#" + idOrName))
                return hosted;
    return nullptr;
}

void pumpMessages (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Runs silent blocks with the message loop turning in between: LV2 plug-ins report
// parameter values and latency back to the host only while they run.
void runBlocks (juce::AudioPluginInstance& plugin, int count)
{
    juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < count; ++i)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
        pumpMessages (10);
    }
}

// A switch as a host sees it: two states (the hidden "InfoDump" shows no text), or
// shown as ON and OFF (LV2 hosts' toggles).
bool isSwitch (juce::AudioProcessorParameter& p)
{
    return (p.isDiscrete() && p.getNumSteps() == 2) || (p.getText (1.0f, 100) == "ON" && p.getText (0.0f, 100) == "OFF");
}

// Real units to the host's normalised value. The host's text parser does it for
// continuous parameters; switches are set directly.
void applySetting (juce::AudioPluginInstance& plugin, const juce::String& setting)
{
    const auto id = setting.upToFirstOccurrenceOf ("=", false, false);
    const auto text = setting.fromFirstOccurrenceOf ("=", false, false);
    auto* p = findParameter (plugin, id);
    if (p == nullptr)
        fail ("unknown parameter " + id);
    if (isSwitch (*p) && (text == "0" || text == "1"))
        p->setValueNotifyingHost (text.getFloatValue());
    else
        p->setValueNotifyingHost (p->getValueForText (text));
}

int listParameters (juce::AudioPluginInstance& plugin)
{
    int index = 1;
    for (auto* p : plugin.getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        std::cout << index++ << '\t' << (hosted != nullptr ? hosted->getParameterID() : juce::String()).toStdString()
                  << '\t' << p->getName (100).toStdString() << '\n';
    }
    return 0;
}

int render (juce::AudioPluginInstance& plugin, const juce::StringArray& args)
{
    if (args.size() < 2)
        fail ("render needs IN and OUT");
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (args[0])));
    if (reader == nullptr)
        fail ("cannot read " + args[0]);

    int block = 512;
    for (int i = 2; i < args.size(); ++i)
    {
        if (args[i] == "--set" && i + 1 < args.size())
            applySetting (plugin, args[++i]);
        else if (args[i] == "--block" && i + 1 < args.size())
            block = args[++i].getIntValue();
        else if (args[i] == "--program" && i + 1 < args.size())
        {
            // Chosen as a host's preset menu chooses it.
            const int program = args[++i].getIntValue();
            if (! juce::isPositiveAndBelow (program, plugin.getNumPrograms()))
                fail ("no program " + juce::String (program));
            plugin.setCurrentProgram (program);
            pumpMessages (200);
        }
    }

    const int channels = (int) reader->numChannels;
    plugin.setPlayConfigDetails (channels, channels, reader->sampleRate, block);
    plugin.prepareToPlay (reader->sampleRate, block);
    pumpMessages (200);

    juce::File out (args[1]);
    out.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        out.createOutputStream().release(), reader->sampleRate, (unsigned int) channels, 32, {}, 0));
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    for (juce::int64 pos = 0; pos < reader->lengthInSamples; pos += block)
    {
        const int n = (int) juce::jmin ((juce::int64) block, reader->lengthInSamples - pos);
        buffer.setSize (channels, n, false, false, true);
        reader->read (&buffer, 0, n, pos, true, true);
        plugin.processBlock (buffer, midi);
        writer->writeFromAudioSampleBuffer (buffer, 0, n);
    }
    // LV2 plug-ins receive settings and report latency while they run, and the
    // plug-in reports a latency change from a 100 ms timer: give it several periods
    // of blocks and messages (a loaded machine delays timers) before asking.
    for (int i = 0; i < 10; ++i)
    {
        pumpMessages (50);
        plugin.processBlock (buffer, midi);
    }
    std::cout << "latency: " << plugin.getLatencySamples() << " samples" << std::endl;
    plugin.releaseResources();
    return 0;
}

int roundTrip (const juce::String& format, const juce::String& where)
{
    auto first = loadPlugin (format, where, 48000.0, 256);
    first->prepareToPlay (48000.0, 256);
    const char* settings[] = { "Focus=-35", "Time L=12.5", "TX=3", "Air SW=1", "Air=9000", "Edge Air=0.25" };
    for (auto* s : settings)
        applySetting (*first, s);
    runBlocks (*first, 5);
    juce::MemoryBlock state;
    first->getStateInformation (state);

    auto second = loadPlugin (format, where, 48000.0, 256);
    second->prepareToPlay (48000.0, 256);
    second->setStateInformation (state.getData(), (int) state.getSize());
    runBlocks (*second, 5);

    int mismatches = 0;
    const auto& a = first->getParameters();
    const auto& b = second->getParameters();
    for (int i = 0; i < a.size(); ++i)
        if (std::abs (a[i]->getValue() - b[i]->getValue()) > 1.0e-6f)
        {
            std::cout << "mismatch: " << a[i]->getName (100) << " " << a[i]->getValue() << " vs " << b[i]->getValue() << '\n';
            ++mismatches;
        }
    std::cout << "state bytes: " << state.getSize() << ", parameters compared: " << a.size()
              << ", mismatches: " << mismatches << std::endl;
    return mismatches == 0 ? 0 : 1;
}

int latency (const juce::String& format, const juce::String& where)
{
    auto plugin = loadPlugin (format, where, 48000.0, 256);
    plugin->prepareToPlay (48000.0, 256);
    runBlocks (*plugin, 10);
    const int before = plugin->getLatencySamples();
    applySetting (*plugin, "OS SW=1");
    applySetting (*plugin, "OS Type=0");
    int after = plugin->getLatencySamples();
    for (int tries = 0; tries < 100 && after != 20; ++tries)
    {
        runBlocks (*plugin, 1);
        after = plugin->getLatencySamples();
    }
    std::cout << "latency before: " << before << ", after OS on: " << after << std::endl;
    return before == 0 && after == 20 ? 0 : 1;
}

// Switches written with values between 0 and 1 and saved at once, before the
// plug-in's message thread runs: the host's own copies read exactly 0 or 1 after
// the save. (The framework's LV2 host hears the plug-in's values only from a run
// call, so this is the VST3's.) Returns the number of copies that do not.
int switchesReadExactAfterASave (juce::AudioPluginInstance& plugin)
{
    for (auto* p : plugin.getParameters())
        if (isSwitch (*p))
            p->setValue (p->getValue() == 1.0f ? 0.73f : 0.14f);
    juce::MemoryBlock unused;
    plugin.getStateInformation (unused);

    int mismatches = 0;
    for (auto* p : plugin.getParameters())
        if (isSwitch (*p) && p->getValue() != 0.0f && p->getValue() != 1.0f)
        {
            std::cout << "after a save: " << p->getName (100) << " reads " << juce::String (p->getValue(), 9) << '\n';
            ++mismatches;
        }
    return mismatches;
}

// A host writes arbitrary normalised values (0.386 for a switch, say), loads a saved
// state and reads every parameter back: each must be exactly what the state holds.
int restoreExactly (const juce::String& format, const juce::String& where, int orders)
{
    auto plugin = loadPlugin (format, where, 48000.0, 256);
    plugin->prepareToPlay (48000.0, 256);
    for (auto* s : { "Focus=-35", "Time L=12.5", "Air SW=1", "Split SW=0", "RND=1", "A=0", "M 700=1" })
        applySetting (*plugin, s);
    runBlocks (*plugin, 5);
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    const auto& params = plugin->getParameters();
    std::vector<float> stored;
    for (auto* p : params)
        stored.push_back (p->getValue());

    int mismatches = format == "VST3" ? switchesReadExactAfterASave (*plugin) : 0;

    std::mt19937 random (7);
    std::vector<int> order ((size_t) params.size());
    std::iota (order.begin(), order.end(), 0);
    for (int round = 0; round < orders; ++round)
    {
        std::shuffle (order.begin(), order.end(), random);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        for (int i : order)
            params[i]->setValueNotifyingHost (value (random));
        runBlocks (*plugin, 2);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        runBlocks (*plugin, 5);

        for (int i = 0; i < params.size(); ++i)
        {
            auto& p = *params[i];
            if (p.getName (100) == "Bypass") // the wrapper's own, not in the state
                continue;
            const float got = p.getValue(), want = stored[(size_t) i];
            const bool exact = isSwitch (p) ? (got == want && (got == 0.0f || got == 1.0f)) : std::abs (got - want) <= 1.0e-6f;
            if (! exact)
            {
                std::cout << "round " << round << ": " << p.getName (100) << " reads " << got << ", the state holds " << want << '\n';
                ++mismatches;
            }
        }
    }
    std::cout << orders << " orders, " << params.size() << " parameters, mismatches: " << mismatches << std::endl;
    return mismatches == 0 ? 0 : 1;
}

// Counts heap allocations on this thread during the plug-in's process calls, after
// a first block (hosts and wrappers may set things up then).
int countAllocations (const juce::String& format, const juce::String& where)
{
#if ! FB12_COUNT_ALLOCATIONS
    juce::ignoreUnused (format, where);
    std::cout << "allocation counting needs glibc" << std::endl;
    return 0;
#else
    int failures = 0;
    for (bool doublePrecision : { false, true })
    {
        for (int block : { 64, 256, 1024 })
        {
            for (const char* setting : { "OS SW=0", "OS SW=1" })
            {
                auto plugin = loadPlugin (format, where, 48000.0, block);
                if (doublePrecision && ! plugin->supportsDoublePrecisionProcessing())
                    continue;
                plugin->setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                                                : juce::AudioProcessor::singlePrecision);
                plugin->prepareToPlay (48000.0, block);
                applySetting (*plugin, setting);
                applySetting (*plugin, "1000 Hz=0.8");
                const int channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
                juce::AudioBuffer<float> f (channels, block);
                juce::AudioBuffer<double> d (channels, block);
                juce::MidiBuffer midi;
                auto fill = [&] (int round) {
                    for (int ch = 0; ch < channels; ++ch)
                        for (int i = 0; i < block; ++i)
                        {
                            const float v = 0.3f * std::sin (0.01f * (float) (round * block + i + ch));
                            f.setSample (ch, i, v);
                            d.setSample (ch, i, v);
                        }
                };
                auto process = [&] {
                    if (doublePrecision)
                        plugin->processBlock (d, midi);
                    else
                        plugin->processBlock (f, midi);
                };
                fill (0);
                process();
                pumpMessages (50);

                size_t total = 0;
                for (int round = 1; round <= 50; ++round)
                {
                    fill (round);
                    midi.clear();
                    allocation::ScopedAllocationCount counter;
                    process();
                    total += counter.count();
                }
                std::cout << format << (doublePrecision ? " double" : " float") << ", blocks of " << block << ", " << setting
                          << ": " << total << " allocations in 50 process calls" << std::endl;
                failures += total == 0 ? 0 : 1;
                plugin->releaseResources();
            }
        }
    }
    return failures == 0 ? 0 : 1;
#endif
}

// A minute of 48 kHz audio in 512-sample blocks with two band levels automated
// alternately, the message loop turning between blocks as in a host; prints the
// process's peak resident memory, which a caller compares across event counts.
int automate (const juce::String& format, const juce::String& where, int events)
{
    constexpr double sampleRate = 48000.0;
    constexpr int block = 512, seconds = 60;
    auto plugin = loadPlugin (format, where, sampleRate, block);
    plugin->prepareToPlay (sampleRate, block);
    auto* low = findParameter (*plugin, "500 Hz");
    auto* high = findParameter (*plugin, "2000 Hz");
    if (low == nullptr || high == nullptr)
        fail ("no band level parameters");

    const int channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    const int blocks = (int) (seconds * sampleRate) / block;
    int sent = 0;
    for (int b = 0; b < blocks; ++b)
    {
        // The events due by the end of this block, spread evenly over the minute.
        const int due = (int) ((juce::int64) events * (b + 1) / blocks);
        for (; sent < due; ++sent)
            (sent % 2 == 0 ? low : high)->setValueNotifyingHost ((float) (sent % 97) / 96.0f);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < block; ++i)
                buffer.setSample (ch, i, 0.25f * std::sin (0.03f * (float) (b * block + i)));
        plugin->processBlock (buffer, midi);
        pumpMessages (1);
    }
    pumpMessages (200);
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    std::cout << events << " events, peak resident memory: " << usage.ru_maxrss << " kB" << std::endl;
    return 0;
}

int listPrograms (const juce::String& format, juce::AudioPluginInstance& plugin)
{
    if (format == "VST3")
    {
        // As a validator sees them: the program lists of the component's unit info.
        struct ComponentOf : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        } visitor;
        plugin.getExtensions (visitor);
        auto* component = visitor.component;
        Steinberg::Vst::IUnitInfo* units = nullptr;
        if (component == nullptr || component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units) != Steinberg::kResultOk)
            fail ("the VST3 has no unit info");
        for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
        {
            Steinberg::Vst::ProgramListInfo info {};
            units->getProgramListInfo (list, info);
            for (Steinberg::int32 i = 0; i < info.programCount; ++i)
            {
                Steinberg::Vst::String128 name {};
                units->getProgramName (info.id, i, name);
                std::cout << i << '\t' << juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) name)) << '\n';
            }
        }
        units->release();
        return 0;
    }
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        std::cout << i << '\t' << plugin.getProgramName (i) << '\n';
    return 0;
}

int compare (const juce::StringArray& args)
{
    if (args.size() < 3)
        fail ("compare needs A B TOLERANCE");
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> a (formats.createReaderFor (juce::File (args[0])));
    std::unique_ptr<juce::AudioFormatReader> b (formats.createReaderFor (juce::File (args[1])));
    if (a == nullptr || b == nullptr)
        fail ("cannot read both files");
    if (a->lengthInSamples != b->lengthInSamples || a->numChannels != b->numChannels)
        fail ("files differ in shape");
    juce::AudioBuffer<float> x ((int) a->numChannels, (int) a->lengthInSamples), y (x.getNumChannels(), x.getNumSamples());
    a->read (&x, 0, x.getNumSamples(), 0, true, true);
    b->read (&y, 0, y.getNumSamples(), 0, true, true);
    // Hosts prepare a plug-in more than once; the first moments may differ by fades.
    const int skip = (int) (args[3].getDoubleValue() * a->sampleRate);
    double worst = 0.0, peak = 0.0;
    for (int ch = 0; ch < x.getNumChannels(); ++ch)
        for (int i = skip; i < x.getNumSamples(); ++i)
        {
            worst = std::max (worst, (double) std::abs (x.getSample (ch, i) - y.getSample (ch, i)));
            peak = std::max (peak, (double) std::abs (x.getSample (ch, i)));
        }
    std::cout << "max difference: " << worst << " (peak " << peak << ")" << std::endl;
    return worst <= args[2].getDoubleValue() && peak > 0.0 ? 0 : 1;
}
// Times the host's process calls alone, at 48 kHz stereo, for each block size: a
// fresh instance per size, eight seconds of noise to let every ramp and filter
// settle (with --silence: then ten seconds of silence, and silence is timed), then
// the best of ten runs of two seconds.
int speed (const juce::String& format, const juce::String& where, const juce::StringArray& args)
{
    constexpr double rate = 48000.0;
    std::vector<int> sizes { 16, 32, 64, 128, 512, 4096 };
    int runs = 10;
    for (int i = 0; i + 1 < args.size(); ++i)
    {
        if (args[i] == "--blocks")
        {
            sizes.clear();
            for (auto& size : juce::StringArray::fromTokens (args[i + 1], ",", {}))
                sizes.push_back (juce::jlimit (1, 4096, size.getIntValue()));
        }
        if (args[i] == "--runs")
            runs = juce::jmax (1, args[i + 1].getIntValue());
    }
    std::vector<double> factors;
    for (int block : sizes)
    {
        auto plugin = loadPlugin (format, where, rate, block);
        plugin->setPlayConfigDetails (2, 2, rate, block);
        for (int i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--set")
                applySetting (*plugin, args[++i]);
        plugin->prepareToPlay (rate, block);

        const int length = juce::jmax (1, (int) rate / block) * block; // a second of noise, played round and round
        juce::AudioBuffer<float> noise (2, length), audio (2, length);
        juce::Random random (5);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                noise.setSample (ch, i, 0.25f * (random.nextFloat() - 0.5f));
        juce::MidiBuffer midi;
        // Timed a second of blocks at a time (the clock read around every call would
        // cost as much as a short block's work); the input is refreshed untimed.
        auto play = [&] (double seconds) {
            double spent = 0.0;
            const int perRound = length / block, rounds = juce::jmax (1, (int) (seconds * rate) / length);
            for (int round = 0; round < rounds; ++round)
            {
                audio.makeCopyOf (noise, true);
                const auto before = std::chrono::steady_clock::now();
                for (int b = 0; b < perRound; ++b)
                {
                    juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, b * block, block);
                    midi.clear();
                    plugin->processBlock (view, midi);
                }
                spent += std::chrono::duration<double> (std::chrono::steady_clock::now() - before).count();
            }
            return rounds * perRound * block / rate / spent;
        };
        play (8.0);
        if (args.contains ("--silence"))
        {
            noise.clear();
            play (10.0);
        }
        double best = 0.0;
        for (int run = 0; run < runs; ++run)
            best = std::max (best, play (2.0));
        factors.push_back (best);
        plugin->releaseResources();
    }

    const auto at = std::find (sizes.begin(), sizes.end(), 512);
    const double at512 = at != sizes.end() ? factors[(size_t) (at - sizes.begin())] : factors.back();
    std::cout << "block\treal-time factor\tof the 512-sample speed" << std::endl;
    for (size_t i = 0; i < factors.size(); ++i)
        std::cout << sizes[i] << '\t' << juce::String (factors[i], 1) << '\t' << juce::String (100.0 * factors[i] / at512, 1) << " %"
                  << std::endl;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI init;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    if (args.size() >= 1 && args[0] == "compare")
        return compare (juce::StringArray (args.begin() + 1, args.size() - 1));
    if (args.size() < 3)
        fail ("usage: fb12_host VST3|LV2 PLUGIN params|render|roundtrip|latency|restore|allocations|programs ...");

    const auto format = args[0], where = args[1], command = args[2];
    if (command == "roundtrip")
        return roundTrip (format, where);
    if (command == "latency")
        return latency (format, where);
    if (command == "restore")
        return restoreExactly (format, where, args.size() > 3 ? args[3].getIntValue() : 4);
    if (command == "allocations")
        return countAllocations (format, where);
    if (command == "automate")
        return automate (format, where, args.size() > 3 ? args[3].getIntValue() : 1000);
    if (command == "speed")
        return speed (format, where, juce::StringArray (args.begin() + 3, args.size() - 3));

    auto plugin = loadPlugin (format, where, 48000.0, 512);
    if (command == "params")
        return listParameters (*plugin);
    if (command == "programs")
        return listPrograms (format, *plugin);
    if (command == "render")
        return render (*plugin, juce::StringArray (args.begin() + 3, args.size() - 3));
    fail ("unknown command " + command);
}
