#include "TextFonts.h"
#include "Artwork.h"

namespace TextFonts
{
namespace
{
juce::String outlineOf (juce::Typeface& face, juce::juce_wchar c)
{
    juce::Path p;
    face.getOutlineForGlyph ((int) c, p);
    return p.toString();
}
} // namespace

bool embeddedFaceCovers (const juce::String& text)
{
    auto face = Artwork::typeface();
    if (face == nullptr)
        return true;
    // A character the face lacks is drawn as its "missing" box: compare with that.
    static const juce::String missing = outlineOf (*face, (juce::juce_wchar) 0x10fffd);
    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++t)
    {
        const auto c = *t;
        if (c < 0x250 || juce::CharacterFunctions::isWhitespace (c))
            continue; // Latin: certainly there
        if (outlineOf (*face, c) == missing)
            return false;
    }
    return true;
}

juce::String fallbackFamily()
{
    // Faces that cover Chinese, Japanese and Korean, as Debian installs them.
    static const juce::String family = [] {
        const auto installed = juce::Font::findAllTypefaceNames();
        for (auto* name : { "Droid Sans Fallback", "Noto Sans CJK JP", "WenQuanYi Micro Hei", "IPAGothic", "IPAPGothic" })
            if (installed.contains (name))
                return juce::String (name);
        return juce::String();
    }();
    return family;
}

juce::Font forText (const juce::String& text, float height)
{
    if (embeddedFaceCovers (text) || fallbackFamily().isEmpty())
        return Artwork::typeface() != nullptr ? juce::Font (Artwork::typeface()).withHeight (height) : juce::Font (height);
    return juce::Font (fallbackFamily(), height, juce::Font::plain);
}
} // namespace TextFonts
