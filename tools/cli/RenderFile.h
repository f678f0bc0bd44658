#pragma once

#include "InputAudio.h"
#include "OutputFormat.h"
#include "OutputTarget.h"
#include "SoundSettings.h"

// What a render call asks for, for one file or many.
struct RenderOptions
{
    juce::File input, output, stateOut;
    SoundSettings sound;
    int blockSize = 512;
    bool doublePrecision = false;
    bool raw = false;
    bool matchLevel = false; // Match Level's compensation, as the plug-in applies it
    OutputFormat format = OutputFormat::wav;
    int bits = 32; // the output's: 32-bit float, or 24- or 16-bit PCM with dither
    // Many files: every input into a folder, each under its own name.
    juce::Array<juce::File> inputs;
    juce::File outputFolder;
    bool recursive = false, quiet = false;
    int jobs = 0; // files at once; 0: as many as the machine has cores

    bool isBatch() const noexcept { return outputFolder != juce::File(); }
};

struct Rendered
{
    juce::int64 frames = 0;
    double sampleRate = 0.0;
    float peak = 0.0f;
    int latency = 0;
    std::optional<double> matchDecibels; // with --match-level
    juce::String warning;
};

// Renders one opened input into one output as a host with delay compensation
// bounces it; throws CliError. `advance` hears each block's seconds of audio.
Rendered renderFile (InputAudio& in, const juce::File& outputFile, const RenderOptions& options, OutputTarget& output,
                     const std::function<void (double)>& advance, juce::MemoryBlock* state);
