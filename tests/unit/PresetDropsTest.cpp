// What a drop in the browser does to the library's files (PresetDrops): the rules,
// moves and copies that never overwrite, imports; on temporary folders.
#include "TestSupport.h"
#include "Library/PresetDrops.h"

using namespace testsupport;

namespace
{
// One row of the rule table: the expected acceptsDrag answer for a source described against a
// fresh root and a target path under that root.
struct DropCase
{
    const char* label;
    // Takes the root so each case describes files inside the temporary folder made for its own
    // iteration; the "unknown kind" row ignores it and returns a plain string var, which
    // acceptsDrag must refuse.
    std::function<juce::var (const juce::File& root)> source;
    const char* target; // relative to root; "" is the root itself
    bool copy;
    bool accepted;
};
} // namespace

TEST (PresetDrops, DragAndDropRules)
{
    // Folders are refused when dropped into themselves or any folder below them, even as a copy.
    // The root is refused onto FAV, and so are the Default preset and non-preset files. Other
    // presets, and folders dropped outside themselves, are accepted.
    const DropCase cases[] = {
        { "folder into itself", [] (const juce::File& r) { return PresetDrops::describeFolder (r.getChildFile ("Drums")); }, "Drums", false, false },
        { "folder into its subfolder", [] (const juce::File& r) { return PresetDrops::describeFolder (r.getChildFile ("Drums")); }, "Drums/Kits", false, false },
        { "folder copied into its subfolder", [] (const juce::File& r) { return PresetDrops::describeFolder (r.getChildFile ("Drums")); }, "Drums/Kits", true, false },
        { "root onto Favorites", [] (const juce::File& r) { return PresetDrops::describeFolder (r); }, "FAV", false, false },
        { "folder elsewhere", [] (const juce::File& r) { return PresetDrops::describeFolder (r.getChildFile ("Drums/Kits")); }, "Bass", false, true },
        { "Default preset", [] (const juce::File& r) { return PresetDrops::describeFiles ({ r.getChildFile ("Default.FB12preset").getFullPathName() }); }, "Bass", false, false },
        { "preset into folder", [] (const juce::File& r) { return PresetDrops::describeFiles ({ r.getChildFile ("Drums/Kick.FB12preset").getFullPathName() }); }, "Bass", false, true },
        { "non-preset file", [] (const juce::File& r) { return PresetDrops::describeFiles ({ r.getChildFile ("notes.txt").getFullPathName() }); }, "Bass", false, false },
        { "unknown kind", [] (const juce::File&) { return juce::var ("text"); }, "Bass", false, false },
    };
    // Each case builds its own temporary tree, so no case sees files that another case made.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder dir;
        // The folder cases rely on these touches leaving Drums and Drums/Kits in place. Bass,
        // created empty below, is the usual target.
        touch (dir.file.getChildFile ("Drums/Kits/k.FB12preset"));
        touch (dir.file.getChildFile ("Drums/Kick.FB12preset"));
        touch (dir.file.getChildFile ("Default.FB12preset"));
        touch (dir.file.getChildFile ("notes.txt"));
        dir.file.getChildFile ("Bass").createDirectory();
        // An empty target string would make getChildFile return the root itself.
        EXPECT_EQ (PresetDrops::acceptsDrag (c.source (dir.file), dir.file.getChildFile (c.target)), c.accepted);
    }
}

