#include "Commands.h"
#include "CliError.h"
#include "Dither.h"
#include "InputAudio.h"
#include "OutputTarget.h"
#include "SoundSettings.h"

#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>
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
    int bits = 32; // the output's: 32-bit float, or 24- or 16-bit PCM with dither
    // Many files: every input into a folder, each under its own name.
    juce::Array<juce::File> inputs;
    juce::File outputFolder;
    bool recursive = false, quiet = false;
    int jobs = 0; // files at once; 0: as many as the machine has cores

    bool isBatch() const noexcept { return outputFolder != juce::File(); }
};

int parseBlockSize (const juce::String& text)
{
    const auto t = text.trim();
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

    for (int i = 1; i < args.size(); ++i)
    {
        const auto& a = args[i];
        auto next = [&]() -> juce::String {
            if (i + 1 >= args.size())
                fail ("missing value after " + a);
            return args[++i];
        };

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
        else if (a == "--bits")
        {
            const auto b = next().trim();
            if (b != "16" && b != "24" && b != "32f")
                fail ("--bits takes 16, 24 (PCM with dither) or 32f (32-bit float, the default), got '" + b + "'");
            o.bits = b == "32f" ? 32 : b.getIntValue();
        }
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

    if (o.isBatch())
    {
        if (positional.isEmpty())
            fail ("render -o FOLDER needs at least one input file or folder");
        if (o.stateOut != juce::File())
            fail ("--state-out names one file: it goes with a single render (fb12 render IN OUT)");
        for (const auto& p : positional)
            o.inputs.add (cwd.getChildFile (p));
        return o;
    }
    if (o.recursive || o.jobs > 0)
        fail ("-r and -j go with many files: fb12 render IN... -o FOLDER");
    if (positional.size() != 2)
        fail ("render needs an input and an output file: fb12 render IN OUT [options], or fb12 render IN... -o FOLDER");
    o.input = cwd.getChildFile (positional[0]);
    o.output = cwd.getChildFile (positional[1]);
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

juce::String clock (double seconds)
{
    const int s = juce::roundToInt (seconds);
    return s >= 60 ? juce::String (s / 60) + ":" + juce::String (s % 60).paddedLeft ('0', 2) : juce::String (s) + " s";
}

// The progress line on a terminal, redrawn in place: files done of the total,
// percent of the audio, speed and time left. Nothing where stderr is no terminal.
class Progress
{
public:
    Progress (bool show, int files) : enabled (show), totalFiles (files) {}

    void addWork (juce::int64 frames, double rate) { totalSeconds += (double) frames / rate; }
    void advance (double seconds) { doneMicroseconds += (juce::int64) (seconds * 1.0e6); }
    void fileDone() { ++filesDone; }

    // Clears the line, so that a line printed next starts at the margin.
    void clear()
    {
        if (enabled && shown)
            std::fputs ("\r\033[K", stderr);
        shown = false;
    }

    void draw()
    {
        if (! enabled || totalSeconds <= 0.0)
            return;
        const double done = (double) doneMicroseconds.load() / 1.0e6, elapsed = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
        const double speed = elapsed > 0.0 ? done / elapsed : 0.0;
        juce::String line;
        if (totalFiles > 1)
            line << filesDone.load() << "/" << totalFiles << " files, ";
        line << (int) (100.0 * done / totalSeconds) << " %";
        if (speed > 0.0 && elapsed > 0.5)
            line << ", " << juce::String (speed, 1) << "x real time, " << clock ((totalSeconds - done) / speed) << " left";
        std::fprintf (stderr, "\r\033[K%s", line.toRawUTF8());
        std::fflush (stderr);
        shown = true;
    }

private:
    const bool enabled;
    const int totalFiles;
    double totalSeconds = 0.0;
    std::atomic<juce::int64> doneMicroseconds { 0 };
    std::atomic<int> filesDone { 0 };
    const double started = juce::Time::getMillisecondCounterHiRes();
    bool shown = false;
};

struct Rendered
{
    juce::int64 frames = 0;
    double sampleRate = 0.0;
    float peak = 0.0f;
    int latency = 0;
    juce::String warning;
};

// Renders one opened input into one output as a host with delay compensation
// bounces it; throws CliError. `advance` hears each block's seconds of audio.
Rendered renderFile (InputAudio& in, const juce::File& outputFile, const RenderOptions& o, OutputTarget& output,
                     const std::function<void (double)>& advance, juce::MemoryBlock* state)
{
    Rendered result;
    result.sampleRate = in.sampleRate;
    result.frames = in.length;
    result.warning = in.warning;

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
    result.latency = processor->getLatencySamples();
    if (state != nullptr)
        processor->getStateInformation (*state);

    juce::WavAudioFormat wav;
    auto stream = output.open();
    auto& written = *stream;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), in.sampleRate, (unsigned int) in.channels, o.bits, {}, 0));
    if (writer == nullptr)
        fail ("cannot create a WAV writer for " + quoted (outputFile));
    stream.release(); // the writer owns it now

    // Aligned with the input, as a host with delay compensation bounces it: the
    // first `latency` samples are dropped and as many more are rendered from silence.
    const juce::int64 skip = o.raw ? 0 : result.latency;
    const juce::int64 total = in.length + skip;
    juce::AudioBuffer<float> floatBlock (in.channels, o.blockSize);
    juce::AudioBuffer<double> doubleBlock (in.channels, o.blockSize);
    juce::MidiBuffer midi;
    // Integer output: each channel dithered with a generator of its own, seeded from
    // the noise seed where one is given.
    std::vector<Dither> dithers;
    std::vector<std::vector<int>> integers ((size_t) in.channels, std::vector<int> ((size_t) o.blockSize));
    if (o.bits < 32)
        for (int ch = 0; ch < in.channels; ++ch)
            dithers.emplace_back (o.bits, o.sound.seed.value_or (0) * 16 + ch + 1);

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
        if (dropped < n)
        {
            bool wrote = false;
            if (dithers.empty())
                wrote = writer->writeFromAudioSampleBuffer (floatBlock, dropped, n - dropped);
            else
            {
                std::vector<const int*> channels;
                for (int ch = 0; ch < in.channels; ++ch)
                {
                    dithers[(size_t) ch].quantise (floatBlock.getReadPointer (ch, dropped), integers[(size_t) ch].data(), n - dropped);
                    channels.push_back (integers[(size_t) ch].data());
                }
                channels.push_back (nullptr);
                wrote = writer->write (channels.data(), n - dropped);
            }
            if (! wrote)
                fail ("cannot write output " + quoted (outputFile));
            for (int ch = 0; ch < in.channels; ++ch)
                result.peak = juce::jmax (result.peak, floatBlock.getMagnitude (ch, dropped, n - dropped));
        }
        if (advance)
            advance ((double) fromFile / in.sampleRate);
    }
    // The header with the final length (a device cannot go back to it), then
    // everything checked on the disk.
    if (! writer->flush() && ! output.isDevice())
        fail ("cannot write output " + quoted (outputFile));
    output.finish (written);
    return result;
}

