#include "RenderFile.h"
#include "CliError.h"
#include "Dither.h"
#include "Engine/LevelMatch.h"
#include "Engine/SignalPath.h"

// Renders one opened input into one output as a host with delay compensation
// bounces it; throws CliError. `advance` hears each block's seconds of audio.
Rendered renderFile (InputAudio& in, const juce::File& outputFile, const RenderOptions& o, OutputTarget& output,
                     const std::function<void (double)>& advance, juce::MemoryBlock* state)
{
    Rendered result;
    result.sampleRate = in.sampleRate;
    result.frames = in.length;
    result.warning = in.warning;

    auto processor = o.sound.makeProcessor();
    const auto set = in.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! processor->setBusesLayout (layout))
        fail ("the processor refused the channel layout");
    processor->setProcessingPrecision (o.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                         : juce::AudioProcessor::singlePrecision);
    processor->prepareToPlay (in.sampleRate, o.blockSize);
    o.sound.seedNoise (*processor);
    if (o.matchLevel)
    {
        // Measured before the first block, so the whole file has it from the start.
        auto& path = processor->getSignalPath();
        LevelMatch measurement;
        const auto match = measurement.measure (PathSetting::of (path), in.sampleRate);
        result.matchDecibels = match->gainDecibels;
        path.setLevelMatchGain (std::pow (10.0, match->gainDecibels / 20.0));
    }
    result.latency = processor->getLatencySamples();
    if (state != nullptr)
        processor->getStateInformation (*state);

    auto stream = output.open();
    auto& written = *stream;
    auto writer = createWriter (o.format, stream.get(), in.sampleRate, in.channels, o.bits);
    if (writer == nullptr)
        fail ("cannot create a " + nameOf (o.format) + " writer for " + quoted (outputFile));
    stream.release(); // the writer owns it now

    // Aligned with the input, as a host with delay compensation bounces it: the
    // first `latency` samples are dropped and as many more are rendered from silence.
    const juce::int64 skip = o.raw ? 0 : result.latency;
    const juce::int64 total = in.length + skip;
    juce::AudioBuffer<float> floatBlock (in.channels, o.blockSize);
    juce::AudioBuffer<double> doubleBlock (in.channels, o.blockSize);
    juce::MidiBuffer midi;
    // Integer output: each channel dithered with a generator of its own, seeded from
    // the noise seed where one is given.
    std::vector<Dither> dithers;
    std::vector<std::vector<int>> integers ((size_t) in.channels, std::vector<int> ((size_t) o.blockSize));
    if (o.bits < 32)
        for (int ch = 0; ch < in.channels; ++ch)
            dithers.emplace_back (o.bits, o.sound.seed.value_or (0) * 16 + ch + 1);

    for (juce::int64 pos = 0; pos < total; pos += o.blockSize)
    {
        const int n = (int) juce::jmin ((juce::int64) o.blockSize, total - pos);
        floatBlock.setSize (in.channels, n, false, false, true);
        floatBlock.clear();
        const int fromFile = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, in.length - pos);
        // What opened decodes: a failure now means the file changed under the render.
        if (fromFile > 0 && ! in.reader->read (&floatBlock, 0, fromFile, pos, true, true))
            fail ("cannot read " + quoted (in.file) + " at frame " + juce::String (pos) + ": it no longer decodes as it did when opened");

        if (o.doublePrecision)
        {
            doubleBlock.setSize (in.channels, n, false, false, true);
            doubleBlock.makeCopyOf (floatBlock, true);
            processor->processBlock (doubleBlock, midi);
            floatBlock.makeCopyOf (doubleBlock, true);
        }
        else
        {
            processor->processBlock (floatBlock, midi);
        }

        const int dropped = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, skip - pos);
        if (dropped < n)
        {
            bool wrote = false;
            if (dithers.empty())
                wrote = writer->writeFromAudioSampleBuffer (floatBlock, dropped, n - dropped);
            else
            {
                std::vector<const int*> channels;
                for (int ch = 0; ch < in.channels; ++ch)
                {
                    dithers[(size_t) ch].quantise (floatBlock.getReadPointer (ch, dropped), integers[(size_t) ch].data(), n - dropped);
                    channels.push_back (integers[(size_t) ch].data());
                }
                channels.push_back (nullptr);
                wrote = writer->write (channels.data(), n - dropped);
            }
            if (! wrote)
                fail ("cannot write output " + quoted (outputFile));
            for (int ch = 0; ch < in.channels; ++ch)
                result.peak = juce::jmax (result.peak, floatBlock.getMagnitude (ch, dropped, n - dropped));
        }
        if (advance)
            advance ((double) fromFile / in.sampleRate);
    }
    // The header with the final length (a device cannot go back to it), then
    // everything checked on the disk.
    if (! writer->flush() && ! output.isDevice())
        fail ("cannot write output " + quoted (outputFile));
    output.finish (written);
    return result;
}
