#include "PluginEditor.h"
#include "../Look/Palette.h"
#include "../Look/Artwork.h"
#include "../Base/PlatformPaths.h"
#include "DesktopScale.h"

namespace
{
constexpr int shellTimer = 0;
// The aspect ratio, computed in single precision as the design has it.
const double aspectRatio = (double) (PanelLayout::baseWidth / PanelLayout::baseHeight);
} // namespace

juce::Point<int> PluginEditor::maximumSize()
{
    const auto all = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    // Without displays (headless) there is nothing to fit: allow a generous size.
    if (all.isEmpty())
        return { 8 * defaultWidth, 8 * defaultHeight };
    return { juce::jmax (defaultWidth, (int) (all.getWidth() * 0.99)), juce::jmax (defaultHeight, (int) (all.getHeight() * 0.99)) };
}

PluginEditor::PluginEditor (PluginProcessor& p)
    : juce::AudioProcessorEditor (p), presetLibrary (p), controlPanel (p, presetLibrary), aboutCard (p), responseOverlay (p), plugin (p)
{
    infoDumpAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        p.getParameterState(), parameterIdOf (ParamIndex::InfoDump), infoDumpSwitch);

    // The embedded font is the default for all text.
    Artwork::installDefaultTypeface (juce::LookAndFeel::getDefaultLookAndFeel());
    Artwork::installDefaultTypeface (getLookAndFeel());
    // Tooltips in the device's colours.
    getLookAndFeel().setColour (juce::TooltipWindow::backgroundColourId, Palette::display);
    getLookAndFeel().setColour (juce::TooltipWindow::textColourId, Palette::ink);
    getLookAndFeel().setColour (juce::TooltipWindow::outlineColourId, Palette::sectionEdge);

    // Guide paths and the background (decoded once per process).
    for (auto guide = guideFor (firstGuideId); guide != juce::File(); guide = guideFor (firstGuideId + (int) guideFiles.size()))
        guideFiles.push_back (guide);
    background = Artwork::image ("background");
    smallBackground = Artwork::image ("background_small");

    // The size stored in the state, or the default size.
    const auto storedWidth = (float) p.extraValues().windowWidth();
    const auto storedHeight = (float) p.extraValues().windowHeight();
    // Clamped to the limits before anything is laid out: a state may hold 1e9.
    const auto largest = maximumSize();
    if (storedWidth > 0.0f && storedHeight > 0.0f)
        setSize ((int) juce::jlimit ((float) defaultWidth, (float) largest.x, storedWidth),
                 (int) juce::jlimit ((float) defaultHeight, (float) largest.y, storedHeight));
    else
        setSize (defaultWidth, defaultHeight);
    // At the base size, which no one chose, the first open follows the desktop's
    // scale, until a host gives one of its own.
    if (getWidth() == defaultWidth)
        if (const auto scale = DesktopScale::fromSettings (DesktopScale::current()); scale > 1.0)
        {
            setSize (juce::jmin (largest.x, juce::roundToInt (defaultWidth * scale)),
                     juce::jmin (largest.y, juce::roundToInt (defaultHeight * scale)));
            desktopScaleApplied = true;
        }

    // Resizable by the host and by the corner, within limits, aspect locked (after
    // the stored size, which the limits alone constrain).
    setResizable (true, true);
    setResizeLimits (defaultWidth, defaultHeight, largest.x, largest.y);
    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (aspectRatio);

    // The children, later ones on top.
    addAndMakeVisible (controlPanel);
    addChildComponent (responseOverlay);
    menuButton.setLookAndFeel (&menuButtonLook);
    menuButton.setClickingTogglesState (true);
    menuButton.setTitle ("Menu");
    menuButton.setTooltip (juce::translate ("Menu"));
    menuButton.addListener (this);
    addAndMakeVisible (menuButton);
    infoDumpSwitch.setLookAndFeel (&infoDumpLook);
    infoDumpSwitch.addListener (this);
    addAndMakeVisible (infoDumpSwitch); // never given bounds: no size, never seen
    addChildComponent (aboutCard);

    // Timer, version entry, and every click anywhere in the window.
    startTimer (shellTimer, 100);
    p.extraValues().setEditorVersion (Globals::VersionText);
    addMouseListener (this, true);
    sizeInState = { getWidth(), getHeight() };

    // The overlay as it was when the editor last closed; kept in the session.
    responseOverlay.onOpenChanged = [this] (bool open) { plugin.extraValues().setResponseOverlay (open); };
    responseOverlay.setOpen (p.extraValues().responseOverlay());

    controlPanel.presetBrowser.onBrowserShown = [this] (bool open) {
        // The browser covers the bands: the overlay waits under it.
        responseOverlay.setVisible (! open && responseOverlay.isOpen());
        hostKeyboard.applyToComponents();
        if (! open)
            hostKeyboard.giveBack();
    };
    hostKeyboard.applyToComponents();
}

