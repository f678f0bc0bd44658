// The whole signal path through the real processor.
#include "TestSupport.h"
#include "Engine/BlockNoDenormals.h"

using namespace testsupport;

namespace
{
// Sample rate for the rigs, the test signals and the model filters; a Rig built with another rate
// still gets sines computed at this one.
constexpr double fs = 48000.0;

// Rig owns one PluginProcessor and the block size and rate it will be prepared with. Tests set
// parameters first, then call prepare, then run or runAndTapBranchSum.
struct Rig
{
    // For one channel both buses switch to mono before any preparation. Any other count keeps the
    // processor's default layout. The rate is only stored here and is applied by prepare.
    explicit Rig (int channels = 2, int block = 512, double rate = fs) : blockSize (block)
    {
        if (channels == 1)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::mono());
            layout.outputBuses.add (juce::AudioChannelSet::mono());
            p.setBusesLayout (layout);
        }
        sampleRate = rate;
    }

    // Parameters set before this call are already in place when the processor prepares, which the
    // restored-bands test depends on.
    void prepare() { p.prepareToPlay (sampleRate, blockSize); }
    // Forwards to the shared setParameter helper with the enum id.
    void set (ParamIndex id, float v) { setParameter (p, id, v); }

    // Takes the buffer by value and processes the copy in place in blockSize chunks, so the
    // caller's input stays untouched for comparison.
    juce::AudioBuffer<double> run (juce::AudioBuffer<double> in)
    {
        processInBlocks (p, in, blockSize);
        return in;
    }

    // Records the branch sum of every block into one buffer.
    juce::AudioBuffer<double> runAndTapBranchSum (const juce::AudioBuffer<double>& in)
    {
        // tapped has the input's shape. The tap writes each block's n samples at the running
        // position, so after the run it lines up sample for sample with the input.
        juce::AudioBuffer<double> tapped (in.getNumChannels(), in.getNumSamples());
        int position = 0;
        // The lambda captures tapped and position by reference, so the tap must be cleared below
        // before this function returns; a later process call would otherwise write through
        // references to locals that no longer exist.
        p.getSignalPath().branchSumTap = [&] (const juce::AudioBuffer<double>& b, int n) {
            for (int ch = 0; ch < tapped.getNumChannels(); ++ch)
                tapped.copyFrom (ch, position, b, ch, 0, n);
            // position advances by each block's own length, whatever size the blocks have, so
            // consecutive blocks tile the buffer without gaps.
            position += n;
        };
        // The processed output is discarded; only the tapped branch sum is returned.
        run (in);
        p.getSignalPath().branchSumTap = nullptr;
        return tapped;
    }

    PluginProcessor p;
    int blockSize;
    double sampleRate;
};

// RMS from sample from to the end of channel ch. Tests pass half the length so that glides and
// ramps have settled, e.g. from 24000 of 48000 measures the last half second.
double rmsFrom (const juce::AudioBuffer<double>& b, int ch, int from)
{
    return b.getRMSLevel (ch, from, b.getNumSamples() - from);
}
} // namespace

// The check covers only samples 4800 to 9599, 100 to 200 ms at 48 kHz, and requires each to equal
// the input times sin(pi/4), about 0.7071, within 1e-12.
TEST (SignalPath, DefaultsGiveTheDryInputTimesSinPiOver4)
{
    Rig r;
    r.prepare();
    const auto in = makeNoise (2, 9600, 2, 0.4);
    const auto out = r.run (in);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 4800; i < 9600; ++i) // after the 50 ms mixer ramp
            ASSERT_NEAR (out.getSample (ch, i), in.getSample (ch, i) * std::sin (juce::MathConstants<double>::pi / 4.0), 1.0e-12);
}

// With Focus at 100 and all twelve bands muted, the branch sum must be the input times the sum of
// each shelf's gain minus one: (10^(-7/20) - 1) + (10^(7/20) - 1) = (0.4467 - 1) + (2.2387 - 1) ≈
// 0.6854. Only the last half second is compared.
TEST (SignalPath, FullTiltWithEveryBandMutedSumsTheShelfDifferences)
{
    Rig r;
    r.set (ParamIndex::Focus, 100.0f);
    for (int k = 0; k < 12; ++k)
        r.set (bandMuteParam (k), 1.0f);
    r.prepare();
    const auto in = makeNoise (2, 48000, 3, 0.3);
    const auto sum = r.runAndTapBranchSum (in);
    const double expected = std::pow (10.0, -7.0 / 20.0) - 1.0 + std::pow (10.0, 7.0 / 20.0) - 1.0;
    // Checks the arithmetic of expected itself before the per-sample comparison relies on it.
    EXPECT_NEAR (expected, 0.6854, 1.0e-4);
    // The shelves glide from pass-through to their designs; afterwards gain 1 shelves leave only the tilt.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 24000; i < 48000; ++i)
            ASSERT_NEAR (sum.getSample (ch, i), expected * in.getSample (ch, i), 1.0e-5);
}

