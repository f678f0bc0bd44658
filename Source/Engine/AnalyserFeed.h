#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

// What the analyser hears, handed from the audio thread to the editor: the input and
// the output of each block, the channels summed to one, through a lock-free FIFO.
// Only while someone listens (the editor's analyser is open): otherwise the audio
// thread does no work for it at all, not even the copy. A block that finds the FIFO
// full (the reader fell behind) is left out whole.
class AnalyserFeed
{
public:
    // Frames the FIFO holds: a tenth of a second at 384 kHz, more than the reader
    // takes between two of its frames at any rate.
    static constexpr int capacity = 1 << 16;

    AnalyserFeed() : fifo (capacity), input ((size_t) capacity), output ((size_t) capacity) {}

    // Any thread. A reader that starts listening first drops what is left from before.
    void setListening (bool on) noexcept { listening.store (on, std::memory_order_release); }
    bool isListening() const noexcept { return listening.load (std::memory_order_acquire); }

    // The audio thread, around a block processed in place: the input before, the
    // output after (the same number of frames).
    template <typename Sample>
    void takeInput (const juce::AudioBuffer<Sample>& block, int numChannels) noexcept
    {
        pending = 0;
        if (! isListening())
            return;
        const int n = block.getNumSamples();
        if (fifo.getFreeSpace() < n)
            return;
        fifo.prepareToWrite (n, start1, size1, start2, size2);
        sumInto (input.data(), block, numChannels);
        pending = n;
    }

    template <typename Sample>
    void takeOutput (const juce::AudioBuffer<Sample>& block, int numChannels) noexcept
    {
        if (pending == 0 || block.getNumSamples() != pending)
            return;
        sumInto (output.data(), block, numChannels);
        fifo.finishedWrite (pending);
        pending = 0;
    }

    // The reader: up to maxFrames of input and output frames, oldest first.
    int read (float* inputFrames, float* outputFrames, int maxFrames) noexcept
    {
        int s1, n1, s2, n2;
        fifo.prepareToRead (maxFrames, s1, n1, s2, n2);
        std::copy_n (input.data() + s1, n1, inputFrames);
        std::copy_n (input.data() + s2, n2, inputFrames + n1);
        std::copy_n (output.data() + s1, n1, outputFrames);
        std::copy_n (output.data() + s2, n2, outputFrames + n1);
        fifo.finishedRead (n1 + n2);
        return n1 + n2;
    }
    int framesReady() const noexcept { return fifo.getNumReady(); }

private:
    template <typename Sample>
    void sumInto (float* ring, const juce::AudioBuffer<Sample>& block, int numChannels) const noexcept
    {
        const int channels = juce::jmin (numChannels, block.getNumChannels());
        const float scale = channels > 0 ? 1.0f / (float) channels : 0.0f;
        const auto fill = [&] (int ringStart, int count, int offset) {
            float* out = ring + ringStart;
            if (count == 0)
                return;
            if (channels == 0)
            {
                std::fill_n (out, count, 0.0f);
                return;
            }
            const Sample* first = block.getReadPointer (0, offset);
            for (int i = 0; i < count; ++i)
                out[i] = (float) first[i];
            for (int ch = 1; ch < channels; ++ch)
            {
                const Sample* x = block.getReadPointer (ch, offset);
                for (int i = 0; i < count; ++i)
                    out[i] += (float) x[i];
            }
            for (int i = 0; i < count; ++i)
                out[i] *= scale;
        };
        fill (start1, size1, 0);
        fill (start2, size2, size1);
    }

    std::atomic<bool> listening { false };
    juce::AbstractFifo fifo;
    std::vector<float> input, output;
    // The audio thread's block in flight: where its frames go, and how many.
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0, pending = 0;
};
