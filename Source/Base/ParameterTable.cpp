/*
 * Builds the table of the 54 parameters once and answers every lookup and text conversion from it.
 * Three helpers fill the entries: sw for on/off switches, knob for ranged controls, and band for
 * the twelve band gains. parameterTable hands out the one built copy, and parameterIndexOf and
 * parameterIndexOfKey map stored IDs and table keys back to indices. The text functions are
 * steered by each entry's TextRule and ParseRule: they turn a value into display text, finer drag
 * text or a tooltip, and typed text back into a value.
 */
#include "ParameterTable.h"
#include "Globals.h"

#include <cmath>
#include <limits>

namespace
{
using T = TextRule;
using R = ParseRule;

// A switch runs from 0 to 1 in steps of 1 with no skew, and its default is 1 when on. It always
// parses as a plain number and has no unit.
ParameterInfo sw (const char* id, const char* key, const char* name, bool on, T text = T::OnOff)
{
    return { id, key, name, true, 0.0f, 1.0f, 1.0f, 1.0f, on ? 1.0f : 0.0f, text, R::Number, "" };
}

// The unit follows the text where the text shows one; levels and times say theirs.
ParameterInfo knob (const char* id, const char* key, const char* name, float lo, float hi, float interval, float skew, float def,
                    T text, R parse = R::Number, const char* unit = nullptr)
{
    // With no unit given, the two percent rules take "%" and the two frequency rules take "Hz".
    // Any other rule gets an empty unit, so Tilt, ThreeDecimals and the TX names show bare values.
    if (unit == nullptr)
        unit = (text == T::Percent || text == T::PercentOneDecimal) ? "%" : (text == T::FrequencyKHz || text == T::FrequencyHz) ? "Hz"
                                                                                                                                : "";
    return { id, key, name, false, lo, hi, interval, skew, def, text, parse, unit };
}

ParameterInfo band (const char* id, const char* key, const char* name)
{
    // Every band gain runs from 0 to 1 in 0.01 steps, unskewed, with a default of 0, and is shown
    // and typed as a percentage.
    return knob (id, key, name, 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, T::Percent, R::Percent);
}

// The IDs are stored in host projects and preset files: they never change. The
// keys are the code's names (ParamIndex, lower camel case) as the table files use them.
std::array<ParameterInfo, numParameters> buildTable()
{
    // Entries must stay in ParamIndex order, because every lookup indexes this array by that enum.
    return { {
        sw ("vt_fb12_dumpinfo_btn", "infoDump", "InfoDump", false, T::Empty),
        sw ("vt_fb12_bypass_btn", "bypass", "Bypass SW", false),
        knob ("vt_fb12_lpfres_sldr", "airRes", "Edge Air", 0.0f, 1.0f, 0.001f, 0.5f, 0.0f, T::ThreeDecimals),
        knob ("vt_fb12_lpffreq_sldr", "airFreq", "Air", 6500.0f, 20000.0f, 1.0f, 1.0f, 20000.0f, T::FrequencyKHz, R::Kilo),
        knob ("vt_fb12_hpfres_sldr", "depthRes", "Edge Depth", 0.0f, 1.0f, 0.001f, 0.5f, 0.0f, T::ThreeDecimals),
        knob ("vt_fb12_hpffreq_sldr", "depthFreq", "Depth", 10.0f, 180.0f, 1.0f, 1.0f, 10.0f, T::FrequencyHz, R::Kilo),
        knob ("vt_fb12_lpfgain_sldr", "foundation", "Foundation", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, T::Percent, R::Percent),
        knob ("vt_fb12_hpfgain_sldr", "highBloom", "High Bloom", 0.0f, 1.0f, 0.0001f, 0.75f, 0.0f, T::PercentOneDecimal, R::Percent),
        band ("vt_fb12_125hz_sldr", "band125", "125 Hz"),
        band ("vt_fb12_175hz_sldr", "band175", "175 Hz"),
        band ("vt_fb12_250hz_sldr", "band250", "250 Hz"),
        band ("vt_fb12_350hz_sldr", "band350", "350 Hz"),
        band ("vt_fb12_500hz_sldr", "band500", "500 Hz"),
        band ("vt_fb12_750hz_sldr", "band700", "700 Hz"),
        band ("vt_fb12_1000hz_sldr", "band1000", "1000 Hz"),
        band ("vt_fb12_1400hz_sldr", "band1400", "1400 Hz"),
        band ("vt_fb12_2000hz_sldr", "band2000", "2000 Hz"),
        band ("vt_fb12_2800hz_sldr", "band2800", "2800 Hz"),
        band ("vt_fb12_4000hz_sldr", "band4000", "4000 Hz"),
        band ("vt_fb12_5600hz_sldr", "band5600", "5600 Hz"),
        sw ("vt_fb12_split_btn", "split", "Split SW", true),
        knob ("vt_fb12_mix_sldr", "blend", "Blend", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, T::Percent, R::Percent),
        sw ("vt_fb12_a_btn", "qa", "A", true),
        sw ("vt_fb12_b_btn", "qb", "B", false),
        sw ("vt_fb12_c_btn", "qc", "C", false),
        sw ("vt_fb12_rand_btn", "qRnd", "RND", false),
        knob ("vt_fb12_outgain_sldr", "deltaVol", "Delta Vol", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, T::OneDecimal, R::Number, "dB"),
        knob ("vt_fb12_mainout_sldr", "mainOut", "Main Out", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, T::OneDecimal, R::Number, "dB"),
        knob ("vt_fb12_ldelay_sldr", "timeL", "Time L", 0.0f, 99.0f, 0.1f, 1.0f, 1.0f, T::OneDecimal, R::Number, "ms"),
        knob ("vt_fb12_rdelay_sldr", "timeR", "Time R", 0.0f, 99.0f, 0.1f, 1.0f, 1.0f, T::OneDecimal, R::Number, "ms"),
        sw ("vt_fb12_noise_btn", "grain", "Floor Noise", false),
        knob ("vt_fb12_tilt_sldr", "focus", "Focus", -100.0f, 100.0f, 1.0f, 1.0f, 0.0f, T::Tilt),
        sw ("vt_fb12_125_btn", "mute125", "M 125", false),
        sw ("vt_fb12_175_btn", "mute175", "M 175", false),
        sw ("vt_fb12_250_btn", "mute250", "M 250", false),
        sw ("vt_fb12_350_btn", "mute350", "M 350", false),
        sw ("vt_fb12_500_btn", "mute500", "M 500", false),
        sw ("vt_fb12_700_btn", "mute700", "M 700", false),
        sw ("vt_fb12_1000_btn", "mute1000", "M 1000", false),
        sw ("vt_fb12_1400_btn", "mute1400", "M 1400", false),
        sw ("vt_fb12_2000_btn", "mute2000", "M 2000", false),
        sw ("vt_fb12_2800_btn", "mute2800", "M 2800", false),
        sw ("vt_fb12_4000_btn", "mute4000", "M 4000", false),
        sw ("vt_fb12_5600_btn", "mute5600", "M 5600", false),
        sw ("vt_fb12_os_btn", "osOn", "OS SW", false),
        knob ("vt_fb12_ostype_sldr", "osType", "OS Type", 0.0f, 2.0f, 1.0f, 1.0f, 0.0f, T::TwoDecimals),
        sw ("vt_fb12_phaseflip_btn", "polarityFlip", "Polarity Flip", false),
        knob ("vt_fb12_drive_sldr", "density", "Density", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f, T::Percent, R::Percent),
        sw ("vt_fb12_ldelayact_btn", "timeLOn", "Time L SW", false),
        sw ("vt_fb12_rdelayact_btn", "timeROn", "Time R SW", false),
        knob ("vt_fb12_tx_sldr", "tx", "TX", 0.0f, 4.0f, 1.0f, 1.0f, 1.0f, T::TransformerNames),
        sw ("vt_fb12_lpfact_btn", "airOn", "Air SW", false),
        sw ("vt_fb12_hpfact_btn", "depthOn", "Depth SW", false),
        sw ("vt_fb12_sum_btn", "parDelta", "PAR/DELTA", false),
    } };
}
} // namespace