// For each Q table and bands 0, 6 and 11, a sine at the band's centre, with only that band at
// level 1, passes through the branch sum at unity RMS within 0.2%. The measurement covers the last
// 24000 samples of channel 0.
TEST (SignalPath, BandAtLevelOnePassesItsCentreAtUnityForEveryQTable)
{
    for (auto table : { ParamIndex::QA, ParamIndex::QB, ParamIndex::QC })
    {
        for (int band : { 0, 6, 11 })
        {
            Rig r;
            // Split is switched off so that channel 0 carries every band; with split on, alternate
            // bands go to one side only, as the next test shows.
            r.set (ParamIndex::Split, 0.0f);
            r.set (table, 1.0f);
            r.set (bandGainParam (band), 1.0f);
            r.prepare();
            // centreFrequencies is indexed band + 1, so band 0 reads entry 1; qTableA is indexed
            // the same way further down.
            const double centre = Globals::centreFrequencies[(size_t) band + 1];
            const auto in = makeSine (2, 48000, centre, fs, 0.5);
            const auto sum = r.runAndTapBranchSum (in);
            EXPECT_NEAR (rmsFrom (sum, 0, 24000) / rmsFrom (in, 0, 24000), 1.0, 2.0e-3) << parameterInfo (table).name << " band " << band;
        }
    }
}

// In stereo with split on, band 0 reaches only the left and band 1 only the right. Without split
// both sides carry the band. In mono the split is ignored and the single channel carries band 1.
TEST (SignalPath, SplitSendsAlternateBandsToOneSideInStereoOnly)
{
    struct Case
    {
        int channels;
        bool split;
        int band;
        bool left, right;
    };
    const Case cases[] = {
        { 2, true, 0, true, false }, // 125 Hz: left only
        { 2, true, 1, false, true }, // 175 Hz: right only
        { 2, false, 0, true, true },
        { 2, false, 1, true, true },
        { 1, true, 1, true, false }, // mono ignores the split
    };
    for (const auto& c : cases)
    {
        // Rig(1) switches to mono buses before prepare.
        Rig r (c.channels);
        r.set (ParamIndex::Split, c.split ? 1.0f : 0.0f);
        r.set (bandGainParam (c.band), 1.0f);
        r.prepare();
        const auto in = makeSine (c.channels, 24000, Globals::centreFrequencies[(size_t) c.band + 1], fs, 0.5);
        const auto sum = r.runAndTapBranchSum (in);
        SCOPED_TRACE (juce::String (c.channels) + " channels, split " + juce::String ((int) c.split) + ", band " + juce::String (c.band));
        // A band at unity passing a 0.5 sine gives an RMS near 0.354, well above 0.1. A side the
        // band is kept from stays below that threshold.
        EXPECT_EQ (rmsFrom (sum, 0, 12000) > 0.1, c.left);
        // Channel 1 exists only in stereo.
        if (c.channels == 2)
        {
            EXPECT_EQ (rmsFrom (sum, 1, 12000) > 0.1, c.right);
        }
    }
}

