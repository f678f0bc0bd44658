// The audio thread allocates nothing (with the analyser listening or not), survives
// non-finite input and stays stable at every rate and extreme setting.
#include "TestSupport.h"
#include "Editor/PluginEditor.h"
#include "Engine/AnalyserFeed.h"
#if FB12_COUNT_ALLOCATIONS
#include "AllocationCounter.h"
#endif

using namespace testsupport;

namespace
{
struct Configuration
{
    const char* name;
    ParameterValues settings;
};

std::vector<Configuration> configurations()
{
    return {
        { "defaults", {} },
        { "bypass", { { ParamIndex::Bypass, 1.0f } } },
        { "os type 0", { { ParamIndex::OsOn, 1.0f }, { ParamIndex::OsType, 0.0f }, { ParamIndex::Density, 0.8f } } },
        { "os type 1", { { ParamIndex::OsOn, 1.0f }, { ParamIndex::OsType, 1.0f }, { ParamIndex::Density, 0.8f } } },
        { "os type 2", { { ParamIndex::OsOn, 1.0f }, { ParamIndex::OsType, 2.0f }, { ParamIndex::Density, 0.8f } } },
        { "noise", { { ParamIndex::Grain, 1.0f } } },
        { "air and depth", { { ParamIndex::AirOn, 1.0f }, { ParamIndex::AirRes, 1.0f }, { ParamIndex::DepthOn, 1.0f }, { ParamIndex::DepthRes, 1.0f } } },
        { "delays", { { ParamIndex::TimeLOn, 1.0f }, { ParamIndex::TimeROn, 1.0f }, { ParamIndex::TimeL, 99.0f } } },
        { "parallel", { { ParamIndex::ParDelta, 1.0f }, { ParamIndex::PolarityFlip, 1.0f }, { ParamIndex::Focus, -100.0f } } },
    };
}

void apply (PluginProcessor& p, const Configuration& c)
{
    for (auto& [id, v] : c.settings)
        setParameter (p, id, v);
}
} // namespace

// With the editor's response overlay open too: the analyser's feed takes each block.
TEST (RealTimeSafety, ProcessBlockNeverAllocates)
{
#if ! FB12_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting needs glibc";
#else
    for (const bool overlayOpen : { false, true })
        for (const auto& config : configurations())
        {
            SCOPED_TRACE (config.name + std::string (overlayOpen ? ", overlay open" : ""));
            PluginProcessor p;
            apply (p, config);
            // Parameters are applied before prepareToPlay, so the processor is prepared with the
            // configuration already in place.
            p.prepareToPlay (48000.0, 512);
            std::unique_ptr<PluginEditor> editor;
            if (overlayOpen)
            {
                // The editor is built and its overlay opened before counting starts, so their
                // allocations are not counted. The assert makes sure the menu result really opened
                // the overlay; otherwise the final analyser check would test nothing.
                editor = std::make_unique<PluginEditor> (p);
                editor->handleMenuResult (PluginEditor::menuResponse);
                ASSERT_TRUE (editor->responseOverlay.isOpen());
            }
            // Every buffer and the noise input are made before the counter exists, so only work
            // inside the block loop can raise the count.
            juce::AudioBuffer<float> f (2, 512);
            juce::AudioBuffer<double> d (2, 512);
            juce::MidiBuffer midi;
            auto input = makeNoise (2, 512, 1, 0.5);
            // The IDs as the host passes them, made before counting.
            const auto focus = parameterIdOf (ParamIndex::Focus), qB = parameterIdOf (ParamIndex::QB),
                       osType = parameterIdOf (ParamIndex::OsType);

            // Counts allocations from here until count() is read after the loop. This includes the
            // parameter calls and the smaller views made inside the loop.
            allocation::ScopedAllocationCount counter;
            for (int block = 0; block < 20; ++block)
            {
                // Processing works in place, so the float buffer is refilled from the same noise
                // before each block.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        f.setSample (ch, i, (float) input.getSample (ch, i));
                juce::ignoreUnused (p.getBypassParameter()); // hosts ask on every block
                p.processBlock (f, midi);
                // With avoidReallocating set and equal sizes, the copy reuses d's storage instead
                // of allocating.
                d.makeCopyOf (input, true);
                p.processBlock (d, midi);
                // Smaller blocks, and a parameter change handled on this thread.
                juce::AudioBuffer<double> view (d.getArrayOfWritePointers(), 2, 0, 100 + block);
                p.processBlock (view, midi);
                // Focus steps through 0 to 19, QB toggles between 0 and 1, and OsType cycles 0, 1,
                // 2. A change of oversampling type on this thread must allocate nothing either.
                p.parameterChanged (focus, (float) block);
                p.parameterChanged (qB, (float) (block % 2));
                p.parameterChanged (osType, (float) (block % 3));
            }
            EXPECT_EQ (counter.count(), 0u);
            // Open, the analyser heard every block; closed, nothing at all.
            EXPECT_EQ (p.analyserFeed().framesReady() > 0, overlayOpen);
        }
#endif
}

