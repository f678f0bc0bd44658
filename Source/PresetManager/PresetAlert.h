#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Every failure the preset browser reports (a save that failed, a name that clashes,
// a drop that could not be done) goes through this one function object: the
// framework's asynchronous message box by default, replaced by tests to see the
// title and message.
namespace PresetAlert
{
using Show = std::function<void (const juce::String& title, const juce::String& message)>;

// The message box: information icon, one "OK" button, no owner, no callback.
inline Show& show()
{
    static Show current = [] (const juce::String& title, const juce::String& message) {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title, message, "OK");
    };
    return current;
}

inline void report (const juce::String& title, const juce::String& message)
{
    if (auto& s = show())
        s (title, message);
}
} // namespace PresetAlert
