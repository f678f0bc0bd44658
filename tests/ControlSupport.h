#pragma once

// What the tests of the panel's controls share: mouse events, how bright a picture
// is, and a picture kept for a look.
#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
inline juce::MouseEvent pressAt (juce::Component& c, float x, float y, juce::ModifierKeys mods)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, { x, y }, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, { x, y }, now, 1, false);
}

inline const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
inline const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// Keeps a rendered control in the temporary folder fb12-control-snapshots for a look.
inline void writeSnapshot (const juce::Image& image, const juce::String& name)
{
    const auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("fb12-control-snapshots");
    dir.createDirectory();
    const auto bytes = [&] {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }();
    dir.getChildFile (name + ".png").replaceWithData (bytes.getData(), bytes.getSize());
}

inline double imageBrightness (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getBrightness() * image.getPixelAt (x, y).getFloatAlpha();
    return sum / (image.getWidth() * image.getHeight());
}
} // namespace testsupport
