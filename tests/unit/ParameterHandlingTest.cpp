// What parameter changes do to the DSP objects, applied at the next block.
#include "TestSupport.h"

using namespace testsupport;

namespace
{
// Pushes one silent stereo block of 8 samples through the processor. Parameter changes made with
// setParameter reach the DSP objects only when a block is processed, so each change below is
// followed by this before any DSP field is read.
void runOneBlock (PluginProcessor& p)
{
    juce::AudioBuffer<double> b (2, 8);
    b.clear();
    juce::MidiBuffer midi;
    p.processBlock (b, midi);
}

// Prepares at the given rate with a 512-sample maximum block and hands back the same processor.
// The rate defaults to 44100 Hz, and the delay figures in the tests below are derived from it.
PluginProcessor& prepared (PluginProcessor& p, double rate = 44100.0)
{
    p.prepareToPlay (rate, 512);
    return p;
}
} // namespace

// Ten parameters change before a single block, so this also checks that one block applies all of
// them rather than only the last one set.
TEST (ParameterHandling, DerivedSettingsReachTheDspObjectsByTheNextBlock)
{
    PluginProcessor p;
    prepared (p);
    setParameter (p, ParamIndex::AirFreq, 12000.0f);
    setParameter (p, ParamIndex::AirRes, 0.5f);
    setParameter (p, ParamIndex::DepthRes, 1.0f);
    setParameter (p, ParamIndex::DepthFreq, 40.0f);
    setParameter (p, ParamIndex::Foundation, 1.0f);
    setParameter (p, ParamIndex::HighBloom, 1.0f);
    setParameter (p, ParamIndex::TimeL, 99.0f);
    setParameter (p, ParamIndex::Density, 0.4f);
    setParameter (p, ParamIndex::Band2800, 0.3f);
    setParameter (p, ParamIndex::Blend, 0.25f);
    runOneBlock (p);

    const auto& engine = p.getSignalPath();
    // The left and right air filters must both receive the same cutoff and resonance targets.
    for (auto* air : { engine.airFilterL.get(), engine.airFilterR.get() })
    {
        EXPECT_EQ (air->block.cutoffTarget, 12000.0f);
        // Edge Air at 0.5 is not passed through unchanged: the filters' resonance target comes out
        // as 0.45.
        EXPECT_EQ (air->block.resonanceTarget, 0.45f);
    }
    // Edge Depth at its top value of 1.0 gives Q 5. Foundation at 1 gives a low-shelf gain of 2.2,
    // and High Bloom at 1 gives a high-shelf gain of 7, for the channels checked.
    EXPECT_EQ (engine.depthFilter->Q[0], 5.0f);
    EXPECT_EQ (engine.depthFilter->frequency[1], 40.0f);
    EXPECT_EQ (engine.lowShelf.gain[0], 2.2f);
    EXPECT_EQ (engine.highShelf.gain[1], 7.0f);
    // Time L of 99 ms at 44100 Hz is 99 × 44.1 = 4365.9 samples. The delay length keeps the
    // fraction, while the ramp target below holds only the whole-sample part, 4365.
    EXPECT_NEAR (engine.wetDelay->delayLength[0], 4365.9, 1.0e-6);
    EXPECT_EQ (engine.wetDelay->rampTarget[0], 4365.0);
    // The expected value is 0.4f widened to double, because the value set is a float, and a double
    // 0.4 would differ in the last bits.
    EXPECT_EQ (engine.mainSaturator.first->getVolumeSmoother (0).getTargetValue(), (double) 0.4f);
    // Index 9 counts the band parameters upward from 125 Hz, so it is the 2800 Hz band set above.
    EXPECT_NEAR (engine.bandChains.getGainTarget (9), 0.3, 1.0e-7);
}

// The left delay stays bypassed while its switch is off, whatever its time. Switching it on clears
// only the left bypass and sets the ramp to 10 ms × 44.1 = 441 samples, which is the time set
// while the switch was off.
TEST (ParameterHandling, DelaySwitchBypassesItsSideAndReappliesTheTime)
{
    PluginProcessor p;
    prepared (p);
    const auto& delay = *p.getSignalPath().wetDelay;
    setParameter (p, ParamIndex::TimeL, 10.0f);
    runOneBlock (p);
    EXPECT_TRUE (delay.bypass[0]);
    setParameter (p, ParamIndex::TimeLOn, 1.0f);
    runOneBlock (p);
    EXPECT_FALSE (delay.bypass[0]);
    EXPECT_TRUE (delay.bypass[1]);
    EXPECT_EQ (delay.rampTarget[0], 441.0);
}

