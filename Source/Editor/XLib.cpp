/*
 * Loads the X library at run time with dlopen and binds each needed function with dlsym. This
 * happens once per process, and the result is cached in a function-local static. calls() returns
 * null where there is no X, or when the library or any symbol is missing.
 */
#include "XLib.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
#include <dlfcn.h>
#endif

namespace XLib
{
const Calls* calls()
{
#if JUCE_LINUX || JUCE_BSD
    // Loaded once and kept: the framework holds the same library for the whole process.
    static const Calls* const loaded = []() -> const Calls* {
        auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        static Calls c;
        const auto bind = [library] (auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype (function)>> (dlsym (library, name));
            return function != nullptr;
        };
        // The && chain stops at the first symbol not found, so the table is all-or-nothing and
        // never partly bound.
        const bool all = bind (c.openDisplay, "XOpenDisplay") && bind (c.closeDisplay, "XCloseDisplay")
                         && bind (c.resourceManagerString, "XResourceManagerString") && bind (c.getInputFocus, "XGetInputFocus")
                         && bind (c.setInputFocus, "XSetInputFocus") && bind (c.queryTree, "XQueryTree")
                         && bind (c.free, "XFree") && bind (c.flush, "XFlush");
        return all ? &c : nullptr;
    }();
    return loaded;
#else
    return nullptr;
#endif
}
} // namespace XLib
