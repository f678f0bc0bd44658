// The preset list with favourites and the folder tree, on temporary folders.
#include "TestSupport.h"
#include "Browser/PresetListBox.h"
#include "Browser/FolderTreeView.h"
#include "Browser/PresetAlert.h"
#include "Library/PresetDrops.h"
#include "Library/PresetFavorites.h"

using namespace testsupport;

namespace
{
juce::File touch (const juce::File& f)
{
    f.getParentDirectory().createDirectory();
    f.replaceWithText ("preset");
    return f;
}

// A tree over a folder, opened, whose items note every folder they report.
struct ReportingTree
{
    explicit ReportingTree (const juce::File& folder) : root (folder, [this] (const juce::File& f) { reported.add (f); })
    {
        view.onFilesDropped = [] (const juce::StringArray& paths, const juce::File& folder) { return PresetDrops::importFiles (paths, folder); };
        view.setRootItem (&root);
        root.setOpen (true);
    }
    ~ReportingTree() { view.setRootItem (nullptr); }
    FolderTreeItem* child (int index) { return dynamic_cast<FolderTreeItem*> (root.getSubItem (index)); }

    juce::Array<juce::File> reported;
    FolderTreeView view;
    FolderTreeItem root;
};

juce::StringArray names (const juce::Array<juce::File>& files)
{
    juce::StringArray out;
    for (auto& f : files)
        out.add (f.getFileNameWithoutExtension());
    return out;
}
} // namespace

TEST (Favorites, LoadDropsBlankLinesAndCaseInsensitiveDuplicates)
{
    // As the framework's properties file of earlier versions wrote it.
    TempFolder dir;
    const auto file = dir.file.getChildFile ("f.settings");
    juce::PropertiesFile settings (file, PresetFavorites::settingsOptions());
    settings.setValue ("favoritePresets", "a\n\nA\n b");
    ASSERT_TRUE (settings.save());
    const auto list = PresetFavorites::Store (file).read();
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list[0], "a");
    EXPECT_EQ (list[1], " b");
}

TEST (Favorites, SetClearAndPersistAcrossANewStore)
{
    TempFolder dir;
    const auto kick = touch (dir.file.getChildFile ("Drums/Kick.FB12preset"));
    const auto snare = touch (dir.file.getChildFile ("Drums/Snare.FB12preset"));
    {
        FavoriteStars stars (PresetFavorites::settingsFile());
        PresetListModel model;
        model.stars = &stars;
        model.setFavorite (kick);
        model.setFavorite (kick);
        model.setFavorite (snare);
        model.clearFavorite (snare);
        EXPECT_EQ (model.favoriteList().size(), 1);
    }
    // The store lives under the (redirected) per-user settings folder, written at once.
    EXPECT_TRUE (PlatformPaths::userSettingsFolder().getChildFile ("Vantorra/FB12 Tesselon_Presets.settings").existsAsFile());
    const auto list = PresetFavorites::Store (PresetFavorites::settingsFile()).read();
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0], kick.getFullPathName());

    // Case: an entry differing only in case does not mark the row, and clearing removes both.
    PresetListModel model;
    model.favorites = { kick.getFullPathName().toUpperCase() };
    EXPECT_FALSE (model.isFavorite (kick));
    model.setFavorite (kick);
    EXPECT_EQ (model.favorites.size(), 2);
    model.clearFavorite (kick);
    EXPECT_TRUE (model.favorites.isEmpty());
}

TEST (PresetList, FolderModeListsDefaultFirstThenSortedPresets)
{
    TempFolder dir;
    for (auto* name : { "b.FB12preset", "Default.FB12preset", "A.FB12preset", ".x.FB12preset", "notes.txt", "c10.FB12preset", "c9.FB12preset" })
        touch (dir.file.getChildFile (name));
    dir.file.getChildFile ("Sub").createDirectory();

    PresetListModel model;
    model.setDirectory (dir.file);
    EXPECT_EQ (names (model.files), juce::StringArray ({ "Default", "A", "b", "c10", "c9" }));
    EXPECT_EQ (model.indexOfFile (dir.file.getChildFile ("b.FB12preset")), 2);
    EXPECT_EQ (model.indexOfFile (dir.file.getChildFile ("B.FB12preset")), -1);

    model.setDirectory (dir.file.getChildFile ("missing"));
    EXPECT_TRUE (model.files.isEmpty());
}

