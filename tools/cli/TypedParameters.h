#pragma once

#include "Base/ParameterTable.h"

// Parameters as a user types them on the command line: named as hosts show them
// (case and spaces ignored) or by ID, with values in the units `fb12 params` prints
// ("1000 Hz=80%", "Time L=12ms", "Main Out=-3dB", "Air=9.5kHz", "OS Type=2",
// "Split SW=off", "TX=MH"). A value given with an ID is in the stored range, as
// hosts and files store it.
namespace TypedParameters
{
// The parameter an ID or a name names, or -1.
int find (const juce::String& key);
// Whether the key is the parameter's ID (its value is then in the stored range).
bool isId (const juce::String& key);
// The parameter names closest to a key that names none, closest first.
juce::StringArray nearest (const juce::String& key, int count = 3);

// The stored value of a typed value; throws CliError naming the range or the words
// allowed when the text is none of them.
float parseTyped (const ParameterInfo& parameter, const juce::String& text);
// The stored value of a value given with an ID; throws CliError the same way.
float parseStored (const ParameterInfo& parameter, const juce::String& text);

// What fb12 params prints: the unit or the words a value is typed in, the range in
// that unit, and the default as typed.
juce::String unitOf (const ParameterInfo& parameter);
juce::String rangeOf (const ParameterInfo& parameter);
juce::String typedDefault (const ParameterInfo& parameter);
} // namespace TypedParameters
