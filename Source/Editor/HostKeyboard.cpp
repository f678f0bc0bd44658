#include "HostKeyboard.h"
#include "WindowKeyEvents.h"

HostKeyboard::HostKeyboard (juce::Component& e, std::function<bool (juce::Component*)> allowed)
    : editor (e), mayTake (std::move (allowed)), active (! juce::JUCEApplicationBase::isStandaloneApp())
{
    if (! active)
        return;
    if (const auto* x = XLib::calls())
        display = x->openDisplay (nullptr);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

HostKeyboard::~HostKeyboard()
{
    if (! active)
        return;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (display != nullptr)
        XLib::calls()->closeDisplay (display);
}

void HostKeyboard::applyToComponents()
{
    if (! active)
        return;
    // The plug-in's outermost component belongs to the framework's wrapper, which has
    // it brought to the front, and so focused, on every click.
    editor.getTopLevelComponent()->setBroughtToFrontOnMouseClick (false);
    // What may not hold the keyboard neither takes it on a click nor wants it: when
    // the window gains the focus, the framework would hand it to the last or first
    // component that wants it (a knob) instead of the one clicked.
    static const juce::Identifier wantedKeyboard ("hostKeyboardWanted");
    std::function<void (juce::Component&)> apply = [&] (juce::Component& c) {
        auto& properties = c.getProperties();
        if (! properties.contains (wantedKeyboard))
            properties.set (wantedKeyboard, c.getWantsKeyboardFocus());
        const bool allowed = mayTake (&c);
        c.setMouseClickGrabsKeyboardFocus (allowed);
        c.setWantsKeyboardFocus (allowed && (bool) properties[wantedKeyboard]);
        for (auto* child : c.getChildren())
            apply (*child);
    };
    apply (editor);
    selectWindowKeys();
}

void HostKeyboard::selectWindowKeys()
{
    if (! active)
        return;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const bool keys = focused != nullptr && (editor.isParentOf (focused) || focused == &editor) && mayTake (focused);
    // Asked of the X server only when the answer or the window changes (this runs
    // on every tick of the editor's timer).
    auto* window = editor.getTopLevelComponent()->getWindowHandle();
    if (window == keysWindow && keys == windowTakesKeys)
        return;
    keysWindow = window;
    windowTakesKeys = keys;
    WindowKeyEvents::select (window, keys);
}

XLib::Window HostKeyboard::editorWindow() const
{
    return (XLib::Window) (juce::pointer_sized_uint) editor.getTopLevelComponent()->getWindowHandle();
}

bool HostKeyboard::editorHoldsFocus (XLib::Window focus) const
{
    // The focus is on the editor's window or one below it (the framework focuses a
    // small child window of its own).
    const auto ours = editorWindow();
    const auto* x = XLib::calls();
    for (int depth = 0; focus > XLib::pointerRoot && depth < 64; ++depth)
    {
        if (focus == ours)
            return true;
        XLib::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x->queryTree (display, focus, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            x->free (children);
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}

void HostKeyboard::followFocus()
{
    selectWindowKeys();
    if (display == nullptr || editorWindow() == 0)
        return;
    XLib::Window focus = 0;
    int revert = 0;
    XLib::calls()->getInputFocus (display, &focus, &revert);
    if (focus <= XLib::pointerRoot)
        return;
    if (! editorHoldsFocus (focus))
        hostFocus = focus;
    // However the window got it (some hosts' embedding moves it there on a click),
    // nothing here that may hold it: the host's again.
    else if (! mayTake (juce::Component::getCurrentlyFocusedComponent()))
        giveBack();
}

void HostKeyboard::giveBack()
{
    if (display == nullptr || hostFocus == 0 || editorWindow() == 0)
        return;
    const auto* x = XLib::calls();
    XLib::Window focus = 0;
    int revert = 0;
    x->getInputFocus (display, &focus, &revert);
    if (! editorHoldsFocus (focus))
        return;
    x->setInputFocus (display, hostFocus, XLib::revertToParent, XLib::currentTime);
    x->flush (display);
}

void HostKeyboard::globalFocusChanged (juce::Component* focused)
{
    // A text field closed, the browser closed or a menu went: the host's turn again.
    if ((focused == nullptr || editor.isParentOf (focused) || focused == &editor) && ! mayTake (focused))
    {
        juce::Component::unfocusAllComponents();
        giveBack();
    }
    selectWindowKeys();
}
