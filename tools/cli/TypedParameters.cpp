/*
 * Turns what a user types on the command line into stored parameter values, and describes each
 * parameter in the same terms. find resolves a key first as an ID and then as a name compared
 * without case or spaces, and nearest ranks names by edit distance for suggestions. parseTyped
 * accepts on/off words for switches, colour names or indices for the transformer, and otherwise a
 * number with an optional unit, scaling percentages by 100. parseStored accepts only a bare number
 * in the stored range. unitOf, rangeOf and typedDefault print values in the units parseTyped
 * reads, and both parsers report errors through fail.
 */
#include "TypedParameters.h"
#include "CliError.h"

#include <cmath>

namespace TypedParameters
{
namespace
{
// The colours' names as the panel shows them ("TX : MH" -> "MH").
juce::String transformerName (int index)
{
    // Keeps the text after the first colon, without the colon, and trims the spaces around it.
    return parameterValueToText (TextRule::TransformerNames, (float) index).fromFirstOccurrenceOf (":", false, false).trim();
}

// Gives one name per index, from 0 to the TX parameter's maximum, so a name's position is its
// stored value.
juce::StringArray transformerNames()
{
    juce::StringArray names;
    for (int i = 0; i <= (int) parameterInfo (ParamIndex::TX).maximum; ++i)
        names.add (transformerName (i));
    return names;
}

// Keys and values are compared in this form: "Time L" and "time l" both become "timel".
juce::String squeezed (const juce::String& text)
{
    return text.removeCharacters (" \t").toLowerCase();
}

bool isTransformer (const ParameterInfo& p) { return p.textRule == TextRule::TransformerNames; }
// Percent parameters store fractions, so a stored 0.8 is shown and typed as 80.
double scaleOf (const ParameterInfo& p) { return juce::String (p.unit) == "%" ? 100.0 : 1.0; }

juce::String number (double value)
{
    // Whole numbers without decimals, others with as few as they need.
    const auto rounded = std::round (value);
    // 12.5 gives "12.500000", trimmed to "12.5"; 80.0000000001 counts as whole and gives "80".
    return std::abs (value - rounded) < 1.0e-9 ? juce::String ((juce::int64) rounded) : juce::String (value, 6).trimCharactersAtEnd ("0");
}

// A finite number filling the whole text, or nothing.
std::optional<double> wholeNumber (const juce::String& text)
{
    const auto s = text.trim().toStdString();
    char* end = nullptr;
    const double value = std::strtod (s.c_str(), &end);
    // strtod must consume the whole trimmed text, so "12ms" and an empty text fail here, as do inf
    // and nan.
    if (s.empty() || end != s.c_str() + s.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

// Levenshtein distance kept in a single row: row[j] holds the cost from a's first i characters to
// b's first j, and diagonal holds the previous row's value at j-1. For "tx" against "tc" the
// result is 1.
int editDistance (const juce::String& a, const juce::String& b)
{
    std::vector<int> row ((size_t) b.length() + 1);
    for (int j = 0; j <= b.length(); ++j)
        row[(size_t) j] = j;
    for (int i = 1; i <= a.length(); ++i)
    {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.length(); ++j)
        {
            const int above = row[(size_t) j];
            row[(size_t) j] = std::min ({ above + 1, row[(size_t) j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[(size_t) b.length()];
}

[[noreturn]] void refuse (const ParameterInfo& p, const juce::String& text)
{
    // The unit is left out for switches and the transformer, because their range already lists the
    // words allowed.
    fail ("'" + text.trim() + "' is not a value for " + juce::String (p.name) + " (" + rangeOf (p)
          + (unitOf (p).isNotEmpty() && ! p.isSwitch && ! isTransformer (p) ? " " + unitOf (p) : juce::String()) + ")");
}
} // namespace

int find (const juce::String& key)
{
    // An ID wins over a name that squeezes to the same text; among names, the first one in the
    // table wins.
    if (const int index = parameterIndexOf (key.trim()); index >= 0)
        return index;
    const auto wanted = squeezed (key);
    const auto& table = parameterTable();
    for (int i = 0; i < numParameters; ++i)
        if (squeezed (table[(size_t) i].name) == wanted)
            return i;
    return -1;
}

bool isId (const juce::String& key)
{
    return parameterIndexOf (key.trim()) >= 0;
}

juce::StringArray nearest (const juce::String& key, int count)
{
    std::vector<std::pair<int, juce::String>> ranked;
    for (const auto& p : parameterTable())
        if (! juce::String (p.name).isEmpty() && p.textRule != TextRule::Empty)
            ranked.emplace_back (editDistance (squeezed (key), squeezed (p.name)), p.name);
    // A stable sort keeps table order among equal distances.
    std::stable_sort (ranked.begin(), ranked.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    juce::StringArray names;
    for (size_t i = 0; i < ranked.size() && names.size() < count; ++i)
        names.add (ranked[i].second);
    return names;
}

float parseTyped (const ParameterInfo& p, const juce::String& typed)
{
    const auto text = squeezed (typed);
    if (p.isSwitch)
    {
        if (text == "on" || text == "1" || text == "true" || text == "yes")
            return 1.0f;
        if (text == "off" || text == "0" || text == "false" || text == "no")
            return 0.0f;
        // refuse never returns, so a switch never reaches the number parsing below.
        refuse (p, typed);
    }
    // A colour matches by its shown name or its index; any other text falls through and is refused
    // at the number check.
    if (isTransformer (p))
        for (int i = 0; i < transformerNames().size(); ++i)
            if (text == squeezed (transformerName (i)) || text == juce::String (i))
                return (float) i;

    // The number, with the parameter's unit or none ("k" and "kHz" for thousands of Hz).
    auto digits = text;
    double factor = 1.0;
    const auto unit = squeezed (p.unit);
    // For a Hz parameter, "9.5khz" and "9.5k" are both cut at the last k, leaving "9.5" and a
    // factor of 1000, so 9500 Hz.
    if (unit == "hz" && (digits.endsWith ("khz") || digits.endsWith ("k")))
    {
        digits = digits.upToLastOccurrenceOf ("k", false, false);
        factor = 1000.0;
    }
    else if (unit.isNotEmpty() && digits.endsWith (unit))
        digits = digits.dropLastCharacters (unit.length());
    const auto value = wholeNumber (digits);
    if (! value || isTransformer (p))
        refuse (p, typed);
    const double inUnit = *value * factor;
    const double scale = scaleOf (p);
    // The range is checked in typed units with a slack of 1e-9, and jlimit then clamps the scaled
    // value; "80%" on a percent parameter stores 0.8.
    if (inUnit < (double) p.minimum * scale - 1.0e-9 || inUnit > (double) p.maximum * scale + 1.0e-9)
        fail ("value " + typed.trim() + " for " + juce::String (p.name) + " is outside " + rangeOf (p)
              + (unitOf (p).isNotEmpty() ? " " + unitOf (p) : juce::String()));
    return juce::jlimit (p.minimum, p.maximum, (float) (inUnit / scale));
}

float parseStored (const ParameterInfo& p, const juce::String& text)
{
    const auto value = wholeNumber (text);
    if (! value)
        fail ("not a number for " + juce::String (p.id) + ": '" + text + "'");
    // No unit and no scaling apply here: the text is already the stored value, checked against the
    // stored range.
    if (*value < (double) p.minimum || *value > (double) p.maximum)
        fail ("value " + text.trim() + " for " + juce::String (p.id) + " is outside " + juce::String (p.minimum) + " to " + juce::String (p.maximum));
    return (float) *value;
}

juce::String unitOf (const ParameterInfo& p)
{
    if (p.isSwitch)
        return "on/off";
    if (isTransformer (p))
        return transformerNames().joinIntoString ("/");
    return p.unit;
}

juce::String rangeOf (const ParameterInfo& p)
{
    if (p.isSwitch)
        return "on or off";
    if (isTransformer (p))
        return transformerNames().joinIntoString (", ");
    const double scale = scaleOf (p);
    return number ((double) p.minimum * scale) + " to " + number ((double) p.maximum * scale);
}

juce::String typedDefault (const ParameterInfo& p)
{
    if (p.isSwitch)
        return p.defaultValue > 0.5f ? "on" : "off";
    if (isTransformer (p))
        return transformerName (juce::roundToInt (p.defaultValue));
    // A percent default of 0.8 prints "80 %"; any other unit follows the number after a space.
    return number ((double) p.defaultValue * scaleOf (p)) + (juce::String (p.unit).isNotEmpty() ? " " + juce::String (p.unit) : juce::String());
}
} // namespace TypedParameters
