#pragma once

#include "Plugin/PluginProcessor.h"
#include "Engine/SignalPath.h"
#include "Base/PlatformPaths.h"
#include "SignalSupport.h"
#include "ReferenceSettings.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace juce
{
// The framework's own step of its message loop (defined in juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testsupport
{
// Delivers the messages waiting on the message thread (asynchronous notifications,
// posted clicks, async callbacks), as the host's message loop would.
inline void pumpMessages (int rounds = 20)
{
    for (int i = 0; i < rounds; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

// Points the shared documents and settings folders at a fresh sandbox folder.
inline juce::File& sandboxRoot()
{
    static juce::File root;
    return root;
}

inline void setSandbox (const juce::File& root)
{
    sandboxRoot() = root;
    const auto docs = root.getChildFile ("CommonDocuments");
    const auto settings = root.getChildFile ("UserSettings");
    docs.createDirectory();
    settings.createDirectory();
    PlatformPaths::setCommonDocumentsOverride (docs);
    PlatformPaths::setUserSettingsOverride (settings);
    setenv ("FB12_COMMON_DOCUMENTS", docs.getFullPathName().toRawUTF8(), 1);
    setenv ("FB12_USER_SETTINGS", settings.getFullPathName().toRawUTF8(), 1);
}

// A fresh temporary folder for one test, removed with the object.
struct TempFolder
{
    TempFolder() : file (juce::File::createTempFile ("fb12")) { file.createDirectory(); }
    ~TempFolder() { file.deleteRecursively(); }
    juce::File file;
};

inline void setParameter (PluginProcessor& p, const juce::String& id, float realValue)
{
    auto* param = p.getParameterState().getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (realValue));
}

inline void setParameter (PluginProcessor& p, ParamIndex index, float realValue)
{
    setParameter (p, parameterIdOf (index), realValue);
}

inline juce::RangedAudioParameter& parameterOf (PluginProcessor& p, ParamIndex index)
{
    return *p.getParameterState().getParameter (parameterIdOf (index));
}

// Processes a whole buffer in blocks of blockSize through the processor's callback.
template <typename Sample>
void processInBlocks (PluginProcessor& p, juce::AudioBuffer<Sample>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    forEachBlock (buffer, blockSize, [&] (juce::AudioBuffer<Sample>& block, int) { p.processBlock (block, midi); });
}

// A file with a few bytes in it, its folders made.
inline juce::File touch (const juce::File& f)
{
    f.getParentDirectory().createDirectory();
    f.replaceWithText ("preset");
    return f;
}

// The state's byte form: the magic number, the stored text length (the real one
// unless given), the UTF-8 text and a zero byte. The text goes in as raw bytes, so
// tests can hand over text that is not valid UTF-8.
inline juce::MemoryBlock stateBytes (const std::string& utf8, std::optional<juce::uint32> storedLength = std::nullopt)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) storedLength.value_or ((juce::uint32) utf8.size()));
    out.write (utf8.data(), utf8.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock stateBytes (const juce::String& xmlText, std::optional<juce::uint32> storedLength = std::nullopt)
{
    return stateBytes (std::string (xmlText.toRawUTF8()), storedLength);
}

// The XML text inside the state's byte form.
inline juce::String stateText (const juce::MemoryBlock& bytes)
{
    return juce::String::fromUTF8 ((const char*) bytes.getData() + 8, (int) bytes.getSize() - 9);
}
} // namespace testsupport