TEST (PresetList, FavouritesModeListsExistingFavouritesSortedWithoutPromotingDefault)
{
    TempFolder dir;
    const auto zed = touch (dir.file.getChildFile ("x/Zed.FB12preset"));
    const auto kickA = touch (dir.file.getChildFile ("a/Kick.FB12preset"));
    const auto kickB = touch (dir.file.getChildFile ("b/Kick.FB12preset"));
    const auto def = touch (dir.file.getChildFile ("Default.FB12preset"));
    PresetListModel model;
    model.currentDirectory = dir.file;
    model.favorites = { zed.getFullPathName(), kickA.getFullPathName(), kickB.getFullPathName(), def.getFullPathName(),
                        dir.file.getChildFile ("gone.FB12preset").getFullPathName(), dir.file.getChildFile ("a").getFullPathName() };
    model.setFavoritesMode (true);
    EXPECT_EQ (names (model.files), juce::StringArray ({ "Default", "Kick", "Kick", "Zed" }));
    EXPECT_EQ (model.favorites.size(), 6); // entries not shown stay stored

    model.setFavoritesMode (false);
    EXPECT_EQ (names (model.files), juce::StringArray ({ "Default" }));
}

TEST (PresetList, RowGeometryAndStarHitBoxForRowHeight19)
{
    const auto g = PresetListModel::rowGeometry (19);
    EXPECT_EQ (g.pad, 2);
    EXPECT_EQ (g.star, 15);
    EXPECT_EQ (g.gap, 6);
    EXPECT_EQ (g.textX, 23);
    EXPECT_TRUE (g.starContains (2, 2));
    EXPECT_TRUE (g.starContains (16, 16));
    EXPECT_FALSE (g.starContains (17, 8));
    EXPECT_FALSE (g.starContains (1, 8));

    // Through a real list: a star click toggles without loading; a click beside it loads.
    TempFolder dir;
    const auto preset = touch (dir.file.getChildFile ("Pad.FB12preset"));
    PresetListModel model;
    PresetListBox list ("File List", &model);
    model.listBox = &list;
    list.setRowHeight (19);
    list.setBounds (0, 0, 200, 100);
    model.setDirectory (dir.file);
    list.updateContent();
    int loads = 0, toggles = 0;
    model.onClick = [&] (const juce::File&) { ++loads; };
    model.onFavoriteToggled = [&] (const juce::File&) { ++toggles; };
    model.clickRow (0, 8, 8);
    EXPECT_TRUE (model.isFavorite (preset));
    EXPECT_EQ (toggles, 1);
    EXPECT_EQ (loads, 0);
    model.clickRow (0, 17, 8);
    EXPECT_EQ (loads, 1);
    EXPECT_TRUE (list.isRowSelected (0));
    model.clickRow (0, 8, 8);
    EXPECT_FALSE (model.isFavorite (preset));
}

TEST (PresetList, DragDescriptionCarriesPresetPathsOnly)
{
    TempFolder dir;
    touch (dir.file.getChildFile ("A.FB12preset"));
    touch (dir.file.getChildFile ("B.FB12preset"));
    PresetListModel model;
    model.setDirectory (dir.file);
    juce::SparseSet<int> rows;
    rows.addRange ({ 0, 2 });
    const auto d = model.getDragSourceDescription (rows);
    EXPECT_EQ (d["kind"].toString(), "files");
    ASSERT_EQ (d["paths"].size(), 2);
    EXPECT_EQ (d["paths"][1].toString(), dir.file.getChildFile ("B.FB12preset").getFullPathName());
    EXPECT_TRUE (model.getDragSourceDescription ({}).isVoid());
}

