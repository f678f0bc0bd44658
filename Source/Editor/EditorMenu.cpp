// The editor's main menu: "About", the manuals by language and variant, "Set
// Default Size", "Match Level" and "Response".
#include "PluginEditor.h"
#include "../Base/PlatformPaths.h"
#include "../Browser/PresetAlert.h"

namespace Guides
{
extern const char* const listText; // docs/manual/guides.txt, compiled in
}

namespace
{
// The guides' file names in the order of their menu ids, the first id 3.
const juce::StringArray& guideNames()
{
    static const auto names = [] {
        juce::StringArray list;
        for (const auto& line : juce::StringArray::fromLines (Guides::listText))
            if (line.trim().isNotEmpty() && ! line.startsWithChar ('#'))
                list.add (line.trim());
        return list;
    }();
    return names;
}
} // namespace

std::function<bool (const juce::File&)> PluginEditor::openDocument = [] (const juce::File& f) {
    return juce::Process::openDocument (f.getFullPathName(), {});
};

std::function<void (PluginEditor&, const juce::File&)> PluginEditor::showNoFileDialog = [] (PluginEditor& editor, const juce::File& missing) {
    PresetAlert::showOver (editor, "Guide Not Installed", missingGuideMessage (missing.getFileName()));
};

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
    const auto name = guideNames()[menuId - 3];
    if (name.isEmpty())
        return {};
    // The first place that has it; else the first place, so the message names it.
    const auto folders = PlatformPaths::guideFolders();
    for (const auto& folder : folders)
        if (folder.getChildFile (name).existsAsFile())
            return folder.getChildFile (name);
    return folders.getFirst().getChildFile (name);
}

juce::PopupMenu PluginEditor::makeThemeMenu (int darkUserGuideId, int darkQuickGuideId, int printUserGuideId, int printQuickGuideId)
{
    juce::PopupMenu dark, print, language;
    dark.addItem (darkUserGuideId, "User Guide");
    dark.addItem (darkQuickGuideId, "Quick Guide");
    print.addItem (printUserGuideId, "User Guide");
    print.addItem (printQuickGuideId, "Quick Guide");
    language.addSubMenu ("Dark", dark);
    language.addSubMenu ("Print", print);
    return language;
}

juce::PopupMenu PluginEditor::makeMainMenu()
{
    juce::PopupMenu manuals;
    manuals.addSubMenu ("EN", makeThemeMenu (6, 12, 3, 9));
    manuals.addSubMenu ("DE", makeThemeMenu (7, 13, 4, 10));
    manuals.addSubMenu ("JA", makeThemeMenu (8, 14, 5, 11));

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
    if (id == menuAbout)
        openAboutCard();
    else if (id >= 3 && id <= 14)
    {
        const auto file = guideFiles[(size_t) (id - 3)];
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
        plugin.setMatchLevel (! plugin.isMatchLevelOn());
        plugin.requestInfoDumpFlip(); // the session changed
        showMatchLevel();
    }
}

void PluginEditor::displayNoFileFoundMessage (const juce::File& missingGuide)
{
    if (showNoFileDialog)
        showNoFileDialog (*this, missingGuide);
}

void PluginEditor::setDefaultSize()
{
    if (const auto problem = presetLibrary.storeWindowSizeInDefaults (getWidth(), getHeight(), PanelLayout::baseWidth, PanelLayout::baseHeight);
        problem.isNotEmpty())
        PresetAlert::showOver (*this, juce::translate ("Set Default Size"), problem);

    plugin.extraValues().setWindowSize (controlPanel.getWidth(), controlPanel.getHeight());
    plugin.requestInfoDumpFlip();
}

void PluginEditor::showMatchLevel()
{
    controlPanel.showMatchLevel (plugin.isMatchLevelOn(), ControlPanel::describeMatchLevel (plugin.matchLevelReading(), plugin.isOn (ParamIndex::ParDelta)));
}
