#pragma once

#include <juce_core/juce_core.h>
#include <array>

// The 54 automatable parameters, in the order hosts list them. The table below
// (ParameterTable.cpp) is the single source for IDs, names, ranges, defaults and
// text functions; everything else indexes it with ParamIndex.
// clang-format off
enum class ParamIndex : int
{
    InfoDump, Bypass, AirRes, AirFreq, DepthRes, DepthFreq, Foundation, HighBloom,
    Band125, Band175, Band250, Band350, Band500, Band700, Band1000, Band1400, Band2000, Band2800, Band4000, Band5600,
    Split, Blend, QA, QB, QC, QRnd, DeltaVol, MainOut, TimeL, TimeR, Grain, Focus,
    Mute125, Mute175, Mute250, Mute350, Mute500, Mute700, Mute1000, Mute1400, Mute2000, Mute2800, Mute4000, Mute5600,
    OsOn, OsType, PolarityFlip, Density, TimeLOn, TimeROn, TX, AirOn, DepthOn, ParDelta,
    Count
};
// clang-format on

constexpr int numParameters = (int) ParamIndex::Count;
static_assert (numParameters == 54, "the plug-in exposes 54 parameters");

constexpr ParamIndex bandGainParam (int band) { return (ParamIndex) ((int) ParamIndex::Band125 + band); }
constexpr ParamIndex bandMuteParam (int band) { return (ParamIndex) ((int) ParamIndex::Mute125 + band); }

// clang-format off
enum class TextRule
{
    Empty, OnOff, ThreeDecimals, FrequencyKHz, FrequencyHz, Percent, PercentOneDecimal,
    OneDecimal, TwoDecimals, Tilt, TransformerNames
};
// clang-format on

enum class ParseRule
{
    Number,
    Kilo,
    Percent
};

struct ParameterInfo
{
    const char* id;   // stored in host projects and preset files: never changes
    const char* key;  // the code's name (ParamIndex in lower camel case), as presets/factory.tsv writes it
    const char* name; // what hosts show
    bool isSwitch;
    float minimum, maximum, interval, skew;
    float defaultValue;
    TextRule textRule;
    ParseRule parseRule;
    // The unit a value is shown and typed in ("%" shows 0 to 1 as 0 to 100, "Hz",
    // "dB", "ms"); empty for plain numbers and switches.
    const char* unit;
};

const std::array<ParameterInfo, numParameters>& parameterTable();
inline const ParameterInfo& parameterInfo (ParamIndex p) { return parameterTable()[(size_t) p]; }

// A parameter's ID (what hosts and files store), and the index of an ID, or -1.
inline juce::String parameterIdOf (ParamIndex p) { return parameterInfo (p).id; }
int parameterIndexOf (const juce::String& id) noexcept;
// The index of a key, or -1.
int parameterIndexOfKey (const juce::String& key) noexcept;

juce::String parameterValueToText (TextRule rule, float value);
// The same with as many decimals as one step of the parameter needs to show (a
// fine drag moves by single steps): "12.3" for Density's 0.1 %, "9.875 kHz" for Air.
juce::String parameterValueToFineText (const ParameterInfo& parameter, float value);
// A control's tooltip in the panel's words, with its value in units: "1 kHz band:
// 19 %", "Main Out: 0.0 dB", "Oversampling: off", "Q set A". Hosts keep the names
// of the table (their automation lanes show them; projects store the IDs).
juce::String parameterTooltip (ParamIndex parameter, float value);
float parameterTextToValue (ParseRule rule, const juce::String& text);