// TX positions 0 to 4 map to DC blocker corners of 3, 10, 15, 20 and 30 Hz. The expected pole is
// exp(−2π·f/48000), for example about 0.99961 for 3 Hz.
TEST (ParameterHandling, TxSetsEveryDcBlocker)
{
    PluginProcessor p;
    prepared (p, 48000.0);
    const float corners[] { 3.0f, 10.0f, 15.0f, 20.0f, 30.0f };
    for (int tx = 0; tx < 5; ++tx)
    {
        setParameter (p, ParamIndex::TX, (float) tx);
        runOneBlock (p);
        // This is computed in double, rounded once to float and then compared exactly, so the
        // coefficient must match to the last float bit.
        const float expected = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * corners[tx] / 48000.0);
        const auto& engine = p.getSignalPath();
        // All four colour and saturation stages must take the same channel 0 coefficient from one
        // TX change.
        for (auto* stage : { engine.sineColourStage.get(), engine.clipColourStage.get(), engine.mainSaturator.first.get(), engine.mainSaturator.second.get() })
            EXPECT_EQ (stage->getDCBlockerCoefficient (0), expected) << "TX " << tx;
    }
}

namespace
{
// The sharpness Q of the 1000 Hz band recovered from its coefficients at 48 kHz:
// b0 = w / n with w = K / q.
double q1000 (PluginProcessor& p)
{
    const auto& c = p.getSignalPath().bandChains.getCoefficients (6).sharpness;
    // The product π·f/fs is rounded through float before the tangent, so K carries float precision
    // in its argument.
    const double K = std::tan ((double) (float) ((double) (1000.0f * 3.1415927f) / 48000.0));
    // This solves b0 = w / (1 + K² + w) for w. It therefore takes the denominator n to be 1 + K² +
    // w.
    const double w = c.b0 * (1.0 + K * K) / (1.0 - c.b0);
    return K / w;
}

std::array<FilterBankDesign::BandCoefficients, 12> bandCoefficients (PluginProcessor& p)
{
    std::array<FilterBankDesign::BandCoefficients, 12> c;
    for (int k = 0; k < 12; ++k)
        c[(size_t) k] = p.getSignalPath().bandChains.getCoefficients (k);
    return c;
}

// Only three values per band are compared, and compared exactly: sharpness b0 and a2, and skirt
// b0. A difference confined to any other field passes unseen.
bool sameCoefficients (const std::array<FilterBankDesign::BandCoefficients, 12>& a,
                       const std::array<FilterBankDesign::BandCoefficients, 12>& b)
{
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].sharpness.b0 != b[k].sharpness.b0 || a[k].sharpness.a2 != b[k].sharpness.a2 || a[k].skirt.b0 != b[k].skirt.b0)
            return false;
    return true;
}
} // namespace

// The first switch that is on, in the order A, B, C, picks the Q table; with all of them off,
// table B is used. Pressing B while A is on keeps A's 5.7369. A off gives B's 3.99975. C on still
// gives B. B off leaves C's 3.5456.
TEST (ParameterHandling, QSwitchesSelectTheFirstTableThatIsOn)
{
    PluginProcessor p;
    prepared (p, 48000.0);
    struct Step
    {
        ParamIndex id;
        float value;
        double q;
    };
    const Step steps[] = {
        { ParamIndex::QA, 1.0f, 5.73685646 }, { ParamIndex::QB, 1.0f, 5.73685646 }, // A comes first
        { ParamIndex::QA, 0.0f, 3.9997499 },
        { ParamIndex::QC, 1.0f, 3.9997499 },
        { ParamIndex::QB, 0.0f, 3.54564667 },
        { ParamIndex::QC, 0.0f, 3.9997499 }, // none on: table B
    };
    for (const auto& s : steps)
    {
        setParameter (p, s.id, s.value);
        runOneBlock (p);
        EXPECT_NEAR (q1000 (p), s.q, 1.0e-4) << parameterInfo (s.id).name << " = " << s.value;
    }
}