TEST (PresetTree, SubfoldersLoadLazilyInNaturalOrder)
{
    TempFolder dir;
    for (auto* name : { "b", "A", "10", "9", ".hidden", "Folder 10", "Folder 2", "x007" })
        dir.file.getChildFile (name).createDirectory();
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
    EXPECT_EQ (order, juce::StringArray ({ "9", "10", "A", "b", "Folder 2", "Folder 10", "only-presets", "x007" }));

    auto* presetsOnly = dynamic_cast<FolderTreeItem*> (root.getSubItem (6));
    EXPECT_FALSE (presetsOnly->mightContainSubItems()); // no chevron
    const juce::File nowhere ("/nonexistent-fb12");
    EXPECT_EQ (FolderOrder::compareFiles (nowhere.getChildFile ("x007"), nowhere.getChildFile ("X7")), 0);
    EXPECT_LT (FolderOrder::compareFiles (nowhere.getChildFile ("Folder 2"), nowhere.getChildFile ("folder 10")), 0);
    EXPECT_LT (FolderOrder::compareFiles (dir.file.getChildFile ("b"), nowhere.getChildFile ("a")), 0); // folders first
    view.setRootItem (nullptr);
}

TEST (PresetTree, NaturalOrderComparesNumbersOfAnyLength)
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

TEST (PresetTree, AClickReportsItsFolderOnceAndPaintingListsNothing)
{
    TempFolder dir;
    dir.file.getChildFile ("Drums").createDirectory();
    ReportingTree tree (dir.file);
    auto& reported = tree.reported;
    auto* drums = tree.child (0);
    ASSERT_NE (drums, nullptr);

    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &tree.view, &tree.view, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    drums->itemClicked (click);
    EXPECT_EQ (reported, juce::Array<juce::File> ({ dir.file.getChildFile ("Drums") }));
    drums->itemClicked (click); // the selected folder again
    EXPECT_EQ (reported.size(), 2);

    // Whether a folder can open is what it held when it was listed; the next listing
    // (opening or reloading its parent) sees the change.
    EXPECT_FALSE (drums->mightContainSubItems());
    dir.file.getChildFile ("Drums/Kicks").createDirectory();
    EXPECT_FALSE (drums->mightContainSubItems());
    tree.root.refreshWholeTreeAndSelect (dir.file);
    drums = tree.child (0);
    EXPECT_TRUE (drums->mightContainSubItems());
}

namespace
{
struct DropCase
{
    const char* label;
    std::function<juce::var (const juce::File& root)> source;
    const char* target; // relative to root; "" is the root itself
    bool copy;
    bool accepted;
};
} // namespace

TEST (PresetTree, DragAndDropRules)
{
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
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder dir;
        touch (dir.file.getChildFile ("Drums/Kits/k.FB12preset"));
        touch (dir.file.getChildFile ("Drums/Kick.FB12preset"));
        touch (dir.file.getChildFile ("Default.FB12preset"));
        touch (dir.file.getChildFile ("notes.txt"));
        dir.file.getChildFile ("Bass").createDirectory();
        EXPECT_EQ (PresetDrops::acceptsDrag (c.source (dir.file), dir.file.getChildFile (c.target)), c.accepted);
    }
}