void PluginEditor::parentHierarchyChanged()
{
    hostKeyboard.applyToComponents(); // the wrapper's outermost component is known now
}

bool PluginEditor::mayTakeKeyboard (juce::Component* c) const
{
    if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
        return true;
    const auto& browser = controlPanel.presetBrowser;
    return browser.isBrowserOpen() && c != nullptr && (c == &browser || browser.isParentOf (c));
}

void PluginEditor::setScaleFactor (float newScale)
{
    // The framework's wrappers pass 1 where the host gives no scale: the desktop's
    // stays. A host's own scale replaces it, never multiplies it.
    if (desktopScaleApplied && juce::approximatelyEqual (newScale, 1.0f))
        return;
    if (std::exchange (desktopScaleApplied, false))
        setSize (defaultWidth, defaultHeight);
    juce::AudioProcessorEditor::setScaleFactor (newScale);
}

void PluginEditor::storeSize()
{
    plugin.extraValues().setWindowSize (getWidth(), getHeight());
    sizeInState = { getWidth(), getHeight() };
}

PluginEditor::~PluginEditor()
{
    stopTimer (shellTimer);
    removeMouseListener (this);
    storeSize();
    infoDumpAttachment.reset();
    menuButton.setLookAndFeel (nullptr);
    infoDumpSwitch.setLookAndFeel (nullptr);
}

void PluginEditor::resized()
{
    const int W = getWidth(), H = getHeight();
    // A size the user chose goes into the state at once: the Standalone writes its
    // state at quit before the editor closes, and a host may save the project while
    // the editor is open.
    if (sizeInState.x > 0 && sizeInState != juce::Point<int> (W, H))
        storeSize();
    controlPanel.setBounds (0, 0, W, H);
    using PanelLayout::baseWidth, PanelLayout::baseHeight;
    menuButton.setBounds ((int) (1133.0f * (float) W / baseWidth), (int) (2.5f * (float) H / baseHeight),
                          (int) ((float) W * 31.0f / baseWidth), (int) ((float) H * 19.0f / baseHeight));
    menuButtonLook.setGeometry ((float) menuButton.getWidth(), (float) menuButton.getHeight());

    const auto scaled = [] (float v, int size, float base) { return juce::roundToInt (v * (float) size / base); };
    responseOverlay.setBounds (scaled (overlayX, W, baseWidth), scaled (overlayY, H, baseHeight), scaled (overlayW, W, baseWidth), scaled (overlayH, H, baseHeight));

    const int w = (int) (0.6 * W), h = (int) (0.8 * H);
    aboutCard.setBounds ((int) (0.5 * W) - w / 2, (int) (0.5 * H) - h / 2, w, h);
}

