#include "Commands.h"
#include "CliError.h"

int runResponse (const juce::StringArray&)
{
    fail ("response is not available yet");
}