TEST (SignalPath, StereoRunsEachChannelExactlyAsTheMonoPathDoes)
{
    // Stereo runs both channels through paired and vector loops; mono runs the
    // plain per-channel code. Without split and noise nothing couples the
    // channels, so each stereo channel must equal a mono render bit for bit, also
    // after the filter glides and the Air smoothers have settled.
    auto configure = [] (Rig& r) {
        r.set (ParamIndex::Split, 0.0f);
        for (int k = 0; k < Globals::numBands; ++k)
            r.set (bandGainParam (k), 0.5f + 0.04f * (float) k);
        r.set (ParamIndex::Foundation, 0.8f);
        r.set (ParamIndex::HighBloom, 0.6f);
        r.set (ParamIndex::Focus, 50.0f);
        r.set (ParamIndex::AirOn, 1.0f);
        r.set (ParamIndex::AirFreq, 9000.0f);
        r.set (ParamIndex::AirRes, 0.6f);
        r.set (ParamIndex::DepthOn, 1.0f);
        r.set (ParamIndex::DepthFreq, 60.0f);
        r.set (ParamIndex::DepthRes, 0.5f);
        r.set (ParamIndex::TimeLOn, 1.0f);
        r.set (ParamIndex::TimeROn, 1.0f);
        r.set (ParamIndex::TimeL, 12.0f);
        r.set (ParamIndex::TimeR, 12.0f);
        r.set (ParamIndex::Density, 0.7f);
        r.set (ParamIndex::TX, 3.0f);
        r.prepare();
    };

    Rig stereo (2);
    configure (stereo);
    // 72000 samples is 1.5 s at 48 kHz.
    const auto in = makeNoise (2, 72000, 21, 0.5);
    const auto out = stereo.run (in);

    for (int ch = 0; ch < 2; ++ch)
    {
        // For each channel a fresh mono rig, configured the same way, processes that channel
        // alone. The difference must be exactly 0.0, with no tolerance.
        Rig mono (1);
        configure (mono);
        juce::AudioBuffer<double> monoIn (1, in.getNumSamples());
        monoIn.copyFrom (0, 0, in, ch, 0, in.getNumSamples());
        const auto monoOut = mono.run (monoIn);
        double worst = 0.0;
        for (int i = 0; i < in.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (out.getSample (ch, i) - monoOut.getSample (0, i)));
        EXPECT_EQ (worst, 0.0) << "channel " << ch;
    }
}

// The Grain noise is isolated by rendering the same input with and without it and taking the
// largest sample difference. That difference must lie between half the bound and the bound, plus
// 1e-6 relative slack, or be exactly zero when the bound is zero.
TEST (SignalPath, FloorNoiseFollowsTheInputLevelWithinItsBounds)
{
    struct Case
    {
        float deltaVol;
        double inputPeak;
        double bound;
    };
    // base = 2 × 0.01 × 0.0025 = 5e-5. For +12 dB the bound is scaled by 10^(12/20) ≈ 3.981 twice,
    // giving about 7.92e-4; -6 dB keeps base, and zero input allows no noise at all.
    const double base = 2.0 * 0.01 * 0.0025; // 2 x (-40 dB) x level
    const Case cases[] = {
        { 0.0f, 0.0, 0.0 },
        { 0.0f, 1.0, base },
        { -6.0f, 1.0, base },
        { 12.0f, 1.0, base * std::pow (10.0, 12.0 / 20.0) * std::pow (10.0, 12.0 / 20.0) }, // -28 dB, then the wet level
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.deltaVol) + " dB, peak " + juce::String (c.inputPeak));
        auto render = [&] (bool noise) {
            Rig r;
            r.set (ParamIndex::ParDelta, 1.0f);
            r.set (ParamIndex::Blend, 1.0f);
            r.set (ParamIndex::DeltaVol, c.deltaVol);
            r.set (ParamIndex::Grain, noise ? 1.0f : 0.0f);
            r.prepare();
            juce::AudioBuffer<double> in (2, 4096);
            in.clear();
            // Each impulse lands at the start of a 512-sample block on channel 0 only. Channel 1
            // stays zero but is still compared, so noise on either channel counts.
            for (int i = 0; i < 4096; i += 512)
                in.setSample (0, i, c.inputPeak); // every block peaks at the given level on channel 0
            return r.run (in);
        };
        const auto withNoise = render (true);
        const auto without = render (false);
        double largest = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 4096; ++i)
                largest = std::max (largest, std::abs (withNoise.getSample (ch, i) - without.getSample (ch, i)));
        EXPECT_LE (largest, c.bound * (1.0 + 1.0e-6));
        if (c.bound > 0.0)
        {
            EXPECT_GT (largest, 0.5 * c.bound);
        }
        else
            EXPECT_EQ (largest, 0.0);
    }
}

