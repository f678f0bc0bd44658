// The panel's text faces: the embedded one and the fallback for other scripts.
#include "TestSupport.h"
#include "Look/Artwork.h"
#include "Look/TextFonts.h"

TEST (TextFonts, NamesInAnyScriptAreDrawnWithRealGlyphs)
{
    // The embedded face draws Latin; a Japanese name is drawn in the fallback face,
    // with glyphs, not the boxes of a missing character.
    EXPECT_TRUE (TextFonts::embeddedFaceCovers ("Room Glue 2"));
    const juce::String japanese = juce::String::fromUTF8 ("\xe3\x83\x89\xe3\x83\xa9\xe3\x83\xa0\xe9\x9f\xb3"); // "ドラム音"
    const juce::String korean = juce::String::fromUTF8 ("\xeb\x93\x9c\xeb\x9f\xbc");                           // "드럼"
    ASSERT_FALSE (TextFonts::fallbackFamily().isEmpty()) << "no face for other scripts is installed";
    auto draw = [] (const juce::String& text, const juce::Font& font) {
        juce::Image image (juce::Image::RGB, 160, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (text, image.getBounds(), juce::Justification::centredLeft, false);
        return image;
    };
    auto difference = [] (const juce::Image& a, const juce::Image& b) {
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return differing;
    };
    for (const auto& name : { japanese, korean })
    {
        EXPECT_FALSE (TextFonts::embeddedFaceCovers (name));
        const auto font = TextFonts::forText (name, 24.0f);
        EXPECT_EQ (font.getTypefaceName(), TextFonts::fallbackFamily());
        // The boxes the embedded face would draw look nothing like the real glyphs.
        const auto boxes = draw (name, juce::Font (Artwork::typeface()).withHeight (24.0f));
        const auto glyphs = draw (name, font);
        EXPECT_GT (difference (boxes, glyphs), 300);
        EXPECT_GT (difference (glyphs, draw ({}, font)), 80); // something is drawn
    }
}
