/*
 * Supplies the browser's preset list to a JUCE ListBox. PresetListModel holds the files shown,
 * either one folder's presets read from disk or the favourites that still exist, and paints each
 * row as a favourite glyph and the name. setDirectory and setFavoritesMode rebuild that list, and
 * both sort it by name. Favourites are kept either in a shared FavoriteStars object or, when stars
 * is null, in the model's own list; every read goes through favoriteList. Clicks are turned into
 * row-local coordinates, so the star square toggles a favourite and anywhere else selects the row.
 */
#include "PresetListBox.h"
#include "../Base/Globals.h"
#include "../Library/PresetFiles.h"
#include "../Look/TextFonts.h"
#include "../Look/BrowserLook.h"
#include "../Library/FolderScan.h"
#include "../Library/PresetFavorites.h"

#include <algorithm>
#include <vector>

namespace
{
bool isDefaultPreset (const juce::File& f)
{
    return PresetFiles::isDefaultPresetName (f.getFileNameWithoutExtension());
}
} // namespace

void PresetListModel::setDirectory (const juce::File& folder)
{
    // Favourites mode ends even when folder is not a directory; the list is then empty but
    // currentDirectory keeps the given path.
    favoritesMode = false;
    currentDirectory = folder;
    files.clear();
    if (! folder.isDirectory())
        return;

    // Linked files are not listed: the library never reaches out of itself.
    const auto listing = FolderScan::read (folder).files;
    for (const auto& f : listing)
        if (! isDefaultPreset (f) && PresetFiles::isPresetFile (f))
            files.add (f);

    // Sorting happens before the Default presets are inserted, so they stay ahead of the sorted
    // names.
    files = sortThePresetsAlphabetically (files);

    // Default always leads; when several qualify, the one listed last comes first.
    for (const auto& f : listing)
        if (isDefaultPreset (f) && PresetFiles::isPresetFile (f))
            files.insert (0, f);
}

void PresetListModel::setFavoritesMode (bool on)
{
    // Turning the mode off reads currentDirectory from disk again.
    favoritesMode = on;
    files.clear();
    if (! on)
    {
        setDirectory (currentDirectory);
        return;
    }

    // Reloads first so changes from another instance are listed. Entries that no longer exist or
    // lack the preset extension are skipped here, not removed from the favourites.
    reloadFavorites();
    for (const auto& path : favoriteList())
    {
        const juce::File f (path);
        if (f.existsAsFile() && f.hasFileExtension (Globals::PresetExtension))
            files.add (f);
    }
    files = sortThePresetsAlphabetically (files);
    // Only this method refreshes the list box itself; after setDirectory the caller calls
    // updateContent.
    if (listBox != nullptr)
        listBox->updateContent();
}

juce::Array<juce::File> PresetListModel::sortThePresetsAlphabetically (juce::Array<juce::File> list)
{
    // By name, ignoring case; names equal but for case in a repeatable order. Keys
    // are made once, so thousands of presets sort in milliseconds.
    struct Keyed
    {
        juce::String folded, name;
        juce::File file;
    };
    // Trace: "bass", "Bass" and "Arp" fold to "bass", "bass" and "arp", so "Arp" leads. The tie is
    // broken by the case-sensitive compare, where 'B' sorts before 'b', giving Arp, Bass, bass.
    // Files with identical names in different folders compare equal, and std::sort gives them no
    // fixed order.
    std::vector<Keyed> keyed;
    keyed.reserve ((size_t) list.size());
    for (const auto& f : list)
    {
        auto name = f.getFileNameWithoutExtension();
        keyed.push_back ({ name.toLowerCase(), name, f });
    }
    std::sort (keyed.begin(), keyed.end(), [] (const Keyed& a, const Keyed& b) {
        const int c = a.folded.compare (b.folded);
        return c != 0 ? c < 0 : a.name.compare (b.name) < 0;
    });
    // clearQuick keeps the array's storage for the sorted refill.
    list.clearQuick();
    for (auto& entry : keyed)
        list.add (entry.file);
    return list;
}

int PresetListModel::indexOfFile (const juce::File& file) const
{
    // Compares full path strings, so a different spelling of the same path is not found; -1 means
    // absent.
    for (int i = 0; i < files.size(); ++i)
        if (files.getReference (i).getFullPathName() == file.getFullPathName())
            return i;
    return -1;
}

void PresetListModel::setFavorite (const juce::File& file)
{
    changeFavorites ([file] (juce::StringArray& list) { PresetFavorites::add (list, file); });
}

void PresetListModel::clearFavorite (const juce::File& file)
{
    changeFavorites ([file] (juce::StringArray& list) { PresetFavorites::remove (list, file); });
}

void PresetListModel::changeFavorites (std::function<void (juce::StringArray&)> change)
{
    if (stars == nullptr)
        change (favorites);
    else
        stars->change (std::move (change));
}

