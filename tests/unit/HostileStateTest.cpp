// States and presets a hostile or broken source could hand the plug-in: nothing
// crashes, bad values never reach the signal path, and the plug-in keeps sounding.
#include "TestSupport.h"
#include "Base/StateDocument.h"

#include <thread>

namespace
{
juce::String validStateXml()
{
    PluginProcessor source;
    testsupport::setParameter (source, ParamIndex::Focus, -30.0f);
    testsupport::setParameter (source, ParamIndex::Band1000, 0.7f);
    juce::MemoryBlock bytes;
    source.getStateInformation (bytes);
    return testsupport::stateText (bytes);
}

juce::String withValue (const juce::String& xml, const juce::String& id, const juce::String& attributes)
{
    const auto start = xml.indexOf ("<PARAM id=\"" + id + "\"");
    const auto end = xml.indexOf (start, "/>");
    return xml.substring (0, start) + "<PARAM id=\"" + id + "\" " + attributes + xml.substring (end);
}

struct HostileCase
{
    const char* label;
    std::function<juce::MemoryBlock (const juce::String&)> make;
    bool restoresTheRest;                   // the valid part of the document loads
    std::vector<ParamIndex> keepTheirValue; // parameters whose bad value is ignored
};

std::vector<HostileCase> hostileCases()
{
    return {
        { "26,000 nested elements",
          [] (const juce::String& x) {
              juce::String deep;
              for (int i = 0; i < 26000; ++i)
                  deep << "<a>";
              return testsupport::stateBytes (x.replace ("<FB12>", "<FB12>" + deep));
          },
          false,
          {} },
        { "nesting just past the bound",
          [] (const juce::String& x) {
              return testsupport::stateBytes (x.replace ("<FB12>", "<FB12>" + juce::String::repeatedString ("<b>", StateDocument::maximumDepth)));
          },
          false,
          {} },
        // Forms the XML reader nests differently from a plain count of tags: it lets a
        // reference run to any later ';' (past closing tags), and it ends an element at
        // a stray quote in its tag and reads what follows as its siblings' children.
        { "26,000 levels behind references that swallow their closing tags",
          [] (const juce::String& x) {
              return testsupport::stateBytes (x.replace ("<FB12>", "<FB12>" + juce::String::repeatedString ("<a>&x</a>;", 26000)));
          },
          false,
          {} },
        { "26,000 levels behind a stray quote in a tag",
          [] (const juce::String& x) {
              return testsupport::stateBytes (x.replace ("<FB12>", "<FB12><a '>" + juce::String::repeatedString ("<c>", 26000) + "'>"));
          },
          false,
          {} },
        { "a document type that defines an entity",
          [] (const juce::String& x) {
              return testsupport::stateBytes ("<!DOCTYPE FB12 [<!ENTITY e \"<a>&e;</a>\">]>" + x.replace ("<FB12>", "<FB12>&e;"));
          },
          false,
          {} },
        { "two megabytes",
          [] (const juce::String& x) {
              return testsupport::stateBytes (x.replace ("<FB12>", "<FB12><X v=\"" + juce::String::repeatedString ("y", 2 << 20) + "\"/>"));
          },
          false,
          {} },
        { "60,000 attributes on one element",
          [] (const juce::String& x) {
              std::string attributes;
              for (int i = 0; i < 60000; ++i)
                  attributes += " a" + std::to_string (i) + "=\"1\"";
              auto text = std::string (x.toRawUTF8());
              return testsupport::stateBytes (text.insert (text.find ("<FB12>") + 6, "<X" + attributes + "/>"));
          },
          false,
          {} },
        { "nan in Blend, Air, Edge Air and Edge Depth",
          [] (const juce::String& x) {
              auto s = x;
              for (auto id : { ParamIndex::Blend, ParamIndex::AirFreq, ParamIndex::AirRes, ParamIndex::DepthRes })
                  s = withValue (s, parameterIdOf (id), "value=\"nan\"");
              return testsupport::stateBytes (s);
          },
          true,
          { ParamIndex::Blend, ParamIndex::AirFreq, ParamIndex::AirRes, ParamIndex::DepthRes } },
        { "infinities in a band and Main Out",
          [] (const juce::String& x) {
              return testsupport::stateBytes (withValue (withValue (x, parameterIdOf (ParamIndex::Band1000), "value=\"inf\""), parameterIdOf (ParamIndex::MainOut), "value=\"-inf\""));
          },
          true,
          { ParamIndex::Band1000, ParamIndex::MainOut } },
        { "text and half a number",
          [] (const juce::String& x) {
              return testsupport::stateBytes (withValue (withValue (x, parameterIdOf (ParamIndex::Blend), "value=\"loud\""), parameterIdOf (ParamIndex::MainOut), "value=\"3dB\""));
          },
          true,
          { ParamIndex::Blend, ParamIndex::MainOut } },
        { "empty value",
          [] (const juce::String& x) { return testsupport::stateBytes (withValue (x, parameterIdOf (ParamIndex::Blend), "value=\"\"")); },
          true,
          { ParamIndex::Blend } },
        { "a stray byte that is not UTF-8",
          [] (const juce::String& x) {
              auto text = std::string (x.toRawUTF8());
              return testsupport::stateBytes (text.insert (text.find ("<FB12>") + 6, "<X v=\"\xff\"/>"));
          },
          false,
          {} },
        { "a UTF-8 sequence cut off by the end of the text",
          [] (const juce::String& x) {
              auto text = std::string (x.toRawUTF8());
              return testsupport::stateBytes (text.substr (0, text.find ("</FB12>")) + "<X v=\"\xe4");
          },
          false,
          {} },
        { "a random Q value the draw cannot produce, with RND on",
          [] (const juce::String& x) {
              juce::String q;
              for (int i = 0; i < Globals::numFilterSlots; ++i)
                  q << "<EXTRA id=\"vt_fb12_q" << i << "\" value=\"" << (i == 7 ? "1e-40" : "3.0") << "\"/>";
              auto s = withValue (x, parameterIdOf (ParamIndex::QRnd), "value=\"1.0\"");
              for (auto id : { ParamIndex::QA, ParamIndex::QB, ParamIndex::QC })
                  s = withValue (s, parameterIdOf (id), "value=\"0.0\"");
              return testsupport::stateBytes (s.replace ("</FB12>", q + "</FB12>"));
          },
          true,
          {} },
        { "a child without an id",
          [] (const juce::String& x) { return testsupport::stateBytes (x.replace ("<FB12>", "<FB12><PARAM value=\"7\"/>")); },
          true,
          {} },
    };
}

// The parameters these tests set away from their defaults before the load.
void setBeforeLoad (PluginProcessor& p)
{
    testsupport::setParameter (p, ParamIndex::Blend, 0.4f);
    testsupport::setParameter (p, ParamIndex::AirFreq, 12000.0f);
    testsupport::setParameter (p, ParamIndex::AirRes, 0.3f);
    testsupport::setParameter (p, ParamIndex::DepthRes, 0.2f);
    testsupport::setParameter (p, ParamIndex::Band1000, 0.25f);
    testsupport::setParameter (p, ParamIndex::MainOut, -3.0f);
    testsupport::setParameter (p, ParamIndex::AirOn, 1.0f);
    testsupport::setParameter (p, ParamIndex::DepthOn, 1.0f);
}

void expectSounding (PluginProcessor& p)
{
    p.prepareToPlay (48000.0, 512);
    auto audio = testsupport::makeSine (2, 48000, 1000.0, 48000.0, 0.3);
    testsupport::processInBlocks (p, audio, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));
    EXPECT_GT (audio.getRMSLevel (0, 24000, 24000), 0.05);
}
} // namespace

