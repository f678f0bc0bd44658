// The embedded images: sizes and frame layouts the editor relies on.
#include "TestSupport.h"
#include "Look/Artwork.h"
#include "Look/PanelLayout.h"

#include <map>

namespace
{
// Frames are stacked vertically, so each frame is width × height/frames: knob_band_top is 130 wide
// and 19630 / 151 = 130 tall per frame.
struct ImageSpec
{
    const char* name;
    int width, height, frames;
};

const ImageSpec images[] = {
    { "background", 2334, 665, 1 },
    { "logo", 512, 512, 1 },
    { "knob_band_top", 130, 19630, 151 },
    { "knob_band_bottom", 130, 19630, 151 },
    { "knob_density", 119, 15589, 131 },
    { "strip_focus", 57, 49649, 131 },
    { "strip_blend_parallel", 56, 49911, 131 },
    { "strip_blend_delta", 56, 49911, 131 },
    { "knob_small", 90, 11790, 131 },
    { "knob_large", 131, 19781, 151 },
    { "bar_level", 116, 3842, 113 },
    { "select_ostype", 89, 102, 3 },
    { "select_tx", 67, 190, 5 },
    { "btn_mute", 93, 186, 2 },
    { "btn_bypass", 60, 76, 2 },
    { "btn_phase", 58, 76, 2 },
    { "btn_grain", 84, 76, 2 },
    { "btn_os", 60, 76, 2 },
    { "btn_air", 93, 186, 2 },
    { "btn_depth", 93, 186, 2 },
    { "btn_rnd", 62, 76, 2 },
    { "btn_a", 46, 76, 2 },
    { "btn_b", 46, 76, 2 },
    { "btn_c", 46, 76, 2 },
    { "btn_menu", 62, 76, 2 },
    { "btn_split", 85, 130, 2 },
    { "btn_sum", 97, 130, 2 },
    { "btn_abselect", 96, 76, 2 },
    { "btn_abcopy", 64, 152, 4 },
    { "btn_prev", 22, 76, 2 },
    { "btn_next", 22, 76, 2 },
    { "btn_timel", 54, 108, 2 },
    { "btn_timer", 54, 108, 2 },
};
} // namespace

TEST (Artwork, EveryImageDecodesWithItsSizeAndFrameLayout)
{
    for (const auto& spec : images)
    {
        SCOPED_TRACE (spec.name);
        const auto image = Artwork::image (spec.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), spec.width);
        EXPECT_EQ (image.getHeight(), spec.height);
        // A height that the frame count does not divide would leave cutFrames with frames of
        // unequal size.
        EXPECT_EQ (image.getHeight() % spec.frames, 0);

        // Frames differ from each other: a knob moves, a key lights up.
        if (spec.frames > 1)
        {
            const auto frames = Artwork::cutFrames (image, spec.frames);
            ASSERT_EQ (frames.size(), spec.frames);
            const auto& first = frames.getReference (0);
            const auto& last = frames.getReference (spec.frames - 1);
            int differing = 0;
            // Every second pixel in each direction is compared, a quarter of them; a single
            // differing pixel is enough to pass.
            for (int y = 0; y < first.getHeight(); y += 2)
                for (int x = 0; x < first.getWidth(); x += 2)
                    differing += first.getPixelAt (x, y) != last.getPixelAt (x, y) ? 1 : 0;
            EXPECT_GT (differing, 0);
        }
    }
    // Of all the images, only the logo's alpha channel is checked.
    EXPECT_TRUE (Artwork::image ("logo").hasAlphaChannel());
}

TEST (Artwork, EmbeddedTypefaceIsInstalledAsTheDefaultSansSerif)
{
    auto face = Artwork::typeface();
    ASSERT_NE (face, nullptr);
    // The expected name is the family that the embedded font itself reports.
    EXPECT_EQ (face->getName(), "Inter");
    juce::LookAndFeel_V4 laf;
    Artwork::installDefaultTypeface (laf);
    // After installation a plain 12-point font with no family set resolves to the embedded face
    // through the look-and-feel, as components drawn with it get for their default fonts.
    EXPECT_EQ (laf.getTypefaceForFont (juce::Font (12.0f))->getName(), "Inter");
}

TEST (PanelLayoutTable, EveryParameterButInfoDumpHasExactlyOneControl)
{
    std::map<int, int> uses;
    // Controls marked noParameter are skipped; std::map::operator[] starts an unseen index at 0,
    // so a parameter without any control reads 0 below.
    for (const auto& c : PanelLayout::controls)
        if (c.parameter != PanelLayout::noParameter)
            ++uses[(int) c.parameter];
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (uses[i], i == (int) ParamIndex::InfoDump ? 0 : 1) << juce::String (parameterTable()[(size_t) i].id);
}
