#pragma once

#include "../Engine/ResponseCurve.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The response overlay's picture: a logarithmic 20 Hz to 20 kHz axis, the dB grid,
// the twelve band centres in their rows' colours, the input and output spectra behind
// and the response curve in front (both sides when they differ). It draws what it is
// given and nothing else.
namespace ResponseGraph
{
constexpr double lowestHz = ResponseCurve::lowest, highestHz = ResponseCurve::highest;
// The curve's scale, and the spectra's (dBFS): each fills the plot's height.
constexpr double curveTopDecibels = 12.0, curveBottomDecibels = -36.0;
constexpr double spectrumTopDecibels = 0.0, spectrumBottomDecibels = -90.0;

struct Shown
{
    const std::vector<double>* frequencies = nullptr;          // shared by all the lines below
    const std::array<std::vector<double>, 2>* curve = nullptr; // left, right; none while measuring the first
    bool sidesDiffer = false;
    const std::vector<float>* input = nullptr; // spectra, dBFS; none when not shown
    const std::vector<float>* output = nullptr;
    double nyquistHz = 24000.0;           // the spectra end here
    std::array<float, 12> bandCentres {}; // upper and lower rows alternating, lowest first
};

// The plot's inner area inside bounds (after the scales' labels).
juce::Rectangle<float> plotArea (juce::Rectangle<float> bounds);
void draw (juce::Graphics&, juce::Rectangle<float> bounds, const Shown&);
// The two layers of draw: what stays while sound plays (the ground, grid, scales,
// band centres and the legend) and what moves (the spectra and the curve).
void drawStill (juce::Graphics&, juce::Rectangle<float> bounds, const Shown&);
void drawMoving (juce::Graphics&, juce::Rectangle<float> bounds, const Shown&);
} // namespace ResponseGraph
