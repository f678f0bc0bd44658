/*
 * Turns embedded resources into drawable assets: named PNGs are decoded through the image cache,
 * filmstrips are sliced into equal frames, and one shared embedded typeface is built.
 */
#include "Artwork.h"
#include "BinaryData.h"

namespace Artwork
{
juce::Image image (const juce::String& name)
{
    int size = 0;
    const char* data = FB12Binary::getNamedResource ((name + "_png").toRawUTF8(), size);
    // An unknown name gives an invalid image, which cutFrames then turns into an empty array.
    if (data == nullptr)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

juce::Array<juce::Image> cutFrames (const juce::Image& strip, int count)
{
    juce::Array<juce::Image> frames;
    if (! strip.isValid() || count <= 0)
        return frames;
    // Integer division: a 305-pixel strip of 151 frames gives 2-pixel frames, and the bottom 3
    // rows are never used.
    const int frameHeight = strip.getHeight() / count;
    for (int i = 0; i < count; ++i)
        frames.add (strip.getClippedImage ({ 0, (int) ((double) i * frameHeight), strip.getWidth(), frameHeight }));
    return frames;
}

juce::Typeface::Ptr typeface()
{
    // Static, so it is built on the first call and shared by every later one.
    static juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor (FB12Binary::Inter_Regular_otf,
                                                                               (size_t) FB12Binary::Inter_Regular_otfSize);
    return face;
}

void installDefaultTypeface (juce::LookAndFeel& lookAndFeel)
{
    lookAndFeel.setDefaultSansSerifTypeface (typeface());
}
} // namespace Artwork
