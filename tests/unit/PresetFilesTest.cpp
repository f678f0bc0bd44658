// The preset files on disk (PresetFiles): the Default preset, keys, names and safe writes.
#include "TestSupport.h"
#include "Library/PresetFiles.h"
#include "Base/StateDocument.h"

using namespace testsupport;

namespace
{
// Points the shared documents folder at a fresh folder for one test.
struct LibraryFixture : ::testing::Test
{
    // Each test gets an empty library: the preset root resolves under this fresh folder, so the
    // first PluginProcessor built in a test writes its Default there.
    void SetUp() override { PlatformPaths::setCommonDocumentsOverride (docs.file); }
    // Restores the sandbox's shared folder and clears the replace hook, so a failing hook set by
    // one test cannot reach the writes of the next.
    void TearDown() override
    {
        PlatformPaths::setCommonDocumentsOverride (sandboxRoot().getChildFile ("CommonDocuments"));
        PresetFiles::replaceHookForTests = nullptr;
    }
    // Asks PlatformPaths on every call, so it follows whatever override SetUp installed.
    juce::File root() const { return PlatformPaths::presetRootFolder(); }

    // A member, so the redirected folder lives as long as the test does.
    TempFolder docs;
};

// Writes the processor's whole state as a preset file, as the browser's Save does.
bool savePreset (PluginProcessor& p, const juce::File& file)
{
    // Uses writeState and then writePresetFile, so a swap that fails shows here as false and not
    // as a thrown error or a half-written file.
    juce::MemoryBlock bytes;
    p.writeState (bytes);
    return PresetFiles::writePresetFile (file, bytes);
}

// Parses the bytes as JUCE binary XML and returns the value of the first EXTRA child whose id
// matches exactly. "no xml" and "missing" are separate results, so a failed check tells an
// unreadable file apart from an absent entry.
juce::String readExtra (const juce::MemoryBlock& bytes, const juce::String& key)
{
    // getXmlFromBinary gives nullptr when the bytes are not a JUCE binary XML block.
    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    if (xml == nullptr)
        return "no xml";
    // The tag name is matched by the iterator and the id by juce::String ==, which is
    // case-sensitive.
    for (auto* child : xml->getChildWithTagNameIterator ("EXTRA"))
        if (child->getStringAttribute ("id") == key)
            return child->getStringAttribute ("value");
    return "missing";
}
} // namespace

// Building the processor is enough: with an empty library it writes Default.FB12preset and loads
// it, and the file carries its name and a 1167 by 332.5 window size as EXTRA entries.
TEST_F (LibraryFixture, FirstStartCreatesAndLoadsTheDefaultPreset)
{
    PluginProcessor p;
    const auto file = root().getChildFile ("Default.FB12preset");
    ASSERT_TRUE (file.existsAsFile());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (readExtra (bytes, "vt_fb12_presetname"), "Default");
    EXPECT_EQ (readExtra (bytes, "vt_fb12_width").getDoubleValue(), 1167.0);
    EXPECT_EQ (readExtra (bytes, "vt_fb12_height").getDoubleValue(), 332.5);
    EXPECT_EQ (p.extraValues().presetKey(), "Default");
    EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Blend), 0.5f); // the initial state
}

// Every swap into place now fails, as a full disk would make it fail.
TEST_F (LibraryFixture, AFailedFirstWriteLeavesNoEmptyDefaultAndTheNextStartTriesAgain)
{
    PresetFiles::replaceHookForTests = [] (const juce::File&, const juce::File&) { return false; };
    {
        // The instance is built and destroyed inside this scope, so its failed first-start write
        // has finished before the checks below.
        PluginProcessor p;
    }
    EXPECT_FALSE (root().getChildFile ("Default.FB12preset").exists());
    EXPECT_TRUE (root().findChildFiles (juce::File::findFiles, false, "*").isEmpty()) << "no temporary file either";

    // The hook is cleared so this second start can write, which shows the failed start left
    // nothing behind that blocks a retry.
    PresetFiles::replaceHookForTests = nullptr;
    PluginProcessor again;
    juce::MemoryBlock bytes;
    ASSERT_TRUE (root().getChildFile ("Default.FB12preset").loadFileAsData (bytes));
    EXPECT_EQ (readExtra (bytes, "vt_fb12_presetname"), "Default");
}

TEST_F (LibraryFixture, AnExistingDefaultInAnyCaseIsLoadedNotRecreated)
{
    {
        PluginProcessor source; // creates Default.FB12preset on this first start
        setParameter (source, ParamIndex::Focus, 42.0f);
        // Only a lowercase "default.FB12preset" holding Focus 42 is left, so the Default on disk
        // differs from the expected name only in case.
        ASSERT_TRUE (root().getChildFile ("Default.FB12preset").deleteFile());
        ASSERT_TRUE (savePreset (source, root().getChildFile ("default.FB12preset")));
    }
    // Focus 42 shows the new instance loaded the lowercase file and did not write a fresh initial
    // state.
    PluginProcessor p;
    EXPECT_FLOAT_EQ (p.getMirror (ParamIndex::Focus), 42.0f);
    // Exactly one preset file means no second Default was created beside the lowercase one.
    EXPECT_EQ (root().findChildFiles (juce::File::findFiles, false, "*.FB12preset").size(), 1);
}

