// fb12: lists the plug-in's parameters, renders audio files through the real
// processor block by block as a host would, and plots what a setting does.
#include "CliError.h"
#include "Commands.h"
#include "OutputTarget.h"
#include "SoundSettings.h"

#include <juce_events/juce_events.h>
#include <cstring>
#include <iostream>

juce::String usageText()
{
    return "usage: fb12 params\n"
           "       fb12 render IN OUT "
           + SoundSettings::usage() + "\n"
                                      "                          [--block N] [--precision float|double] [--state-out FILE] [--raw]\n"
                                      "       fb12 response OUT.png|OUT.svg|OUT.csv "
           + SoundSettings::usage() + " [--rate HZ] [--title TEXT]\n"
                                      "       fb12 factory-presets FOLDER\n";
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OutputTarget::removeTemporaryFilesOnSignals();

    juce::StringArray args;
    bool allUtf8 = true;
    for (int i = 1; i < argc; ++i)
    {
        // A name that is not UTF-8 would reach the file system changed: another file.
        allUtf8 = allUtf8 && juce::CharPointer_UTF8::isValidString (argv[i], (int) std::strlen (argv[i]));
        args.add (juce::String::fromUTF8 (argv[i]));
    }

    try
    {
        if (! allUtf8)
            fail ("an argument is not valid UTF-8 text; file names must be UTF-8");
        if (args.isEmpty())
            fail ("no command given (fb12 --help shows the usage)");
        if (args[0] == "--help" || args[0] == "-h")
        {
            std::cout << usageText();
            return 0;
        }
        if (args[0] == "params")
            return runParams (args);
        if (args[0] == "render")
            return runRender (args);
        if (args[0] == "response")
            return runResponse (args);
        if (args[0] == "factory-presets")
            return runFactoryPresets (args);
        fail ("unknown command '" + args[0] + "' (expected params, render, response or factory-presets)");
    }
    catch (const CliError& e)
    {
        std::cerr << "fb12: " << e.message << std::endl;
        return 2;
    }
}
