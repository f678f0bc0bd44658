#include "Commands.h"
#include "CliError.h"
#include "InputAudio.h"
#include "OutputTarget.h"
#include "SoundSettings.h"

#include <iostream>
#include <unistd.h>

namespace
{
constexpr int largestBlock = 65536; // hosts use at most a few tens of thousands

struct RenderOptions
{
    juce::File input, output, stateOut;
    SoundSettings sound;
    int blockSize = 512;
    bool doublePrecision = false;
    bool raw = false;
};

int parseBlockSize (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty() || ! t.containsOnly ("0123456789") || t.length() > 6 || t.getIntValue() < 1 || t.getIntValue() > largestBlock)
        fail ("block size must be a whole number from 1 to " + juce::String (largestBlock) + ", got '" + text + "'");
    return t.getIntValue();
}

RenderOptions parseArguments (const juce::StringArray& args)
{
    if (args.size() < 3)
        fail ("render needs an input and an output file: fb12 render IN OUT [options]");

    RenderOptions o;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    o.input = cwd.getChildFile (args[1]);
    o.output = cwd.getChildFile (args[2]);

    for (int i = 3; i < args.size(); ++i)
    {
        const auto& a = args[i];
        auto next = [&]() -> juce::String {
            if (i + 1 >= args.size())
                fail ("missing value after " + a);
            return args[++i];
        };

        if (o.sound.parse (args, i, cwd))
            continue;
        if (a == "--state-out")
            o.stateOut = cwd.getChildFile (next());
        else if (a == "--block")
            o.blockSize = parseBlockSize (next());
        else if (a == "--precision")
        {
            const auto p = next();
            if (p != "float" && p != "double")
                fail ("precision must be float or double, got '" + p + "'");
            o.doublePrecision = p == "double";
        }
        else if (a == "--raw")
            o.raw = true;
        else
            fail ("unknown option '" + a + "'");
    }
    return o;
}

// Two arguments naming one file would make the render overwrite what it reads.
void refuseSameFile (const RenderOptions& o)
{
    struct Role
    {
        const char* name;
        juce::File file;
    };
    const Role roles[] = {
        { "the input", o.input },
        { "the preset", o.sound.preset },
        { "the Default preset", o.sound.machineDefaultPreset ? o.sound.defaultPresetFile() : juce::File() },
        { "the output", o.output },
        { "the state file", o.stateOut },
    };
    for (size_t written = 3; written < 5; ++written)
        for (size_t other = 0; other < written; ++other)
        {
            const auto& a = roles[written];
            const auto& b = roles[other];
            if (a.file != juce::File() && b.file != juce::File() && resolvedPath (a.file) == resolvedPath (b.file))
                fail (juce::String (a.name) + " and " + b.name + " are the same file: " + quoted (a.file));
        }
}

class ProgressBar
{
public:
    explicit ProgressBar (bool show) : enabled (show) {}
    void update (juce::int64 done, juce::int64 total)
    {
        if (! enabled || total <= 0)
            return;
        const int percent = (int) (100 * done / total);
        if (percent == last)
            return;
        last = percent;
        const int width = 40, filled = width * percent / 100;
        std::fprintf (stderr, "\r[%s%s] %3d%%", std::string ((size_t) filled, '#').c_str(),
                      std::string ((size_t) (width - filled), ' ').c_str(), percent);
        if (percent == 100)
            std::fprintf (stderr, "\n");
        std::fflush (stderr);
    }

private:
    bool enabled;
    int last = -1;
};
} // namespace

int runRender (const juce::StringArray& args)
{
    auto o = parseArguments (args);
    refuseSameFile (o);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto in = InputAudio::open (o.input, formats);
    o.sound.load();

    OutputTarget output (o.output, "output");
    std::unique_ptr<OutputTarget> stateTarget;
    if (o.stateOut != juce::File())
        stateTarget = std::make_unique<OutputTarget> (o.stateOut, "state file");

    if (in.warning.isNotEmpty())
        std::cerr << "fb12: warning: " << in.warning << std::endl;

    auto processor = o.sound.makeProcessor();
    const auto set = in.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! processor->setBusesLayout (layout))
        fail ("the processor refused the channel layout");
    processor->setProcessingPrecision (o.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                         : juce::AudioProcessor::singlePrecision);
    processor->prepareToPlay (in.sampleRate, o.blockSize);
    o.sound.seedNoise (*processor);
    const int latency = processor->getLatencySamples();
    std::cout << "latency: " << latency << " samples" << (o.raw || latency == 0 ? "" : " (removed from the output)") << std::endl;

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    {
        juce::WavAudioFormat wav;
        auto stream = output.open();
        auto& written = *stream;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), in.sampleRate, (unsigned int) in.channels, 32, {}, 0));
        if (writer == nullptr)
            fail ("cannot create a WAV writer for " + quoted (o.output));
        stream.release(); // the writer owns it now

        // Aligned with the input, as a host with delay compensation bounces it: the
        // first `latency` samples are dropped and as many more are rendered from silence.
        const juce::int64 skip = o.raw ? 0 : latency;
        const juce::int64 total = in.length + skip;
        juce::AudioBuffer<float> floatBlock (in.channels, o.blockSize);
        juce::AudioBuffer<double> doubleBlock (in.channels, o.blockSize);
        juce::MidiBuffer midi;
        ProgressBar progress (isatty (fileno (stderr)) && in.length > (juce::int64) (in.sampleRate * 5.0));

        for (juce::int64 pos = 0; pos < total; pos += o.blockSize)
        {
            const int n = (int) juce::jmin ((juce::int64) o.blockSize, total - pos);
            floatBlock.setSize (in.channels, n, false, false, true);
            floatBlock.clear();
            const int fromFile = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, in.length - pos);
            if (fromFile > 0)
                in.reader->read (&floatBlock, 0, fromFile, pos, true, true);

            if (o.doublePrecision)
            {
                doubleBlock.setSize (in.channels, n, false, false, true);
                doubleBlock.makeCopyOf (floatBlock, true);
                processor->processBlock (doubleBlock, midi);
                floatBlock.makeCopyOf (doubleBlock, true);
            }
            else
            {
                processor->processBlock (floatBlock, midi);
            }

            const int dropped = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, skip - pos);
            if (dropped < n && ! writer->writeFromAudioSampleBuffer (floatBlock, dropped, n - dropped))
                fail ("cannot write output " + quoted (o.output));
            progress.update (pos + n, total);
        }
        // The header with the final length (a device cannot go back to it), then
        // everything checked on the disk.
        if (! writer->flush() && ! output.isDevice())
            fail ("cannot write output " + quoted (o.output));
        output.finish (written);
    }

    if (stateTarget != nullptr)
    {
        auto stream = stateTarget->open();
        if (! stream->write (state.getData(), state.getSize()))
            fail ("cannot write state file " + quoted (o.stateOut));
        stateTarget->finish (*stream);
        stream.reset();
        stateTarget->commit();
    }
    output.commit();
    return 0;
}
