// The analyser's reading: a sine reads its level at its frequency at every rate,
// silence reads the floor, and non-finite samples leave no trace once clean ones
// have filled the window.
#include "DSP/Analysis/FftAnalyser.h"
#include "Engine/AnalyserFeed.h"
#include "Engine/ResponseCurve.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
const auto displayed = ResponseCurve::logFrequencies (256);

std::vector<float> sine (double hz, double rate, int count, float amplitude)
{
    std::vector<float> x ((size_t) count);
    for (int n = 0; n < count; ++n)
        x[(size_t) n] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * n / rate);
    return x;
}

// The reading at the display point nearest to hz and the highest anywhere.
std::pair<float, float> readingAt (const FftAnalyser& a, double hz)
{
    size_t nearest = 0;
    for (size_t i = 0; i < displayed.size(); ++i)
        if (std::abs (std::log (displayed[i] / hz)) < std::abs (std::log (displayed[nearest] / hz)))
            nearest = i;
    // The sixth of an octave around a point holds the sine from its neighbours too.
    float near = FftAnalyser::floorDecibels;
    for (size_t i = nearest > 0 ? nearest - 1 : 0; i <= std::min (displayed.size() - 1, nearest + 1); ++i)
        near = std::max (near, a.decibels()[i]);
    return { near, *std::max_element (a.decibels().begin(), a.decibels().end()) };
}
} // namespace

TEST (FftAnalyser, ASineReadsItsLevelAtItsFrequencyAtEveryRate)
{
    for (const double rate : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
        for (const double hz : { 40.0, 997.0, 3000.0, 15000.0 })
        {
            if (hz >= 0.45 * rate)
                continue;
            SCOPED_TRACE (std::to_string (rate) + " Hz rate, sine at " + std::to_string (hz));
            FftAnalyser a;
            a.prepare (rate, displayed);
            const auto x = sine (hz, rate, 2 * a.fftSize(), 0.5f);
            a.push (x.data(), (int) x.size());
            a.update (0.0);
            const auto [near, highest] = readingAt (a, hz);
            EXPECT_NEAR (near, -6.02f, 1.0f);
            EXPECT_NEAR (highest, -6.02f, 1.0f);
        }
}

TEST (FftAnalyser, SilenceReadsTheFloorAndNonFiniteSamplesPassWithTheWindow)
{
    FftAnalyser a;
    a.prepare (48000.0, displayed);
    const std::vector<float> silence (8192, 0.0f);
    a.push (silence.data(), (int) silence.size());
    a.update (1.0);
    for (float level : a.decibels())
        EXPECT_EQ (level, FftAnalyser::floorDecibels);

    // A block of NaN and infinities, then clean samples.
    std::vector<float> broken (512, std::numeric_limits<float>::quiet_NaN());
    broken[7] = std::numeric_limits<float>::infinity();
    a.push (broken.data(), (int) broken.size());
    a.update (0.03);
    for (float level : a.decibels())
        EXPECT_TRUE (std::isfinite (level));
    const auto x = sine (997.0, 48000.0, a.fftSize(), 0.5f);
    a.push (x.data(), (int) x.size());
    a.update (10.0); // long enough for anything held from before to have fallen away
    EXPECT_NEAR (readingAt (a, 997.0).second, -6.02f, 1.0f);
}
