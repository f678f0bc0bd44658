#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Every failure the preset browser reports (a save that failed, a name that clashes,
// a drop that could not be done) goes through this one function object: the
// browser's own alert by default, replaced by tests to see the title and message.
namespace PresetAlert
{
using Show = std::function<void (const juce::String& title, const juce::String& message)>;

// The browser's alert: its look, one "OK" button (Return or Escape; a click beside
// it closes it too), shown over the editor that had keyboard focus, which gets the
// focus back when the alert closes.
void showStyled (const juce::String& title, const juce::String& message);
// The same alert over the given component (an editor), whatever has the focus.
void showOver (juce::Component& host, const juce::String& title, const juce::String& message);

inline Show& show()
{
    static Show current = showStyled;
    return current;
}

inline void report (const juce::String& title, const juce::String& message)
{
    if (auto& s = show())
        s (title, message);
}
} // namespace PresetAlert