// For every configuration and three poison values (NaN, infinity, 1e300), one bad sample in an
// otherwise noisy block must not leave the output non-finite or silent afterwards.
TEST (RealTimeSafety, NonFiniteInputDoesNotSilenceThePlugInForGood)
{
    for (const auto& config : configurations())
    {
        for (double poison : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1.0e300 })
        {
            SCOPED_TRACE (juce::String (config.name) + " " + juce::String (poison));
            PluginProcessor p;
            apply (p, config);
            // Set after apply, so it overrides whatever the configuration chose.
            setParameter (p, ParamIndex::ParDelta, 1.0f); // keep the dry path audible
            p.prepareToPlay (48000.0, 256);

            auto burst = makeNoise (2, 256, 3);
            // A single poisoned sample, on channel 0 at index 17 of the 256-sample burst.
            burst.setSample (0, 17, poison);
            processInBlocks (p, burst, 256);

            // 48000 samples at 48 kHz is one second of a 0.3-amplitude sine.
            auto clean = makeSine (2, 48000, 440.0, 48000.0, 0.3);
            processInBlocks (p, clean, 256);
            double worst = 0.0;
            bool finite = true;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < clean.getNumSamples(); ++i)
                    finite = finite && std::isfinite (clean.getSample (ch, i));
            EXPECT_TRUE (finite);
            // Only the second half of channel 0 (samples 24000 to 47999) is measured, which leaves
            // the first half-second to recover. A clean 0.3 sine has an RMS of about 0.21, well
            // above the 0.1 threshold.
            worst = clean.getRMSLevel (0, 24000, 24000);
            EXPECT_GT (worst, 0.1);
        }
    }
}

