#pragma once

#include <juce_core/juce_core.h>

// The renderer's commands; args[0] is the command's own name. Each returns the exit
// status or throws CliError.
int runParams (const juce::StringArray& args);
int runRender (const juce::StringArray& args);
int runResponse (const juce::StringArray& args);
int runFactoryPresets (const juce::StringArray& args);
int runPresets (const juce::StringArray& args);

juce::String usageText();
