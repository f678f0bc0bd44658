// The state document: byte layout, round trips, and malformed input.
#include "TestSupport.h"

#include <set>

namespace
{
// Serialises p through getStateInformation into a new block; every comparison of states in these
// tests goes through this.
juce::MemoryBlock saveState (PluginProcessor& p)
{
    juce::MemoryBlock m;
    p.getStateInformation (m);
    return m;
}

// Gives the decoded text of the saved state, which tests edit as XML and rewrap with stateBytes.
juce::String stateXml (PluginProcessor& p)
{
    return testsupport::stateText (saveState (p));
}
} // namespace

// The wrapper is four fixed header bytes, a little-endian length at offset 4, the text from offset
// 8, and a trailing zero byte. The total size is therefore length + 9; for example, 100 bytes of
// text give 109 bytes.
TEST (PluginState, ByteLayoutIsTheWrappedSingleLineXml)
{
    PluginProcessor p;
    const auto bytes = saveState (p);
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    ASSERT_GT (bytes.getSize(), 9u);
    EXPECT_EQ (b[0], 0x56);
    EXPECT_EQ (b[1], 0x43);
    EXPECT_EQ (b[2], 0x32);
    EXPECT_EQ (b[3], 0x21);
    const auto length = juce::ByteOrder::littleEndianInt (b + 4);
    EXPECT_EQ (length + 9, bytes.getSize());
    EXPECT_EQ (b[bytes.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) b + 8, (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <FB12"));
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.contains ("<PARAM id=\"vt_fb12_mix_sldr\" value=\"0.5\"/>"));
}

TEST (PluginState, RoundTripRestoresEveryParameterAndExtraValue)
{
    PluginProcessor source;
    juce::Random r (11);
    for (const auto& info : parameterTable())
    {
        // Switches get 0 or 1 and other parameters a uniform value in their range. Seed 11 makes
        // the values repeatable.
        const float v = info.isSwitch ? (float) r.nextInt (2) : info.minimum + r.nextFloat() * (info.maximum - info.minimum);
        testsupport::setParameter (source, juce::String (info.id), v);
    }
    source.extraValues().setPresetKey ("Drums/Punchy");
    source.extraValues().setWindowSize (1400, 500);
    source.extraValues().setRandomQ (7, 3.25f);
    source.extraValues().setEditorVersion ("2.0.2");
    const auto bytes = saveState (source);

    PluginProcessor restored;
    restored.setStateInformation (bytes.getData(), (int) bytes.getSize());
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& id = juce::String (parameterTable()[(size_t) i].id);
        SCOPED_TRACE (id);
        EXPECT_EQ (restored.getParameterState().getParameter (id)->getValue(),
                   source.getParameterState().getParameter (id)->getValue());
        // InfoDump is left out of the mirror comparison, though its host-side value above is still
        // compared.
        if (i != (int) ParamIndex::InfoDump)
        {
            EXPECT_EQ (restored.getMirror ((ParamIndex) i), source.getMirror ((ParamIndex) i));
        }
    }
    EXPECT_EQ (restored.extraValues().presetKey(), "Drums/Punchy");
    EXPECT_EQ ((int) restored.extraValues().windowWidth(), 1400);
    EXPECT_EQ (*restored.extraValues().randomQ (7), 3.25);
    EXPECT_EQ (restored.extraValues().editorVersion(), "2.0.2");
    // Saving the restored processor must reproduce the same bytes, so a round trip is stable.
    EXPECT_EQ (saveState (restored), bytes);
}

namespace
{
// Unchanged means the saved state must equal the one before the load. Accepted means the
// reference's values must arrive.
enum class Outcome
{
    Unchanged,
    Accepted
};

struct MalformedCase
{
    const char* label;
    // make builds the bytes to load from the reference's valid XML text.
    std::function<juce::MemoryBlock (const juce::String& validXml)> make;
    Outcome outcome;
};
} // namespace

// Each case loads bytes into a processor with Blend at 0.2. A rejected load must leave the saved
// state byte-identical. An accepted one must bring Blend 0.9 and Focus -30 from the reference, as
// with a length past the end or a lower-case root tag.
TEST (PluginState, MalformedInputLeavesTheStateExactlyAsItWas)
{
    PluginProcessor reference;
    testsupport::setParameter (reference, ParamIndex::Blend, 0.9f);
    testsupport::setParameter (reference, ParamIndex::Focus, -30.0f);
    const auto validXml = stateXml (reference);

    const MalformedCase cases[] = {
        { "shorter than 9 bytes", [] (const juce::String&) { return juce::MemoryBlock ("\x56\x43\x32\x21\x01", 5); }, Outcome::Unchanged },
        { "wrong magic", [] (const juce::String& x) { auto m = testsupport::stateBytes (x); static_cast<char*> (m.getData())[0] = 0x11; return m; }, Outcome::Unchanged },
        { "zero length", [] (const juce::String& x) { return testsupport::stateBytes (x, 0u); }, Outcome::Unchanged },
        { "length past the end is cut to what is there", [] (const juce::String& x) { return testsupport::stateBytes (x, 1000000u); }, Outcome::Accepted },
        { "broken XML", [] (const juce::String& x) { return testsupport::stateBytes (x.dropLastCharacters (20)); }, Outcome::Unchanged },
        { "another root tag", [] (const juce::String& x) { return testsupport::stateBytes (x.replace ("<FB12", "<FB13").replace ("</FB12>", "</FB13>")); }, Outcome::Unchanged },
        { "lower-case root tag", [] (const juce::String& x) { return testsupport::stateBytes (x.replace ("<FB12", "<fb12").replace ("</FB12>", "</fb12>")); }, Outcome::Accepted },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        PluginProcessor p;
        // A non-default Blend makes an ignored load visible both in the saved bytes and in the
        // mirror.
        testsupport::setParameter (p, ParamIndex::Blend, 0.2f);
        const auto before = saveState (p);
        const auto data = c.make (validXml);
        p.setStateInformation (data.getData(), (int) data.getSize());

        if (c.outcome == Outcome::Unchanged)
        {
            EXPECT_EQ (saveState (p), before);
            EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Blend), 0.2f);
        }
        else
        {
            EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Blend), 0.9f);
            EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Focus), -30.0f);
        }
    }
}

