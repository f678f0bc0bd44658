// fb12: lists the plug-in's parameters and renders audio files through the real
// processor, block by block, as a host would.

#include "PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace
{
// fail throws this for every rejected argument or failed step; main prints its message and exits
// with 2.
struct UsageError
{
    juce::String message;
};

[[noreturn]] void fail (const juce::String& message)
{
    throw UsageError { message };
}

// Prints one tab-separated line per table entry: a 1-based index, the ID, the name, the minimum,
// maximum and default in stored units, and the default as the panel shows it. Always returns 0.
int listParameters()
{
    int index = 1;
    for (const auto& info : parameterTable())
    {
        std::cout << index++ << '\t' << info.id->toStdString() << '\t' << info.name << '\t'
                  << juce::String (info.minimum).toStdString() << '\t' << juce::String (info.maximum).toStdString() << '\t'
                  << juce::String (info.defaultValue).toStdString() << '\t'
                  << parameterValueToText (info.textRule, info.defaultValue).toStdString() << '\n';
    }
    return 0;
}

struct RenderOptions
{
    // Paths are resolved against the working directory; a default-constructed File for preset or
    // stateOut means the option was not given.
    juce::File input, output, preset, stateOut;
    // ID and stored-value pairs, kept and applied in the order given, so a later --set of the same
    // ID wins.
    std::vector<std::pair<juce::String, float>> settings;
    int blockSize = 512;
    bool doublePrecision = false;
};

// The whole trimmed text must parse: "512x", "" and "inf" are refused, and what names the option
// in the message.
float parseNumber (const juce::String& text, const juce::String& what)
{
    const auto s = text.trim().toStdString();
    char* end = nullptr;
    const double value = std::strtod (s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || ! std::isfinite (value))
        fail ("not a number for " + what + ": '" + text + "'");
    return (float) value;
}

RenderOptions parseRenderArguments (const juce::StringArray& args)
{
    // args[0] is the command itself, so IN and OUT are args[1] and args[2], and options start at
    // index 3.
    if (args.size() < 3)
        fail ("usage: fb12 render IN OUT [--preset FILE] [--set ID=VALUE]... [--block N] [--precision float|double] [--state-out FILE]");

    RenderOptions o;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    o.input = cwd.getChildFile (args[1]);
    o.output = cwd.getChildFile (args[2]);

    for (int i = 3; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // Advances i past the option's value, so the loop resumes after it; an option at the very
        // end fails instead of reading past args.
        auto next = [&]() -> juce::String {
            if (i + 1 >= args.size())
                fail ("missing value after " + a);
            return args[++i];
        };

        if (a == "--preset")
            o.preset = cwd.getChildFile (next());
        else if (a == "--state-out")
            o.stateOut = cwd.getChildFile (next());
        else if (a == "--set")
        {
            const auto setting = next();
            if (! setting.containsChar ('='))
                fail ("--set expects ID=VALUE, got '" + setting + "'");
            // The text before the first '=' is the ID and everything after it is the value, so
            // "A=1=2" gives the value "1=2", which parseNumber refuses.
            const auto id = setting.upToFirstOccurrenceOf ("=", false, false).trim();
            const int index = parameterIndexOf (id);
            if (index < 0)
                fail ("unknown parameter ID '" + id + "'");
            const auto& info = parameterTable()[(size_t) index];
            const float value = parseNumber (setting.fromFirstOccurrenceOf ("=", false, false), id);
            // Values are in the stored range, with no units or scaling.
            if (value < info.minimum || value > info.maximum)
                fail ("value " + juce::String (value) + " for " + id + " is outside " + juce::String (info.minimum)
                      + " to " + juce::String (info.maximum));
            o.settings.emplace_back (id, value);
        }
        else if (a == "--block")
        {
            const auto text = next();
            const float v = parseNumber (text, "--block");
            // Refuses 0, negatives and fractions such as 2.5.
            if (v < 1.0f || v != std::floor (v))
                fail ("block size must be a whole number of at least 1, got '" + text + "'");
            o.blockSize = (int) v;
        }
        else if (a == "--precision")
        {
            const auto p = next();
            if (p != "float" && p != "double")
                fail ("precision must be float or double, got '" + p + "'");
            o.doublePrecision = p == "double";
        }
        else
            fail ("unknown option '" + a + "'");
    }

    if (! o.input.existsAsFile())
        fail ("input file not found: " + o.input.getFullPathName());
    // The preset is checked only when --preset was given; the input is always checked.
    if (o.preset != juce::File() && ! o.preset.existsAsFile())
        fail ("preset file not found: " + o.preset.getFullPathName());
    return o;
}

// Writes a file atomically: the data goes to a temporary file that replaces the
// target only once it is complete.
bool writeBytesAtomically (const juce::File& target, const juce::MemoryBlock& bytes)
{
    return target.replaceWithData (bytes.getData(), bytes.getSize());
}

class ProgressBar
{
public:
    explicit ProgressBar (bool show) : enabled (show) {}
    void update (juce::int64 done, juce::int64 total)
    {
        if (! enabled || total <= 0)
            return;
        // Redraws only when the whole percent changes: 3 of 8 done gives 37 %, filling 14 of 40
        // columns. The newline at 100 leaves the finished bar on its own line.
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

int render (const juce::StringArray& args)
{
    // The steps run in a fixed order: the file's channel count sets the buses, the preset state
    // comes before the --set values so they override it, and precision is chosen before
    // prepareToPlay.
    const auto o = parseRenderArguments (args);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (o.input));
    if (reader == nullptr)
        fail ("cannot read audio file: " + o.input.getFullPathName());
    const int channels = (int) reader->numChannels;
    if (channels < 1 || channels > 2)
        fail ("only mono or stereo files are supported, got " + juce::String (channels) + " channels");
    const double sampleRate = reader->sampleRate;
    const auto length = reader->lengthInSamples;

    juce::MemoryBlock presetBytes;
    if (o.preset != juce::File() && ! o.preset.loadFileAsData (presetBytes))
        fail ("cannot read preset file: " + o.preset.getFullPathName());

    PluginProcessor processor;
    // Input and output buses both follow the file's channel count.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! processor.setBusesLayout (layout))
        fail ("the processor refused the channel layout");

    if (presetBytes.getSize() > 0)
        processor.setStateInformation (presetBytes.getData(), (int) presetBytes.getSize());
    for (const auto& [id, value] : o.settings)
    {
        auto* parameter = processor.getParameterState().getParameter (id);
        // The ID was already checked during parsing; the stored value is converted to the
        // parameter's 0 to 1 range.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    processor.setProcessingPrecision (o.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                        : juce::AudioProcessor::singlePrecision);
    processor.prepareToPlay (sampleRate, o.blockSize);
    std::cout << "latency: " << processor.getLatencySamples() << " samples" << std::endl;

    juce::MemoryBlock state;
    // The state is captured after the preset, the settings and preparation, but before any audio
    // is processed.
    processor.getStateInformation (state);

    juce::TemporaryFile temp (o.output);
    {
        // The inner scope destroys the writer, and the stream it owns, before the temporary file
        // replaces the output, so the WAV file is complete by then.
        auto stream = temp.getFile().createOutputStream();
        if (stream == nullptr)
            fail ("cannot write output file: " + o.output.getFullPathName());
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) channels, 32, {}, 0));
        if (writer == nullptr)
            fail ("cannot create a WAV writer for " + o.output.getFullPathName());
        stream.release(); // the writer owns it now

        juce::AudioBuffer<float> floatBlock (channels, o.blockSize);
        juce::AudioBuffer<double> doubleBlock (channels, o.blockSize);
        juce::MidiBuffer midi;
        // The bar is shown only on a terminal, and only for inputs longer than five seconds.
        ProgressBar progress (isatty (fileno (stderr)) && length > (juce::int64) (sampleRate * 5.0));

        for (juce::int64 pos = 0; pos < length; pos += o.blockSize)
        {
            // The last block is shorter: 1000 samples in blocks of 512 give 512 and then 488.
            const int n = (int) juce::jmin ((juce::int64) o.blockSize, length - pos);
            // Resizing with avoidReallocating keeps the existing storage, since n never exceeds
            // the block size the buffer was made with.
            floatBlock.setSize (channels, n, false, false, true);
            reader->read (&floatBlock, 0, n, pos, true, true);
            if (o.doublePrecision)
            {
                doubleBlock.setSize (channels, n, false, false, true);
                // The double path converts each block to double, processes it and converts it
                // back, so the file is written from float in both cases.
                doubleBlock.makeCopyOf (floatBlock, true);
                processor.processBlock (doubleBlock, midi);
                floatBlock.makeCopyOf (doubleBlock, true);
            }
            else
            {
                processor.processBlock (floatBlock, midi);
            }
            if (! writer->writeFromAudioSampleBuffer (floatBlock, 0, n))
                fail ("cannot write output file: " + o.output.getFullPathName());
            progress.update (pos + n, length);
        }
    }

    // The state file is written before the output replaces its target, and a failure at either
    // step leaves the previous output in place.
    if (o.stateOut != juce::File() && ! writeBytesAtomically (o.stateOut, state))
        fail ("cannot write state file: " + o.stateOut.getFullPathName());
    if (! temp.overwriteTargetFileWithTemporary())
        fail ("cannot write output file: " + o.output.getFullPathName());
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Sets up the framework's message manager and other globals for the whole run.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        if (args.isEmpty() || args[0] == "--help" || args[0] == "-h")
        {
            std::cout << "usage: fb12 params\n"
                         "       fb12 render IN OUT [--preset FILE] [--set ID=VALUE]... [--block N]\n"
                         "                          [--precision float|double] [--state-out FILE]\n";
            // With no arguments this prints the usage and exits with 2; an explicit --help or -h
            // exits with 0.
            return args.isEmpty() ? 2 : 0;
        }
        if (args[0] == "params")
            return listParameters();
        if (args[0] == "render")
            return render (args);
        fail ("unknown command '" + args[0] + "' (expected params or render)");
    }
    catch (const UsageError& e)
    {
        std::cerr << "fb12: " << e.message << std::endl;
        return 2;
    }
}
