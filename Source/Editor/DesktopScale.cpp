/*
 * Works out how much to enlarge the editor on a desktop whose framework applies no scale of its
 * own. current() gathers the primary display's scale, Xft.dpi from the display's X resources and,
 * on Linux and BSD, GDK_SCALE and QT_SCALE_FACTOR from the environment. fromSettings turns that
 * bundle into one factor.
 */
#include "DesktopScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "XLib.h"

namespace DesktopScale
{
double fromSettings (const Settings& s)
{
    // Above 1.01 the framework already enlarges its windows, so asking for more here would scale
    // twice.
    if (s.frameworkScale > 1.01)
        return 1.0;
    double wish = 1.0;
    // Non-finite or non-positive readings are ignored, and since the wish starts at 1, no reading
    // can lower it.
    const auto consider = [&wish] (double scale) {
        if (std::isfinite (scale) && scale > 0.0)
            wish = juce::jmax (wish, scale);
    };
    if (s.xftDpi)
        consider (*s.xftDpi / 96.0);
    // Digits only: GDK_SCALE "2" counts, "1.5" is skipped.
    if (s.gdkScale.trim().containsOnly ("0123456789"))
        consider (s.gdkScale.getIntValue());
    if (s.qtScaleFactor.trim().containsOnly ("0123456789."))
        consider (s.qtScaleFactor.getDoubleValue());
    return juce::jlimit (1.0, 4.0, wish);
}

namespace
{
// Xft.dpi from the X resources of the display.
std::optional<double> xftDpiOfDisplay()
{
    const auto* x = XLib::calls();
    if (x == nullptr)
        return {};
    auto* display = x->openDisplay (nullptr);
    if (display == nullptr)
        return {};
    std::optional<double> dpi;
    if (const char* text = x->resourceManagerString (display))
        for (const auto& line : juce::StringArray::fromLines (text))
            if (line.upToFirstOccurrenceOf (":", false, false).trim() == "Xft.dpi")
                dpi = line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue();
    x->closeDisplay (display);
    return dpi;
}
} // namespace

Settings current()
{
    Settings s;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        s.frameworkScale = display->scale;
    s.xftDpi = xftDpiOfDisplay();
#if JUCE_LINUX || JUCE_BSD
    s.gdkScale = juce::SystemStats::getEnvironmentVariable ("GDK_SCALE", {});
    s.qtScaleFactor = juce::SystemStats::getEnvironmentVariable ("QT_SCALE_FACTOR", {});
#endif
    return s;
}
} // namespace DesktopScale
