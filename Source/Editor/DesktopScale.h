#pragma once

#include <juce_core/juce_core.h>
#include <optional>

// How much larger the desktop wants windows drawn, where the framework does not
// scale them itself. On Linux desktops set it in the X resources (Xft.dpi, 96 being
// 1x) and in the environment (GDK_SCALE for GTK programs, QT_SCALE_FACTOR for Qt
// ones); the framework reads neither.
namespace DesktopScale
{
struct Settings
{
    double frameworkScale = 1.0; // the scale the framework already applies to its windows
    std::optional<double> xftDpi;
    juce::String gdkScale, qtScaleFactor;
};

// The scale to apply: 1 when the framework scales already; else the largest the
// settings ask for (they describe one wish, so they never multiply), from 1 to 4.
double fromSettings (const Settings& settings);

// The settings of the desktop this process runs on.
Settings current();
} // namespace DesktopScale