TEST (PresetDrops, DropsMoveCopyAndNeverOverwrite)
{
    TempFolder dir;
    const auto kick = touch (dir.file.getChildFile ("Drums/Kick.FB12preset"));
    // A preset with the same name already sits in Bass with different text, so moving Kick there
    // has to fail rather than replace it.
    const auto existing = touch (dir.file.getChildFile ("Bass/Kick.FB12preset"));
    existing.replaceWithText ("other");

    // An existing destination: both files untouched, failure reported.
    auto outcome = PresetDrops::drop (PresetDrops::describeFiles ({ kick.getFullPathName() }), dir.file.getChildFile ("Bass"), false);
    // A failure comes back through the outcome's title and message, not as an exception.
    EXPECT_EQ (outcome.alertTitle, "Move Preset");
    EXPECT_EQ (outcome.alertMessage, "Some files could not be moved.");
    // Both contents staying unchanged shows that the failed move neither removed the source nor
    // wrote over the destination.
    EXPECT_EQ (kick.loadFileAsString(), "preset");
    EXPECT_EQ (existing.loadFileAsString(), "other");

    // Copy with Shift keeps the source.
    const auto lead = dir.file.getChildFile ("Lead");
    lead.createDirectory();
    // Passing true asks for a copy, as Shift does in the browser.
    outcome = PresetDrops::drop (PresetDrops::describeFiles ({ kick.getFullPathName() }), lead, true);
    // An empty title means the drop succeeded and no alert is shown.
    EXPECT_TRUE (outcome.alertTitle.isEmpty());
    EXPECT_TRUE (kick.existsAsFile());
    EXPECT_TRUE (lead.getChildFile ("Kick.FB12preset").existsAsFile());

    // A folder onto a place holding a folder of that name.
    dir.file.getChildFile ("Lead/Drums").createDirectory();
    // Lead already holds a Drums folder, so moving Drums into Lead collides by name.
    outcome = PresetDrops::drop (PresetDrops::describeFolder (dir.file.getChildFile ("Drums")), lead, false);
    EXPECT_EQ (outcome.alertTitle, "Move Folder");
    EXPECT_EQ (outcome.alertMessage, "A folder with the same name already exists here.");

    // Copying a folder onto Favorites makes a real FAV folder; moving there fails.
    outcome = PresetDrops::drop (PresetDrops::describeFolder (dir.file.getChildFile ("Bass")), dir.file.getChildFile ("FAV"), true);
    // The copy created FAV as an ordinary folder, with Bass and its preset inside it.
    EXPECT_TRUE (dir.file.getChildFile ("FAV/Bass/Kick.FB12preset").existsAsFile());
    // FAV2 was never created, and this move reports the generic failure message.
    outcome = PresetDrops::drop (PresetDrops::describeFolder (dir.file.getChildFile ("Lead")), dir.file.getChildFile ("FAV2"), false);
    EXPECT_EQ (outcome.alertMessage, "Move failed. Check permissions or disk.");
}

TEST (PresetDrops, ImportFromTheSystemCopiesOnlyNewFiles)
{
    // Two unrelated temporary trees: one stands for a folder outside the library, the other for
    // the library.
    TempFolder outside, library;
    const auto a = touch (outside.file.getChildFile ("A.FB12preset"));
    const auto b = touch (outside.file.getChildFile ("B.FB12preset"));
    // The library already has a B preset with its own text, which the import must leave alone.
    touch (library.file.getChildFile ("B.FB12preset")).replaceWithText ("mine");
    EXPECT_TRUE (PresetDrops::acceptsFileImport ({ a.getFullPathName(), b.getFullPathName() }, library.file));
    // A folder path on its own is not an importable file, so it is refused.
    EXPECT_FALSE (PresetDrops::acceptsFileImport ({ outside.file.getFullPathName() }, library.file));

    // A is copied and B is skipped. The skip makes the outcome report a partial failure under the
    // title Import Preset.
    const auto outcome = PresetDrops::importFiles ({ a.getFullPathName(), b.getFullPathName() }, library.file);
    EXPECT_TRUE (library.file.getChildFile ("A.FB12preset").existsAsFile());
    EXPECT_EQ (library.file.getChildFile ("B.FB12preset").loadFileAsString(), "mine");
    EXPECT_TRUE (a.existsAsFile()); // copied, not moved
    EXPECT_EQ (outcome.alertTitle, "Import Preset");
    EXPECT_EQ (outcome.alertMessage, "Some files could not be copied.");
}
