/*
 * Renders many input files into one output folder on several threads at once. planBatch turns the
 * inputs into jobs and rejects a bad call, such as two jobs writing one file or an output that is
 * an input, before anything is written. runBatch then opens every input on the calling thread,
 * adding its length to the progress and keeping any open error for that job. Workers claim job
 * indices from a shared atomic counter, render, commit and report under one mutex that also guards
 * the progress line. Meanwhile the calling thread runs the message loop with a redraw timer until
 * the last worker stops it.
 */
#include "BatchRender.h"
#include "CliError.h"
#include "Progress.h"

#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

namespace
{
// Chosen by extension only. The content is checked when the file is opened, so a misnamed file
// fails then, as that job's error.
bool isAudioFile (const juce::File& f)
{
    return f.hasFileExtension ("wav;wave;aif;aiff;aifc;flac;ogg;oga;opus");
}

// One input and the file it renders to. shownName starts every line printed about it.
struct Job
{
    juce::File input, output;
    juce::String shownName; // as the user gave it, or below a folder they gave
};

// The files a batch renders and where each goes, checked before anything is written.
std::vector<Job> planBatch (const RenderOptions& o)
{
    std::vector<Job> jobs;
    // Resolved once, so the check below compares the output folder with each input folder in the
    // same resolved form.
    const auto folder = resolvedPath (o.outputFolder);
    if (o.outputFolder.existsAsFile())
        fail ("the output folder " + quoted (o.outputFolder) + " is a file");
    for (const auto& given : o.inputs)
    {
        if (given.isDirectory())
        {
            // Only with -r. A flat listing is taken once before any render, so outputs landing in
            // that same folder are never listed, and one that would replace an input is caught
            // below.
            if (o.recursive && (resolvedPath (given) == folder || folder.isAChildOf (resolvedPath (given))))
                fail ("the output folder " + quoted (o.outputFolder) + " is inside the input folder " + quoted (given)
                      + ", which -r walks: rendered files would be rendered again");
            auto found = given.findChildFiles (juce::File::findFiles, o.recursive, "*", juce::File::FollowSymlinks::no);
            // Sorted so that jobs are taken in the same order on every run.
            found.sort();
            for (const auto& f : found)
                if (isAudioFile (f) && ! f.isHidden())
                {
                    // Keeps sub-folders. With input folder "in", the file "in/a/b.flac" and
                    // --format wav, the job writes FOLDER/a/b.wav.
                    const auto relative = f.getRelativePathFrom (given);
                    jobs.push_back ({ f, o.outputFolder.getChildFile (relative).withFileExtension (extensionOf (o.format)), f.getRelativePathFrom (juce::File::getCurrentWorkingDirectory()) });
                }
        }
        else if (given.exists())
            jobs.push_back ({ given, o.outputFolder.getChildFile (given.getFileName()).withFileExtension (extensionOf (o.format)), given.getRelativePathFrom (juce::File::getCurrentWorkingDirectory()) });
        else
            fail ("input not found: " + quoted (given));
    }
    // Also reached when the given folders held only hidden or non-audio files.
    if (jobs.empty())
        fail ("no audio files (WAV, AIFF, FLAC or Ogg) among the inputs");

    // Maps each resolved output path to the first job writing it, so the message can name both
    // inputs. For example, "x.wav" and "x.flac" would both become x.wav.
    std::map<juce::String, const Job*> outputs;
    // All inputs are gathered first, so an output equal to an input later in the list is caught
    // too.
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

// Audio length is frames / sampleRate. For example, 480000 frames at 48 kHz rendered in 2.5 s
// gives "10.0 s, peak ..., 2.5 s (4x real time)". An elapsed time of zero prints 0x, and a zero
// peak prints "silent" rather than a decibel value.
juce::String describe (const Rendered& r, double seconds)
{
    const double audio = (double) r.frames / r.sampleRate;
    const auto peak = r.peak > 0.0f ? juce::String (juce::Decibels::gainToDecibels (r.peak), 1) + " dBFS" : juce::String ("silent");
    return juce::String (audio, 1) + " s, peak " + peak + ", " + juce::String (seconds, 1) + " s ("
           + juce::String (juce::roundToInt (seconds > 0.0 ? audio / seconds : 0.0)) + "x real time)";
}
} // namespace

int runBatch (const RenderOptions& o)
{
    const auto jobs = planBatch (o);
    // Created only after planning succeeded, so a rejected call creates no folder.
    if (! o.outputFolder.isDirectory() && o.outputFolder.createDirectory().failed())
        fail ("cannot create the output folder " + quoted (o.outputFolder));

    // The progress line is drawn only to a terminal and never with -q. Lines per file still follow
    // the quiet flag alone.
    const bool terminal = isatty (fileno (stderr)) != 0;
    Progress progress (terminal && ! o.quiet, (int) jobs.size());
    // Each input opened first: its length counts towards the progress, and a file
    // that cannot be read fails at once.
    std::vector<std::unique_ptr<InputAudio>> opened (jobs.size());
    std::vector<juce::String> openErrors (jobs.size());
    // Each job gets its own format manager, made on this thread before any worker starts.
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
            // The error is kept, not thrown. A worker reports it when it reaches this job, and it
            // counts as a failure.
            openErrors[i] = e.message;
        }
    }

    std::mutex printing;
    std::atomic<size_t> next { 0 };
    std::atomic<int> failures { 0 };
    // Clearing the progress line, printing, counting the file and redrawing all happen under one
    // lock, so result lines and the progress line never interleave. Successes go to stdout unless
    // -q; failures always go to stderr.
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
        // The atomic increment hands each index to exactly one worker. A worker stops once the
        // index it draws passes the last job.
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
                // Makes the sub-folders that a -r relative path needs, just before the file is
                // written.
                job.output.getParentDirectory().createDirectory();
                OutputTarget output (job.output, "output");
                const auto rendered = renderFile (
                    *opened[i], job.output, o, output, [&] (double s) { progress.advance (s); }, nullptr);
                // Reached only when renderFile returned. A CliError from the render skips the
                // commit.
                output.commit();
                // The reader is released as soon as its file is done, not at the end of the batch.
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
    // Fires on the message thread every 200 ms and redraws under the same mutex as report.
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
    // Counts down as workers finish; the last one to finish ends the dispatch loop below.
    std::atomic<int> running { threads };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&] {
            work();
            if (--running == 0)
                juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    // Blocks until the last worker calls stopDispatchLoop.
    juce::MessageManager::getInstance()->runDispatchLoop();
    redraw.stopTimer();
    for (auto& w : workers)
        w.join();
    {
        const std::lock_guard<std::mutex> lock (printing);
        // Leaves the terminal line empty before the summary.
        progress.clear();
    }
    if (failures > 0)
        std::cerr << "fb12: " << failures.load() << " of " << jobs.size() << " files failed" << std::endl;
    // A failed call from planBatch or the folder creation is thrown instead, so the caller can
    // tell it apart from files that failed.
    return failures > 0 ? 1 : 0;
}
