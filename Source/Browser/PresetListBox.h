#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include "../Library/FavoriteStars.h"

// The preset list of the browser: the presets of one folder (Default first) or the
// favourites, each row a star and the preset name.
class PresetListModel : public juce::ListBoxModel
{
public:
    std::function<void (const juce::File&)> onDoubleClick;
    std::function<void (const juce::File&)> onClick;
    juce::Array<juce::File> files;
    juce::File currentDirectory;
    std::function<void (const juce::File&)> onFavoriteToggled;
    juce::ListBox* listBox = nullptr;
    bool favoritesMode = false;
    FavoriteStars* stars = nullptr; // the library's, where the list shows them
    juce::StringArray favorites;    // the list held here where there are no stars
    const juce::StringArray& favoriteList() const { return stars != nullptr ? stars->list() : favorites; }

    void setDirectory (const juce::File& folder);
    void setFavoritesMode (bool on);
    static juce::Array<juce::File> sortThePresetsAlphabetically (juce::Array<juce::File> files);
    int indexOfFile (const juce::File& file) const;

    void setFavorite (const juce::File& file);
    void clearFavorite (const juce::File& file);
    // The favourites as they are on disk now (another instance may have changed
    // them), with this instance's changes not yet written.
    void reloadFavorites();
    bool isFavorite (const juce::File& file) const;

    // Row layout for a row height: star square at (pad, pad), name from textX.
    struct RowGeometry
    {
        int pad, star, gap, textX;
        bool starContains (int x, int y) const { return x >= pad && x < pad + star && y >= pad && y < pad + star; }
    };
    static RowGeometry rowGeometry (int rowHeight);

    // Handles a click at (x, y) within a row: toggles the star or selects and loads.
    void clickRow (int row, int x, int y);

    int getNumRows() override { return files.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::String getNameForRow (int row) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

private:
    // Changes the stars when there are (written to the shared file, so no other
    // instance's change is lost), else the list held here.
    void changeFavorites (std::function<void (juce::StringArray&)> change);
};

class PresetListBox : public juce::ListBox
{
public:
    using juce::ListBox::ListBox;

    std::function<bool (const juce::KeyPress&)> keyHandler;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
};