// With ParDelta and Blend at 1, the outputs without and with PolarityFlip must sum to twice the
// input within 1e-12. So the flip only changes the sign of what is added to the input. The last
// check ensures that added part is not zero.
TEST (SignalPath, ParallelModeWithPolarityFlipSubtractsTheWetSignal)
{
    auto render = [] (bool flip) {
        Rig r;
        r.set (ParamIndex::ParDelta, 1.0f);
        r.set (ParamIndex::Blend, 1.0f);
        r.set (ParamIndex::Band500, 0.9f);
        r.set (ParamIndex::Density, 0.5f);
        r.set (ParamIndex::PolarityFlip, flip ? 1.0f : 0.0f);
        r.prepare();
        return r.run (makeNoise (2, 8192, 9, 0.3));
    };
    const auto plus = render (false), minus = render (true);
    // This is regenerated with the same seed rather than taken from render, so the test relies on
    // makeNoise being deterministic for a given seed.
    const auto in = makeNoise (2, 8192, 9, 0.3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8192; ++i)
            ASSERT_NEAR (plus.getSample (ch, i) + minus.getSample (ch, i), 2.0 * in.getSample (ch, i), 1.0e-12);
    EXPECT_GT (maxAbsDifference (plus, in), 0.01);
}

// With Bypass on, the output must equal the input shifted by the reported latency exactly, doubles
// compared with ASSERT_EQ. The latency is 0 without oversampling and 20 with it. Band1000 at 1
// makes a path that was not bypassed differ.
TEST (SignalPath, BypassOutputsTheInputDelayedByTheLatency)
{
    for (bool oversampled : { false, true })
    {
        Rig r;
        r.set (ParamIndex::Bypass, 1.0f);
        r.set (ParamIndex::Band1000, 1.0f);
        r.set (ParamIndex::OsOn, oversampled ? 1.0f : 0.0f);
        r.prepare();
        // The first latency samples are not compared; they hold whatever preceded the input.
        const int latency = oversampled ? 20 : 0;
        EXPECT_EQ (r.p.getLatencySamples(), latency);
        const auto in = makeNoise (2, 2048, 4);
        const auto out = r.run (in);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = latency; i < 2048; ++i)
                ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i - latency));
    }
}

// For six rates, every on/off and type combination must report the expected latency at once,
// select the expected oversampler after a run, and set both dry delays to that latency. Off gives
// 0 and index 0 for every type. Type 0 gives 20 samples, and type 1 uses index 1.
TEST (Oversampling, LatencyForEverySettingAndRate)
{
    const double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    for (double rate : rates)
    {
        Rig r (2, 512, rate);
        r.prepare();
        // Framework oversampler latencies, by factor, for this rate.
        auto frameworkLatency = [&] (int index) { return (int) r.p.getSignalPath().oversamplers[(size_t) index]->getLatencyInSamples(); };
        // Type 2 resolves to index 3 at up to 48 kHz and to 2 at 88.2 or 96 kHz. Every other rate
        // listed here gives 1, e.g. 176400 Hz uses oversamplers[1].
        const int type2Index = rate <= 48000.0 ? 3 : (rate >= 88200.0 && rate <= 96000.0 ? 2 : 1);

        struct Case
        {
            bool on;
            float type;
            int index;
            int latency;
        };
        const Case cases[] = {
            { false, 0.0f, 0, 0 },
            { false, 1.0f, 0, 0 },
            { false, 2.0f, 0, 0 },
            { true, 0.0f, 0, 20 },
            { true, 1.0f, 1, frameworkLatency (1) },
            { true, 2.0f, type2Index, frameworkLatency (type2Index) },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, OS " + juce::String ((int) c.on) + " type " + juce::String (c.type));
            // One rig serves all cases in order, so each case switches over from the previous
            // case's setting.
            r.set (ParamIndex::OsOn, c.on ? 1.0f : 0.0f);
            r.set (ParamIndex::OsType, c.type);
            // The message thread reports the latency at once; the audio fades out on
            // the old path and in on the new one within a few blocks.
            EXPECT_EQ (r.p.getLatencySamples(), c.latency);
            // Eight blocks of 512 let the switch finish before the index and the delays are read.
            r.run (juce::AudioBuffer<double> (2, 4096));
            EXPECT_EQ (r.p.getSignalPath().oversamplerIndex, c.index);
            for (int side = 0; side < 2; ++side)
                EXPECT_EQ ((int) r.p.getSignalPath().dryDelay.delayLength[side], c.latency);
        }
        // Type 2's oversampler must add latency at every rate, so its case differs from the off
        // cases.
        EXPECT_GT (frameworkLatency (type2Index), 0);
    }
}

