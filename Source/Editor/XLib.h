#pragma once

// The few X library calls the editor makes itself (the desktop's scale, handing the
// keyboard back to the host), loaded at run time as the framework loads the
// library: nothing links against it, and without it they are simply unavailable.
namespace XLib
{
using Display = void;
using Window = unsigned long;

struct Calls
{
    Display* (*openDisplay) (const char*);
    int (*closeDisplay) (Display*);
    char* (*resourceManagerString) (Display*);
    int (*getInputFocus) (Display*, Window*, int*);
    int (*setInputFocus) (Display*, Window, int, unsigned long);
    int (*queryTree) (Display*, Window, Window*, Window*, Window**, unsigned int*);
    int (*free) (void*);
    int (*flush) (Display*);
};

// The calls, or nothing where there is no X library (macOS, a host without X).
const Calls* calls();

// X's own constants for the calls above.
constexpr int revertToParent = 2;
constexpr unsigned long currentTime = 0;
constexpr Window pointerRoot = 1;
} // namespace XLib