TEST (PresetTree, DropsMoveCopyAndNeverOverwrite)
{
    TempFolder dir;
    const auto kick = touch (dir.file.getChildFile ("Drums/Kick.FB12preset"));
    const auto existing = touch (dir.file.getChildFile ("Bass/Kick.FB12preset"));
    existing.replaceWithText ("other");

    // An existing destination: both files untouched, failure reported.
    auto outcome = PresetDrops::drop (PresetDrops::describeFiles ({ kick.getFullPathName() }), dir.file.getChildFile ("Bass"), false);
    EXPECT_EQ (outcome.alertTitle, "Move Preset");
    EXPECT_EQ (outcome.alertMessage, "Some files could not be moved.");
    EXPECT_EQ (kick.loadFileAsString(), "preset");
    EXPECT_EQ (existing.loadFileAsString(), "other");

    // Copy with Shift keeps the source.
    const auto lead = dir.file.getChildFile ("Lead");
    lead.createDirectory();
    outcome = PresetDrops::drop (PresetDrops::describeFiles ({ kick.getFullPathName() }), lead, true);
    EXPECT_TRUE (outcome.alertTitle.isEmpty());
    EXPECT_TRUE (kick.existsAsFile());
    EXPECT_TRUE (lead.getChildFile ("Kick.FB12preset").existsAsFile());

    // A folder onto a place holding a folder of that name.
    dir.file.getChildFile ("Lead/Drums").createDirectory();
    outcome = PresetDrops::drop (PresetDrops::describeFolder (dir.file.getChildFile ("Drums")), lead, false);
    EXPECT_EQ (outcome.alertTitle, "Move Folder");
    EXPECT_EQ (outcome.alertMessage, "A folder with the same name already exists here.");

    // Copying a folder onto Favorites makes a real FAV folder; moving there fails.
    outcome = PresetDrops::drop (PresetDrops::describeFolder (dir.file.getChildFile ("Bass")), dir.file.getChildFile ("FAV"), true);
    EXPECT_TRUE (dir.file.getChildFile ("FAV/Bass/Kick.FB12preset").existsAsFile());
    outcome = PresetDrops::drop (PresetDrops::describeFolder (dir.file.getChildFile ("Lead")), dir.file.getChildFile ("FAV2"), false);
    EXPECT_EQ (outcome.alertMessage, "Move failed. Check permissions or disk.");
}

TEST (PresetTree, ImportFromTheSystemCopiesOnlyNewFiles)
{
    TempFolder outside, library;
    const auto a = touch (outside.file.getChildFile ("A.FB12preset"));
    const auto b = touch (outside.file.getChildFile ("B.FB12preset"));
    touch (library.file.getChildFile ("B.FB12preset")).replaceWithText ("mine");
    EXPECT_TRUE (PresetDrops::acceptsFileImport ({ a.getFullPathName(), b.getFullPathName() }, library.file));
    EXPECT_FALSE (PresetDrops::acceptsFileImport ({ outside.file.getFullPathName() }, library.file));

    const auto outcome = PresetDrops::importFiles ({ a.getFullPathName(), b.getFullPathName() }, library.file);
    EXPECT_TRUE (library.file.getChildFile ("A.FB12preset").existsAsFile());
    EXPECT_EQ (library.file.getChildFile ("B.FB12preset").loadFileAsString(), "mine");
    EXPECT_TRUE (a.existsAsFile()); // copied, not moved
    EXPECT_EQ (outcome.alertTitle, "Import Preset");
    EXPECT_EQ (outcome.alertMessage, "Some files could not be copied.");
}

TEST (PresetTree, DroppedFilesReloadTheFolderSelectItAndReportFailures)
{
    TempFolder outside, library;
    library.file.getChildFile ("Bass/Sub").createDirectory();
    touch (library.file.getChildFile ("Bass/Old.FB12preset"));
    const auto fresh = touch (outside.file.getChildFile ("New.FB12preset"));
    const auto clash = touch (outside.file.getChildFile ("Old.FB12preset"));

    juce::StringArray alerts;
    const auto previous = PresetAlert::show();
    PresetAlert::show() = [&] (const juce::String& title, const juce::String& message) { alerts.add (title + ": " + message); };

    ReportingTree tree (library.file);
    auto& reported = tree.reported;
    auto* bass = tree.child (0);
    ASSERT_NE (bass, nullptr);

    EXPECT_TRUE (bass->isInterestedInFileDrag ({ fresh.getFullPathName() }));
    bass->filesDropped ({ fresh.getFullPathName(), clash.getFullPathName() }, 0);
    EXPECT_TRUE (library.file.getChildFile ("Bass/New.FB12preset").existsAsFile());
    EXPECT_TRUE (bass->isSelected());
    EXPECT_TRUE (bass->isOpen());
    EXPECT_EQ (bass->getNumSubItems(), 1);
    ASSERT_FALSE (reported.isEmpty());
    EXPECT_EQ (reported.getLast(), library.file.getChildFile ("Bass"));
    EXPECT_EQ (alerts, juce::StringArray ({ "Import Preset: Some files could not be copied." }));

    PresetAlert::show() = previous;
}