void PresetListModel::reloadFavorites()
{
    if (stars != nullptr)
        stars->reload();
}

bool PresetListModel::isFavorite (const juce::File& file) const
{
    return PresetFavorites::containsExactly (favoriteList(), file);
}

PresetListModel::RowGeometry PresetListModel::rowGeometry (int height)
{
    RowGeometry g;
    // Trace for height 24: pad 3, star 18, gap 6, textX 27. For height 8 the minimums apply: pad
    // 2, star 14 (taller than the row), gap 6, textX 22.
    g.pad = juce::jmax (2, height / 8);
    g.star = juce::jmax (14, height - 2 * g.pad);
    g.gap = juce::jmax (6, height / 6);
    g.textX = g.gap + g.star + g.pad;
    return g;
}

void PresetListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // The selection colour is filled even for a row past the end of files.
    if (selected)
        g.fillAll (BrowserLook::selectionColour());
    if (row >= files.size())
        return;

    const auto geometry = rowGeometry (height);
    const auto& file = files.getReference (row);
    const bool favorite = isFavorite (file);
    g.setColour (favorite ? Palette::amber : Palette::inkDim);
    // The glyph's font is 0.8 of the star square, fitted into that square at (pad, pad).
    g.setFont ((float) geometry.star * 0.8f);
    g.drawFittedText (juce::String::fromUTF8 (favorite ? "\xe2\x98\x85" : "\xe2\x98\x86"),
                      geometry.pad, geometry.pad, geometry.star, geometry.star, juce::Justification::centred, 1);

    const auto name = file.getFileNameWithoutExtension();
    g.setColour (selected ? Palette::white : Palette::ink);
    g.setFont (TextFonts::forText (name, BrowserLook::rowTextHeight (height)));
    // Text width is width − textX − 4, floored at 0; with width 200 and textX 27 it is 169.
    g.drawText (name, geometry.textX, 0, juce::jmax (4, width - geometry.textX) - 4, height, juce::Justification::centredLeft, true);
}

juce::String PresetListModel::getNameForRow (int row)
{
    // What a screen reader says for the row: the preset's name.
    return juce::isPositiveAndBelow (row, files.size()) ? files.getReference (row).getFileNameWithoutExtension() : juce::String();
}

void PresetListModel::clickRow (int row, int x, int y)
{
    // The star test needs the list box's row height, so without a list box the click is ignored.
    if (row >= files.size() || listBox == nullptr)
        return;

    const auto file = files[row];
    if (rowGeometry (listBox->getRowHeight()).starContains (x, y))
    {
        if (isFavorite (file))
            clearFavorite (file);
        else
            setFavorite (file);
        // files is not rebuilt, so in favourites mode a preset whose star is cleared stays listed
        // until the favourites are listed again.
        listBox->updateContent();
        listBox->repaintRow (row);
        if (onFavoriteToggled)
            onFavoriteToggled (file);
        return;
    }

    // Selects without scrolling and deselects other rows first.
    listBox->selectRow (row, true, true);
    if (onClick)
        onClick (file);
}

void PresetListModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (row >= files.size() || listBox == nullptr)
        return;
    const auto e = event.getEventRelativeTo (listBox);
    auto* viewport = listBox->getViewport();
    const int x = e.x - viewport->getX();
    // Adds the scroll position, then subtracts the row's top. With the viewport at y 0 scrolled by
    // 100, a click at y 30 on row 5 (row height 24) gives 30 + 100 − 120 = 10.
    const int y = e.y - viewport->getY() + viewport->getViewPositionY() - row * listBox->getRowHeight();
    clickRow (row, x, y);
}

void PresetListModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (row < files.size() && onDoubleClick)
        onDoubleClick (files[row]);
}

juce::var PresetListModel::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    juce::Array<juce::var> paths;
    for (int i = 0; i < rows.size(); ++i)
    {
        const int row = rows[i];
        // Out-of-range rows are skipped, but one file without the preset extension cancels the
        // whole drag.
        if (row < 0 || row >= files.size())
            continue;
        if (! files.getReference (row).hasFileExtension (Globals::PresetExtension))
            return {};
        paths.add (files.getReference (row).getFullPathName());
    }
    if (paths.isEmpty())
        return {};

    // The var takes ownership of the reference-counted DynamicObject.
    auto* description = new juce::DynamicObject();
    description->setProperty ("kind", "files");
    description->setProperty ("paths", paths);
    return juce::var (description);
}

//==============================================================================
void PresetListBox::paint (juce::Graphics& g)
{
    BrowserLook::paintBackdrop (g);
}

void PresetListBox::paintOverChildren (juce::Graphics& g)
{
    BrowserLook::paintEdge (g, getWidth(), getHeight());
}

bool PresetListBox::keyPressed (const juce::KeyPress& key)
{
    // Keys the browser does not use go on to the editor and the host.
    return keyHandler != nullptr && keyHandler (key);
}
