#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "XLib.h"

// Inside a host the keyboard belongs to the host: a click in the editor does not
// take it (the framework gives a clicked window the X keyboard focus and keeps it,
// so Space, the host's shortcuts and its text fields went dead). Only a text field
// and the open preset browser take it, and the host gets it back when they are done.
// The Standalone is an application of its own and keeps the framework's behaviour.
class HostKeyboard : private juce::FocusChangeListener
{
public:
    // mayTake: whether a component may hold the keyboard (with nothing focused it is
    // asked about nullptr).
    HostKeyboard (juce::Component& editor, std::function<bool (juce::Component*)> mayTake);
    ~HostKeyboard() override;

    // Whether this editor runs inside a host (and the rules apply).
    bool isActive() const noexcept { return active; }

    // Clicks on the editor's components take the keyboard only where mayTake allows;
    // run again when that changes (the browser opened or closed).
    void applyToComponents();
    // Notes which window of the host holds the keyboard while the host holds it, and
    // hands it back when the editor holds it with nothing that may (run often: the
    // editor's timer).
    void followFocus();
    // Hands the keyboard back to the host window that last held it, if the editor
    // holds it now.
    void giveBack();

private:
    void globalFocusChanged (juce::Component* focused) override;
    // The editor's window asks for key events only while what holds the keyboard in
    // it may: otherwise a key pressed over it goes on to the host's window, also
    // where X delivers keys to the window under the pointer (a host whose window
    // keeps the focus with no window manager).
    void selectWindowKeys();
    bool editorHoldsFocus (XLib::Window focus) const;
    XLib::Window editorWindow() const;

    juce::Component& editor;
    std::function<bool (juce::Component*)> mayTake;
    const bool active;
    XLib::Display* display = nullptr; // a connection of our own, for the focus calls
    XLib::Window hostFocus = 0;
    void* keysWindow = nullptr; // the window selectWindowKeys last set, and how
    bool windowTakesKeys = true;
};
