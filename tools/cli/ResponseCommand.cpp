/*
 * Measures the plug-in processor's frequency response, as the sound options set it up, and writes
 * it as a PNG plot, an SVG plot or a CSV table; the output file's extension picks which. Arguments
 * are checked and the preset is loaded before any output is opened. The processor is then built,
 * prepared at the chosen rate, seeded and measured once. The title comes from the preset name and
 * each --set value unless --title gives one, and it always ends with the rate in kHz.
 */
#include "Commands.h"
#include "CliError.h"
#include "InputAudio.h"
#include "OutputTarget.h"
#include "ResponsePlot.h"
#include "SoundSettings.h"

#include <iostream>

int runResponse (const juce::StringArray& args)
{
    if (args.size() < 2)
        fail ("response needs an output file: fb12 response OUT.png|OUT.svg|OUT.csv [options]");

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto outFile = cwd.getChildFile (args[1]);
    const auto kind = outFile.getFileExtension().toLowerCase();
    if (kind != ".png" && kind != ".svg" && kind != ".csv")
        fail ("the output must end in .png, .svg or .csv, got " + quoted (outFile));

    SoundSettings sound;
    double rate = 48000.0;
    juce::String title;
    // Options start after the output name; sound options are tried first, and parse moves i past
    // any value they take.
    for (int i = 2; i < args.size(); ++i)
    {
        if (sound.parse (args, i, cwd))
            continue;
        if (args[i] == "--rate")
        {
            if (i + 1 >= args.size())
                fail ("missing value after --rate");
            const auto text = args[++i].trim();
            rate = text.getDoubleValue();
            // Only digits and dots pass, so a sign or an exponent is refused even when the number
            // would be in range.
            if (! text.containsOnly ("0123456789.") || ! (rate >= InputAudio::minimumRate && rate <= InputAudio::maximumRate))
                fail ("--rate must be a sample rate from 8000 to 384000 Hz, got '" + text + "'");
        }
        else if (args[i] == "--title")
        {
            if (i + 1 >= args.size())
                fail ("missing value after --title");
            title = args[++i];
        }
        else
            fail ("unknown option '" + args[i] + "'");
    }
    // Compared by resolved path, so two spellings of one file are caught before anything is read
    // or opened.
    if (sound.preset != juce::File() && resolvedPath (sound.preset) == resolvedPath (outFile))
        fail ("the output and the preset are the same file: " + quoted (outFile));
    sound.load();
    OutputTarget output (outFile, "output");

    auto processor = sound.makeProcessor();
    processor->prepareToPlay (rate, 512);
    sound.seedNoise (*processor);
    const auto response = FrequencyResponse::measure (*processor, rate);

    if (title.isEmpty())
    {
        // What was set, as far as it fits the plot's title line.
        title = "FB12 Tesselon";
        if (sound.presetName().isNotEmpty())
            title << " - " << sound.presetName();
        for (const auto& [id, value] : sound.values)
            title << (title.contains (":") ? ", " : ": ") << parameterInfo ((ParamIndex) parameterIndexOf (id)).name << " "
                  << juce::String (value);
        // A longer title keeps its first 83 characters, trimmed, plus an ellipsis, so it is 84
        // characters at most.
        if (title.length() > 84)
            title = title.substring (0, 83).trimEnd() + juce::String::fromUTF8 ("\xe2\x80\xa6");
    }
    // E.g. 48000 gives " (48 kHz)" and 44100 gives " (44.1 kHz)"; a title given by --title gets
    // the same suffix.
    title << " (" << juce::String (rate / 1000.0) << " kHz)";

    auto stream = output.open();
    bool written = false;
    if (kind == ".png")
    {
        const auto bytes = ResponsePlot::png (response, title);
        written = stream->write (bytes.getData(), bytes.getSize());
    }
    else
        written = stream->writeText (kind == ".svg" ? ResponsePlot::svg (response, title) : ResponsePlot::csv (response), false, false, nullptr);
    if (! written)
        fail ("cannot write output " + quoted (outFile));
    // The stream is released before commit.
    stream.reset();
    output.commit();
    std::cout << "response written to " << outFile.getFullPathName() << std::endl;
    return 0;
}
