// Digital silence in, digital silence out: once every tail has died away the
// output is exact zeros and the signal path rests (no filter runs), and the next
// sound is processed exactly as on a path that never heard anything.
#include "TestSupport.h"
#include "Library/FactoryPresets.h"

using namespace testsupport;

namespace
{
using P = PluginProcessor;

// The benchmark's busy setting with the noise floor off: every stage with a tail.
void makeBusy (P& p)
{
    for (int k = 0; k < Globals::numBands; ++k)
        setParameter (p, juce::String (parameterInfo (bandGainParam (k)).id), 0.5f + 0.5f * (float) k / 11.0f);
    for (auto [id, v] : {
             std::pair { ParamIndex::Foundation, 0.8f },
             { ParamIndex::HighBloom, 0.6f },
             { ParamIndex::Focus, 50.0f },
             { ParamIndex::AirOn, 1.0f },
             { ParamIndex::AirFreq, 9000.0f },
             { ParamIndex::AirRes, 0.6f },
             { ParamIndex::DepthOn, 1.0f },
             { ParamIndex::DepthFreq, 60.0f },
             { ParamIndex::DepthRes, 0.5f },
             { ParamIndex::TimeLOn, 1.0f },
             { ParamIndex::TimeROn, 1.0f },
             { ParamIndex::TimeL, 12.0f },
             { ParamIndex::TimeR, 30.0f },
             { ParamIndex::Density, 0.7f },
         })
        setParameter (p, parameterIdOf (id), v);
}

struct Rig
{
    // The busy setting, oversampled at a type where one is given.
    explicit Rig (int blockSize, float osType = -1.0f)
        : Rig (blockSize, [osType] (P& p) {
              makeBusy (p);
              if (osType >= 0.0f)
              {
                  setParameter (p, ParamIndex::OsOn, 1.0f);
                  setParameter (p, ParamIndex::OsType, osType);
              }
          })
    {
    }

    Rig (int blockSize, const std::function<void (P&)>& setUp) : block (blockSize)
    {
        setUp (processor);
        processor.prepareToPlay (rate, block);
    }

    // Plays seconds of noise (or of silence) and returns the output.
    juce::AudioBuffer<float> play (double seconds, bool sound, int seed = 5)
    {
        const int n = (int) (seconds * rate);
        juce::AudioBuffer<float> audio (2, n);
        audio.clear();
        if (sound)
        {
            const auto noise = makeNoise (2, n, seed, 0.5);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    audio.setSample (ch, i, (float) noise.getSample (ch, i));
        }
        processInBlocks (processor, audio, block);
        return audio;
    }

