// The host-facing frame: buses, programs, callbacks.
#include "TestSupport.h"

namespace
{
using Set = juce::AudioChannelSet;

// One row of the layout table: an input set, an output set, and whether checkBusesLayoutSupported
// should accept that pair.
struct LayoutCase
{
    Set in, out;
    bool accepted;
};
} // namespace

TEST (ProcessorFrame, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    PluginProcessor p;
    // The table holds equal mono and equal stereo pairs, which should be accepted. It also holds
    // mismatched widths in both directions, a matching 5.1 pair and a disabled input, which should
    // all be rejected.
    const LayoutCase cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::stereo(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
    };
    for (const auto& c : cases)
    {
        // Each case builds a fresh layout with exactly one input and one output bus, so the check
        // sees only the pair under test.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // The streamed descriptions name the failing pair in the test output.
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (ProcessorFrame, IdentityAndTail)
{
    PluginProcessor p;
    EXPECT_EQ (p.getName(), "FB12 Tesselon");
    EXPECT_GT (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.supportsDoublePrecisionProcessing());
    // Double precision must already be in use on a freshly constructed processor.
    EXPECT_TRUE (p.isUsingDoublePrecision());
    // The host-facing bypass parameter must be the same object as the one stored under the Bypass
    // id, so the pointers are compared.
    EXPECT_EQ (p.getBypassParameter(), p.getParameterState().getParameter (parameterIdOf (ParamIndex::Bypass)));
    // Only the first five characters of the operating system name are compared against the start
    // of systemText.
    EXPECT_TRUE (p.systemText.startsWith (juce::SystemStats::getOperatingSystemName().substring (0, 5)));
}

TEST (ProcessorFrame, EmptyBlocksLeaveTheBufferUntouchedInEveryCallback)
{
    PluginProcessor p;
    // The processor is prepared first, so the zero-sample blocks reach each callback in its
    // prepared state.
    p.prepareToPlay (48000.0, 64);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> f (2, 0);
    juce::AudioBuffer<double> d (2, 0);
    // All four callbacks (float and double, normal and bypassed) must take blocks that have
    // channels but no samples. The sample counts must stay at zero afterwards.
    p.processBlock (f, midi);
    p.processBlock (d, midi);
    p.processBlockBypassed (f, midi);
    p.processBlockBypassed (d, midi);
    EXPECT_EQ (f.getNumSamples(), 0);
    EXPECT_EQ (d.getNumSamples(), 0);
}

TEST (ProcessorFrame, FloatAndDoubleCallbacksAgreeWithinFloatRounding)
{
    const int n = 4096;
    auto input = testsupport::makeNoise (2, n, 5, 0.3);

    // Each run builds its own processor with the same parameters, so both start from identical
    // state.
    auto run = [&] (bool useDouble) {
        PluginProcessor p;
        testsupport::setParameter (p, ParamIndex::Band1000, 0.8f);
        testsupport::setParameter (p, ParamIndex::Density, 0.6f);
        testsupport::setParameter (p, ParamIndex::AirOn, 1.0f);
        p.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<double> out (2, n);
        juce::MidiBuffer midi;
        // Steps of 256 over 4096 samples give 16 calls, matching the prepared block size.
        for (int start = 0; start < n; start += 256)
        {
            if (useDouble)
            {
                juce::AudioBuffer<double> block (2, 256);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        block.setSample (ch, i, (double) (float) input.getSample (ch, start + i));
                p.processBlock (block, midi);
                for (int ch = 0; ch < 2; ++ch)
                    out.copyFrom (ch, start, block, ch, 0, 256);
            }
            else
            {
                juce::AudioBuffer<float> block (2, 256);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        block.setSample (ch, i, (float) input.getSample (ch, start + i));
                p.processBlock (block, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        out.setSample (ch, start + i, block.getSample (ch, i));
            }
        }
        return out;
    };

    const auto viaFloat = run (false);
    const auto viaDouble = run (true);
    // Identical processing; only the final rounding to float differs.
    EXPECT_LT (testsupport::maxAbsDifference (viaFloat, viaDouble), 1.0e-6);
}

TEST (ProcessorFrame, TheProgramsAreTheDefaultAndTheFactoryPresetsInAFixedOrder)
{
    PluginProcessor p;
    const auto presets = FactoryPresets::all();
    // Program 0 is the default and program k is preset k-1, so there is one more program than
    // there are presets.
    ASSERT_EQ (p.getNumPrograms(), 1 + (int) presets.size());
    EXPECT_EQ (p.getProgramName (0), "Default");
    // An index equal to the count is one past the end and must give an empty name.
    EXPECT_EQ (p.getProgramName (p.getNumPrograms()), "");

    // Hosts store the program's number: the list as released stays, new ones come last.
    juce::StringArray released;
    juce::File (FB12_SOURCE_DIR).getChildFile ("tests/golden/programs.txt").readLines (released);
    // Blank lines, such as a trailing newline, would otherwise count as released programs.
    released.removeEmptyStrings();
    ASSERT_FALSE (released.isEmpty());
    ASSERT_GE (p.getNumPrograms(), released.size());
    for (int i = 0; i < released.size(); ++i)
        EXPECT_EQ (p.getProgramName (i), released[i]) << "program " << i;
    // With the prefix matched, equal counts mean every current program is listed in the file.
    EXPECT_EQ (p.getNumPrograms(), released.size()) << "new programs: add them at the end of tests/golden/programs.txt";
}

TEST (ProcessorFrame, AProgramLoadsItsPresetAsTheBrowserDoes)
{
    PluginProcessor p;
    const auto presets = FactoryPresets::all();
    const auto makeState = PluginProcessor::factoryPresetStates();
    const auto valuesOf = [] (PluginProcessor& processor) {
        std::vector<float> values;
        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());
        return values;
    };
    // Programs are visited out of order and end back at 0, so each load must fully replace the
    // previous program's values.
    for (const int program : { 3, 1, (int) presets.size(), 0 })
    {
        p.setCurrentProgram (program);
        EXPECT_EQ (p.getCurrentProgram(), program);
        // For program 0, the comparison is against a processor given no state at all.
        PluginProcessor loaded (PluginProcessor::DefaultPreset::skip);
        if (program > 0)
        {
            const auto bytes = makeState (presets[(size_t) program - 1]);
            loaded.setStateInformation (bytes.getData(), (int) bytes.getSize());
            // Loading a program also records that preset's key.
            EXPECT_EQ (p.extraValues().presetKey(), presets[(size_t) program - 1].key());
        }
        EXPECT_EQ (valuesOf (p), valuesOf (loaded)) << "program " << program;
        EXPECT_FALSE (p.isModified());
    }

    // A restored state brings its program back; a number out of range changes nothing.
    juce::MemoryBlock saved;
    // The state is saved on program 5 and restored after switching to 2. Reading back 5 shows that
    // the state carries the program number.
    p.setCurrentProgram (5);
    p.getStateInformation (saved);
    p.setCurrentProgram (2);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (p.getCurrentProgram(), 5);
    // The values -1 and getNumPrograms() lie just outside each end of the valid range.
    for (const int outside : { -1, p.getNumPrograms() })
    {
        p.setCurrentProgram (outside);
        EXPECT_EQ (p.getCurrentProgram(), 5);
    }

    // A program holds no window size: the size the user gave stays, as it was written.
    p.extraValues().setWindowSize (1400, 399);
    p.setCurrentProgram (7);
    EXPECT_EQ (p.extraValues().windowWidth(), 1400.0);
    EXPECT_EQ (p.extraValues().windowHeight(), 399.0);
    p.getStateInformation (saved);
    // A whole-number width must be written as "1400", not in a decimal form.
    EXPECT_TRUE (testsupport::stateText (saved).contains ("value=\"1400\"")) << "whole pixels stay integers";
}
