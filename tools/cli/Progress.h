#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// Seconds as "42 s" or "3:07".
juce::String clock (double seconds);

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