// A key is the path below the root with '/' separators and no extension; fileForPresetKey turns it
// back into the file.
TEST (PresetKeys, FollowTheFolderPathWithoutExtension)
{
    const juce::File root ("/tmp/lib/Presets");
    EXPECT_EQ (PresetFiles::presetKeyFor (root.getChildFile ("A/B.FB12preset"), root), "A/B");
    EXPECT_EQ (PresetFiles::presetKeyFor (root.getChildFile ("Drums/Kits/Punchy.FB12preset"), root), "Drums/Kits/Punchy");
    EXPECT_EQ (PresetFiles::presetKeyFor (root.getChildFile ("Default.FB12preset"), root), "Default");
    EXPECT_EQ (PresetFiles::fileForPresetKey ("A/B", root).getFileNameWithoutExtension(), "B");
    EXPECT_EQ (PresetFiles::fileForPresetKey ("A/B", root), root.getChildFile ("A/B.FB12preset"));
    EXPECT_EQ (PresetFiles::presetNameForKey ("A/B"), "B");
    EXPECT_EQ (PresetFiles::presetNameForKey ("Default"), "Default");
    EXPECT_TRUE (PresetFiles::presetNameForKey ("").isEmpty()); // nothing to show: the box keeps its text
}

TEST (PresetNames, MakeLegalNameTrimsAndCleans)
{
    struct Case
    {
        const char* typed;
        const char* legal;
    };
    // By these cases, leading and trailing spaces and dots are stripped and characters such as / :
    // * ? < > are dropped, so input made only of dots and spaces becomes empty.
    const Case cases[] = {
        { "  My Preset. . ", "My Preset" },
        { "Bass", "Bass" },
        { "Lead...", "Lead" },
        { "a/b:c*d?", "abcd" },
        { "Pad <2>", "Pad 2" },
        { " . . . ", "" },
        { "...", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetFiles::makeLegalName (c.typed), c.legal) << "'" << c.typed << "'";
}

// saveAsTarget returns "name.FB12preset" while that is free, otherwise the first free "name(n)"
// counting from 2: Bass, then Bass(2), then Bass(3).
TEST_F (LibraryFixture, SaveAsNumbersNewNamesAndAFailedWriteKeepsTheOldFile)
{
    const auto folder = root().getChildFile ("Bass");
    folder.createDirectory();
    EXPECT_EQ (PresetFiles::saveAsTarget (folder, "Bass").getFileName(), "Bass.FB12preset");
    folder.getChildFile ("Bass.FB12preset").replaceWithText ("x");
    EXPECT_EQ (PresetFiles::saveAsTarget (folder, "Bass").getFileName(), "Bass(2).FB12preset");
    folder.getChildFile ("Bass(2).FB12preset").replaceWithText ("x");
    EXPECT_EQ (PresetFiles::saveAsTarget (folder, "Bass").getFileName(), "Bass(3).FB12preset");

    PluginProcessor p;
    const auto target = folder.getChildFile ("Keep.FB12preset");
    ASSERT_TRUE (savePreset (p, target));
    juce::MemoryBlock before;
    target.loadFileAsData (before);

    // The swap into place fails (a full disk, a vanished folder): the old file stays.
    PresetFiles::replaceHookForTests = [] (const juce::File&, const juce::File&) { return false; };
    setParameter (p, ParamIndex::Focus, 77.0f);
    EXPECT_FALSE (savePreset (p, target));
    juce::MemoryBlock after;
    target.loadFileAsData (after);
    EXPECT_EQ (after, before);
    // Bass, Bass(2) and Keep make three; a temporary file left by the failed swap would make four.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), 3); // no temporary left behind
}

TEST_F (LibraryFixture, SetDefaultSizeFindsTheSizeEntriesAsTheStateReaderDoes)
{
    // The size entries of a Default preset written with their attributes in another
    // order and case: the size writer finds them as the reader does, by "id".
    PluginProcessor p;
    // A width of 1167 and a height of 332 give the exact attribute text that the replace calls
    // below look for.
    p.extraValues().setWindowSize (1167, 332);
    juce::MemoryBlock bytes;
    p.getStateInformation (bytes);
    // The width entry gets a lowercase tag, an uppercase id and its value first; the height entry
    // keeps its tag but swaps the attribute order.
    auto text = testsupport::stateText (bytes)
                    .replace ("<EXTRA id=\"vt_fb12_width\" value=\"1167\"/>", "<extra value=\"1167\" id=\"VT_FB12_WIDTH\"/>")
                    .replace ("<EXTRA id=\"vt_fb12_height\" value=\"332\"/>", "<EXTRA value=\"332\" id=\"vt_fb12_height\"/>");
    // Guards that both replacements matched; otherwise the test would pass on an unchanged file.
    ASSERT_TRUE (text.contains ("<extra value=\"1167\"") && text.contains ("<EXTRA value=\"332\""));
    const auto defaultPreset = root().getChildFile ("Default.FB12preset");
    ASSERT_TRUE (PresetFiles::writePresetFile (defaultPreset, testsupport::stateBytes (text)));

    // An empty string is success here, as it is for StateDocument::readFile below.
    EXPECT_EQ (PresetFiles::storeWindowSizeInDefaults (root(), 1400, 399, 1167.0f, 332.5f), "");
    juce::MemoryBlock stored;
    ASSERT_EQ (StateDocument::readFile (defaultPreset, stored), "");
    // With DefaultPreset::skip the instance does not load Default from disk, so only the bytes
    // passed below set its state.
    PluginProcessor reloaded (PluginProcessor::DefaultPreset::skip);
    reloaded.setStateInformation (stored.getData(), (int) stored.getSize());
    EXPECT_EQ (reloaded.extraValues().windowWidth(), 1400.0);
    EXPECT_EQ (reloaded.extraValues().windowHeight(), 399.0);
    // The first and last positions are equal only if the height id occurs once: the rewritten
    // entry was updated in place and not joined by a new one.
    EXPECT_EQ (testsupport::stateText (stored).indexOf ("vt_fb12_height"), testsupport::stateText (stored).lastIndexOf ("vt_fb12_height")) << "no second entry";
}
