// The browser's preset list (PresetListModel): a folder's presets or the favourites,
// rows with stars, drags; on temporary folders.
#include "TestSupport.h"
#include "Browser/PresetListBox.h"
#include "Library/PresetFavorites.h"

using namespace testsupport;

namespace
{
// Turns files into names without extension, keeping order and duplicates, so the checks compare
// readable lists.
juce::StringArray names (const juce::Array<juce::File>& files)
{
    juce::StringArray out;
    for (auto& f : files)
        out.add (f.getFileNameWithoutExtension());
    return out;
}
} // namespace

// Hidden files, non-presets and subfolders are left out; Default comes first, and the rest sort
// without case and character by character, which puts "c10" before "c9".
TEST (PresetList, FolderModeListsDefaultFirstThenSortedPresets)
{
    TempFolder dir;
    for (auto* name : { "b.FB12preset", "Default.FB12preset", "A.FB12preset", ".x.FB12preset", "notes.txt", "c10.FB12preset", "c9.FB12preset" })
        touch (dir.file.getChildFile (name));
    dir.file.getChildFile ("Sub").createDirectory();

    PresetListModel model;
    model.setDirectory (dir.file);
    EXPECT_EQ (names (model.files), juce::StringArray ({ "Default", "A", "b", "c10", "c9" }));
    // "b" is row 2, after Default and "A".
    EXPECT_EQ (model.indexOfFile (dir.file.getChildFile ("b.FB12preset")), 2);
    // The lookup matches the exact path, so "B" does not find the row of "b".
    EXPECT_EQ (model.indexOfFile (dir.file.getChildFile ("B.FB12preset")), -1);

    // A folder that does not exist gives an empty list and no error.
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
    // Set directly as the folder the list returns to when favourites mode ends.
    model.currentDirectory = dir.file;
    model.favorites = { zed.getFullPathName(), kickA.getFullPathName(), kickB.getFullPathName(), def.getFullPathName(),
                        dir.file.getChildFile ("gone.FB12preset").getFullPathName(), dir.file.getChildFile ("a").getFullPathName() };
    model.setFavoritesMode (true);
    // Default sorts among the others by name; the missing file and the folder entry are not shown;
    // both Kick files keep their rows.
    EXPECT_EQ (names (model.files), juce::StringArray ({ "Default", "Kick", "Kick", "Zed" }));
    EXPECT_EQ (model.favorites.size(), 6); // entries not shown stay stored

    model.setFavoritesMode (false);
    // Back in folder mode the list shows currentDirectory, which holds only Default directly; the
    // other presets sit in subfolders.
    EXPECT_EQ (names (model.files), juce::StringArray ({ "Default" }));
}

TEST (PresetList, RowGeometryAndStarHitBoxForRowHeight19)
{
    // At row height 19: textX 23 is pad 2 plus star 15 plus gap 6, and the checks place the star's
    // hit box from 2 to 16 inclusive on both axes.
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
    // (8, 8) is inside the star, so only the toggle handler runs.
    model.clickRow (0, 8, 8);
    EXPECT_TRUE (model.isFavorite (preset));
    EXPECT_EQ (toggles, 1);
    EXPECT_EQ (loads, 0);
    // x 17 is one past the star box, so this click loads the row and selects it.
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
    // Range {0, 2} is half-open: rows 0 and 1, that is A and B.
    rows.addRange ({ 0, 2 });
    const auto d = model.getDragSourceDescription (rows);
    EXPECT_EQ (d["kind"].toString(), "files");
    ASSERT_EQ (d["paths"].size(), 2);
    EXPECT_EQ (d["paths"][1].toString(), dir.file.getChildFile ("B.FB12preset").getFullPathName());
    // No rows give a void description, and a JUCE ListBox starts no drag for a void one.
    EXPECT_TRUE (model.getDragSourceDescription ({}).isVoid());
}