bool isAudioFile (const juce::File& f)
{
    return f.hasFileExtension ("wav;wave;aif;aiff;aifc");
}

struct Job
{
    juce::File input, output;
    juce::String shownName; // as the user gave it, or below a folder they gave
};

// The files a batch renders and where each goes, checked before anything is written.
std::vector<Job> planBatch (const RenderOptions& o)
{
    std::vector<Job> jobs;
    const auto folder = resolvedPath (o.outputFolder);
    if (o.outputFolder.existsAsFile())
        fail ("the output folder " + quoted (o.outputFolder) + " is a file");
    for (const auto& given : o.inputs)
    {
        if (given.isDirectory())
        {
            if (o.recursive && (resolvedPath (given) == folder || folder.isAChildOf (resolvedPath (given))))
                fail ("the output folder " + quoted (o.outputFolder) + " is inside the input folder " + quoted (given)
                      + ", which -r walks: rendered files would be rendered again");
            auto found = given.findChildFiles (juce::File::findFiles, o.recursive, "*", juce::File::FollowSymlinks::no);
            found.sort();
            for (const auto& f : found)
                if (isAudioFile (f) && ! f.isHidden())
                {
                    const auto relative = f.getRelativePathFrom (given);
                    jobs.push_back ({ f, o.outputFolder.getChildFile (relative).withFileExtension ("wav"), f.getRelativePathFrom (juce::File::getCurrentWorkingDirectory()) });
                }
        }
        else if (given.exists())
            jobs.push_back ({ given, o.outputFolder.getChildFile (given.getFileName()).withFileExtension ("wav"), given.getRelativePathFrom (juce::File::getCurrentWorkingDirectory()) });
        else
            fail ("input not found: " + quoted (given));
    }
    if (jobs.empty())
        fail ("no audio files (WAV or AIFF) among the inputs");

    std::map<juce::String, const Job*> outputs;
    std::set<juce::String> inputs;
    for (const auto& job : jobs)
        inputs.insert (resolvedPath (job.input).getFullPathName());
    for (const auto& job : jobs)
    {
        const auto out = resolvedPath (job.output).getFullPathName();
        if (const auto clash = outputs.find (out); clash != outputs.end())
            fail ("'" + clash->second->shownName + "' and '" + job.shownName + "' would both be written to " + quoted (job.output));
        if (inputs.count (out) > 0)
            fail ("the output " + quoted (job.output) + " is one of the inputs");
        outputs.emplace (out, &job);
    }
    return jobs;
}