TEST (HostileState, BadDocumentsAndValuesNeverReachTheSignalPath)
{
    const auto validXml = validStateXml();
    for (const auto& c : hostileCases())
    {
        SCOPED_TRACE (c.label);
        PluginProcessor p;
        setBeforeLoad (p);
        std::array<float, numParameters> before {};
        for (int i = 0; i < numParameters; ++i)
            before[(size_t) i] = p.getMirror ((ParamIndex) i);

        const auto data = c.make (validXml);
        p.setStateInformation (data.getData(), (int) data.getSize());

        EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Focus), c.restoresTheRest ? -30.0f : 0.0f);
        for (auto kept : c.keepTheirValue)
            EXPECT_EQ (p.getMirror (kept), before[(size_t) kept]) << parameterInfo (kept).name;

        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        const auto text = testsupport::stateText (saved);
        EXPECT_FALSE (text.containsIgnoreCase ("nan") || text.containsIgnoreCase ("inf\"")) << "a later save writes it back";
        expectSounding (p);
    }
}

TEST (HostileState, HostWritesReadBackAsTheParameterHoldsThem)
{
    // A switch reads exactly 0 or 1 at once; a value that is not a finite number
    // leaves any parameter where it was.
    PluginProcessor p;
    setBeforeLoad (p);
    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        SCOPED_TRACE (ranged->getParameterID().toStdString());
        if (ranged->isBoolean())
        {
            for (auto [written, read] : { std::pair { 0.78f, 1.0f }, { 0.3f, 0.0f }, { 0.5f, 1.0f }, { 0.0f, 0.0f } })
            {
                parameter->setValueNotifyingHost (written);
                EXPECT_EQ (parameter->getValue(), read) << written;
            }
            // A host that keeps its own copy of what it wrote is told the exact value,
            // whether it wrote on the message thread or on another (the audio thread),
            // and before a save returns when it saves at once.
            enum class Written
            {
                onMessageThread,
                onAnotherThread,
                thenSaved
            };
            for (auto how : { Written::onMessageThread, Written::onAnotherThread, Written::thenSaved })
            {
                const bool fromAnotherThread = how == Written::onAnotherThread;
                struct LastReported : juce::AudioProcessorParameter::Listener
                {
                    void parameterValueChanged (int, float v) override { value = v; }
                    void parameterGestureChanged (int, bool) override {}
                    float value = -1.0f;
                } host;
                parameter->addListener (&host);
                // As a wrapper writes it, without notifying.
                if (fromAnotherThread)
                    std::thread ([parameter] { parameter->setValue (0.78f); }).join();
                else
                    parameter->setValue (0.78f);
                if (how == Written::thenSaved)
                {
                    juce::MemoryBlock saved;
                    p.getStateInformation (saved);
                    EXPECT_EQ (host.value, 1.0f) << "saved at once";
                }
                for (int wait = 0; wait < 200 && host.value != 1.0f; ++wait)
                {
                    juce::Thread::sleep (5);
                    testsupport::pumpMessages (3);
                }
                EXPECT_EQ (host.value, 1.0f) << (fromAnotherThread ? "written on another thread" : "written on the message thread");
                parameter->removeListener (&host);
                parameter->setValueNotifyingHost (0.0f);
            }
        }
        const auto before = parameter->getValue();
        for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
        {
            parameter->setValueNotifyingHost (bad);
            EXPECT_EQ (parameter->getValue(), before);
        }
        // "nan" typed into the value box goes the same way.
        parameter->setValueNotifyingHost (parameter->getValueForText ("nan"));
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
    }
    setBeforeLoad (p);
    testsupport::setParameter (p, ParamIndex::Bypass, 0.0f);
    expectSounding (p);
}