// An OsOn change set from another thread must not change the reported latency there. Only the
// processor's timer callback, called here by hand with id 1, publishes 20 and notifies listeners
// with latencyChanged.
TEST (Oversampling, LatencyChangedOffTheMessageThreadIsReportedByTheMessageThreadTimer)
{
    Rig r;
    r.prepare();
    struct Listener : juce::AudioProcessorListener
    {
        int latencyChanges = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { latencyChanges += d.latencyChanged ? 1 : 0; }
    } listener;
    r.p.addListener (&listener);

    // The thread is joined before the checks, so the parameter change has fully happened.
    std::thread automation ([&] { r.set (ParamIndex::OsOn, 1.0f); });
    automation.join();
    EXPECT_EQ (r.p.getLatencySamples(), 0); // not reported from that thread
    r.p.timerCallback (1);                  // the processor's latency timer, on the message thread
    EXPECT_EQ (r.p.getLatencySamples(), 20);
    EXPECT_GE (listener.latencyChanges, 1);
    r.p.removeListener (&listener);
}

TEST (SignalPath, OversampledPathsKeepTheDryAndWetAligned)
{
    // Parallel mode with polarity flip and a silent wet path leaves only the delayed dry.
    for (float type : { 0.0f, 1.0f, 2.0f })
    {
        Rig r;
        r.set (ParamIndex::OsOn, 1.0f);
        r.set (ParamIndex::OsType, type);
        r.set (ParamIndex::Band1000, 1.0f);
        r.set (ParamIndex::ParDelta, 1.0f);
        r.set (ParamIndex::Blend, 1.0f);
        r.prepare();
        // Uses whatever latency the chosen type reports, so each type is checked against its own
        // delay.
        const int latency = r.p.getLatencySamples();
        const auto in = makeSine (2, 48000, 1000.0, fs, 0.25);
        const auto out = r.run (in);
        // dry + wet where the wet is the 1 kHz band at unity: about twice the delayed input.
        double err = 0.0;
        for (int i = 24000; i < 48000; ++i)
            err = std::max (err, std::abs (out.getSample (0, i) - 2.0 * in.getSample (0, i - latency)));
        EXPECT_LT (err, 0.02) << "type " << type << ", latency " << latency;
    }
}

TEST (SignalPath, BandsRestoredBeforePreparationSoundFromTheFirstSample)
{
    // A project restored before playback: the band levels are set before the first
    // preparation and must not ramp up from silence afterwards.
    const std::pair<int, float> levels[] = { { 2, 0.5f }, { 6, 0.8f }, { 11, 1.0f } };
    Rig rig;
    for (auto [band, level] : levels)
        rig.set (bandGainParam (band), level);
    rig.set (ParamIndex::Split, 0.0f);
    rig.prepare();
    const auto input = makeNoise (2, 4800, 21, 0.5);
    const auto tapped = rig.runAndTapBranchSum (input);

    // The exact model: each band a constant gain and its two biquads; the shelves at
    // unity cancel exactly; table A is selected by default.
    using Duplicator = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<double>, juce::dsp::IIR::Coefficients<double>>;
    juce::AudioBuffer<double> model (2, input.getNumSamples());
    model.clear();
    for (auto [band, level] : levels)
    {
        // Each band is modelled as its level gain followed by the skirt and sharpness biquads in
        // series, with a0 normalised to 1, using entry band + 1 of the centre and Q tables.
        const auto design = FilterBankDesign::designBand (Globals::centreFrequencies[(size_t) band + 1], Globals::qTableA[band + 1], fs);
        Duplicator skirt, sharp;
        *skirt.state = juce::dsp::IIR::Coefficients<double> (design.skirt.b0, design.skirt.b1, design.skirt.b2, 1.0, design.skirt.a1, design.skirt.a2);
        *sharp.state = juce::dsp::IIR::Coefficients<double> (design.sharpness.b0, design.sharpness.b1, design.sharpness.b2, 1.0, design.sharpness.a1, design.sharpness.a2);
        skirt.prepare ({ fs, (juce::uint32) input.getNumSamples(), 2 });
        sharp.prepare ({ fs, (juce::uint32) input.getNumSamples(), 2 });
        juce::AudioBuffer<double> branch;
        branch.makeCopyOf (input);
        branch.applyGain ((double) level);
        juce::dsp::AudioBlock<double> block (branch);
        skirt.process (juce::dsp::ProcessContextReplacing<double> (block));
        sharp.process (juce::dsp::ProcessContextReplacing<double> (block));
        for (int ch = 0; ch < 2; ++ch)
            model.addFrom (ch, 0, branch, ch, 0, branch.getNumSamples());
    }
    // The 1e-6 limit holds over all 4800 samples, including the very first. A ramp from silence
    // would leave the early samples well below the model.
    EXPECT_LT (maxAbsDifference (tapped, model), 1.0e-6);
}

