/*
 * A single constant table of every panel control: its parameter ID, printed label, kind and
 * rectangle, plus the preset strip's rectangle. Entries are plain constexpr data built from string
 * literals, so the editor and the artwork tool read the same array without constructing anything.
 * Several entries share a Kind (six top band knobs, six bottom band knobs, twelve mute buttons),
 * so a control is told apart by its parameterID, and the two A/B compare entries, which have no
 * ID, by their Kind.
 */
#pragma once

// Where every control of the panel sits, in base units of the 1167 x 332.5 panel
// (the background artwork is drawn at twice this size). The editor places its
// controls from this table and the artwork tool draws their labels and scales
// from it, so the two cannot drift apart.
namespace PanelLayout
{
constexpr float baseWidth = 1167.0f;
// Every coordinate in this file is a multiple of 0.5, so at the artwork's double size each lands
// on a whole pixel: 332.5 becomes 665.
constexpr float baseHeight = 332.5f;

// What a control is drawn and placed as; one kind may appear many times in the table, so it names
// a style of control, not a single control.
enum class Kind
{
    BandTopKnob, BandBottomKnob, DensityKnob, FocusStrip, BlendStrip, FoundationKnob, HighBloomKnob, DepthKnob,
    EdgeDepthKnob, AirKnob, EdgeAirKnob, DeltaVolStrip, MainOutStrip, DelayTime, OsTypeSelect, TxSelect,
    MuteButton, BypassButton, PhaseButton, GrainButton, OsButton, AirButton, DepthButton, RndButton, AButton,
    BButton, CButton, SplitButton, SumButton, AbSelectButton, AbCopyButton, TimeLeftButton, TimeRightButton
};

// One placed control; x and y are its top-left corner and w and h its size, all in base units, so
// the Focus strip at 22, 92.5 with size 42.5 x 200 covers 44, 185 to 129, 585 in the double-size
// artwork.
struct Control
{
    // Matched against the parameter state's IDs; an empty string here belongs only to the two A/B
    // compare entries.
    const char* parameterID; // empty for the A/B compare controls
    // Empty for every button except Split.
    const char* label;       // what the panel prints next to the control
    Kind kind;
    float x, y, w, h;
};

// Continuous and selector controls come first, then the buttons; the top strip's controls share y
// = 2.5 and height 19, and each band row steps about 98 units along x, from 306 to 796.5.
inline constexpr Control controls[] = {
    { "vt_fb12_tx_sldr", "TX", Kind::TxSelect, 110.0f, 2.5f, 33.5f, 19.0f },
    { "vt_fb12_ostype_sldr", "OS Type", Kind::OsTypeSelect, 177.5f, 2.5f, 44.5f, 19.0f },
    { "vt_fb12_outgain_sldr", "Delta Vol", Kind::DeltaVolStrip, 875.0f, 2.5f, 58.0f, 19.0f },
    { "vt_fb12_mainout_sldr", "Main Out", Kind::MainOutStrip, 937.5f, 2.5f, 58.0f, 19.0f },
    { "vt_fb12_tilt_sldr", "Focus", Kind::FocusStrip, 22.0f, 92.5f, 42.5f, 200.0f },
    { "vt_fb12_lpfgain_sldr", "Foundation", Kind::FoundationKnob, 113.5f, 78.0f, 45.0f, 65.0f },
    { "vt_fb12_hpffreq_sldr", "Depth", Kind::DepthKnob, 161.0f, 140.5f, 65.5f, 81.0f },
    { "vt_fb12_hpfres_sldr", "Edge Depth", Kind::EdgeDepthKnob, 114.0f, 207.0f, 45.0f, 65.0f },
    { "vt_fb12_drive_sldr", "Density", Kind::DensityKnob, 223.0f, 72.5f, 59.5f, 77.5f },
    { "vt_fb12_125hz_sldr", "125", Kind::BandTopKnob, 306.0f, 82.5f, 64.5f, 80.0f },
    { "vt_fb12_250hz_sldr", "250", Kind::BandTopKnob, 404.0f, 82.0f, 64.5f, 80.0f },
    { "vt_fb12_500hz_sldr", "500", Kind::BandTopKnob, 502.0f, 82.0f, 64.5f, 80.0f },
    { "vt_fb12_1000hz_sldr", "1K", Kind::BandTopKnob, 600.0f, 82.0f, 64.5f, 80.0f },
    { "vt_fb12_2000hz_sldr", "2K", Kind::BandTopKnob, 698.0f, 82.0f, 64.5f, 80.0f },
    { "vt_fb12_4000hz_sldr", "4K", Kind::BandTopKnob, 796.5f, 82.0f, 64.5f, 80.0f },
    { "vt_fb12_175hz_sldr", "175", Kind::BandBottomKnob, 306.0f, 198.5f, 64.5f, 80.0f },
    { "vt_fb12_350hz_sldr", "350", Kind::BandBottomKnob, 404.0f, 198.5f, 64.5f, 80.0f },
    { "vt_fb12_750hz_sldr", "700", Kind::BandBottomKnob, 502.0f, 198.5f, 64.5f, 80.0f },
    { "vt_fb12_1400hz_sldr", "1.4K", Kind::BandBottomKnob, 600.0f, 198.5f, 64.5f, 80.0f },
    { "vt_fb12_2800hz_sldr", "2.8K", Kind::BandBottomKnob, 698.0f, 198.5f, 64.5f, 80.0f },
    { "vt_fb12_5600hz_sldr", "5.6K", Kind::BandBottomKnob, 796.5f, 198.5f, 64.5f, 80.0f },
    { "vt_fb12_ldelay_sldr", "Time L", Kind::DelayTime, 881.5f, 108.0f, 21.5f, 13.0f },
    { "vt_fb12_rdelay_sldr", "Time R", Kind::DelayTime, 881.5f, 223.5f, 21.5f, 13.0f },
    { "vt_fb12_lpffreq_sldr", "Air", Kind::AirKnob, 944.0f, 140.5f, 65.5f, 81.0f },
    { "vt_fb12_lpfres_sldr", "Edge Air", Kind::EdgeAirKnob, 1009.0f, 207.0f, 45.0f, 65.0f },
    { "vt_fb12_hpfgain_sldr", "High Bloom", Kind::HighBloomKnob, 1009.5f, 78.0f, 45.0f, 65.0f },
    { "vt_fb12_mix_sldr", "Blend", Kind::BlendStrip, 1103.5f, 92.5f, 42.5f, 200.0f },

    { "vt_fb12_bypass_btn", "", Kind::BypassButton, 3.0f, 2.5f, 30.0f, 19.0f },
    { "vt_fb12_phaseflip_btn", "", Kind::PhaseButton, 35.0f, 2.5f, 29.0f, 19.0f },
    { "vt_fb12_noise_btn", "", Kind::GrainButton, 66.0f, 2.5f, 42.0f, 19.0f },
    { "vt_fb12_os_btn", "", Kind::OsButton, 145.5f, 2.5f, 30.0f, 19.0f },
    { "vt_fb12_a_btn", "", Kind::AButton, 275.0f, 2.5f, 23.0f, 19.0f },
    { "vt_fb12_b_btn", "", Kind::BButton, 300.0f, 2.5f, 23.0f, 19.0f },
    { "vt_fb12_c_btn", "", Kind::CButton, 325.0f, 2.5f, 23.0f, 19.0f },
    { "vt_fb12_rand_btn", "", Kind::RndButton, 350.0f, 2.5f, 31.0f, 19.0f },
    { "", "", Kind::AbSelectButton, 735.0f, 2.5f, 48.0f, 19.0f },
    { "", "", Kind::AbCopyButton, 785.0f, 2.5f, 32.0f, 19.0f },
    { "vt_fb12_hpfact_btn", "", Kind::DepthButton, 82.0f, 136.0f, 46.5f, 46.5f },
    { "vt_fb12_125_btn", "", Kind::MuteButton, 283.5f, 39.5f, 46.5f, 46.5f },
    { "vt_fb12_250_btn", "", Kind::MuteButton, 381.5f, 39.5f, 46.5f, 46.5f },
    { "vt_fb12_500_btn", "", Kind::MuteButton, 479.5f, 39.5f, 46.5f, 46.5f },
    { "vt_fb12_1000_btn", "", Kind::MuteButton, 577.5f, 39.5f, 46.5f, 46.5f },
    { "vt_fb12_2000_btn", "", Kind::MuteButton, 675.5f, 39.5f, 46.5f, 46.5f },
    { "vt_fb12_4000_btn", "", Kind::MuteButton, 773.5f, 39.5f, 46.5f, 46.5f },
    { "vt_fb12_175_btn", "", Kind::MuteButton, 283.5f, 156.0f, 46.5f, 46.5f },
    { "vt_fb12_350_btn", "", Kind::MuteButton, 381.5f, 156.0f, 46.5f, 46.5f },
    { "vt_fb12_700_btn", "", Kind::MuteButton, 479.5f, 156.0f, 46.5f, 46.5f },
    { "vt_fb12_1400_btn", "", Kind::MuteButton, 577.5f, 156.0f, 46.5f, 46.5f },
    { "vt_fb12_2800_btn", "", Kind::MuteButton, 675.5f, 156.0f, 46.5f, 46.5f },
    { "vt_fb12_5600_btn", "", Kind::MuteButton, 773.5f, 156.0f, 46.5f, 46.5f },
    { "vt_fb12_split_btn", "Split", Kind::SplitButton, 870.0f, 156.0f, 42.5f, 32.5f },
    { "vt_fb12_lpfact_btn", "", Kind::AirButton, 1039.0f, 136.0f, 46.5f, 46.5f },
    { "vt_fb12_sum_btn", "", Kind::SumButton, 1100.5f, 47.0f, 48.5f, 32.5f },
    { "vt_fb12_ldelayact_btn", "", Kind::TimeLeftButton, 878.5f, 130.5f, 27.0f, 27.0f },
    { "vt_fb12_rdelayact_btn", "", Kind::TimeRightButton, 878.5f, 188.5f, 27.0f, 27.0f },
};

// The preset browser strip.
constexpr float presetX = 291.5f, presetY = 2.5f, presetW = 583.5f, presetH = 249.0f;
} // namespace PanelLayout
