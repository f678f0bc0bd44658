#pragma once

#include "ControlPanel.h"
#include "../Look/PopupMenuLookAndFeel.h"
#include "AboutCard.h"
#include "HostKeyboard.h"
#include "ResponseOverlay.h"

// The plug-in window: the control panel filling it, the stored and aspect-locked
// size, the background, the embedded font, the main menu, the "About" card with its
// blurred backdrop, closing the card and the preset browser on clicks outside them,
// and the hidden InfoDump switch through which it tells the host that the state changed.
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::MultiTimer
{
    // The preset library the browser shows: the editor's, given to its views, so
    // made before them.
    PresetLibrary presetLibrary;

public:
    // The smallest size, where every text is still comfortably readable.
    static constexpr int defaultWidth = (int) (PanelLayout::baseWidth * PanelLayout::smallestScale + 0.5f);
    static constexpr int defaultHeight = (int) (PanelLayout::baseHeight * PanelLayout::smallestScale + 0.5f);
    // The guides' ids run from firstGuideId, one per guide (docs/manual/guides.txt).
    static constexpr int menuAbout = 1, firstGuideId = 3, menuSetDefaultSize = 15, menuMatchLevel = 16, menuResponse = 17;

    explicit PluginEditor (PluginProcessor&);
    ~PluginEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerID) override;
    void setScaleFactor (float newScale) override;
    void parentHierarchyChanged() override;
    // Inside a host, what may hold the keyboard: a text field, and the preset browser
    // while it is open.
    bool mayTakeKeyboard (juce::Component* component) const;

    // The main menu (EditorMenu.cpp).
    juce::PopupMenu makeMainMenu();
    void handleMenuResult (int id);
    // What the missing-guide alert says: the guide, every folder looked in, and how
    // the guides are installed.
    static juce::String missingGuideMessage (const juce::String& guideName);
    // The response overlay's place: over the band section, in base units.
    static constexpr float overlayX = 292.0f, overlayY = 33.0f, overlayW = 573.0f, overlayH = 289.0f;
    juce::File guideFor (int menuId) const;

    // Where documents open and dialogs show; tests replace them.
    static std::function<bool (const juce::File&)> openDocument;
    static std::function<void (PluginEditor&, const juce::File& missingGuide)> showNoFileDialog;

    // The largest size: 99 % of the area of all displays.
    static juce::Point<int> maximumSize();

    ControlPanel controlPanel;
    HostKeyboard hostKeyboard { *this, [this] (juce::Component* c) { return mayTakeKeyboard (c); } };
    PopupMenuLookAndFeel menuLook;
    // The About card's blurred view of the panel.
    juce::Image backdrop;
    AboutCard aboutCard;
    // Over the band section, the knobs under it in reach.
    ResponseOverlay responseOverlay;
    PanelControls::ImageKey menuButtonLook { ControlLooks::Look::MenuButton, true }, infoDumpLook { ControlLooks::Look::MenuButton, false };
    juce::ToggleButton menuButton, infoDumpSwitch;

private:
    void displayNoFileFoundMessage (const juce::File& missingGuide);
    void openAboutCard();
    void setDefaultSize();
    // Lights the Main Out caption while Match Level is on and keeps its tooltip true.
    void showMatchLevel();
    void storeSize();
    void buildBackdrop();

    PluginProcessor& plugin;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> infoDumpAttachment;
    juce::TooltipWindow tooltipWindow { this, 800 }; // shows the controls' names on hover
    // The window opened at the base size enlarged to the desktop's scale.
    bool desktopScaleApplied = false;
    juce::Image background, smallBackground;
    const juce::Colour dimColour { 0xff232323 };
    std::vector<juce::File> guideFiles; // from menu id firstGuideId on
    juce::Point<int> sizeInState;       // (0, 0) until the constructor has placed the window

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