const std::array<ParameterInfo, numParameters>& parameterTable()
{
    // A function-local static is built on the first call; the language runs its initialisation
    // once even when threads race, and the table then lives until exit.
    static const auto table = buildTable();
    return table;
}

int parameterIndexOf (const juce::String& id) noexcept
{
    const auto& table = parameterTable();
    // A linear search over all entries; an ID that matches none, including an empty one, yields
    // -1.
    for (int i = 0; i < numParameters; ++i)
        if (id == table[(size_t) i].id)
            return i;
    return -1;
}

int parameterIndexOfKey (const juce::String& key) noexcept
{
    const auto& table = parameterTable();
    // The same search over the keys, with -1 for a key that no entry has.
    for (int i = 0; i < numParameters; ++i)
        if (key == table[(size_t) i].key)
            return i;
    return -1;
}

juce::String parameterValueToText (TextRule rule, float v)
{
    const auto general = [] (double x) { return juce::String (x); };

    switch (rule)
    {
        case TextRule::Empty: return {};
        // Anything above 0.5 reads as on, so a host's in-between values for a switch still show
        // one of the two states.
        case TextRule::OnOff: return v > 0.5f ? "ON" : "OFF";
        // Values within a millionth of zero print as 0.000, so a tiny value of either sign shows
        // the same text as zero.
        case TextRule::ThreeDecimals: return std::abs (v) < 0.000001f ? juce::String ("0.000") : juce::String (v, 3);
        case TextRule::FrequencyKHz:
            // 20000 shows as 20.0 kHz; any value below 1000 takes the Hz form instead.
            return v >= 1000.0f ? juce::String (v / 1000.0f, 1) + " kHz" : general (v) + " Hz";
        case TextRule::FrequencyHz: return general (v) + " Hz";
        // The 0-to-1 value is scaled to 0-to-100 and followed by two spaces rather than a percent
        // sign; the tooltip's plain form trims them off again.
        case TextRule::Percent: return general ((double) (v * 100.0f)) + "  ";
        case TextRule::PercentOneDecimal: return juce::String (v * 100.0f, 1) + "  ";
        case TextRule::OneDecimal: return juce::String (v, 1);
        case TextRule::TwoDecimals: return juce::String (v, 2);
        case TextRule::Tilt:
            // Exactly 0 shows as C. Otherwise H or L goes before the number, which keeps its sign,
            // so a negative value reads as L followed by a minus.
            if (v == 0.0f)
                return "C";
            return (v > 0.0f ? "H " : "L ") + general (v);
        case TextRule::TransformerNames:
        {
            static const char* names[] { "TX : Low", "TX : LM", "TX : Mid", "TX : MH", "TX : High" };
            // The value is rounded and clamped to 0..4 before indexing, so 2.4 picks TX : Mid and
            // an out-of-range 7 picks TX : High.
            return names[juce::jlimit (0, 4, juce::roundToInt (v))];
        }
    }
    return {};
}