    static constexpr double rate = 48000.0;
    const int block;
    P processor { P::DefaultPreset::skip };
};

int firstNonZeroFromEnd (const juce::AudioBuffer<float>& audio)
{
    for (int i = audio.getNumSamples(); --i >= 0;)
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            if (audio.getSample (ch, i) != 0.0f)
                return i;
    return -1;
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST (Silence, EndsInExactZerosAndTheNextSoundIsAsOnAFreshPath)
{
    for (int block : { 16, 512 })
        for (float osType : { -1.0f, 0.0f, 2.0f })
        {
            SCOPED_TRACE ("blocks of " + std::to_string (block) + ", OS type " + std::to_string ((int) osType));
            Rig heard (block, osType), fresh (block, osType);
            heard.play (1.0, true);
            const auto after = heard.play (6.0, false);
            fresh.play (1.0, false);
            fresh.play (6.0, false);

            // Exact zeros well within five seconds of the input falling silent, and
            // the path at rest.
            const int last = firstNonZeroFromEnd (after);
            EXPECT_LT (last, (int) (5.0 * Rig::rate)) << "still sounding " << last / Rig::rate << " s after the input stopped";
            EXPECT_TRUE (heard.processor.getSignalPath().isResting());

            // What it heard before is gone: the next sound is as on a path that heard nothing.
            EXPECT_TRUE (identical (heard.play (0.5, true, 9), fresh.play (0.5, true, 9)));
            EXPECT_FALSE (heard.processor.getSignalPath().isResting());
        }
}

TEST (Silence, NeverRestsWhileSomethingStillSoundsOrMoves)
{
    // With the noise floor on the path never rests: its noise runs on.
    {
        Rig rig (256);
        setParameter (rig.processor, ParamIndex::Grain, 1.0f);
        rig.play (1.0, true);
        rig.play (6.0, false);
        EXPECT_FALSE (rig.processor.getSignalPath().isResting());
    }
    // A change of a setting during the silence wakes the path; it rests again once
    // the change has arrived, and the output stays zero throughout.
    {
        Rig rig (256);
        rig.play (1.0, true);
        rig.play (5.0, false);
        ASSERT_TRUE (rig.processor.getSignalPath().isResting());
        setParameter (rig.processor, ParamIndex::AirFreq, 2000.0f);
        setParameter (rig.processor, ParamIndex::MainOut, -6.0f);
        const auto during = rig.play (0.01, false);
        EXPECT_FALSE (rig.processor.getSignalPath().isResting());
        EXPECT_EQ (firstNonZeroFromEnd (during), -1);
        const auto later = rig.play (3.0, false);
        EXPECT_EQ (firstNonZeroFromEnd (later), -1);
        EXPECT_TRUE (rig.processor.getSignalPath().isResting());
    }
    // The longest delays and a ringing Air: the path stays awake for the whole tail.
    {
        Rig rig (512);
        for (auto [id, v] : { std::pair { ParamIndex::TimeL, 99.0f }, { ParamIndex::TimeR, 99.0f }, { ParamIndex::AirRes, 1.0f } })
            setParameter (rig.processor, parameterIdOf (id), v);
        rig.play (0.2, true);
        const double tail = rig.processor.getTailLengthSeconds();
        double silentFor = 0.0;
        while (! rig.processor.getSignalPath().isResting() && silentFor < 10.0)
        {
            rig.play (512 / Rig::rate, false);
            silentFor += 512 / Rig::rate;
        }
        EXPECT_TRUE (rig.processor.getSignalPath().isResting());
        EXPECT_GT (silentFor, tail);
    }
}

TEST (Silence, AFreshPathRestsOnceItsTailHasPassedWhileItsGlidesStillMove)
{
    // At short blocks the coefficient glides of a fresh instance take seconds (at
    // 16 samples about four, at one sample a minute): a session opened with silent
    // tracks rests once the tail has passed, stepping the shelves' and Depth's
    // glides alone until they arrive.
    const auto appliedCoefficients = [] (const P& p) {
        std::vector<double> values;
        const auto& path = p.getSignalPath();
        for (const ParametricFilter* filter : { &path.lowShelf, &path.highShelf, static_cast<const ParametricFilter*> (path.depthFilter.get()) })
            for (auto& channel : filter->filters)
                for (int position = 0; position < 7; ++position)
                    values.push_back (channel.getAppliedCoefficient (position));
        return values;
    };
    const auto glidesArrived = [] (const P& p) {
        const auto& path = p.getSignalPath();
        return path.lowShelf.isSettled() && path.highShelf.isSettled() && path.depthFilter->isSettled();
    };
    for (int block : { 1, 16 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (block));
        Rig resting (block), awake (block);
        awake.processor.getSignalPath().setRestAllowed (false);
        const double silence = resting.processor.getTailLengthSeconds() + 0.2;
        resting.play (silence, false);
        awake.play (silence, false);
        EXPECT_TRUE (resting.processor.getSignalPath().isResting());
        EXPECT_FALSE (glidesArrived (resting.processor)) << "the glides have arrived: the test shows nothing";
        // The glides stand exactly where a path that never rests has them.
        EXPECT_EQ (appliedCoefficients (resting.processor), appliedCoefficients (awake.processor));
    }

    // Woken once the glides would have arrived, the sound is bit for bit what a path
    // that rested only after they arrived makes.
    Rig early (16), late (16);
    late.processor.getSignalPath().setRestAllowed (false);
    for (double played = 0.0; ! glidesArrived (late.processor); played += 0.25)
    {
        ASSERT_LT (played, 20.0);
        early.play (0.25, false);
        late.play (0.25, false);
    }
    late.processor.getSignalPath().setRestAllowed (true);
    early.play (2.0, false);
    late.play (2.0, false);
    ASSERT_TRUE (early.processor.getSignalPath().isResting() && late.processor.getSignalPath().isResting());
    EXPECT_TRUE (identical (early.play (0.5, true, 9), late.play (0.5, true, 9)));
}

TEST (Silence, TheReportedTailIsUnchanged)
{
    Rig rig (512);
    const double before = rig.processor.getTailLengthSeconds();
    rig.play (1.0, true);
    rig.play (5.0, false);
    EXPECT_TRUE (rig.processor.getSignalPath().isResting());
    EXPECT_EQ (rig.processor.getTailLengthSeconds(), before);
}

TEST (Silence, EverySettingWithoutTheNoiseFloorRestsOnceItsTailHasPassed)
{
    // The initial settings and every factory preset (with the noise floor off):
    // after a sound, exact zeros and a resting path once the reported tail is over.
    // Left alone, the saturation's DC blockers leave a constant offset on most of
    // them for as long as the silence lasts.
    std::vector<std::pair<juce::String, juce::MemoryBlock>> settings { { "the initial settings", {} } };
    const auto stateOf = PluginProcessor::factoryPresetStates();
    for (const auto& preset : FactoryPresets::all())
        settings.emplace_back (preset.key(), stateOf (preset));
    for (const auto& [name, state] : settings)
    {
        SCOPED_TRACE (name);
        Rig rig (512, [&state = state] (P& p) {
            if (state.getSize() > 0)
                p.setStateInformation (state.getData(), (int) state.getSize());
            setParameter (p, ParamIndex::Grain, 0.0f);
        });
        const auto& p = rig.processor;
        // The settings' coefficient glides arrive within seconds at this block size.
        rig.play (2.0, true, 3);
        rig.play (juce::jmax (6.0, p.getTailLengthSeconds() + 0.5), false);
        EXPECT_TRUE (p.getSignalPath().isResting()) << "tail " << p.getTailLengthSeconds() << " s";
        EXPECT_EQ (firstNonZeroFromEnd (rig.play (0.5, false)), -1);
    }
}
