/*
 * Works out how much larger the interface should be drawn on desktops whose scaling the framework
 * does not already apply, and gathers the inputs for that decision. current() fills a Settings
 * with the primary display's scale and, on Linux and BSD only, Xft.dpi from the X resources plus
 * the GDK_SCALE and QT_SCALE_FACTOR environment variables. fromSettings() then picks the largest
 * usable value, limited to between 1 and 4.
 */
#include "DesktopScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace DesktopScale
{
double fromSettings (const Settings& s)
{
    // When the framework already scales the display, returning 1.0 keeps the two scalings from
    // multiplying.
    if (s.frameworkScale > 1.01)
        return 1.0;
    double wish = 1.0;
    // Candidates that are not finite or not positive are ignored, so unparsable text never lowers
    // or breaks the result.
    const auto consider = [&wish] (double scale) {
        if (std::isfinite (scale) && scale > 0.0)
            wish = juce::jmax (wish, scale);
    };
    // Xft.dpi is taken against 96 dpi: 144 gives 1.5 and 192 gives 2.0. With GDK_SCALE "3" as
    // well, the result is 3.
    if (s.xftDpi)
        consider (*s.xftDpi / 96.0);
    if (s.gdkScale.trim().containsOnly ("0123456789"))
        consider (s.gdkScale.getIntValue());
    if (s.qtScaleFactor.trim().containsOnly ("0123456789."))
        consider (s.qtScaleFactor.getDoubleValue());
    // The largest candidate wins, clamped: a wish of 6 becomes 4.
    return juce::jlimit (1.0, 4.0, wish);
}

namespace
{
#if JUCE_LINUX || JUCE_BSD
// Xft.dpi from the X resources of the display, read through the X library the
// framework loads at run time (no link-time dependency is added for it).
std::optional<double> xftDpiOfDisplay()
{
    // Without the library there is nothing to read, and the result stays empty.
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return {};
    using Open = void* (*) (const char*);
    using Close = int (*) (void*);
    using Resources = char* (*) (void*);
    auto open = reinterpret_cast<Open> (dlsym (x11, "XOpenDisplay"));
    auto close = reinterpret_cast<Close> (dlsym (x11, "XCloseDisplay"));
    auto resources = reinterpret_cast<Resources> (dlsym (x11, "XResourceManagerString"));
    std::optional<double> dpi;
    if (open != nullptr && close != nullptr && resources != nullptr)
        if (auto* display = open (nullptr))
        {
            // When several lines name Xft.dpi, the last one parsed is the one kept.
            if (const char* text = resources (display))
                for (const auto& line : juce::StringArray::fromLines (text))
                    if (line.upToFirstOccurrenceOf (":", false, false).trim() == "Xft.dpi")
                        dpi = line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue();
            close (display);
        }
    // The display is closed before the library is unloaded, because close is a function from that
    // library.
    dlclose (x11);
    return dpi;
}
#endif
} // namespace

Settings current()
{
    Settings s;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        s.frameworkScale = display->scale;
   #if JUCE_LINUX || JUCE_BSD
    s.xftDpi = xftDpiOfDisplay();
    s.gdkScale = juce::SystemStats::getEnvironmentVariable ("GDK_SCALE", {});
    s.qtScaleFactor = juce::SystemStats::getEnvironmentVariable ("QT_SCALE_FACTOR", {});
   #endif
    return s;
}
} // namespace DesktopScale
