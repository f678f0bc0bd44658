/*
 * Implements the render command. parseArguments turns the arguments into RenderOptions, and a
 * batch (an output folder given) loads the sound and goes to runBatch. A single render refuses
 * arguments that name one file, then opens the input and loads the sound. It next sets up
 * OutputTarget objects for the output and the optional state file, and renderFile writes the audio
 * while feeding a progress line. The state file is committed before the output.
 */
#include "Commands.h"
#include "BatchRender.h"
#include "CliError.h"
#include "Progress.h"
#include "RenderFile.h"

#include <iostream>
#include <unistd.h>

namespace
{
constexpr int largestBlock = 65536; // hosts use at most a few tens of thousands

int parseBlockSize (const juce::String& text)
{
    const auto t = text.trim();
    // The digit and length checks come before getIntValue, so "12k", "-5" or a twelve-digit number
    // are refused rather than parsed. 65536 passes; 0 and 65537 do not.
    if (t.isEmpty() || ! t.containsOnly ("0123456789") || t.length() > 6 || t.getIntValue() < 1 || t.getIntValue() > largestBlock)
        fail ("block size must be a whole number from 1 to " + juce::String (largestBlock) + ", got '" + text + "'");
    return t.getIntValue();
}

constexpr int mostJobs = 32;

RenderOptions parseArguments (const juce::StringArray& args)
{
    RenderOptions o;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::StringArray positional;
    std::optional<OutputFormat> format;
    int bits = 0;
    // The format given, or the output's by its name; the bits given, or the format's.
    const auto settle = [&] (OutputFormat chosen) {
        // This runs only after every argument is read, so --format and --bits may come in any
        // order. For example, "render in.wav out.flac" gives FLAC at 24 bits, while adding --bits
        // 32f makes checkBits refuse it.
        o.format = format.value_or (chosen);
        o.bits = bits > 0 ? bits : defaultBits (o.format);
        checkBits (o.format, o.bits);
    };

    for (int i = 1; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // The value is consumed by advancing i, so the loop never reads it as an option; a flag at
        // the end of the list is refused.
        auto next = [&]() -> juce::String {
            if (i + 1 >= args.size())
                fail ("missing value after " + a);
            return args[++i];
        };

        // Anything not starting with "-", and "-" itself, is a file argument. Other options go
        // first to o.sound.parse, and only those it declines reach the checks below.
        if (! a.startsWith ("-") || a == "-")
            positional.add (a);
        else if (o.sound.parse (args, i, cwd))
            continue;
        else if (a == "--state-out")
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
        else if (a == "--match-level")
            o.matchLevel = true;
        else if (a == "--bits")
        {
            const auto b = next().trim();
            if (b != "16" && b != "24" && b != "32f")
                fail ("--bits takes 16, 24 (PCM with dither) or 32f (32-bit float, the default but for FLAC), got '" + b + "'");
            bits = b == "32f" ? 32 : b.getIntValue();
        }
        else if (a == "--format")
            format = parseOutputFormat (next());
        else if (a == "-o" || a == "--output-folder")
            o.outputFolder = cwd.getChildFile (next());
        else if (a == "-r" || a == "--recursive")
            o.recursive = true;
        else if (a == "-j" || a == "--jobs")
        {
            const auto t = next().trim();
            if (t.isEmpty() || ! t.containsOnly ("0123456789") || t.length() > 3 || t.getIntValue() < 1 || t.getIntValue() > mostJobs)
                fail ("-j takes the number of files rendered at once, 1 to " + juce::String (mostJobs) + ", got '" + t + "'");
            o.jobs = t.getIntValue();
        }
        else if (a == "-q" || a == "--quiet")
            o.quiet = true;
        else
            fail ("unknown option '" + a + "'");
    }

    // A batch takes its format from --format or WAV, never from an output name.
    if (o.isBatch())
    {
        if (positional.isEmpty())
            fail ("render -o FOLDER needs at least one input file or folder");
        if (o.stateOut != juce::File())
            fail ("--state-out names one file: it goes with a single render (fb12 render IN OUT)");
        for (const auto& p : positional)
            o.inputs.add (cwd.getChildFile (p));
        settle (OutputFormat::wav);
        return o;
    }
    if (o.recursive || o.jobs > 0)
        fail ("-r and -j go with many files: fb12 render IN... -o FOLDER");
    if (positional.size() != 2)
        fail ("render needs an input and an output file: fb12 render IN OUT [options], or fb12 render IN... -o FOLDER");
    o.input = cwd.getChildFile (positional[0]);
    o.output = cwd.getChildFile (positional[1]);
    // outputFormatFor runs before settle, so "out.mp3" is refused even when --format wav is given.
    settle (outputFormatFor (o.output));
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
    // Only the output (3) and the state file (4) are written. Each is checked against every role
    // before it, which makes 3 + 4 = 7 pairs; the read-only roles are never compared with each
    // other.
    for (size_t written = 3; written < 5; ++written)
        for (size_t other = 0; other < written; ++other)
        {
            const auto& a = roles[written];
            const auto& b = roles[other];
            // Unset roles are empty Files and are skipped. resolvedPath follows links, so a link
            // to the input counts as the same file.
            if (a.file != juce::File() && b.file != juce::File() && resolvedPath (a.file) == resolvedPath (b.file))
                fail (juce::String (a.name) + " and " + b.name + " are the same file: " + quoted (a.file));
        }
}
} // namespace