TEST (HostileState, PlantedDefaultPresetIsIgnoredByEveryNewInstance)
{
    const auto validXml = validStateXml();
    const auto defaultFile = PlatformPaths::presetRootFolder().getChildFile ("Default" + Globals::PresetExtension);
    juce::MemoryBlock original;
    ASSERT_TRUE (defaultFile.loadFileAsData (original));

    for (const auto& c : hostileCases())
    {
        SCOPED_TRACE (c.label);
        const auto data = c.make (validXml);
        ASSERT_TRUE (defaultFile.replaceWithData (data.getData(), data.getSize()));
        PluginProcessor p; // loads the planted Default preset
        EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Focus), c.restoresTheRest ? -30.0f : 0.0f);
        for (auto kept : c.keepTheirValue)
            EXPECT_EQ (p.getMirror (kept), parameterInfo (kept).defaultValue) << parameterInfo (kept).name;
        expectSounding (p);
    }
    defaultFile.replaceWithData (original.getData(), original.getSize());
}

TEST (HostileState, NestingDepthCountsElementsNotMarkup)
{
    struct Case
    {
        const char* xml;
        int depth;
    };
    const Case cases[] = {
        { "<?xml version=\"1.0\"?> <a><b/><c><d x=\"/>\"></d></c></a>", 3 },
        { "<a><!-- <b><c><d> --><![CDATA[<e><f>]]></a>", 1 },
        { "<a x='>' y=\"<b>\"><c/></a>", 1 },
        { "<a><b><c><d><e>", 5 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (StateDocument::nestingDepth (c.xml, strlen (c.xml), 100), c.depth) << c.xml;
}

TEST (HostileState, FormsTheXmlReaderNestsDifferentlyAreRefused)
{
    // The XML reader lets a reference run to any later ';' (past quotes and closing
    // tags) and ends an element at a stray character in its tag, reading what follows
    // as its parent's children. Each hostile form here nests thousands of levels deep
    // in that reader, whose recursion runs out of stack, while a plain count of tags
    // sees one level; a processing instruction followed by text inside an element
    // makes it loop for ever. The forms the writer produces load.
    struct Case
    {
        const char* label;
        juce::String inner; // placed inside the root element
        const char* error;  // empty: accepted
    };
    const auto deep = juce::String::repeatedString ("<c>", 26000);
    const auto badReference = "its XML uses a reference other than &amp; &lt; &gt; &quot; &apos; or a character number";
    const Case cases[] = {
        { "references that swallow closing tags", juce::String::repeatedString ("<a>&x</a>;", 3000) + juce::String::repeatedString ("</a>", 3000), badReference },
        { "a reference that swallows its value's closing quote", "<a v=\"&x\";\" " + deep + "\"/>", badReference },
        { "a stray quote in a tag", "<a '>" + deep + "'>", "its XML has a malformed tag" },
        { "a processing instruction before text", "<a><?x?>text</a>", "its XML holds a processing instruction (<?...?>) inside an element" },
        { "a document type", "<!DOCTYPE a [<!ENTITY e \"<c>&e;</c>\">]>&e;", "its XML holds a declaration (<!...>)" },
        { "the writer's references", "<a v=\"&amp;&lt;&gt;&quot;&apos;&#10;&#x1F3B5;\">&amp;&#9;</a>", "" },
        { "spaces around the equals sign", "<a v = '1'  w=\"2\"/>", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto text = "<FB12>" + c.inner + "</FB12>";
        const auto parsed = StateDocument::parseText (text.toRawUTF8(), text.getNumBytesAsUTF8(), "FB12");
        EXPECT_EQ (parsed.error, c.error);
        EXPECT_EQ (parsed.xml != nullptr, *c.error == 0);
    }
}

TEST (HostileState, TextThatIsNotUtf8IsRefusedBeforeTheXmlReaderSeesIt)
{
    // The XML reader trusts a lead byte's length: a sequence cut off by the end of the
    // text would make it read past the buffer, so such text never reaches it.
    struct Case
    {
        const char* label;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        { "two-byte letters", "<FB12><X v=\"\xc3\xa9t\xc3\xa9\"/></FB12>", true },
        { "a stray byte", "<FB12><X v=\"\xff\"/></FB12>", false },
        { "a lead byte without its continuation", "<FB12><X v=\"\xe4x\"/></FB12>", false },
        { "a lead byte at the very end", "<FB12><X v=\"\xe4", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto bytes = testsupport::stateBytes (c.text);
        const auto parsed = StateDocument::parse (bytes.getData(), bytes.getSize(), "FB12");
        EXPECT_EQ (parsed.xml != nullptr, c.accepted) << parsed.error;
        if (! c.accepted)
        {
            EXPECT_EQ (parsed.error, "its text is not valid UTF-8");
        }
    }
}

TEST (HostileState, WhatAStateSavesLoadsAgain)
{
    // Characters legal raw in an attribute that the writer escapes: what is kept
    // from a state near the reader's limit would be saved past it, and that session
    // or preset could never be loaded again.
    struct Case
    {
        const char* label;
        juce::String text; // the state's XML
        bool loads;        // its settings are taken (Focus -30)
    };
    const auto valid = validStateXml();
    const auto presetKeyOf = [&] (const juce::String& key) {
        return valid.replace ("</FB12>", "<EXTRA id=\"vt_fb12_presetname\" value=\"" + key + "\"/></FB12>");
    };
    const Case cases[] = {
        { "a preset name of 400,000 '>'", presetKeyOf (juce::String::repeatedString (">", 400000)), true },
        { "a preset name just within the longest value", presetKeyOf (juce::String::repeatedString (">", ExtraValues::longestValue)), true },
        { "an unknown value of 300,000 '\"' in single quotes",
          valid.replace ("<FB12>", "<FB12><X v='" + juce::String::repeatedString ("\"", 300000) + "'/>"), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto bytes = testsupport::stateBytes (c.text);
        ASSERT_EQ (StateDocument::parse (bytes.getData(), bytes.getSize(), "FB12").error, "");
        PluginProcessor p;
        p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Focus), c.loads ? -30.0f : 0.0f);

        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        EXPECT_EQ (StateDocument::parse (saved.getData(), saved.getSize(), "FB12").error, "");
        PluginProcessor again;
        again.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_FLOAT_EQ (again.getMirror (ParamIndex::Focus), c.loads ? -30.0f : 0.0f);
        EXPECT_LE (p.extraValues().presetKey().length(), ExtraValues::longestValue);
    }
}
