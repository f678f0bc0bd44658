// fb12: lists the plug-in's parameters, renders audio files through the real
// processor block by block as a host would, and plots what a setting does.
#include "CliError.h"
#include "Commands.h"
#include "OutputTarget.h"
#include "SoundSettings.h"

#include <juce_events/juce_events.h>
#include <algorithm>
#include <cstring>
#include <iostream>

namespace
{
// Shared by the render and response help texts, since both take the same sound options.
const char* const soundOptions = "  --preset FILE|NAME    start from a preset file, or a preset of your library or the\n"
                                 "                        factory by its name (\"Drums/Kick Punch\"; fb12 presets lists them)\n"
                                 "  --default-preset      start from the Default preset of the library\n"
                                 "  --set NAME=VALUE      a parameter by the name hosts show, the value in the units\n"
                                 "                        fb12 params prints (\"1000 Hz=80%\", \"Time L=12ms\",\n"
                                 "                        \"Main Out=-3dB\", \"Air=9.5kHz\", \"Split SW=off\", \"TX=MH\");\n"
                                 "                        by ID the value is in the stored range (ID=VALUE)\n"
                                 "  --seed N              the noise floor's seed (renders repeat bit for bit)\n";

// Each command's usage and options, as its --help prints them.
juce::String commandHelp (const juce::String& command)
{
    const auto sound = SoundSettings::usage();
    juce::String help;
    // An unknown command leaves help empty, and main turns that into an error.
    if (command == "params")
    {
        help << "usage: fb12 params\n"
             << "Lists the parameters, one a line, tab-separated: number, ID, name, minimum, maximum,\n"
             << "default and its text as stored, then as typed with --set: unit, range, default.\n";
    }
    else if (command == "presets")
    {
        help << "usage: fb12 presets [--json]\n"
             << "Lists the presets --preset takes by name (\"folder/name\"), one a line: your library's and\n"
             << "the factory's, each name once (a name in both is your library's file). --json gives each\n"
             << "as {\"name\", \"factory\", \"file\"} for scripts.\n";
    }
    else if (command == "render")
    {
        help << "usage: fb12 render IN OUT " << sound << "\n"
             << "                          [--block N] [--precision float|double] [--state-out FILE] [--raw] [--match-level] [--bits 16|24|32f]\n"
             << "       fb12 render IN... -o FOLDER [-r] [-j N] [-q] [--format wav|aiff|flac] [options]\n"
             << "Processes a WAV, AIFF, FLAC or Ogg Vorbis file block by block as a host would and writes\n"
             << "WAV, AIFF or FLAC by the output's name, aligned with the input (the oversampling latency\n"
             << "removed).\n"
             << "  -o FOLDER             renders every input (files, or the audio files of folders) into\n"
             << "                        FOLDER under its own name; one line a file. Exit status 0 when\n"
             << "                        all were rendered, 1 when some failed, 2 when the call was wrong\n"
             << "  -r                    the audio files of folders at any depth, sub-folders kept\n"
             << "  -j N                  files rendered at once, 1 to 32 (as many as the machine has cores)\n"
             << "  -q, --quiet           errors only (no progress, no line a file)\n"
             << "  --format F            wav, aiff or flac: the files -o writes (wav), or OUT's format\n"
             << "                        whatever its name\n"
             << soundOptions
             << "  --block N             the host's block size, 1 to 65536 (512)\n"
             << "  --precision P         float or double processing (float)\n"
             << "  --state-out FILE      also writes the state used as a preset file\n"
             << "  --raw                 keeps the oversampling latency in the output\n"
             << "  --match-level         trims the output to the input's loudness, as Match Level does\n"
             << "                        in the plug-in (Main Out stays on top; not with PAR/DELTA)\n"
             << "  --bits B              the output's samples: 32f (32-bit float, the default), or 24 or\n"
             << "                        16 (PCM with TPDF dither; digital silence stays exact zeros);\n"
             << "                        FLAC holds 24 (its default) or 16\n";
    }
    else if (command == "response")
    {
        help << "usage: fb12 response OUT.png|OUT.svg|OUT.csv " << sound << " [--rate HZ] [--title TEXT]\n"
             << "Plots the magnitude response of a setting, as heard (dry and wet blended).\n"
             << soundOptions
             << "  --rate HZ             the sample rate, 8000 to 384000 (48000)\n"
             << "  --title TEXT          the plot's title\n";
    }
    else if (command == "factory-presets")
    {
        help << "usage: fb12 factory-presets FOLDER\n"
             << "Writes the factory presets into a preset library, never over a file there.\n";
    }
    return help;
}

// Used both on the first argument and, through any_of, on every argument.
bool asksForHelp (const juce::String& arg)
{
    return arg == "--help" || arg == "-h";
}
} // namespace

