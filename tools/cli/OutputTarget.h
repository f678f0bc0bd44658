#pragma once

#include <juce_core/juce_core.h>

// Where the renderer writes a file. A regular file is written to a hidden temporary
// file beside it that replaces it only once complete, so a failed or interrupted
// render leaves the old file as it was; a device (/dev/null) is written directly; a
// symbolic link is written through to its target. Folders, read-only files and
// anything else are refused before any work starts.
class OutputTarget
{
public:
    explicit OutputTarget (const juce::File& requested, const juce::String& what);
    ~OutputTarget();

    // The stream to write into; throws CliError when it cannot be opened.
    std::unique_ptr<juce::OutputStream> open();
    // Flushes the stream to the disk and checks every write reached it; throws
    // CliError on failure (a full disk, say).
    void finish (juce::OutputStream& stream);
    // Makes the written file the target; throws CliError on failure.
    void commit();

    // Removes the temporary files of every live target when SIGINT, SIGTERM or SIGHUP
    // ends the process.
    static void removeTemporaryFilesOnSignals();

    const juce::File& getTarget() const noexcept { return target; }
    bool isDevice() const noexcept { return device; }

private:
    juce::File target, temporary;
    juce::String what;
    bool device = false;
    int slot = -1;

    JUCE_DECLARE_NON_COPYABLE (OutputTarget)
};

// The real file a path names, with symbolic links resolved (also for a file that does
// not exist yet), for telling whether two arguments name the same file.
juce::File resolvedPath (const juce::File& f);