// Blend's PARAM child is swapped for an unknown CUSTOM child. Loading must reset Blend to its
// default 0.5 rather than keep this processor's 0.8, still load Focus 25, and write the unknown
// child back on the next save.
TEST (PluginState, MissingChildTakesItsDefaultAndUnknownChildrenSurvive)
{
    PluginProcessor reference;
    testsupport::setParameter (reference, ParamIndex::Focus, 25.0f);
    auto xml = stateXml (reference);
    xml = xml.replace ("<PARAM id=\"vt_fb12_mix_sldr\" value=\"0.5\"/>", "<CUSTOM id=\"future\" value=\"7\"/>");
    ASSERT_FALSE (xml.contains ("vt_fb12_mix_sldr"));

    PluginProcessor p;
    testsupport::setParameter (p, ParamIndex::Blend, 0.8f);
    const auto data = testsupport::stateBytes (xml);
    p.setStateInformation (data.getData(), (int) data.getSize());

    EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Blend), 0.5f);
    EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Focus), 25.0f);
    EXPECT_TRUE (stateXml (p).contains ("<CUSTOM id=\"future\" value=\"7\"/>"));
}

// EXTRA children in the state tree hold the extra values, keyed by id. Setting a key twice keeps
// one child with the newer value. An id that differs only in case is found and updated rather than
// duplicated.
TEST (PluginState, ExtraValuesAreKeyedCaseInsensitivelyOneChildPerKey)
{
    PluginProcessor p;
    auto& tree = p.getParameterState().state;
    auto countExtra = [&] (const juce::String& key) {
        int n = 0;
        // Counting ignores case, so a duplicate child with an id in any case would show up.
        for (auto c : tree)
            n += c.hasType ("EXTRA") && c["id"].toString().equalsIgnoreCase (key) ? 1 : 0;
        return n;
    };

    auto& extras = p.extraValues();
    EXPECT_FALSE (extras.randomQ (3).has_value());
    extras.setPresetKey ("First");
    extras.setPresetKey ("Second");
    EXPECT_EQ (countExtra ("vt_fb12_presetname"), 1);
    EXPECT_EQ (extras.presetKey(), "Second");
    // A key written in another case (a hand-edited file) is the same entry.
    for (auto c : tree)
        if (c["id"] == "vt_fb12_presetname")
            c.setProperty ("id", "VT_FB12_PRESETNAME", nullptr);
    extras.setPresetKey ("Third");
    EXPECT_EQ (countExtra ("vt_fb12_presetname"), 1);
    EXPECT_EQ (extras.presetKey(), "Third");
    EXPECT_TRUE (ExtraValues::anyIn (tree));

    // A state with no EXTRA child at all names no preset, no mark and no size.
    juce::ValueTree bare ("FB12");
    EXPECT_FALSE (ExtraValues::anyIn (bare));
    juce::MemoryBlock m;
    // copyXmlToBinary produces the wrapped byte form that setStateInformation reads. Loading a
    // tree with no EXTRA child resets the preset key to empty, the modified mark to false and the
    // width to 0.
    juce::AudioProcessor::copyXmlToBinary (*bare.createXml(), m);
    p.setStateInformation (m.getData(), (int) m.getSize());
    EXPECT_EQ (extras.presetKey(), "");
    EXPECT_FALSE (extras.modifiedMark());
    EXPECT_EQ (extras.windowWidth(), 0.0);
}

// After a host writes arbitrary normalised values, loading a state must give every parameter
// exactly what a fresh processor loading it gets. Switches must snap to exactly 0 or 1, and a
// listener must hear every parameter index.
TEST (PluginState, LoadReportsEveryStoredValueExactlyWhateverTheHostWrote)
{
    PluginProcessor p;
    testsupport::setParameter (p, ParamIndex::TX, 1.0f);
    const auto saved = saveState (p);

    // A host writes raw normalised values: 0.386 for a switch that is off, 0.676 for
    // one that is on, in-between values elsewhere.
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.676f : 0.386f);

    // Records each parameter index reported during the load; the set counts each index only once.
    struct Listener : juce::AudioProcessorListener
    {
        std::set<int> reported;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { reported.insert (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } host;
    p.addListener (&host);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    p.removeListener (&host);

    PluginProcessor reference;
    reference.setStateInformation (saved.getData(), (int) saved.getSize());
    for (int i = 0; i < numParameters; ++i)
    {
        auto* parameter = p.getParameters()[i];
        EXPECT_EQ (parameter->getValue(), reference.getParameters()[i]->getValue()) << parameter->getName (100);
        if (parameterTable()[(size_t) i].isSwitch)
        {
            EXPECT_TRUE (parameter->getValue() == 0.0f || parameter->getValue() == 1.0f) << parameter->getName (100);
        }
    }
    // Equality with the parameter count means no index was left unreported.
    EXPECT_EQ ((int) host.reported.size(), numParameters) << "the host hears every value the state holds";
}
