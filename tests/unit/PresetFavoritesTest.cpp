// The favourites file shared by a user's instances, and the stars on it.
#include "TestSupport.h"
#include "Browser/PresetListBox.h"
#include "Library/PresetFavorites.h"

using namespace testsupport;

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