juce::String parameterValueToFineText (const ParameterInfo& p, float v)
{
    // Decimals for a step of this size in the unit shown.
    const auto decimalsFor = [&p] (double unitsPerValue) {
        const double step = (double) p.interval * unitsPerValue;
        // A step of 1 or more, or no step at all, needs no decimals. Otherwise the count is minus
        // log10 of the step, rounded up, with a small margin so that rounding error in log10
        // cannot push an exact power of ten one place higher. For Density, 0.001 × 100 = 0.1, so
        // it gets one decimal.
        return step >= 1.0 || step <= 0.0 ? 0 : (int) std::ceil (-std::log10 (step) - 1.0e-6);
    };
    // With zero decimals the value is rounded to a whole number.
    const auto fixed = [] (double x, int decimals) { return decimals > 0 ? juce::String (x, decimals) : juce::String (juce::roundToInt (x)); };
    switch (p.textRule)
    {
        case TextRule::Percent:
        // High Bloom's 0.0001 step becomes 0.01 % and so two decimals; a band gain's 0.01 step
        // becomes 1 % and so none.
        case TextRule::PercentOneDecimal: return fixed ((double) v * 100.0, decimalsFor (100.0)) + "  ";
        case TextRule::ThreeDecimals: return fixed (v, juce::jmax (3, decimalsFor (1.0)));
        case TextRule::FrequencyKHz:
            // At 1000 and above at least one decimal stays. Air's 1 Hz step is 0.001 kHz, so 9875
            // shows as 9.875 kHz; below 1000 the same step gives whole hertz.
            return v >= 1000.0f ? fixed ((double) v / 1000.0, juce::jmax (1, decimalsFor (0.001))) + " kHz" : fixed (v, decimalsFor (1.0)) + " Hz";
        case TextRule::FrequencyHz: return fixed (v, decimalsFor (1.0)) + " Hz";
        case TextRule::OneDecimal: return fixed (v, juce::jmax (1, decimalsFor (1.0)));
        // The jmax floors keep at least as many decimals as the coarse text, so OS Type's step of
        // 1 still shows two, as 1.00.
        case TextRule::TwoDecimals: return fixed (v, juce::jmax (2, decimalsFor (1.0)));
        case TextRule::Empty:
        case TextRule::OnOff:
        case TextRule::Tilt:
        case TextRule::TransformerNames: break;
    }
    // Switches, Tilt, the TX names and the empty rule have no step to refine, so they reuse the
    // coarse text.
    return parameterValueToText (p.textRule, v);
}

