// The framework's X declarations (its window system and its loaded X calls) are
// wanted here alone: they bring X's macros with them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowKeyEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace WindowKeyEvents
{
void select (void* nativeWindow, bool keys)
{
#if JUCE_LINUX || JUCE_BSD
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    const auto window = (::Window) (juce::pointer_sized_uint) nativeWindow;
    if (system == nullptr || system->getDisplay() == nullptr || window == 0)
        return;
    auto* display = system->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    // The mask is the framework's connection's own: only it can change it.
    XWindowAttributes attributes {};
    if (x->xGetWindowAttributes (display, window, &attributes) == 0)
        return;
    constexpr long keyMask = KeyPressMask | KeyReleaseMask;
    const long mask = keys ? (attributes.your_event_mask | keyMask) : (attributes.your_event_mask & ~keyMask);
    if (mask != attributes.your_event_mask)
    {
        x->xSelectInput (display, window, mask);
        x->xFlush (display);
    }
#else
    (void) nativeWindow;
    (void) keys;
#endif
}
} // namespace WindowKeyEvents
