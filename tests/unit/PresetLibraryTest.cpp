// The preset library without views: what it keeps true itself, on a temporary
// library and settings folder.
#include "TestSupport.h"
#include "Library/PresetFiles.h"
#include "Library/PresetLibrary.h"

using namespace testsupport;

namespace
{
struct PresetLibraryTest : ::testing::Test
{
    void SetUp() override
    {
        PlatformPaths::setCommonDocumentsOverride (docs.file);
        PlatformPaths::setUserSettingsOverride (settings.file);
    }
    void TearDown() override
    {
        PlatformPaths::setCommonDocumentsOverride (sandboxRoot().getChildFile ("CommonDocuments"));
        PlatformPaths::setUserSettingsOverride (sandboxRoot().getChildFile ("UserSettings"));
    }
    juce::File root() const { return PlatformPaths::presetRootFolder(); }

    TempFolder docs, settings;
};

// Writes the processor's whole state as a preset file, as the browser's Save does.
bool savePreset (PluginProcessor& p, const juce::File& file)
{
    juce::MemoryBlock bytes;
    p.writeState (bytes);
    return PresetFiles::writePresetFile (file, bytes);
}
} // namespace

// The library keeps what it derives from its files true itself: a drop moves the
// current preset and its star along, with no view in between.
TEST_F (PresetLibraryTest, ADropCarriesTheCurrentPresetAndItsStarWithNoViewInvolved)
{
    {
        PluginProcessor p;
        PresetLibrary library (p);
        struct Heard : PresetLibrary::Listener
        {
            void currentPresetChanged (const juce::File& f) override { files.add (f); }
            juce::Array<juce::File> files;
        } heard;
        library.addListener (&heard);

        const auto kick = root().getChildFile ("Drums/Kick.FB12preset");
        kick.getParentDirectory().createDirectory();
        ASSERT_TRUE (savePreset (p, kick));
        const auto keep = root().getChildFile ("Keep");
        ASSERT_TRUE (keep.createDirectory().wasOk());
        library.adopt (kick, false);
        library.favorites().change ([&] (juce::StringArray& list) { PresetFavorites::add (list, kick); });

        const auto moved = keep.getChildFile ("Kick.FB12preset");
        const auto outcome = library.drop (PresetDrops::describeFiles ({ kick.getFullPathName() }), keep, false);
        EXPECT_TRUE (outcome.changed);
        EXPECT_TRUE (moved.existsAsFile());
        EXPECT_EQ (library.currentFile(), moved);
        EXPECT_EQ (p.extraValues().presetKey(), "Keep/Kick");
        EXPECT_EQ (heard.files.getLast(), moved);
        EXPECT_TRUE (PresetFavorites::containsExactly (library.favorites().list(), moved));
        EXPECT_FALSE (PresetFavorites::containsExactly (library.favorites().list(), kick));

        // A copy is not the current preset, nor starred.
        library.drop (PresetDrops::describeFiles ({ moved.getFullPathName() }), root().getChildFile ("Drums"), true);
        EXPECT_EQ (library.currentFile(), moved);
        EXPECT_FALSE (PresetFavorites::containsExactly (library.favorites().list(), kick));
        library.removeListener (&heard);
    }
}
