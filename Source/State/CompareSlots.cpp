#include "CompareSlots.h"

namespace
{
const juce::Identifier rootTag ("FB12Compare"), activeKey ("active"), aKey ("a"), bKey ("b");
constexpr juce::int64 largestFile = 8 << 20; // two states in base 64 stay far below

bool decode (const juce::String& text, juce::MemoryBlock& into)
{
    juce::MemoryOutputStream out;
    if (text.isNotEmpty() && ! juce::Base64::convertFromBase64 (out, text))
        return false;
    into = out.getMemoryBlock();
    return true;
}
} // namespace

juce::String CompareSlots::restore()
{
    if (! storeFile.existsAsFile())
        return {};
    if (storeFile.getSize() > largestFile)
        return "it is larger than " + juce::String (largestFile >> 20) + " MB";

    const auto xml = juce::parseXML (storeFile);
    if (xml == nullptr || ! xml->hasTagName (rootTag.toString()))
        return "it is not a compare file";
    juce::MemoryBlock newA, newB;
    if (! decode (xml->getStringAttribute (aKey), newA) || ! decode (xml->getStringAttribute (bKey), newB))
        return "a slot is not valid base 64";

    a = std::move (newA);
    b = std::move (newB);
    setActive (xml->getIntAttribute (activeKey));
    return {};
}

bool CompareSlots::store() const
{
    if (storeFile == juce::File())
        return false;
    juce::XmlElement xml (rootTag);
    xml.setAttribute (activeKey, activeSlot);
    xml.setAttribute (aKey, juce::Base64::toBase64 (a.getData(), a.getSize()));
    xml.setAttribute (bKey, juce::Base64::toBase64 (b.getData(), b.getSize()));
    return storeFile.getParentDirectory().createDirectory().wasOk()
           && storeFile.replaceWithText (xml.toString());
}
