#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// The file to render, opened with every check a user's mistake needs: it exists, it
// is audio the renderer can decode, mono or stereo, at a sensible rate.
struct InputAudio
{
    static constexpr double minimumRate = 8000.0, maximumRate = 384000.0;

    juce::File file;
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 length = 0; // frames to render: what the file really holds
    int channels = 0;
    double sampleRate = 0.0;
    juce::String warning; // set when the header claims more frames than the file holds

    static InputAudio open (const juce::File& file, juce::AudioFormatManager& formats);
};
