#pragma once

#include <juce_core/juce_core.h>

// The tables compiled in as text (presets/factory.tsv, docs/manual/guides.txt).
namespace TableText
{
// Every line of the text but blank lines and comments (a "#" at the start), as written.
inline juce::StringArray rows (const juce::String& text)
{
    juce::StringArray rows;
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.trim().isNotEmpty() && ! line.startsWithChar ('#'))
            rows.add (line);
    return rows;
}
} // namespace TableText
