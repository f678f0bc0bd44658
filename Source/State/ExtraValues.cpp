/*
 * Maps the typed values a state keeps beside its parameters onto children of its tree. Each child
 * has an EXTRA or VERSION type plus "id" and "value" properties. Every instance accessor goes
 * through read or write, which hold the shared lock. The static helpers strip or trim entries in
 * other trees, or set the size in a preset's XML without a tree.
 */
#include "ExtraValues.h"
#include "../Base/StateDocument.h"

namespace
{
const juce::String extraType ("EXTRA"), versionType ("VERSION");
const juce::String presetNameKey ("vt_fb12_presetname"), modifiedKey ("vt_fb12_reddotstate"),
    widthKey ("vt_fb12_width"), heightKey ("vt_fb12_height"), randomQPrefix ("vt_fb12_q"), versionKey ("ver"),
    matchLevelKey ("vt_fb12_matchlevel"), responseOverlayKey ("vt_fb12_response");

// The one rule that finds an entry, in a state's tree and in a preset's document
// alike: its type and its "id" attribute, both whatever their case.
bool isEntry (const juce::String& entryType, const juce::String& entryId, const juce::String& type, const juce::String& key)
{
    return entryType.equalsIgnoreCase (type) && entryId.equalsIgnoreCase (key);
}
} // namespace

juce::var ExtraValues::read (const juce::String& type, const juce::String& key) const
{
    const juce::ScopedLock sl (lock);
    // Returns the first matching child. A missing entry gives a void var.
    for (auto child : tree)
        if (isEntry (child.getType().toString(), child["id"].toString(), type, key))
            return child["value"];
    return {};
}

void ExtraValues::write (const juce::String& type, const juce::String& key, const juce::var& value)
{
    const juce::ScopedLock sl (lock);
    bool matched = false;
    // Every matching child is changed, so duplicates whose keys differ only in case all take the
    // value.
    for (auto child : tree)
    {
        if (isEntry (child.getType().toString(), child["id"].toString(), type, key))
        {
            child.setProperty ("value", value, nullptr);
            matched = true;
        }
    }
    if (! matched)
    {
        // A new child takes the type exactly as passed, so later lookups still match it whatever
        // its case.
        juce::ValueTree child ((juce::Identifier (type)));
        child.setProperty ("id", key, nullptr);
        child.setProperty ("value", value, nullptr);
        tree.appendChild (child, nullptr);
    }
}

juce::String ExtraValues::presetKey() const { return read (extraType, presetNameKey).toString(); }
void ExtraValues::setPresetKey (const juce::String& key) { write (extraType, presetNameKey, key); }

// The value is compared through its text. For example, "1" gives true, while "0", "" or a missing
// entry gives false.
bool ExtraValues::modifiedMark() const { return read (extraType, modifiedKey).toString().getIntValue() != 0; }
void ExtraValues::setModifiedMark (bool on) { write (extraType, modifiedKey, on ? 1 : 0); }

double ExtraValues::windowWidth() const { return (double) read (extraType, widthKey); }
double ExtraValues::windowHeight() const { return (double) read (extraType, heightKey); }

void ExtraValues::setWindowSize (int width, int height)
{
    write (extraType, widthKey, width);
    write (extraType, heightKey, height);
}

void ExtraValues::setWindowSize (double width, double height)
{
    write (extraType, widthKey, width);
    write (extraType, heightKey, height);
}

std::pair<juce::var, juce::var> ExtraValues::storedWindowSize() const
{
    return { read (extraType, widthKey), read (extraType, heightKey) };
}

void ExtraValues::setStoredWindowSize (const std::pair<juce::var, juce::var>& size)
{
    // Nothing is written unless both sides are stored, so a state never gets half a size.
    if (size.first.isVoid() || size.second.isVoid())
        return;
    write (extraType, widthKey, size.first);
    write (extraType, heightKey, size.second);
}

std::optional<double> ExtraValues::randomQ (int slot) const
{
    // For example, slot 3 reads the key "vt_fb12_q3".
    return StateDocument::finiteNumber (read (extraType, randomQPrefix + juce::String (slot)));
}

void ExtraValues::setRandomQ (int slot, float q) { write (extraType, randomQPrefix + juce::String (slot), (double) q); }

juce::String ExtraValues::editorVersion() const { return read (versionType, versionKey).toString(); }
void ExtraValues::setEditorVersion (const juce::String& version) { write (versionType, versionKey, version); }

bool ExtraValues::matchLevel() const { return read (extraType, matchLevelKey).toString().getIntValue() != 0; }

void ExtraValues::setMatchLevel (bool on) { setAid (matchLevelKey, on); }

bool ExtraValues::responseOverlay() const { return read (extraType, responseOverlayKey).toString().getIntValue() != 0; }
void ExtraValues::setResponseOverlay (bool open) { setAid (responseOverlayKey, open); }

void ExtraValues::setAid (const juce::String& key, bool on)
{
    if (on)
    {
        write (extraType, key, 1);
        return;
    }
    // The lock is taken here because remove is static and takes none.
    const juce::ScopedLock sl (lock);
    remove (tree, key);
}

void ExtraValues::remove (juce::ValueTree& state, const juce::String& key)
{
    // Iterates backwards so that removing a child does not shift the indices still to be visited.
    for (int i = state.getNumChildren(); --i >= 0;)
        if (const auto child = state.getChild (i); isEntry (child.getType().toString(), child["id"].toString(), extraType, key))
            state.removeChild (i, nullptr);
}

void ExtraValues::withoutListeningAids (juce::ValueTree& state)
{
    remove (state, matchLevelKey);
    remove (state, responseOverlayKey);
}

void ExtraValues::dropOverlongValues (juce::ValueTree& state)
{
    for (auto child : state)
    {
        // Only EXTRA and VERSION children are trimmed. A long property is removed on its own, so
        // its child stays with its other properties.
        if (! child.getType().toString().equalsIgnoreCase (extraType) && ! child.getType().toString().equalsIgnoreCase (versionType))
            continue;
        for (int i = child.getNumProperties(); --i >= 0;)
            if (const auto name = child.getPropertyName (i); child[name].toString().length() > longestValue)
                child.removeProperty (name, nullptr);
    }
}

bool ExtraValues::anyIn (const juce::ValueTree& state)
{
    // Matches the EXTRA type by its exact name. Unlike isEntry, this is case-sensitive.
    return state.getChildWithName (juce::Identifier (extraType)).isValid();
}

void ExtraValues::setWindowSizeInPreset (juce::XmlElement& root, double width, double height, float baseWidth, float baseHeight)
{
    // Adds a bare EXTRA element when the document has none.
    if (root.getChildByName (extraType) == nullptr)
        root.addChildElement (new juce::XmlElement (extraType));
    struct SizeEntry
    {
        const juce::String& id;
        double value;
        float base;
    };
    const SizeEntry entries[] { { widthKey, width, baseWidth }, { heightKey, height, baseHeight } };
    for (const auto& entry : entries)
    {
        bool found = false;
        for (auto* child : root.getChildIterator())
            if (isEntry (child->getTagName(), child->getStringAttribute ("id"), extraType, entry.id))
            {
                child->setAttribute ("value", entry.value);
                found = true;
            }
        if (! found)
        {
            auto* e = root.createNewChildElement (extraType);
            e->setAttribute ("id", entry.id);
            // The base size is written with one decimal, so 332.5 becomes "332.5". A found entry
            // instead takes the given size as a number.
            e->setAttribute ("value", juce::String (entry.base, 1));
        }
    }
}
