// The editor's main menu: "About", the manuals by language and variant, "Set
// Default Size", "Match Level" and "Response".
#include "PluginEditor.h"
#include "../Base/PlatformPaths.h"
#include "../Base/TableText.h"
#include "../Browser/PresetAlert.h"

namespace Guides
{
extern const char* const listText; // docs/manual/guides.txt, compiled in
}

namespace
{
struct Guide
{
    juce::String file, kind, language; // "FB12 Tesselon User Guide-EN_D.pdf", "User Guide", "EN"
    bool dark;                         // "_D"
};

// The guides in the order of their menu ids, from PluginEditor::firstGuideId on:
// kind, language and theme read from each name, as the build reads them.
const std::vector<Guide>& guides()
{
    // Built once, on first use, from the compiled-in list, with each row taken as one file name.
    static const auto list = [] {
        std::vector<Guide> out;
        for (const auto& row : TableText::rows (Guides::listText))
        {
            const auto file = row.trim();
            const auto stem = file.upToLastOccurrenceOf (".", false, false);
            const auto variant = stem.fromLastOccurrenceOf ("-", false, false); // "EN" or "EN_D"
            // For "FB12 Tesselon User Guide-EN_D.pdf", the stem drops ".pdf" and the variant is
            // "EN_D". The kind is what lies after the plug-in folder name and its space, up to the
            // last '-' ("User Guide"). The language is "EN" and dark is true.
            const auto kind = stem.upToLastOccurrenceOf ("-", false, false).fromFirstOccurrenceOf (Globals::PluginFolderName + " ", false, false);
            out.push_back ({ file, kind, variant.upToFirstOccurrenceOf ("_", false, false), variant.endsWith ("_D") });
        }
        // Their ids end before the menu's next item.
        jassert ((int) out.size() <= PluginEditor::menuSetDefaultSize - PluginEditor::firstGuideId);
        return out;
    }();
    return list;
}
} // namespace

// Opens the file with the desktop's application for it; the result tells whether that started.
std::function<bool (const juce::File&)> PluginEditor::openDocument = [] (const juce::File& f) {
    return juce::Process::openDocument (f.getFullPathName(), {});
};

std::function<void (PluginEditor&, const juce::File&)> PluginEditor::showNoFileDialog = [] (PluginEditor& editor, const juce::File& missing) {
    PresetAlert::showOver (editor, "Guide Not Installed", missingGuideMessage (missing.getFileName()));
};

// Names every folder PlatformPaths::guideFolders gives, in its order, joined by commas.
juce::String PluginEditor::missingGuideMessage (const juce::String& guideName)
{
    juce::StringArray folders;
    for (const auto& folder : PlatformPaths::guideFolders())
        folders.add (folder.getFullPathName());
    return "'" + guideName + "' is not installed. Looked in: " + folders.joinIntoString (", ")
           + ". The guides come with the fb12-tesselon package, or from the source folder with 'make install-user'.";
}

juce::File PluginEditor::guideFor (int menuId) const
{
    // With three guides, id 3 gives index 0 and id 6 gives 3, past the end, so an empty File. Ids
    // below firstGuideId are caught by the first test.
    const auto index = (size_t) (menuId - firstGuideId);
    // The empty File also ends the constructor's loop that fills guideFiles.
    if (menuId < firstGuideId || index >= guides().size())
        return {};
    const auto& name = guides()[index].file;
    // The first place that has it; else the first place, so the message names it.
    const auto folders = PlatformPaths::guideFolders();
    for (const auto& folder : folders)
        if (folder.getChildFile (name).existsAsFile())
            return folder.getChildFile (name);
    return folders.getFirst().getChildFile (name);
}

// Rebuilt on each click of the menu button, so the Match Level and Response ticks show the state
// at that moment.
juce::PopupMenu PluginEditor::makeMainMenu()
{
    // Manuals: a submenu per language, each with its dark and print guides.
    juce::StringArray languages;
    // Languages come in the order they first appear in the list, one submenu each.
    for (const auto& guide : guides())
        languages.addIfNotAlreadyThere (guide.language);
    juce::PopupMenu manuals;
    for (const auto& language : languages)
    {
        juce::PopupMenu themes;
        for (const bool dark : { true, false })
        {
            juce::PopupMenu theme;
            for (size_t i = 0; i < guides().size(); ++i)
                if (guides()[i].language == language && guides()[i].dark == dark)
                    theme.addItem (firstGuideId + (int) i, guides()[i].kind);
            themes.addSubMenu (dark ? "Dark" : "Print", theme);
        }
        manuals.addSubMenu (language, themes);
    }

    juce::PopupMenu menu;
    menu.addItem (menuAbout, "About");
    menu.addSubMenu ("Manuals", manuals);
    menu.addItem (menuSetDefaultSize, "Set Default Size");
    menu.addSeparator();
    menu.addItem (menuMatchLevel, "Match Level", true, plugin.isMatchLevelOn());
    menu.addItem (menuResponse, "Response", true, responseOverlay.isOpen());
    return menu;
}

void PluginEditor::handleMenuResult (int id)
{
    // A dismissed menu reports 0, which matches no branch.
    if (id == menuAbout)
        openAboutCard();
    else if (id >= firstGuideId && id < firstGuideId + (int) guideFiles.size())
    {
        // The paths are those the constructor resolved through guideFor; whether the file exists
        // is checked again on each click.
        const auto file = guideFiles[(size_t) (id - firstGuideId)];
        if (file.existsAsFile())
            openDocument (file);
        else
            displayNoFileFoundMessage (file);
    }
    else if (id == menuSetDefaultSize)
        setDefaultSize();
    else if (id == menuResponse)
        responseOverlay.setOpen (! responseOverlay.isOpen());
    else if (id == menuMatchLevel)
    {
        // Match Level changes the session, so the request makes the next tick flip the hidden
        // InfoDump switch. The caption is refreshed at once rather than waiting for that tick.
        plugin.setMatchLevel (! plugin.isMatchLevelOn());
        plugin.requestInfoDumpFlip(); // the session changed
        showMatchLevel();
    }
}

void PluginEditor::displayNoFileFoundMessage (const juce::File& missingGuide)
{
    // With showNoFileDialog emptied, a missing guide shows nothing.
    if (showNoFileDialog)
        showNoFileDialog (*this, missingGuide);
}

void PluginEditor::setDefaultSize()
{
    // An empty string means the defaults took the size; otherwise the message is shown over the
    // editor. The session gets the size below either way.
    if (const auto problem = presetLibrary.storeWindowSizeInDefaults (getWidth(), getHeight(), PanelLayout::baseWidth, PanelLayout::baseHeight);
        problem.isNotEmpty())
        PresetAlert::showOver (*this, juce::translate ("Set Default Size"), problem);

    // The control panel's size, which resized keeps equal to the editor's.
    plugin.extraValues().setWindowSize (controlPanel.getWidth(), controlPanel.getHeight());
    plugin.requestInfoDumpFlip();
}

void PluginEditor::showMatchLevel()
{
    // Called from the menu and on each timer tick; the description also depends on whether
    // ParDelta is on.
    controlPanel.showMatchLevel (plugin.isMatchLevelOn(), ControlPanel::describeMatchLevel (plugin.matchLevelReading(), plugin.isOn (ParamIndex::ParDelta)));
}