TEST (RealTimeSafety, EveryRateAndBlockSizeStaysAudibleWithControlsAtTheirExtremes)
{
    struct Case
    {
        double rate;
        int block;
    };
    // Thirteen cases, from 8 kHz to 384 kHz at 512-sample blocks, plus 65536-sample blocks at two
    // rates. With three settings each, that makes 39 runs.
    const Case cases[] = {
        { 8000.0, 512 },
        { 11025.0, 512 },
        { 22050.0, 512 },
        { 32000.0, 512 },
        { 44100.0, 512 },
        { 48000.0, 512 },
        { 88200.0, 512 },
        { 96000.0, 512 },
        { 176400.0, 512 },
        { 192000.0, 512 },
        { 384000.0, 512 },
        { 384000.0, 65536 },
        { 44100.0, 65536 },
    };
    enum class Setting
    {
        minimum,
        maximum,
        bandsAndShelves
    };
    for (const auto& c : cases)
    {
        for (auto setting : { Setting::minimum, Setting::maximum, Setting::bandsAndShelves })
        {
            SCOPED_TRACE (juce::String (c.rate) + " Hz, blocks of " + juce::String (c.block) + ", setting "
                          + juce::String ((int) setting));
            PluginProcessor p;
            if (setting == Setting::bandsAndShelves)
            {
                // Every band and both shelves fully up, heard through the wet path alone
                // (the saturation would hide a band that runs away).
                for (int k = 0; k < Globals::numBands; ++k)
                    setParameter (p, bandGainParam (k), 1.0f);
                setParameter (p, ParamIndex::Foundation, 1.0f);
                setParameter (p, ParamIndex::HighBloom, 1.0f);
                setParameter (p, ParamIndex::Blend, 1.0f);
            }
            else
            {
                // Every band, shelf and filter at its extreme; the bands stay unmuted.
                for (int i = 0; i < numParameters; ++i)
                {
                    // The table is indexed in ParamIndex order, and it supplies each parameter's
                    // own minimum and maximum.
                    const auto& info = parameterTable()[(size_t) i];
                    // Relies on the mute parameters lying contiguously in the enumeration from
                    // Mute125 to Mute5600.
                    const bool isMute = i >= (int) ParamIndex::Mute125 && i <= (int) ParamIndex::Mute5600;
                    // Bypass is skipped so the processing chain actually runs, and the mutes keep
                    // their defaults so no band is silenced.
                    if ((ParamIndex) i != ParamIndex::Bypass && ! isMute)
                        setParameter (p, (ParamIndex) i, setting == Setting::maximum ? info.maximum : info.minimum);
                }
                // Forced on after the loop, so even the minimum setting runs through the
                // oversampler.
                setParameter (p, ParamIndex::OsOn, 1.0f);
            }
            p.prepareToPlay (c.rate, c.block);
            // (int) c.rate samples is one second at each rate, for example 8000 samples at 8 kHz.
            // At 65536-sample blocks that second is shorter than one block.
            auto in = makeNoise (2, (int) c.rate, 5, 0.5); // one second
            processInBlocks (p, in, c.block);
            double peak = 0.0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < in.getNumSamples(); ++i)
                {
                    // The float cast also catches doubles too large for float, since they turn
                    // into infinity. ASSERT stops at the first bad sample rather than reporting
                    // thousands.
                    ASSERT_TRUE (std::isfinite ((float) in.getSample (ch, i)));
                    peak = std::max (peak, std::abs (in.getSample (ch, i)));
                }
            EXPECT_LT (peak, 100.0); // Main Out and Delta Vol at +12 dB each
            // Not silenced: the second half of every channel still carries the noise.
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_GT (in.getRMSLevel (ch, in.getNumSamples() / 2, in.getNumSamples() / 2), 0.05);
        }
    }
}

TEST (RealTimeSafety, EveryBlockSizeGivesTheSameOutputAsOneBigBlock)
{
    // Each render uses a fresh processor with the same settings and the same noise (6000 samples,
    // seed 8, level 0.4), so only the block size differs between calls.
    auto render = [] (int blockSize) {
        PluginProcessor p;
        setParameter (p, ParamIndex::Band350, 0.9f);
        setParameter (p, ParamIndex::Band4000, 0.6f);
        setParameter (p, ParamIndex::Foundation, 0.5f);
        setParameter (p, ParamIndex::HighBloom, 0.5f);
        setParameter (p, ParamIndex::Focus, 30.0f);
        setParameter (p, ParamIndex::Density, 0.7f);
        setParameter (p, ParamIndex::AirOn, 1.0f);
        setParameter (p, ParamIndex::AirRes, 0.7f);
        setParameter (p, ParamIndex::DepthOn, 1.0f);
        setParameter (p, ParamIndex::OsOn, 1.0f);
        // Prepared for 512 samples; every block size tried below is no larger.
        p.prepareToPlay (48000.0, 512);
        auto in = makeNoise (2, 6000, 8, 0.4);
        processInBlocks (p, in, blockSize);
        return in;
    };
    // Filters snap states below 1e-8 to zero at the end of each block, so tiny
    // block-size-dependent differences (far below -120 dB) are expected.
    const auto reference = render (512);
    // Sizes of 1 and odd primes put block boundaries at as many different places as possible. A
    // difference under 1e-6 is below -120 dB.
    for (int blockSize : { 1, 2, 3, 7, 64, 100, 255, 511 })
        EXPECT_LT (maxAbsDifference (render (blockSize), reference), 1.0e-6) << "block " << blockSize;
}