int runRender (const juce::StringArray& args)
{
    auto o = parseArguments (args);
    if (o.isBatch())
    {
        o.sound.load();
        return runBatch (o);
    }
    refuseSameFile (o);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The input is opened before any OutputTarget is made, so a bad input is reported before the
    // output paths are checked.
    auto in = InputAudio::open (o.input, formats);
    o.sound.load();

    OutputTarget output (o.output, "output");
    std::unique_ptr<OutputTarget> stateTarget;
    if (o.stateOut != juce::File())
        stateTarget = std::make_unique<OutputTarget> (o.stateOut, "state file");

    if (in.warning.isNotEmpty())
        std::cerr << "fb12: warning: " << in.warning << std::endl;

    // A long file shows its progress on a terminal.
    Progress progress (isatty (fileno (stderr)) && ! o.quiet && in.length > (juce::int64) (in.sampleRate * 5.0), 1);
    progress.addWork (in.length, in.sampleRate);
    auto lastDrawn = juce::Time::getMillisecondCounterHiRes();
    juce::MemoryBlock state;
    const auto rendered = renderFile (
        in, o.output, o, output,
        [&] (double seconds) {
            progress.advance (seconds);
            // The line is redrawn at most every 200 ms, however small the blocks are.
            if (const auto now = juce::Time::getMillisecondCounterHiRes(); now - lastDrawn > 200.0)
            {
                progress.draw();
                lastDrawn = now;
            }
        },
        &state);
    progress.clear();
    if (! o.quiet)
    {
        // The note appears only when samples were dropped; with --raw or a latency of zero nothing
        // is skipped.
        std::cout << "latency: " << rendered.latency << " samples" << (o.raw || rendered.latency == 0 ? "" : " (removed from the output)") << std::endl;
        if (rendered.matchDecibels)
            std::cout << "match level: " << juce::String (*rendered.matchDecibels, 1) << " dB" << std::endl;
    }

    if (stateTarget != nullptr)
    {
        // The state was taken by renderFile before rendering began. It is written and checked,
        // then committed only after reset closes its stream.
        auto stream = stateTarget->open();
        if (! stream->write (state.getData(), state.getSize()))
            fail ("cannot write state file " + quoted (o.stateOut));
        stateTarget->finish (*stream);
        stream.reset();
        stateTarget->commit();
    }
    // The output is committed last, so a state file that fails stops the command before the output
    // replaces anything.
    output.commit();
    return 0;
}
