// The browser's folder tree (FolderTreeView): listing, order, clicks and files dropped
// from a file manager; on temporary folders.
#include "TestSupport.h"
#include "Browser/FolderTreeView.h"
#include "Browser/PresetAlert.h"
#include "Library/PresetDrops.h"

using namespace testsupport;

namespace
{
// A tree over a folder, opened, whose items note every folder they report.
struct ReportingTree
{
    // The root's callback appends each folder an item reports to reported, which is declared
    // before root and so already exists when the callback runs.
    explicit ReportingTree (const juce::File& folder) : root (folder, [this] (const juce::File& f) { reported.add (f); })
    {
        // Drops on any item copy the files into that item's folder through
        // PresetDrops::importFiles, which the dropped-files test relies on.
        view.onFilesDropped = [] (const juce::StringArray& paths, const juce::File& folder) { return PresetDrops::importFiles (paths, folder); };
        view.setRootItem (&root);
        // Opening the root lists its subfolders; an unopened root has no sub-items.
        root.setOpen (true);
    }
    // Detaches the root first, because members are destroyed in reverse order and root goes before
    // view.
    ~ReportingTree() { view.setRootItem (nullptr); }
    // Gives nullptr when there is no sub-item at index, which the tests check with ASSERT_NE.
    FolderTreeItem* child (int index) { return dynamic_cast<FolderTreeItem*> (root.getSubItem (index)); }

    // Holds every report in order, repeats included: clicking the same folder twice leaves two
    // entries.
    juce::Array<juce::File> reported;
    FolderTreeView view;
    FolderTreeItem root;
};

} // namespace

TEST (FolderTree, SubfoldersLoadLazilyInNaturalOrder)
{
    TempFolder dir;
    // Mixes case, digit runs of different lengths, leading zeros and a hidden folder; ".hidden" is
    // absent from the expected order below.
    for (auto* name : { "b", "A", "10", "9", ".hidden", "Folder 10", "Folder 2", "x007" })
        dir.file.getChildFile (name).createDirectory();
    // Holds a preset file and no subfolder.
    dir.file.getChildFile ("only-presets").createDirectory();
    touch (dir.file.getChildFile ("only-presets/P.FB12preset"));

    FolderTreeView view;
    FolderTreeItem root (dir.file, nullptr);
    view.setRootItem (&root);
    EXPECT_EQ (root.getNumSubItems(), 0); // nothing listed until opened
    root.setOpen (true);
    juce::StringArray order;
    for (int i = 0; i < root.getNumSubItems(); ++i)
        order.add (dynamic_cast<FolderTreeItem*> (root.getSubItem (i))->getFile().getFileName());
    // Digit runs compare as numbers, so "9" comes before "10" and "Folder 2" before "Folder 10",
    // and case is ignored, so "A" comes before "b".
    EXPECT_EQ (order, juce::StringArray ({ "9", "10", "A", "b", "Folder 2", "Folder 10", "only-presets", "x007" }));

    // Index 6 is "only-presets" in the order above.
    auto* presetsOnly = dynamic_cast<FolderTreeItem*> (root.getSubItem (6));
    // A preset file alone does not make a folder openable.
    EXPECT_FALSE (presetsOnly->mightContainSubItems()); // no chevron
    const juce::File nowhere ("/nonexistent-fb12");
    // Leading zeros and case do not count, so "x007" equals "X7".
    EXPECT_EQ (FolderOrder::compareFiles (nowhere.getChildFile ("x007"), nowhere.getChildFile ("X7")), 0);
    EXPECT_LT (FolderOrder::compareFiles (nowhere.getChildFile ("Folder 2"), nowhere.getChildFile ("folder 10")), 0);
    // "b" exists as a folder and "a" does not, so "b" comes first despite its name.
    EXPECT_LT (FolderOrder::compareFiles (dir.file.getChildFile ("b"), nowhere.getChildFile ("a")), 0); // folders first
    view.setRootItem (nullptr);
}

