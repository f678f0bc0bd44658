// The parameter set hosts and presets depend on: order, IDs, names, ranges, texts.
#include "TestSupport.h"

namespace
{
// Holds one row per parameter in the host's order, in plain units; the row's index in the array
// equals its ParamIndex value.
struct ExpectedParameter
{
    // This is the ID that hosts and saved states use to find the parameter.
    const char* id;
    // This is the internal key, which parameterIndexOfKey must resolve to the row's own index.
    const char* key;
    const char* name;
    // Gives the plain-unit range. Interval and skew are checked only for parameters that are not
    // switches; a skew of 0.5, as on the Edge sliders, gives more of the control's travel to the
    // low end in JUCE's ranges.
    float minimum, maximum, interval, skew, defaultValue;
    // The text the host shows at the default value, trailing spaces included.
    const char* defaultText;
};

// Written out independently of the table in the code, so a typo in either shows up.
const ExpectedParameter expected[] = {
    { "vt_fb12_dumpinfo_btn", "infoDump", "InfoDump", 0, 1, 1, 1, 0, "" },
    { "vt_fb12_bypass_btn", "bypass", "Bypass SW", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_lpfres_sldr", "airRes", "Edge Air", 0, 1, 0.001f, 0.5f, 0, "0.000" },
    { "vt_fb12_lpffreq_sldr", "airFreq", "Air", 6500, 20000, 1, 1, 20000, "20.0 kHz" },
    { "vt_fb12_hpfres_sldr", "depthRes", "Edge Depth", 0, 1, 0.001f, 0.5f, 0, "0.000" },
    { "vt_fb12_hpffreq_sldr", "depthFreq", "Depth", 10, 180, 1, 1, 10, "10 Hz" },
    { "vt_fb12_lpfgain_sldr", "foundation", "Foundation", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_hpfgain_sldr", "highBloom", "High Bloom", 0, 1, 0.0001f, 0.75f, 0, "0.0  " },
    { "vt_fb12_125hz_sldr", "band125", "125 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_175hz_sldr", "band175", "175 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_250hz_sldr", "band250", "250 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_350hz_sldr", "band350", "350 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_500hz_sldr", "band500", "500 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_750hz_sldr", "band700", "700 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_1000hz_sldr", "band1000", "1000 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_1400hz_sldr", "band1400", "1400 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_2000hz_sldr", "band2000", "2000 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_2800hz_sldr", "band2800", "2800 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_4000hz_sldr", "band4000", "4000 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_5600hz_sldr", "band5600", "5600 Hz", 0, 1, 0.01f, 1, 0, "0  " },
    { "vt_fb12_split_btn", "split", "Split SW", 0, 1, 1, 1, 1, "ON" },
    { "vt_fb12_mix_sldr", "blend", "Blend", 0, 1, 0.01f, 1, 0.5f, "50  " },
    { "vt_fb12_a_btn", "qa", "A", 0, 1, 1, 1, 1, "ON" },
    { "vt_fb12_b_btn", "qb", "B", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_c_btn", "qc", "C", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_rand_btn", "qRnd", "RND", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_outgain_sldr", "deltaVol", "Delta Vol", -12, 12, 0.1f, 1, 0, "0.0" },
    { "vt_fb12_mainout_sldr", "mainOut", "Main Out", -12, 12, 0.1f, 1, 0, "0.0" },
    { "vt_fb12_ldelay_sldr", "timeL", "Time L", 0, 99, 0.1f, 1, 1, "1.0" },
    { "vt_fb12_rdelay_sldr", "timeR", "Time R", 0, 99, 0.1f, 1, 1, "1.0" },
    { "vt_fb12_noise_btn", "grain", "Floor Noise", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_tilt_sldr", "focus", "Focus", -100, 100, 1, 1, 0, "C" },
    { "vt_fb12_125_btn", "mute125", "M 125", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_175_btn", "mute175", "M 175", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_250_btn", "mute250", "M 250", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_350_btn", "mute350", "M 350", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_500_btn", "mute500", "M 500", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_700_btn", "mute700", "M 700", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_1000_btn", "mute1000", "M 1000", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_1400_btn", "mute1400", "M 1400", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_2000_btn", "mute2000", "M 2000", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_2800_btn", "mute2800", "M 2800", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_4000_btn", "mute4000", "M 4000", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_5600_btn", "mute5600", "M 5600", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_os_btn", "osOn", "OS SW", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_ostype_sldr", "osType", "OS Type", 0, 2, 1, 1, 0, "0.00" },
    { "vt_fb12_phaseflip_btn", "polarityFlip", "Polarity Flip", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_drive_sldr", "density", "Density", 0, 1, 0.001f, 1, 0, "0  " },
    { "vt_fb12_ldelayact_btn", "timeLOn", "Time L SW", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_rdelayact_btn", "timeROn", "Time R SW", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_tx_sldr", "tx", "TX", 0, 4, 1, 1, 1, "TX : LM" },
    { "vt_fb12_lpfact_btn", "airOn", "Air SW", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_hpfact_btn", "depthOn", "Depth SW", 0, 1, 1, 1, 0, "OFF" },
    { "vt_fb12_sum_btn", "parDelta", "PAR/DELTA", 0, 1, 1, 1, 0, "OFF" },
};
} // namespace

// Walks all 54 parameters. At each index the host-facing object, the processor's ID list, the key
// lookup and the processor's mirror must all agree with the expected row.
TEST (ParameterSet, HostSeesEveryParameterInTableOrderWithItsRangeAndDefault)
{
    PluginProcessor p;
    const auto& params = p.getParameters();
    // ASSERT stops the test if either count differs, so the loop below never indexes past either
    // list.
    ASSERT_EQ (params.size(), 54);
    ASSERT_EQ ((int) std::size (expected), 54);

    for (int i = 0; i < 54; ++i)
    {
        const auto& e = expected[i];
        SCOPED_TRACE (e.id);
        // Every parameter must be a ranged parameter; a failed cast ends the test here rather than
        // dereferencing null.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), e.id);
        // A limit of 100 characters leaves every name untruncated.
        EXPECT_EQ (ranged->getName (100), e.name);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (p.getParameterIDs()[i], e.id);
        EXPECT_EQ (parameterIndexOfKey (e.key), i);

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.minimum);
        EXPECT_FLOAT_EQ (range.end, e.maximum);
        // JUCE's bool parameters have a fixed 0-to-1 range with interval 1, so interval and skew
        // are compared only for the other parameters.
        const bool isSwitch = dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr;
        if (! isSwitch)
        {
            EXPECT_FLOAT_EQ (range.interval, e.interval);
            EXPECT_FLOAT_EQ (range.skew, e.skew);
            EXPECT_FALSE (range.symmetricSkew);
        }
        // The default is stored normalised; converting it back must give the plain default from
        // the table.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (ranged->getDefaultValue()), e.defaultValue);
        // The processor's plain-value mirror must already hold the default before any block has
        // run.
        EXPECT_FLOAT_EQ (p.getMirror ((ParamIndex) i), e.defaultValue);
        EXPECT_EQ (ranged->getCurrentValueAsText(), e.defaultText);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
    }
}

namespace
{
// Pairs a plain value with the exact text the host should show for it.
struct TextCase
{
    const char* id;
    float value;
    const char* text;
};

// Air is shown in kHz with one decimal, and Depth in whole Hz. Blend and the gain sliders are
// shown as percent followed by two spaces. Focus shows L or H with an offset, and C at zero. TX is
// shown by name, and InfoDump shows nothing.
const TextCase textCases[] = {
    { "vt_fb12_lpffreq_sldr", 6500.0f, "6.5 kHz" },
    { "vt_fb12_lpffreq_sldr", 20000.0f, "20.0 kHz" },
    { "vt_fb12_hpffreq_sldr", 10.0f, "10 Hz" },
    { "vt_fb12_hpffreq_sldr", 125.0f, "125 Hz" },
    { "vt_fb12_mix_sldr", 0.5f, "50  " },
    { "vt_fb12_mix_sldr", 0.29f, "29  " },
    { "vt_fb12_hpfgain_sldr", 0.1234f, "12.3  " },
    { "vt_fb12_tilt_sldr", -40.0f, "L -40" },
    { "vt_fb12_tilt_sldr", 40.0f, "H 40" },
    { "vt_fb12_tilt_sldr", 0.0f, "C" },
    { "vt_fb12_ldelay_sldr", 1.0f, "1.0" },
    { "vt_fb12_lpfres_sldr", 0.5f, "0.500" },
    { "vt_fb12_lpfres_sldr", 0.0000001f, "0.000" },
    { "vt_fb12_ostype_sldr", 2.0f, "2.00" },
    { "vt_fb12_tx_sldr", 0.0f, "TX : Low" },
    { "vt_fb12_tx_sldr", 1.0f, "TX : LM" },
    { "vt_fb12_tx_sldr", 2.0f, "TX : Mid" },
    { "vt_fb12_tx_sldr", 3.0f, "TX : MH" },
    { "vt_fb12_tx_sldr", 4.0f, "TX : High" },
    { "vt_fb12_bypass_btn", 1.0f, "ON" },
    { "vt_fb12_dumpinfo_btn", 1.0f, "" },
};
} // namespace

// Each value goes from plain to normalised to text, so the range's conversion is part of what is
// checked.
TEST (ParameterSet, ValueToTextFollowsEachRule)
{
    PluginProcessor p;
    for (const auto& c : textCases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + juce::String (c.value));
        auto* param = p.getParameterState().getParameter (c.id);
        EXPECT_EQ (param->getText (param->convertTo0to1 (c.value), 100), c.text);
    }
}

namespace
{
// Pairs a typed text with the plain value it should set.
struct ParseCase
{
    const char* id;
    const char* text;
    float expected;
};

// A k or K suffix multiplies by 1000. Blend's text is read as percent, so 25 becomes 0.25. Leading
// spaces and a dB unit are ignored. A switch takes whatever number is in its text.
const ParseCase parseCases[] = {
    { "vt_fb12_lpffreq_sldr", "7k", 7000.0f },
    { "vt_fb12_lpffreq_sldr", "7K", 7000.0f },
    { "vt_fb12_lpffreq_sldr", "7000", 7000.0f },
    { "vt_fb12_lpffreq_sldr", "6.5 kHz", 6500.0f }, // read as 6.5, raised to the minimum
    { "vt_fb12_hpffreq_sldr", "0.1k", 100.0f },
    { "vt_fb12_mix_sldr", "25", 0.25f },
    { "vt_fb12_tilt_sldr", "-40", -40.0f },
    { "vt_fb12_outgain_sldr", "  3.5dB", 3.5f },
    { "vt_fb12_bypass_btn", "ON", 0.0f }, // text without a number reads as 0
    { "vt_fb12_bypass_btn", "1", 1.0f },
};
} // namespace

TEST (ParameterSet, FineTextShowsSingleSteps)
{
    // A fine drag moves by single steps: the value box shows enough decimals for one.
    struct Case
    {
        ParamIndex p;
        float value;
        const char* text;
    };
    // Density steps by 0.001, which is 0.1 %, so one decimal is shown. Air steps by 1 Hz, so its
    // kHz value gets three decimals: 9875 shows as "9.875 kHz".
    const Case cases[] = {
        { ParamIndex::Density, 0.123f, "12.3  " },     // steps of 0.1 %
        { ParamIndex::HighBloom, 0.1225f, "12.25  " }, // steps of 0.01 %
        { ParamIndex::Band1000, 0.19f, "19  " },       // steps of 1 %, already seen
        { ParamIndex::AirFreq, 9875.0f, "9.875 kHz" }, // steps of 1 Hz
        { ParamIndex::DepthFreq, 60.0f, "60 Hz" },
        { ParamIndex::AirRes, 0.5f, "0.500" },
        { ParamIndex::MainOut, -3.5f, "-3.5" },
        { ParamIndex::Focus, 30.0f, "H 30" },
    };
    // The fine text is built from the parameter's info row alone, with no processor involved.
    for (const auto& c : cases)
        EXPECT_EQ (parameterValueToFineText (parameterInfo (c.p), c.value), c.text) << parameterInfo (c.p).name;
}

// Tooltips spell out panel words: "1 kHz" rather than "1000 Hz", percent and dB units, and on or
// off for switches.
TEST (ParameterSet, TooltipsSpeakThePanelsWordsWithUnits)
{
    struct Case
    {
        ParamIndex p;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { ParamIndex::OsOn, 0.0f, "Oversampling: off" },
        { ParamIndex::QA, 1.0f, "Q set A" },
        { ParamIndex::Band1000, 0.19f, "1 kHz band: 19 %" },
        { ParamIndex::Band1400, 0.5f, "1.4 kHz band: 50 %" },
        { ParamIndex::Band125, 0.0f, "125 Hz band: 0 %" },
        { ParamIndex::MainOut, 0.0f, "Main Out: 0.0 dB" },
        { ParamIndex::AirRes, 0.0f, "Edge Air (resonance): 0 %" },
        { ParamIndex::TX, 1.0f, "TX colour: LM" },
        { ParamIndex::Grain, 1.0f, "Grain (noise floor): on" },
        { ParamIndex::TimeL, 12.5f, "Time L (left delay): 12.5 ms" },
        { ParamIndex::AirFreq, 9000.0f, "Air (low-pass cutoff): 9.0 kHz" },
        { ParamIndex::Mute700, 1.0f, "Mute of the 700 Hz band: on" },
    };
    // parameterTooltip takes a plain value, not a normalised one. The loop after this starts at
    // index 1, so InfoDump at index 0 is left out. For every other parameter, the tooltip at value
    // 0 must not carry the " SW" suffix, the RND or TX prefixes, or the two trailing spaces of
    // panel texts.
    for (const auto& c : cases)
        EXPECT_EQ (parameterTooltip (c.p, c.value), c.text);
    // No internal name reaches a tooltip.
    for (int i = 1; i < numParameters; ++i)
        for (auto* internal : { " SW", "RND:", "TX : ", "  " })
            EXPECT_FALSE (parameterTooltip ((ParamIndex) i, 0.0f).contains (internal)) << parameterTooltip ((ParamIndex) i, 0.0f);
}

// getValueForText returns a normalised value. Converting it back keeps the expectations in plain
// units, and it is where clamping to the range shows, as when 6.5 becomes 6500.
TEST (ParameterSet, TextToValueParsesAndSnapsToTheRange)
{
    PluginProcessor p;
    for (const auto& c : parseCases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- " + c.text);
        auto* param = p.getParameterState().getParameter (c.id);
        const float normalised = param->getValueForText (c.text);
        // A tolerance of 1e-4 absorbs float error from the round trip through the 0-to-1 range.
        EXPECT_NEAR (param->convertFrom0to1 (normalised), c.expected, 1.0e-4f);
    }
}
