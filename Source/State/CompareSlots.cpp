/*
 * Keeps the two compare slots and the active index in one XML document, with each slot as a base
 * 64 attribute. restore reads the document through the state reader's size and root checks. It
 * decodes both slots before assigning either, so a failure leaves the slots unchanged. store
 * builds the same document and writes it over the file.
 */
#include "CompareSlots.h"
#include "../Base/StateDocument.h"

namespace
{
const juce::Identifier rootTag ("FB12Compare"), activeKey ("active"), aKey ("a"), bKey ("b");
// 8 << 20 bytes is 8 MiB.
constexpr size_t largestFile = 8 << 20; // two states in base 64 stay far below

bool decode (const juce::String& text, juce::MemoryBlock& into)
{
    juce::MemoryOutputStream out;
    // Empty text is not passed to the decoder and yields an empty slot.
    if (text.isNotEmpty() && ! juce::Base64::convertFromBase64 (out, text))
        return false;
    into = out.getMemoryBlock();
    return true;
}
} // namespace

juce::String CompareSlots::restore()
{
    // A symbolic link goes on to the reader even when exists() reports false for it, so it gets an
    // error instead of the silent empty return.
    if (! storeFile.exists() && ! storeFile.isSymbolicLink())
        return {};
    // Checked as any state: a FIFO is refused without waiting, a deep or huge
    // document before the XML reader sees it.
    const auto parsed = StateDocument::readXmlFile (storeFile, largestFile, rootTag.toString());
    if (parsed.xml == nullptr)
        return parsed.error;
    const auto& xml = parsed.xml;
    juce::MemoryBlock newA, newB;
    if (! decode (xml->getStringAttribute (aKey), newA) || ! decode (xml->getStringAttribute (bKey), newB))
        return "a slot is not valid base 64";

    a = std::move (newA);
    b = std::move (newB);
    // A missing or unexpected active value becomes slot 0 through setActive.
    setActive (xml->getIntAttribute (activeKey));
    return {};
}

bool CompareSlots::store() const
{
    // A default File means no file was chosen with keepIn.
    if (storeFile == juce::File())
        return false;
    juce::XmlElement xml (rootTag);
    xml.setAttribute (activeKey, activeSlot);
    xml.setAttribute (aKey, juce::Base64::toBase64 (a.getData(), a.getSize()));
    xml.setAttribute (bKey, juce::Base64::toBase64 (b.getData(), b.getSize()));
    return storeFile.getParentDirectory().createDirectory().wasOk()
           && storeFile.replaceWithText (xml.toString());
}
