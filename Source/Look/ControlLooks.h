#pragma once

// Every look a control of the editor can have, one row each: the picture it is drawn
// from and its frame count, how it behaves (stepped, circular, a band's knob, a key
// that acts on press or only acts), where its value box sits and how large its text
// is, and where a click counts. The layout table names a look per control; the
// look-and-feels, the panel and the artwork tool read this table, so their facts
// cannot drift apart.
namespace ControlLooks
{
// clang-format off
enum class Look
{
    // Sliders: a frame of a filmstrip chosen by the value, or text.
    BandTopKnob, BandBottomKnob, DensityKnob, FocusStrip, BlendStrip, FoundationKnob, HighBloomKnob, DepthKnob,
    EdgeDepthKnob, AirKnob, EdgeAirKnob, DeltaVolStrip, MainOutStrip, DelayTime, OsTypeSelect, TxSelect,
    // Keys: the off or on frame of a sprite, or text.
    MuteButton, BypassButton, PhaseButton, GrainButton, OsButton, AirButton, DepthButton, RndButton, AButton,
    BButton, CButton, SplitButton, SumButton, AbSelectButton, AbCopyButton, TimeLeftButton, TimeRightButton,
    MenuButton, PrevArrowButton, NextArrowButton, TextButton,
    count
};
// clang-format on

// Fractions of the control's width and height.
struct Zone
{
    float x, y, w, h; // top-left corner and size
    constexpr bool isEmpty() const { return w <= 0.0f || h <= 0.0f; }
};
struct ValueBox
{
    float centreX, centreY, w, h;
    float fontFactor;    // the text's height: this times the width,
    bool fontFromHeight; // or times the height
};

struct Row
{
    Look look;
    bool slider;
    const char* image;     // the filmstrip or the key's sprite; nullptr: drawn as text
    const char* alternate; // a second picture the control switches to (the Blend strip in delta mode)
    int frames;
    bool stepped = false, circular = false, band = false;
    ValueBox valueBox {};
    Zone clickZone {};        // a key: where a press counts (outside it, a click undoes itself)
    Zone hitArea {};          // a key: where the mouse is taken at all (the margins let clicks through)
    bool actsOnPress = false; // a key that acts on mouse-down
    bool isAction = false;    // a key that does something rather than switch (its light does not change)
};

using L = Look;
constexpr ValueBox bandBox { 0.5f, 0.89f, 0.7f, 0.22f, 0.19f, false };
constexpr ValueBox plainBox { 0.5f, 0.9f, 0.8f, 0.2f, 0.19f, false };
constexpr ValueBox stripBox { 0.5f, 0.95f, 1.0f, 0.08f, 0.35f, false };
constexpr ValueBox smallKnobBox { 0.5f, 0.86f, 1.0f, 0.28f, 0.28f, false };
constexpr ValueBox levelBox { 0.78f, 0.5f, 0.5f, 1.0f, 0.8f, true };
constexpr Zone keyMargins { 0.2f, 0.2f, 0.6f, 0.6f };

inline constexpr Row rows[] = {
    { L::BandTopKnob, true, "knob_band_top", nullptr, 151, false, true, true, bandBox },
    { L::BandBottomKnob, true, "knob_band_bottom", nullptr, 151, false, true, true, bandBox },
    { L::DensityKnob, true, "knob_density", nullptr, 131, false, true, false, { 0.5f, 0.89f, 0.7f, 0.22f, 0.21f, false } },
    { L::FocusStrip, true, "strip_focus", nullptr, 131, false, false, false, stripBox },
    { L::BlendStrip, true, "strip_blend_parallel", "strip_blend_delta", 131, false, false, false, stripBox },
    { L::FoundationKnob, true, "knob_small", nullptr, 131, false, true, false, smallKnobBox },
    { L::HighBloomKnob, true, "knob_small", nullptr, 131, false, true, false, smallKnobBox },
    { L::DepthKnob, true, "knob_large", nullptr, 151, false, true, false, plainBox },
    { L::EdgeDepthKnob, true, "knob_small", nullptr, 131, false, true, false, smallKnobBox },
    { L::AirKnob, true, "knob_large", nullptr, 151, false, true, false, plainBox },
    { L::EdgeAirKnob, true, "knob_small", nullptr, 131, false, true, false, smallKnobBox },
    { L::DeltaVolStrip, true, "bar_level", nullptr, 113, false, false, false, levelBox },
    { L::MainOutStrip, true, "bar_level", nullptr, 113, false, false, false, levelBox },
    { L::DelayTime, true, nullptr, nullptr, 0, false, false, false, { 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, true } },
    { L::OsTypeSelect, true, "select_ostype", nullptr, 3, true, false, false, plainBox },
    { L::TxSelect, true, "select_tx", nullptr, 5, true, false, false, plainBox },

    { L::MuteButton, false, "btn_mute", nullptr, 2, false, false, false, {}, { 0.225f, 0.225f, 0.55f, 0.55f }, keyMargins, true },
    { L::BypassButton, false, "btn_bypass", nullptr, 2 },
    { L::PhaseButton, false, "btn_phase", nullptr, 2 },
    { L::GrainButton, false, "btn_grain", nullptr, 2 },
    { L::OsButton, false, "btn_os", nullptr, 2 },
    { L::AirButton, false, "btn_air", nullptr, 2, false, false, false, {}, {}, keyMargins },
    { L::DepthButton, false, "btn_depth", nullptr, 2, false, false, false, {}, {}, keyMargins },
    { L::RndButton, false, "btn_rnd", nullptr, 2 },
    { L::AButton, false, "btn_a", nullptr, 2 },
    { L::BButton, false, "btn_b", nullptr, 2 },
    { L::CButton, false, "btn_c", nullptr, 2 },
    { L::SplitButton, false, "btn_split", nullptr, 2, false, false, false, {}, { 0.2f, 0.225f, 0.6f, 0.55f } },
    { L::SumButton, false, "btn_sum", nullptr, 2 },
    { L::AbSelectButton, false, "btn_abselect", nullptr, 2 },
    { L::AbCopyButton, false, "btn_abcopy", nullptr, 4, false, false, false, {}, {}, {}, false, true },
    { L::TimeLeftButton, false, "btn_timel", nullptr, 2 },
    { L::TimeRightButton, false, "btn_timer", nullptr, 2 },
    { L::MenuButton, false, "btn_menu", nullptr, 2 },
    { L::PrevArrowButton, false, "btn_prev", nullptr, 2 },
    { L::NextArrowButton, false, "btn_next", nullptr, 2 },
    { L::TextButton, false, nullptr, nullptr, 2 },
};
static_assert (sizeof (rows) / sizeof (rows[0]) == (unsigned) Look::count, "one row per look");

constexpr bool rowsInOrder()
{
    for (unsigned i = 0; i < (unsigned) Look::count; ++i)
        if ((unsigned) rows[i].look != i)
            return false;
    return true;
}
static_assert (rowsInOrder(), "rows in the order of the looks");

constexpr const Row& of (Look look) { return rows[(unsigned) look]; }

constexpr bool sameText (const char* a, const char* b)
{
    while (*a != 0 && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// The frame count of a picture, for the artwork tool that draws it (0: no control uses it).
constexpr int framesOf (const char* image)
{
    for (const auto& row : rows)
        if ((row.image != nullptr && sameText (row.image, image)) || (row.alternate != nullptr && sameText (row.alternate, image)))
            return row.frames;
    return 0;
}
} // namespace ControlLooks
