// The feed from the audio thread to the analyser: the channels summed, only while
// someone listens.
#include "Engine/AnalyserFeed.h"

#include <gtest/gtest.h>

TEST (AnalyserFeed, HandsOnEachBlocksChannelsSummedOnlyWhileListening)
{
    AnalyserFeed feed;
    juce::AudioBuffer<double> block (2, 256);
    for (int i = 0; i < 256; ++i)
    {
        block.setSample (0, i, 0.5);
        block.setSample (1, i, 0.25);
    }
    feed.takeInput (block, 2);
    feed.takeOutput (block, 2);
    EXPECT_EQ (feed.framesReady(), 0); // nobody listens: nothing taken

    feed.setListening (true);
    feed.takeInput (block, 2); // stereo in
    block.applyGain (2.0);
    feed.takeOutput (block, 1); // mono out: the first channel
    std::vector<float> in (AnalyserFeed::capacity), out (AnalyserFeed::capacity);
    ASSERT_EQ (feed.read (in.data(), out.data(), AnalyserFeed::capacity), 256);
    EXPECT_FLOAT_EQ (in[100], 0.375f);
    EXPECT_FLOAT_EQ (out[100], 1.0f);

    // A reader that falls behind loses whole blocks, never the order of what it has.
    for (int b = 0; b < AnalyserFeed::capacity / 256 + 4; ++b)
    {
        feed.takeInput (block, 2);
        feed.takeOutput (block, 2);
    }
    EXPECT_EQ (feed.framesReady(), AnalyserFeed::capacity - 1 - (AnalyserFeed::capacity - 1) % 256);
}
