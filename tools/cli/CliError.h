#pragma once

#include <juce_core/juce_core.h>

// A mistake in the command or its files: reported as one line on stderr, exit status
// 2, and no output file left behind.
struct CliError
{
    juce::String message;
};

[[noreturn]] inline void fail (const juce::String& message)
{
    throw CliError { message };
}

// A file name as the user typed it, for messages.
inline juce::String quoted (const juce::File& f)
{
    return "'" + f.getFullPathName() + "'";
}
