#pragma once

#include <juce_core/juce_core.h>

// Reading the plug-in's state bytes (host state and preset files alike): the
// framework's binary wrapper around one XML document. Everything is checked before
// the XML reader sees it, because that reader recurses once per nesting level and a
// deep enough document runs it out of stack.
namespace StateDocument
{
// Generous multiples of a real state (a few kilobytes, two levels deep).
constexpr size_t maximumBytes = 1u << 20;
constexpr int maximumDepth = 32;
constexpr int maximumAttributes = 64; // per element; a real one has two
// The framework's reader copies a text's characters so far once for each character
// reference in it: references times length is held below this (about 30 ms of
// copying; a real state has a handful of references).
constexpr size_t maximumReferenceWork = size_t (1) << 28;

struct Parsed
{
    std::unique_ptr<juce::XmlElement> xml; // null when the bytes are refused
    juce::String error;                    // why they were refused, for tools that report it
    bool truncated = false;                // the header claims more text than the bytes hold
};

// Parses the byte form and checks its root tag (case-insensitively).
Parsed parse (const void* data, size_t size, const juce::String& rootTag);
// Parses an XML text (no binary header) with the same checks.
Parsed parseText (const char* text, size_t length, const juce::String& rootTag);

// Reads and parses an XML file of at most maxBytes with the checks of readFile and
// parseText: the settings files beside the states (A/B slots, favourites).
Parsed readXmlFile (const juce::File& file, size_t maxBytes, const juce::String& rootTag);

// The deepest element nesting of an XML text and the most attributes on one
// element, or the fault of a form the scan does not take (a reference other than
// the standard ones, a declaration, a malformed tag); the scan stops early once
// either count exceeds its limit or at a fault.
struct Shape
{
    int deepest = 0, mostAttributes = 0;
    const char* fault = nullptr;
};
Shape measure (const char* text, size_t length, int depthLimit, int attributeLimit) noexcept;
int nestingDepth (const char* text, size_t length, int limit) noexcept;

// Reads a state or preset file: only a regular file of at most maximumBytes (plus
// its header), checked on the open file before a byte is read, so a FIFO, a device
// or a huge sparse file is refused at once. Returns why it was refused, or nothing.
juce::String readFile (const juce::File& file, juce::MemoryBlock& bytes);
juce::String readFile (const juce::File& file, juce::MemoryBlock& bytes, size_t maxBytes);
// A regular file (a link to one counts), not a FIFO, device or folder.
bool isRegularFile (const juce::File& file);
// What readFile says of a regular file that holds nothing.
inline const char* const emptyFileError = "it is empty";

// A parameter value from a state: a finite number, or nothing for text, NaN,
// infinity or an empty value.
std::optional<double> finiteNumber (const juce::var& value);
} // namespace StateDocument
