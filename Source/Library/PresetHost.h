#pragma once

#include "FactoryPresets.h"
#include "../State/ExtraValues.h"

#include <juce_core/juce_core.h>

// What the preset browser needs of the plug-in it serves, and no more: its whole
// state, the extra values stored with it, the modified mark with the watch that
// sets it, and the states of the factory presets. The processor implements it; the browser names nothing else of it.
class PresetHost
{
public:
    virtual ~PresetHost() = default;

    virtual void writeState (juce::MemoryBlock& destination) = 0;
    virtual void readState (const void* data, int sizeInBytes) = 0;

    virtual ExtraValues& extraValues() = 0;

    // The mark on the name strip: the settings differ from the preset's.
    virtual bool isModified() const = 0;
    virtual void setModified (bool) = 0;
    // The watch: parameter changes after it starts set the mark (a change already
    // waiting when it stops is dropped).
    virtual void startModificationWatch() = 0;
    virtual void stopModificationWatch() = 0;

    virtual FactoryPresets::StateMaker makeFactoryPresetStates() = 0;
};