juce::String usageText()
{
    const auto sound = SoundSettings::usage();
    juce::String usage;
    usage << "usage: fb12 params\n"
          << "       fb12 presets [--json]\n"
          << "       fb12 render IN OUT " << sound << "\n"
          << "                          [--block N] [--precision float|double] [--state-out FILE] [--raw] [--match-level] [--bits 16|24|32f]\n"
          << "       fb12 render IN... -o FOLDER [-r] [-j N] [-q] [--format wav|aiff|flac] [options]\n"
          << "       fb12 response OUT.png|OUT.svg|OUT.csv " << sound << " [--rate HZ] [--title TEXT]\n"
          << "       fb12 factory-presets FOLDER\n"
          << "       fb12 help [COMMAND]\n";
    return usage;
}

int main (int argc, char** argv)
{
    // Sets up the framework for the whole run, including the message manager whose dispatch loop
    // batch rendering runs.
    juce::ScopedJuceInitialiser_GUI juce;
    // Set before any command runs, so no output file can be created first.
    OutputTarget::removeTemporaryFilesOnSignals();

    juce::StringArray args;
    // Every argument is still collected. The failure is raised inside the try below, so it prints
    // one line and exits with status 2.
    bool allUtf8 = true;
    for (int i = 1; i < argc; ++i)
    {
        // A name that is not UTF-8 would reach the file system changed: another file.
        allUtf8 = allUtf8 && juce::CharPointer_UTF8::isValidString (argv[i], (int) std::strlen (argv[i]));
        // Only reached by a run that fails at the UTF-8 check above when the text was invalid.
        args.add (juce::String::fromUTF8 (argv[i]));
    }

    try
    {
        if (! allUtf8)
            fail ("an argument is not valid UTF-8 text; file names must be UTF-8");
        if (args.isEmpty())
            fail ("no command given (fb12 --help shows the usage)");
        // "fb12 --help", "fb12 -h" or a bare "fb12 help" print the general usage.
        if (asksForHelp (args[0]) || (args[0] == "help" && args.size() == 1))
        {
            std::cout << usageText();
            return 0;
        }
        // fb12 help COMMAND, and fb12 COMMAND --help wherever the option stands.
        const auto helpFor = args[0] == "help" ? args[1] : (std::any_of (args.begin(), args.end(), asksForHelp) ? args[0] : juce::String());
        if (helpFor.isNotEmpty())
        {
            const auto help = commandHelp (helpFor);
            // For example, "fb12 help foo" ends here with exit status 2.
            if (help.isEmpty())
                fail ("no help for '" + helpFor + "' (expected params, presets, render, response or factory-presets)");
            std::cout << help;
            return 0;
        }
        // Each command receives the whole argument list, its own name at args[0].
        if (args[0] == "params")
            return runParams (args);
        if (args[0] == "render")
            return runRender (args);
        if (args[0] == "response")
            return runResponse (args);
        if (args[0] == "factory-presets")
            return runFactoryPresets (args);
        if (args[0] == "presets")
            return runPresets (args);
        // Thrown, so an unknown command also exits with status 2.
        fail ("unknown command '" + args[0] + "' (expected params, presets, render, response or factory-presets)");
    }
    catch (const CliError& e)
    {
        // Every CliError ends here with status 2, including a batch call rejected in planning.
        // Files that fail inside a batch return 1 from runBatch instead.
        std::cerr << "fb12: " << e.message << std::endl;
        return 2;
    }
}
