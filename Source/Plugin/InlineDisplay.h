#pragma once

#include "LV2InlineDisplay.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>

// A host's small picture of the plug-in beside its other controls: an LV2 host's
// inline display (Ardour's mixer strip shows it in the processor box). The LV2
// wrapper finds it on the processor, asks the host to draw again when it changes and
// hands the host what render gives.
class InlineDisplaySource
{
public:
    virtual ~InlineDisplaySource() = default;
    // The picture for a width, at most maxHeight high. The host's GUI thread.
    virtual juce::Image renderInlineDisplay (int width, int maxHeight) = 0;
    // Set by the wrapper before the first render: asks the host to render again.
    // Any thread, the audio thread included.
    std::function<void()> inlineDisplayChanged;
};
