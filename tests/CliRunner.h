#pragma once

#include <juce_core/juce_core.h>

namespace testsupport
{
struct CliResult
{
    int exitCode;
    juce::String output;
};

// The built command-line renderer run as a separate process; its output is stdout
// and stderr (stderr alone when asked).
inline CliResult runCli (const juce::StringArray& args, bool stderrOnly = false)
{
    juce::ChildProcess process;
    juce::StringArray command { FB12_CLI_PATH };
    command.addArray (args);
    const int streams = stderrOnly ? juce::ChildProcess::wantStdErr : juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr;
    if (! process.start (command, streams))
        return { -1, "could not start" };
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    return { (int) process.getExitCode(), output };
}
} // namespace testsupport