juce::String describe (const Rendered& r, double seconds)
{
    const double audio = (double) r.frames / r.sampleRate;
    const auto peak = r.peak > 0.0f ? juce::String (juce::Decibels::gainToDecibels (r.peak), 1) + " dBFS" : juce::String ("silent");
    return juce::String (audio, 1) + " s, peak " + peak + ", " + juce::String (seconds, 1) + " s ("
           + juce::String (juce::roundToInt (seconds > 0.0 ? audio / seconds : 0.0)) + "x real time)";
}

// Every input into the output folder, several at once; one line a file. Exit status
// 0 when all were rendered, 1 when some failed (those leave nothing behind).
int runBatch (const RenderOptions& o)
{
    const auto jobs = planBatch (o);
    if (! o.outputFolder.isDirectory() && o.outputFolder.createDirectory().failed())
        fail ("cannot create the output folder " + quoted (o.outputFolder));

    const bool terminal = isatty (fileno (stderr)) != 0;
    Progress progress (terminal && ! o.quiet, (int) jobs.size());
    // Each input opened first: its length counts towards the progress, and a file
    // that cannot be read fails at once.
    std::vector<std::unique_ptr<InputAudio>> opened (jobs.size());
    std::vector<juce::String> openErrors (jobs.size());
    std::vector<std::unique_ptr<juce::AudioFormatManager>> formats (jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        formats[i] = std::make_unique<juce::AudioFormatManager>();
        formats[i]->registerBasicFormats();
        try
        {
            opened[i] = std::make_unique<InputAudio> (InputAudio::open (jobs[i].input, *formats[i]));
            progress.addWork (opened[i]->length, opened[i]->sampleRate);
        }
        catch (const CliError& e)
        {
            openErrors[i] = e.message;
        }
    }

    std::mutex printing;
    std::atomic<size_t> next { 0 };
    std::atomic<int> failures { 0 };
    const auto report = [&] (const Job& job, bool ok, const juce::String& text) {
        const std::lock_guard<std::mutex> lock (printing);
        progress.clear();
        if (ok && ! o.quiet)
            std::cout << job.shownName << " -> " << job.output.getFullPathName() << ": " << text << std::endl;
        if (! ok)
            std::cerr << "fb12: " << job.shownName << ": " << text << std::endl;
        progress.fileDone();
        progress.draw();
    };
    const auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();)
        {
            const auto& job = jobs[i];
            if (opened[i] == nullptr)
            {
                ++failures;
                report (job, false, openErrors[i]);
                continue;
            }
            try
            {
                const auto started = juce::Time::getMillisecondCounterHiRes();
                job.output.getParentDirectory().createDirectory();
                OutputTarget output (job.output, "output");
                const auto rendered = renderFile (
                    *opened[i], job.output, o, output, [&] (double s) { progress.advance (s); }, nullptr);
                output.commit();
                opened[i].reset();
                auto text = describe (rendered, (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
                if (rendered.warning.isNotEmpty())
                    text << " (warning: " << rendered.warning << ")";
                report (job, true, text);
            }
            catch (const CliError& e)
            {
                ++failures;
                report (job, false, e.message);
            }
        }
    };

    // The workers render; this thread is the framework's message thread, which a
    // processor going away on another thread waits for: it serves messages and
    // redraws the progress line until every worker is done.
    const int threads = juce::jlimit (1, (int) jobs.size(), o.jobs > 0 ? o.jobs : juce::SystemStats::getNumCpus());
    struct Redraw : juce::Timer
    {
        std::function<void()> draw;
        void timerCallback() override { draw(); }
    } redraw;
    redraw.draw = [&] {
        const std::lock_guard<std::mutex> lock (printing);
        progress.draw();
    };
    redraw.startTimer (200);
    std::atomic<int> running { threads };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&] {
            work();
            if (--running == 0)
                juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    juce::MessageManager::getInstance()->runDispatchLoop();
    redraw.stopTimer();
    for (auto& w : workers)
        w.join();
    {
        const std::lock_guard<std::mutex> lock (printing);
        progress.clear();
    }
    if (failures > 0)
        std::cerr << "fb12: " << failures.load() << " of " << jobs.size() << " files failed" << std::endl;
    return failures > 0 ? 1 : 0;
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
            if (const auto now = juce::Time::getMillisecondCounterHiRes(); now - lastDrawn > 200.0)
            {
                progress.draw();
                lastDrawn = now;
            }
        },
        &state);
    progress.clear();
    if (! o.quiet)
        std::cout << "latency: " << rendered.latency << " samples" << (o.raw || rendered.latency == 0 ? "" : " (removed from the output)") << std::endl;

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