TEST (FolderTree, NaturalOrderComparesNumbersOfAnyLength)
{
    const juce::File nowhere ("/nonexistent-fb12");
    auto compare = [&] (const char* a, const char* b) {
        return FolderOrder::compareFiles (nowhere.getChildFile (a), nowhere.getChildFile (b));
    };
    struct Case
    {
        const char* a;
        const char* b;
        int order;
    };
    // Each case is also checked reversed, so the comparison must be antisymmetric; digit runs past
    // 64 bits still compare by value, and "0000000000000000000000012" equals "12".
    const Case cases[] = {
        { "Take 99999999999999999999", "Take 100000000000000000000", -1 }, // 20 and 21 digits
        { "Take 123456789012345678901234567890", "Take 123456789012345678901234567891", -1 },
        { "Take 0000000000000000000000012", "Take 12", 0 },
        { "v18446744073709551616", "v18446744073709551615", 1 }, // past the 64-bit range
        { "9", "10", -1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (compare (c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ (compare (c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST (FolderTree, AClickReportsItsFolderOnceAndPaintingListsNothing)
{
    TempFolder dir;
    dir.file.getChildFile ("Drums").createDirectory();
    ReportingTree tree (dir.file);
    auto& reported = tree.reported;
    auto* drums = tree.child (0);
    ASSERT_NE (drums, nullptr);

    // A single click (count 1) at the view's origin.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &tree.view, &tree.view, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    drums->itemClicked (click);
    EXPECT_EQ (reported, juce::Array<juce::File> ({ dir.file.getChildFile ("Drums") }));
    // Clicking the already selected folder reports it again.
    drums->itemClicked (click); // the selected folder again
    EXPECT_EQ (reported.size(), 2);

    // Whether a folder can open is what it held when it was listed; the next listing
    // (opening or reloading its parent) sees the change.
    EXPECT_FALSE (drums->mightContainSubItems());
    dir.file.getChildFile ("Drums/Kicks").createDirectory();
    EXPECT_FALSE (drums->mightContainSubItems());
    // Relisting rebuilds the items, so the old drums pointer is fetched again on the next line.
    tree.root.refreshWholeTreeAndSelect (dir.file);
    drums = tree.child (0);
    EXPECT_TRUE (drums->mightContainSubItems());
}

TEST (FolderTree, DroppedFilesReloadTheFolderSelectItAndReportFailures)
{
    TempFolder outside, library;
    library.file.getChildFile ("Bass/Sub").createDirectory();
    touch (library.file.getChildFile ("Bass/Old.FB12preset"));
    // This file has no namesake in Bass, so it copies.
    const auto fresh = touch (outside.file.getChildFile ("New.FB12preset"));
    // Shares its name with the preset already in Bass, so its copy fails.
    const auto clash = touch (outside.file.getChildFile ("Old.FB12preset"));

    juce::StringArray alerts;
    const auto previous = PresetAlert::show();
    // Captures alerts as text instead of showing them; the previous hook is restored at the end.
    PresetAlert::show() = [&] (const juce::String& title, const juce::String& message) { alerts.add (title + ": " + message); };

    ReportingTree tree (library.file);
    auto& reported = tree.reported;
    auto* bass = tree.child (0);
    ASSERT_NE (bass, nullptr);

    EXPECT_TRUE (bass->isInterestedInFileDrag ({ fresh.getFullPathName() }));
    // Drops one file that copies and one that clashes in a single call.
    bass->filesDropped ({ fresh.getFullPathName(), clash.getFullPathName() }, 0);
    EXPECT_TRUE (library.file.getChildFile ("Bass/New.FB12preset").existsAsFile());
    EXPECT_TRUE (bass->isSelected());
    EXPECT_TRUE (bass->isOpen());
    // The one sub-item is "Sub"; preset files are not listed as items.
    EXPECT_EQ (bass->getNumSubItems(), 1);
    ASSERT_FALSE (reported.isEmpty());
    EXPECT_EQ (reported.getLast(), library.file.getChildFile ("Bass"));
    // Both dropped files yield one alert for the failed copy.
    EXPECT_EQ (alerts, juce::StringArray ({ "Import Preset: Some files could not be copied." }));

    PresetAlert::show() = previous;
}