TEST (SignalPath, RunsHeadlessWithTheSamplesThePluginGives)
{
    // The engine alone, fed the values the plug-in's parameters hold, gives the plug-in's
    // output sample for sample: nothing of the sound lives in the frame.
    Rig rig (2, 256);
    for (auto [id, v] : {
             std::pair { ParamIndex::Band1000, 0.8f },
             { ParamIndex::Focus, 35.0f },
             { ParamIndex::AirOn, 1.0f },
             { ParamIndex::TimeLOn, 1.0f },
             { ParamIndex::Density, 0.7f },
             { ParamIndex::Grain, 1.0f },
             { ParamIndex::OsOn, 1.0f },
         })
        rig.set (id, v);
    rig.prepare();
    // Grain is on, so after prepare both noise generators get seed 5; without that the outputs
    // could not match bit for bit.
    rig.p.getSignalPath().grainNoise->setSeed (5);

    SignalPath engine (2, 2);
    // Every mirrored parameter value is copied into the engine before prepare, so the engine
    // starts from the same settings.
    for (int i = 0; i < numParameters; ++i)
        engine.setValue ((ParamIndex) i, rig.p.getMirror ((ParamIndex) i));
    engine.prepare (fs, 256);
    engine.grainNoise->setSeed (5);
    // OsOn was copied, so both must report the same latency.
    EXPECT_EQ (engine.latencySamples(), rig.p.getLatencySamples());

    const auto input = makeNoise (2, 4000, 3);
    const auto fromPlugin = rig.run (input);
    auto fromEngine = input;
    // Processes in the same 256-sample blocks as the rig.
    forEachBlock (fromEngine, 256, [&] (juce::AudioBuffer<double>& block, int) { engine.process (block); });
    EXPECT_EQ (maxAbsDifference (fromPlugin, fromEngine), 0.0);
    // Guards against both outputs being silent, which would make the equality meaningless.
    EXPECT_GT (fromEngine.getRMSLevel (0, 0, 4000), 0.01);
}

#if defined(__SSE2__) || defined(_M_X64)
TEST (SignalPath, FlushesDenormalsInsideABlockAndLeavesTheHostsModeAsItFound)
{
    // Inside a block denormals flush to zero (every output bit depends on it); the host's
    // own setting is back afterwards, whether it had the flags set or not. (The low six
    // bits are sticky exception flags that any arithmetic sets, not settings.)
    constexpr auto flushFlags = BlockNoDenormals::flushFlags;
    // The mask drops the low six bits so only the settings are compared.
    constexpr std::uint64_t settings = ~std::uint64_t { 0x3f };
    const auto hostMode = BlockNoDenormals::readControl();
    SignalPath engine (2, 2);
    engine.prepare (fs, 64);
    std::uint64_t seenInside = 0;
    engine.branchSumTap = [&] (const juce::AudioBuffer<double>&, int) { seenInside = BlockNoDenormals::readControl(); };
    auto audio = makeNoise (2, 64, 1);
    // The buffer refers to audio's memory, so each process call works on the same channel storage;
    // only the control word is under test.
    juce::AudioBuffer<double> block (audio.getArrayOfWritePointers(), 2, 0, 64);

    // The two starting modes are the host's mode with the flush bits cleared and the same mode
    // with them set.
    for (const auto before : { hostMode & ~flushFlags, hostMode | flushFlags })
    {
        BlockNoDenormals::writeControl (before);
        seenInside = 0;
        engine.process (block);
        const auto after = BlockNoDenormals::readControl();
        // The host mode is restored before the checks, so a failed expectation leaves the mode as
        // later tests expect.
        BlockNoDenormals::writeControl (hostMode);
        // The tap runs inside process, so seenInside holds the control word in the middle of a
        // block.
        EXPECT_EQ (seenInside & flushFlags, flushFlags);
        EXPECT_EQ (after & settings, before & settings);
    }
}
#endif