void PluginEditor::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // The open overlay draws all of its area itself (the panel under it included):
    // the background there would be drawn for nothing with each of its frames.
    if (responseOverlay.coversItsArea())
        g.excludeClipRegion (responseOverlay.getBounds());
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    if (aboutCard.showRequest != 0)
    {
        if (backdrop.isValid())
            g.drawImage (backdrop, area, juce::RectanglePlacement::stretchToFit);
        g.setColour (dimColour.withAlpha (0.2f));
        g.fillRect (area);
    }
    else
    {
        // At (about) its smallest size the panel drawn for that size, pixel for pixel;
        // larger, the large artwork scaled down.
        const auto& picture = smallBackground.isValid() && getWidth() <= smallBackground.getWidth() * 11 / 10 ? smallBackground : background;
        if (picture.isValid())
            g.drawImage (picture, area, juce::RectanglePlacement::stretchToFit);
    }
}

void PluginEditor::buildBackdrop()
{
    // A soft picture of the panel as it is: a 7 x 7 Gaussian (radius 3) over a
    // snapshot at scale 1, drawn stretched behind the card at any display scale.
    const auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    backdrop = snapshot.createCopy();
    juce::ImageConvolutionKernel kernel (7);
    double sum = 0.0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            sum += std::exp (-(dx * dx + dy * dy) / 18.0);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            kernel.setKernelValue (dx + 3, dy + 3, (float) (std::exp (-(dx * dx + dy * dy) / 18.0) / sum));
    kernel.applyToImage (backdrop, snapshot, backdrop.getBounds());
}

void PluginEditor::openAboutCard()
{
    buildBackdrop();
    aboutCard.showRequest = 1;
}

void PluginEditor::mouseDown (const juce::MouseEvent& e)
{
    // Where the click was comes from the event, not from the pointer's position now:
    // that may have moved on by the time the event is handled (or belong to another
    // pointer altogether).
    const auto clickOn = [&e] (juce::Component& c) {
        return c.isVisible() && c.getLocalBounds().contains (e.getEventRelativeTo (&c).getPosition());
    };
    if (aboutCard.showRequest != 0 && ! clickOn (aboutCard.link))
        aboutCard.showRequest = 0; // the next tick closes it

    auto& browser = controlPanel.presetBrowser;
    if (browser.isBrowserOpen() && ! clickOn (browser))
        browser.setBrowserOpen (false);

    // The overlay lets clicks through to the knobs under it: a click there is the
    // knob's; one beside it closes it (but the menu's, which has its own item for it).
    const auto overlayArea = responseOverlay.getLocalBounds();
    if (responseOverlay.isOpen() && ! overlayArea.contains (e.getEventRelativeTo (&responseOverlay).getPosition()) && ! clickOn (menuButton))
        responseOverlay.setOpen (false);
}

void PluginEditor::buttonClicked (juce::Button* b)
{
    if (b != &menuButton)
        return;
    menuLook.menuFontHeight = 0.05f * (float) getHeight();
    auto menu = makeMainMenu();
    menu.setLookAndFeel (&menuLook);
    juce::Component::SafePointer<PluginEditor> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options(), [safe] (int id) {
        if (safe != nullptr)
            safe->handleMenuResult (id);
    });
}

void PluginEditor::timerCallback (int timerID)
{
    if (timerID != shellTimer)
        return;

    hostKeyboard.followFocus();
    showMatchLevel(); // a host may restore a session with it on while the window is open

    // A load or a save in the browser asked for the modified mark to go (painting
    // changes nothing, so the request is taken here).
    if (presetLibrary.clearMarkIfAsked())
        repaint();

    // Tell the host the state changed: flip InfoDump, the hidden switch.
    if (plugin.takeInfoDumpFlipRequest())
        infoDumpSwitch.triggerClick();

    // Open or close the card as requested.
    if (aboutCard.showRequest != aboutCard.appliedRequest)
    {
        const bool open = aboutCard.showRequest != 0;
        aboutCard.setVisible (open);
        controlPanel.setVisible (! open);
        responseOverlay.setVisible (! open && responseOverlay.isOpen());
        menuButton.setVisible (! open);
        aboutCard.appliedRequest = aboutCard.showRequest;
        repaint();
    }
}

//==============================================================================
// The processor's editor is made here, on the editor's side: the processor's own
// files include nothing of the editor.
juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}
