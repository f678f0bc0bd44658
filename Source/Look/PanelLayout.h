#pragma once

#include "ControlLooks.h"
#include "../Base/ParameterTable.h"

// Where every control of the panel sits, in base units of the 1167 x 332.5 panel
// (the background artwork is drawn at twice this size). The editor places its
// controls from this table and the artwork tool draws their labels and scales
// from it, so the two cannot drift apart.
namespace PanelLayout
{
constexpr float baseWidth = 1167.0f;
constexpr float baseHeight = 332.5f;

// A control's kind is its look (ControlLooks): the table there says how it is drawn.
using Kind = ControlLooks::Look;

using P = ParamIndex;
constexpr ParamIndex noParameter = ParamIndex::Count; // the A/B compare controls

struct Control
{
    ParamIndex parameter;
    const char* label; // what the panel prints next to the control
    Kind kind;
    float x, y, w, h;
};

inline constexpr Control controls[] = {
    { P::TX, "TX", Kind::TxSelect, 128.0f, 2.5f, 33.5f, 19.0f },
    { P::OsType, "OS Type", Kind::OsTypeSelect, 197.5f, 2.5f, 44.5f, 19.0f },
    { P::DeltaVol, "Delta Vol", Kind::DeltaVolStrip, 875.0f, 2.5f, 58.0f, 19.0f },
    { P::MainOut, "Main Out", Kind::MainOutStrip, 988.0f, 2.5f, 58.0f, 19.0f },
    { P::Focus, "Focus", Kind::FocusStrip, 22.0f, 92.5f, 42.5f, 200.0f },
    { P::Foundation, "Foundation", Kind::FoundationKnob, 113.5f, 78.0f, 45.0f, 65.0f },
    { P::DepthFreq, "Depth", Kind::DepthKnob, 161.0f, 140.5f, 65.5f, 81.0f },
    { P::DepthRes, "Edge Depth", Kind::EdgeDepthKnob, 114.0f, 207.0f, 45.0f, 65.0f },
    { P::Density, "Density", Kind::DensityKnob, 223.0f, 72.5f, 59.5f, 77.5f },
    { P::Band125, "125", Kind::BandTopKnob, 306.0f, 82.5f, 64.5f, 80.0f },
    { P::Band250, "250", Kind::BandTopKnob, 404.0f, 82.0f, 64.5f, 80.0f },
    { P::Band500, "500", Kind::BandTopKnob, 502.0f, 82.0f, 64.5f, 80.0f },
    { P::Band1000, "1K", Kind::BandTopKnob, 600.0f, 82.0f, 64.5f, 80.0f },
    { P::Band2000, "2K", Kind::BandTopKnob, 698.0f, 82.0f, 64.5f, 80.0f },
    { P::Band4000, "4K", Kind::BandTopKnob, 796.5f, 82.0f, 64.5f, 80.0f },
    { P::Band175, "175", Kind::BandBottomKnob, 306.0f, 198.5f, 64.5f, 80.0f },
    { P::Band350, "350", Kind::BandBottomKnob, 404.0f, 198.5f, 64.5f, 80.0f },
    { P::Band700, "700", Kind::BandBottomKnob, 502.0f, 198.5f, 64.5f, 80.0f },
    { P::Band1400, "1.4K", Kind::BandBottomKnob, 600.0f, 198.5f, 64.5f, 80.0f },
    { P::Band2800, "2.8K", Kind::BandBottomKnob, 698.0f, 198.5f, 64.5f, 80.0f },
    { P::Band5600, "5.6K", Kind::BandBottomKnob, 796.5f, 198.5f, 64.5f, 80.0f },
    { P::TimeL, "Time L", Kind::DelayTime, 881.5f, 108.0f, 21.5f, 13.0f },
    { P::TimeR, "Time R", Kind::DelayTime, 881.5f, 223.5f, 21.5f, 13.0f },
    { P::AirFreq, "Air", Kind::AirKnob, 944.0f, 140.5f, 65.5f, 81.0f },
    { P::AirRes, "Edge Air", Kind::EdgeAirKnob, 1009.0f, 207.0f, 45.0f, 65.0f },
    { P::HighBloom, "High Bloom", Kind::HighBloomKnob, 1009.5f, 78.0f, 45.0f, 65.0f },
    { P::Blend, "Blend", Kind::BlendStrip, 1103.5f, 92.5f, 42.5f, 200.0f },

    { P::Bypass, "", Kind::BypassButton, 3.0f, 2.5f, 30.0f, 19.0f },
    { P::PolarityFlip, "", Kind::PhaseButton, 35.0f, 2.5f, 29.0f, 19.0f },
    { P::Grain, "", Kind::GrainButton, 66.0f, 2.5f, 42.0f, 19.0f },
    { P::OsOn, "", Kind::OsButton, 165.0f, 2.5f, 30.0f, 19.0f },
    { P::QA, "", Kind::AButton, 289.0f, 2.5f, 23.0f, 19.0f },
    { P::QB, "", Kind::BButton, 314.0f, 2.5f, 23.0f, 19.0f },
    { P::QC, "", Kind::CButton, 339.0f, 2.5f, 23.0f, 19.0f },
    { P::QRnd, "", Kind::RndButton, 364.0f, 2.5f, 31.0f, 19.0f },
    { noParameter, "", Kind::AbSelectButton, 735.0f, 2.5f, 48.0f, 19.0f },
    { noParameter, "", Kind::AbCopyButton, 785.0f, 2.5f, 32.0f, 19.0f },
    { P::DepthOn, "", Kind::DepthButton, 82.0f, 136.0f, 46.5f, 46.5f },
    { P::Mute125, "", Kind::MuteButton, 283.5f, 39.5f, 46.5f, 46.5f },
    { P::Mute250, "", Kind::MuteButton, 381.5f, 39.5f, 46.5f, 46.5f },
    { P::Mute500, "", Kind::MuteButton, 479.5f, 39.5f, 46.5f, 46.5f },
    { P::Mute1000, "", Kind::MuteButton, 577.5f, 39.5f, 46.5f, 46.5f },
    { P::Mute2000, "", Kind::MuteButton, 675.5f, 39.5f, 46.5f, 46.5f },
    { P::Mute4000, "", Kind::MuteButton, 773.5f, 39.5f, 46.5f, 46.5f },
    { P::Mute175, "", Kind::MuteButton, 283.5f, 156.0f, 46.5f, 46.5f },
    { P::Mute350, "", Kind::MuteButton, 381.5f, 156.0f, 46.5f, 46.5f },
    { P::Mute700, "", Kind::MuteButton, 479.5f, 156.0f, 46.5f, 46.5f },
    { P::Mute1400, "", Kind::MuteButton, 577.5f, 156.0f, 46.5f, 46.5f },
    { P::Mute2800, "", Kind::MuteButton, 675.5f, 156.0f, 46.5f, 46.5f },
    { P::Mute5600, "", Kind::MuteButton, 773.5f, 156.0f, 46.5f, 46.5f },
    { P::Split, "Split", Kind::SplitButton, 870.0f, 156.0f, 42.5f, 32.5f },
    { P::AirOn, "", Kind::AirButton, 1039.0f, 136.0f, 46.5f, 46.5f },
    { P::ParDelta, "", Kind::SumButton, 1100.5f, 47.0f, 48.5f, 32.5f },
    { P::TimeLOn, "", Kind::TimeLeftButton, 878.5f, 130.5f, 27.0f, 27.0f },
    { P::TimeROn, "", Kind::TimeRightButton, 878.5f, 188.5f, 27.0f, 27.0f },
};

// The editor's smallest size, in pixels per base unit: there the smallest text is
// 12.6 pixels high, its capitals 7.5.
constexpr float smallestScale = 1.2f;
// The smallest text the panel prints, in base units.
constexpr float smallestText = 10.5f;

// A top-bar control's caption sits beside it, inside the bar: the bar has no room
// below its controls. "OS Type" follows its selector; the others precede theirs.
struct Caption
{
    float x, y, w, h;
    bool after;
};
constexpr Caption topBarCaption (const Control& c)
{
    return c.kind == Kind::OsTypeSelect ? Caption { c.x + c.w + 2.5f, c.y, 44.0f, c.h, true }
                                        : Caption { c.x - 52.5f, c.y, 50.0f, c.h, false };
}

// Where a fader strip's image sits inside its control, in pixels of the artwork
// (twice the base units): its width, its height (0: from the image's shape) and its
// centre. Every other control's image fills the control.
struct ImageArea
{
    float w, h, centreX, centreY;
};
constexpr ImageArea noImageArea { -1.0f, -1.0f, -1.0f, -1.0f };
constexpr ImageArea imageAreaOf (Kind kind)
{
    return kind == Kind::FocusStrip   ? ImageArea { 57.0f, 0.0f, 28.5f, 189.5f }
           : kind == Kind::BlendStrip ? ImageArea { 57.0f, 0.0f, 54.72f, 189.5f }
                                      : noImageArea;
}

// The preset browser strip.
constexpr float presetX = 291.5f, presetY = 2.5f, presetW = 583.5f, presetH = 249.0f;
} // namespace PanelLayout
