// What parameter changes do to the DSP objects, applied at the next block.
#include "TestSupport.h"

using namespace testsupport;

namespace
{
void runOneBlock (PluginProcessor& p)
{
    juce::AudioBuffer<double> b (2, 8);
    b.clear();
    juce::MidiBuffer midi;
    p.processBlock (b, midi);
}

PluginProcessor& prepared (PluginProcessor& p, double rate = 44100.0)
{
    p.prepareToPlay (rate, 512);
    return p;
}
} // namespace

TEST (ParameterHandling, DerivedSettingsReachTheDspObjectsByTheNextBlock)
{
    PluginProcessor p;
    prepared (p);
    setParameter (p, PluginProcessor::pLpfFreqSldr, 12000.0f);
    setParameter (p, PluginProcessor::pLpfResSldr, 0.5f);
    setParameter (p, PluginProcessor::pHpfResSldr, 1.0f);
    setParameter (p, PluginProcessor::pHpfFreqSldr, 40.0f);
    setParameter (p, PluginProcessor::pLSGainSldr, 1.0f);
    setParameter (p, PluginProcessor::pHSGainSldr, 1.0f);
    setParameter (p, PluginProcessor::pLeftDelaySldr, 99.0f);
    setParameter (p, PluginProcessor::pDriveSldr, 0.4f);
    setParameter (p, PluginProcessor::p2800HzGainSldr, 0.3f);
    setParameter (p, PluginProcessor::pMixSldr, 0.25f);
    runOneBlock (p);

    for (auto* air : { p.airFilterL.get(), p.airFilterR.get() })
    {
        EXPECT_EQ (air->block.cutoffTarget, 12000.0f);
        EXPECT_EQ (air->block.resonanceTarget, 0.45f);
    }
    EXPECT_EQ (p.depthFilter->Q[0], 5.0f);
    EXPECT_EQ (p.depthFilter->frequency[1], 40.0f);
    EXPECT_EQ (p.lowShelf.gain[0], 2.2f);
    EXPECT_EQ (p.highShelf.gain[1], 7.0f);
    EXPECT_NEAR (p.wetDelay->delayLength[0], 4365.9, 1.0e-6);
    EXPECT_EQ (p.wetDelay->rampTarget[0], 4365.0);
    EXPECT_EQ (p.mainSaturator.first->getVolumeSmoother (0).getTargetValue(), (double) 0.4f);
    EXPECT_NEAR (p.bandChains.getGainTarget (9), 0.3, 1.0e-7);
}

TEST (ParameterHandling, DelaySwitchBypassesItsSideAndReappliesTheTime)
{
    PluginProcessor p;
    prepared (p);
    setParameter (p, PluginProcessor::pLeftDelaySldr, 10.0f);
    runOneBlock (p);
    EXPECT_TRUE (p.wetDelay->bypass[0]);
    setParameter (p, PluginProcessor::pLeftDelayActBtn, 1.0f);
    runOneBlock (p);
    EXPECT_FALSE (p.wetDelay->bypass[0]);
    EXPECT_TRUE (p.wetDelay->bypass[1]);
    EXPECT_EQ (p.wetDelay->rampTarget[0], 441.0);
}

TEST (ParameterHandling, TxSetsEveryDcBlocker)
{
    PluginProcessor p;
    prepared (p, 48000.0);
    const float corners[] { 3.0f, 10.0f, 15.0f, 20.0f, 30.0f };
    for (int tx = 0; tx < 5; ++tx)
    {
        setParameter (p, PluginProcessor::pTXSldr, (float) tx);
        runOneBlock (p);
        const float expected = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * corners[tx] / 48000.0);
        for (auto* stage : { p.sineColourStage.get(), p.clipColourStage.get(), p.mainSaturator.first.get(), p.mainSaturator.second.get() })
            EXPECT_EQ (stage->getDCBlockerCoefficient (0), expected) << "TX " << tx;
    }
}

TEST (ParameterHandling, QSwitchesSelectTablesSharedByEveryInstance)
{
    PluginProcessor first, second;
    prepared (first, 48000.0);
    prepared (second, 48000.0);
    const auto q1000 = [] (PluginProcessor& p) {
        // Recover the sharpness Q of the 1000 Hz band from its coefficients: b0 = w / n with w = K / q.
        const auto& c = p.bandChains.getCoefficients (6).sharpness;
        const double K = std::tan ((double) (float) ((double) (1000.0f * 3.1415927f) / 48000.0));
        const double w = c.b0 * (1.0 + K * K) / (1.0 - c.b0);
        return K / w;
    };

    setParameter (first, PluginProcessor::pBBtn, 1.0f);
    runOneBlock (first);
    EXPECT_NEAR (q1000 (first), 3.9997499, 1.0e-4);
    setParameter (first, PluginProcessor::pBBtn, 0.0f); // off keeps table B
    runOneBlock (first);
    EXPECT_NEAR (q1000 (first), 3.9997499, 1.0e-4);

    setParameter (first, PluginProcessor::pCBtn, 1.0f);
    runOneBlock (first);
    EXPECT_NEAR (q1000 (first), 3.54564667, 1.0e-4);

    setParameter (first, PluginProcessor::pABtn, 0.0f);
    setParameter (first, PluginProcessor::pABtn, 1.0f);
    runOneBlock (first);
    EXPECT_NEAR (q1000 (first), 5.73685646, 1.0e-4);

    // The other instance picks up the process-wide table at its next redesign.
    setParameter (second, PluginProcessor::pRandBtn, 1.0f);
    setParameter (second, PluginProcessor::pRandBtn, 0.0f); // "RND" selected then released: table RND (= B) in use
    setParameter (first, PluginProcessor::pCBtn, 0.0f);     // redesigns the first with whatever is current
    runOneBlock (first);
    EXPECT_NEAR (q1000 (first), Globals::qValuesForBtnR[7], 1.0e-4);
    setParameter (first, PluginProcessor::pABtn, 1.0f);
}

TEST (ParameterHandling, InfoDumpAndBypassNeverMarkThePresetModified)
{
    PluginProcessor p;
    p.startModificationWatch();
    setParameter (p, PluginProcessor::pInfoDump, 1.0f);
    setParameter (p, PluginProcessor::pBypassBtn, 1.0f);
    EXPECT_FALSE (p.redDotPending.load());
    EXPECT_EQ (p.getMirror (ParamIndex::InfoDump), 0.0f); // keeps its start value
    setParameter (p, PluginProcessor::pTiltSldr, 10.0f);
    EXPECT_TRUE (p.redDotPending.load());
    p.timerCallback (0);
    EXPECT_TRUE (p.redDotState);
    EXPECT_EQ ((int) p.getEXTRAState (Globals::pRedDotState, Globals::pEXTRATree), 1);
    p.stopModificationWatch();
}
