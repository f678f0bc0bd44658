#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>

// Process-wide constants and tables. The tables here never change; the current Q
// table and the "RND" table belong to each instance (PluginProcessor).
namespace Globals
{
extern const juce::String ProjectName;
extern const juce::String PluginFolderName;
extern const juce::String MakerFolderName;
extern const juce::String PluginNameInPresetFile;
extern const juce::String PresetExtension;
extern const juce::String ParameterChildType; // the state's child type of each parameter value
extern const juce::String VersionText;

constexpr int numFilterSlots = 14; // low shelf, twelve bands, high shelf

// The random Q draw: lowest + uniform [0, 1) x span, in single precision. A stored
// value outside that range did not come from the draw and is refused.
constexpr float randomQLowest = 1.9318516f, randomQSpan = 3.8050048f;
constexpr bool isDrawableRandomQ (double q) noexcept
{
    return q >= (double) randomQLowest && q <= (double) (randomQLowest + randomQSpan);
}
constexpr int numBands = 12;

// A table of 14 Q values that any thread may read or rewrite. Entries are atomics
// so an audio thread designing coefficients never reads a half-written float.
class QTable
{
public:
    QTable() = default;
    explicit QTable (const std::array<float, numFilterSlots>& values) { assign (values); }

    float operator[] (int i) const noexcept
    {
        return (i >= 0 && i < numFilterSlots) ? values_[(size_t) i].load (std::memory_order_relaxed) : 0.0f;
    }
    void set (int i, float v) noexcept
    {
        if (i >= 0 && i < numFilterSlots)
            values_[(size_t) i].store (v, std::memory_order_relaxed);
    }
    int size() const noexcept { return numFilterSlots; }

    void assign (const std::array<float, numFilterSlots>& values) noexcept
    {
        for (int i = 0; i < numFilterSlots; ++i)
            set (i, values[(size_t) i]);
    }
    void copyFrom (const QTable& other) noexcept
    {
        for (int i = 0; i < numFilterSlots; ++i)
            set (i, other[i]);
    }
    std::array<float, numFilterSlots> snapshot() const noexcept
    {
        std::array<float, numFilterSlots> out {};
        for (int i = 0; i < numFilterSlots; ++i)
            out[(size_t) i] = (*this)[i];
        return out;
    }

private:
    std::array<std::atomic<float>, numFilterSlots> values_ {};
};

// Centre frequencies: index 0 low shelf, 1..12 the bands, 13 high shelf.
extern const std::array<float, numFilterSlots> centreFrequencies;

// The fixed Q tables of the A, B and C keys.
extern const QTable qTableA;
extern const QTable qTableB;
extern const QTable qTableC;
} // namespace Globals