juce::String parameterTooltip (ParamIndex p, float v)
{
    using P = ParamIndex;
    const auto& info = parameterInfo (p);
    const auto onOff = [v] { return juce::String (v > 0.5f ? "on" : "off"); };
    const auto percent = [v] (int decimals) { return juce::String ((double) v * 100.0, decimals) + " %"; };
    // plain trims the coarse text, which removes the trailing spaces that the percent rules
    // append.
    const auto plain = [&] { return parameterValueToText (info.textRule, v).trim(); };
    if (p >= P::Band125 && p <= P::Band5600)
    {
        // Slot 0 of centreFrequencies is the low shelf, so band parameters are offset by one:
        // Band125 reads slot 1, 125 Hz, and Band1000 reads 1000, which takes the kHz form.
        const float hz = Globals::centreFrequencies[(size_t) ((int) p - (int) P::Band125 + 1)];
        const auto band = hz >= 1000.0f ? juce::String (hz / 1000.0f) + " kHz" : juce::String (juce::roundToInt (hz)) + " Hz";
        return band + " band: " + percent (0);
    }
    // The panel name M 125 loses its M prefix, giving "Mute of the 125 Hz band: off".
    if (p >= P::Mute125 && p <= P::Mute5600)
        return "Mute of the " + juce::String (info.name).fromFirstOccurrenceOf ("M ", false, false) + " Hz band: " + onOff();
    // The cases this concerns; every other value takes the default.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wswitch-enum")
    switch (p)
    {
        case P::InfoDump: return {};
        case P::Bypass: return "Bypass: " + onOff();
        case P::AirRes: return "Edge Air (resonance): " + percent (0);
        case P::AirFreq: return "Air (low-pass cutoff): " + plain();
        case P::DepthRes: return "Edge Depth (resonance): " + percent (0);
        case P::DepthFreq: return "Depth (high-pass cutoff): " + plain();
        case P::Foundation: return "Foundation (low shelf): " + percent (0);
        case P::HighBloom: return "High Bloom (high shelf): " + percent (1);
        case P::Split: return "Stereo split (bands alternate left and right): " + onOff();
        case P::Blend: return "Blend (dry to wet): " + percent (0);
        case P::QA: return "Q set A";
        case P::QB: return "Q set B";
        case P::QC: return "Q set C";
        case P::QRnd: return "Q set RND (random)";
        case P::DeltaVol: return "Delta Vol (wet level): " + plain() + " dB";
        case P::MainOut: return "Main Out: " + plain() + " dB";
        case P::TimeL: return "Time L (left delay): " + plain() + " ms";
        case P::TimeR: return "Time R (right delay): " + plain() + " ms";
        case P::Grain: return "Grain (noise floor): " + onOff();
        case P::Focus: return "Focus (tilt toward highs or lows): " + plain();
        case P::OsOn: return "Oversampling: " + onOff();
        case P::OsType: return "Oversampling type: " + juce::String (juce::roundToInt (v));
        case P::PolarityFlip: return "Polarity flip of the wet signal: " + onOff();
        case P::Density: return "Density (saturation): " + percent (1);
        case P::TimeLOn: return "Left delay: " + onOff();
        case P::TimeROn: return "Right delay: " + onOff();
        // The TX : prefix is cut from the coarse text, so a value of 2 gives "TX colour: Mid".
        case P::TX: return "TX colour: " + plain().fromFirstOccurrenceOf ("TX : ", false, false);
        case P::AirOn: return "Air (low-pass): " + onOff();
        case P::DepthOn: return "Depth (high-pass): " + onOff();
        case P::ParDelta: return "PAR/DELTA (wet added to the dry signal): " + onOff();
        default: break;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    return juce::String (info.name) + ": " + plain();
}

float parameterTextToValue (ParseRule rule, const juce::String& text)
{
    // The per-rule conversion runs in a lambda that is called at once, so one finiteness check
    // below covers every rule. Text that is not a number reads as 0 through the framework's float
    // conversion.
    const float value = [&] {
        switch (rule)
        {
            case ParseRule::Number: return text.getFloatValue();
            // Typed percent is divided by 100, so 25 becomes 0.25.
            case ParseRule::Percent: return text.getFloatValue() / 100.0f;
            case ParseRule::Kilo:
                // A trailing k or K multiplies by 1000, so 9.5k gives 9500, while 9500 stays as
                // typed.
                if (text.endsWithIgnoreCase ("k"))
                    return text.dropLastCharacters (1).getFloatValue() * 1000.0f;
                return text.getFloatValue();
        }
        return 0.0f;
    }();
    // "nan" or "inf" typed or sent as text stays not-a-number, which every parameter
    // ignores: clamped into the range, "inf" would have become the maximum.
    return std::isfinite (value) ? value : std::numeric_limits<float>::quiet_NaN();
}