// Each instance keeps its own RND table and switch state. The first ends on table C (A off, C on,
// B off by default), and the second on its RND table of 2.25 in every slot.
TEST (ParameterHandling, TwoInstancesKeepTheirOwnQTables)
{
    PluginProcessor first, second;
    prepared (first, 48000.0);
    prepared (second, 48000.0);
    setParameter (first, ParamIndex::QA, 0.0f);
    setParameter (first, ParamIndex::QC, 1.0f);
    std::array<float, Globals::numFilterSlots> random {};
    random.fill (2.25f);
    second.setRandomQTable (random);
    setParameter (second, ParamIndex::QA, 0.0f);
    setParameter (second, ParamIndex::QRnd, 1.0f);
    runOneBlock (first);
    runOneBlock (second);
    EXPECT_NEAR (q1000 (first), 3.54564667, 1.0e-4);
    EXPECT_NEAR (q1000 (second), 2.25, 1.0e-4);

    // A press in one instance leaves the other as it was, also after its next redesign.
    setParameter (first, ParamIndex::QB, 1.0f);
    runOneBlock (first);
    setParameter (second, ParamIndex::Band1000, 0.5f);
    setParameter (second, ParamIndex::QC, 0.0f);
    runOneBlock (second);
    EXPECT_NEAR (q1000 (second), 2.25, 1.0e-4);
    // The first instance's own RND table still holds table B's entry at slot 7, untouched by the
    // second instance's setRandomQTable.
    EXPECT_EQ (first.getRandomQTable()[7], Globals::qTableB[7]);
}

// Whatever switches and RND table an instance had before, restoring one saved state must give
// identical band coefficients. The first history's coefficients become the reference for all the
// others.
TEST (ParameterHandling, OneStateGivesOneSetOfCoefficientsWhateverCameBefore)
{
    // The state: "RND" on with its own values, saved by an instance.
    juce::MemoryBlock state;
    {
        // The source is never prepared; its state is captured straight after its table and
        // switches are set.
        PluginProcessor source;
        std::array<float, Globals::numFilterSlots> random {};
        // Slot i holds 2.0 + 0.25·i, so slot 7 holds 3.75, the Q expected at 1000 Hz after the
        // restore.
        for (int i = 0; i < Globals::numFilterSlots; ++i)
            random[(size_t) i] = 2.0f + 0.25f * (float) i;
        source.setRandomQTable (random);
        setParameter (source, ParamIndex::QA, 0.0f);
        setParameter (source, ParamIndex::QRnd, 1.0f);
        source.getStateInformation (state);
    }

    using History = std::function<void (PluginProcessor&)>;
    const std::pair<const char*, History> histories[] = {
        { "fresh", [] (PluginProcessor&) {} },
        { "B then C pressed", [] (PluginProcessor& p) { setParameter (p, ParamIndex::QB, 1.0f); setParameter (p, ParamIndex::QC, 1.0f); } },
        { "another RND table", [] (PluginProcessor& p) {
             std::array<float, Globals::numFilterSlots> other {};
             other.fill (5.0f);
             p.setRandomQTable (other);
             setParameter (p, ParamIndex::QRnd, 1.0f);
         } },
        { "everything off", [] (PluginProcessor& p) { for (auto q : { ParamIndex::QA, ParamIndex::QB, ParamIndex::QC, ParamIndex::QRnd }) setParameter (p, q, 0.0f); } },
    };

    std::optional<std::array<FilterBankDesign::BandCoefficients, 12>> reference;
    for (const auto& [label, history] : histories)
    {
        SCOPED_TRACE (label);
        PluginProcessor p;
        prepared (p, 48000.0);
        history (p);
        // The history is applied by a block first, so the filters already hold its design before
        // the restore replaces it.
        runOneBlock (p);
        p.setStateInformation (state.getData(), (int) state.getSize());
        // A second block applies the restored state to the filters.
        runOneBlock (p);
        EXPECT_NEAR (q1000 (p), 2.0 + 0.25 * 7, 1.0e-4); // entry 7 of the stored table
        const auto c = bandCoefficients (p);
        if (! reference)
            reference = c;
        EXPECT_TRUE (sameCoefficients (c, *reference));
    }
}

// InfoDump and Bypass changes are ignored by the modification watch, and InfoDump's mirror stays 0
// even after being set to 1. A Focus change then marks the preset modified, both in the processor
// and in its saved extra values.
TEST (ParameterHandling, InfoDumpAndBypassNeverMarkThePresetModified)
{
    PluginProcessor p;
    p.startModificationWatch();
    setParameter (p, ParamIndex::InfoDump, 1.0f);
    setParameter (p, ParamIndex::Bypass, 1.0f);
    p.timerCallback (0); // the watch's tick
    EXPECT_FALSE (p.isModified());
    EXPECT_EQ (p.getMirror (ParamIndex::InfoDump), 0.0f); // keeps its start value
    setParameter (p, ParamIndex::Focus, 10.0f);
    p.timerCallback (0);
    EXPECT_TRUE (p.isModified());
    EXPECT_EQ (p.extraValues().modifiedMark(), true);
    p.stopModificationWatch();
}
