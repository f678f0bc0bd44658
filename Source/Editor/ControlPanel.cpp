/*
 * Builds the device's panel from PanelLayout::controls. Each row becomes either a filmstrip knob
 * with a slider or an image key with a toggle, bound to its parameter in the processor's value
 * tree state, and resized() places each one by scaling the layout's base units to the current
 * size. Clicks arrive in buttonClicked(), which dispatches on the row's kind to the oversampling
 * selector, the A/B slots, the random Q table, the Blend strip's mode and the mute-row shortcuts.
 * The band gain knobs are collected in bandKnobs and bandLooks. keyPressed(), focusBandEditor()
 * and the mouse handlers share those arrays, together with currentBand and previousBand.
 */
#include "ControlPanel.h"
#include "../Look/Palette.h"

namespace
{
using K = PanelLayout::Kind;

bool isUpperMute (ParamIndex p)
{
    // The offset is counted from Mute125: even offsets belong to the upper row, so the parameter
    // right after Mute125 falls in the lower row.
    const int band = (int) p - (int) ParamIndex::Mute125;
    return band % 2 == 0; // 125, 250, 500, 1000, 2000, 4000
}
} // namespace

ControlPanel::ControlPanel (PluginProcessor& p, PresetLibrary& library) : juce::AudioProcessorEditor (p), presetBrowser (library), plugin (p)
{
    auto& state = p.getParameterState();

    // One control per row of the layout table, each named after its parameter.
    for (const auto& row : PanelLayout::controls)
    {
        // A row without a parameter gets an empty ID and a title chosen by its kind; further down,
        // the toggles of such rows get no attachment.
        const bool bound = row.parameter != PanelLayout::noParameter;
        const auto id = bound ? juce::String (parameterInfo (row.parameter).id) : juce::String();
        const auto title = bound ? juce::String (parameterInfo (row.parameter).name)
                                 : juce::String (row.kind == K::AbSelectButton ? "A/B compare" : "A/B copy");
        const auto& look = ControlLooks::of (row.kind);
        if (look.slider)
        {
            Knob k { &row, std::make_unique<PanelControls::FilmstripKnob> (row.kind),
                     std::make_unique<PanelControls::PanelSlider> (id), nullptr };
            k.slider->setTitle (title);
            // Stepped knobs snap between values, so they get no fine-drag hint.
            if (! k.look->stepped)
                k.slider->tooltipHint = juce::translate (" (drag; Shift, Ctrl or right button: fine)");
            if (bound)
            {
                k.slider->fineTextFromValue = [&info = parameterInfo (row.parameter)] (double v) {
                    return parameterValueToFineText (info, (float) v);
                };
                // The Match Level reading is taken at the moment the tooltip is built, so it shows
                // the current gain rather than the gain at construction.
                k.slider->tooltipForValue = [this, p = row.parameter] (double v) {
                    auto text = parameterTooltip (p, (float) v);
                    if (p == ParamIndex::MainOut && plugin.isMatchLevelOn())
                        text << " (" << describeMatchLevel (plugin.matchLevelReading(), plugin.isOn (ParamIndex::ParDelta)) << ")";
                    return text;
                };
            }
            // Pushing may reallocate the vector, so Knob addresses are looked up only after this
            // loop. The slider and look are held on the heap, so their own addresses stay stable.
            knobs.push_back (std::move (k));
        }
        else
        {
            Toggle t { &row, std::make_unique<PanelControls::ImageKey> (row.kind, false), std::make_unique<PanelControls::PanelToggle> (id), nullptr };
            t.button->setTitle (title);
            if (bound)
                t.button->tooltipForState = [p = row.parameter] (bool on) { return parameterTooltip (p, on ? 1.0f : 0.0f); };
            if (! bound)
            {
                t.button->tooltipShowsState = false;
                t.button->setTooltip (row.kind == K::AbSelectButton ? juce::translate ("A/B compare: switches between two settings")
                                                                    : juce::translate ("A/B copy: copies the setting you hear into the other slot"));
            }
            toggles.push_back (std::move (t));
        }
    }
    // Attachments are made once every control exists. Each one finds its parameter by the
    // control's name, which is the parameter ID.
    for (auto& k : knobs)
        k.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, k.slider->getName(), *k.slider);
    for (auto& t : toggles)
        if (t.layout->parameter != PanelLayout::noParameter)
            t.attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, t.button->getName(), *t.button);

    // The caption the layout gives the selector, printed as the artwork prints the others.
    osTypeCaption.setText (juce::String (knobFor (ParamIndex::OsType)->layout->label).toUpperCase(), juce::dontSendNotification);
    osTypeCaption.setColour (juce::Label::textColourId, Palette::inkDim);
    osTypeCaption.setJustificationType (juce::Justification::centredLeft);
    osTypeCaption.setBorderSize ({});
    // Clicks pass through the caption to whatever lies beneath it.
    osTypeCaption.setInterceptsMouseClicks (false, false);
    // The caption is added hidden; the OS button's state decides later whether it shows.
    addChildComponent (osTypeCaption);

    matchLevelCaption.setText (juce::String (knobFor (ParamIndex::MainOut)->layout->label).toUpperCase(), juce::dontSendNotification);
    matchLevelCaption.setColour (juce::Label::textColourId, Palette::amber);
    matchLevelCaption.setColour (juce::Label::backgroundColourId, Palette::topBar); // over the printed caption
    matchLevelCaption.setJustificationType (juce::Justification::centredRight);
    matchLevelCaption.setBorderSize ({});
    addChildComponent (matchLevelCaption);
    // The caption starts out matching the processor's current Match Level state and reading.
    showMatchLevel (p.isMatchLevelOn(), describeMatchLevel (p.matchLevelReading(), p.isOn (ParamIndex::ParDelta)));

    // The panel at its base size; every control configured.
    setSize ((int) PanelLayout::baseWidth, (int) PanelLayout::baseHeight);
    // OsOn is skipped here because it is set up last with notification.
    for (auto& t : toggles)
        if (t.layout->parameter != ParamIndex::OsOn)
            setupButton (*t.button, *t.look, juce::dontSendNotification);
    // The selector and the copy arrow show the slot that is active, also when the
    // editor reopens with B active: a click must never store into the other slot.
    {
        const bool bActive = p.compareSlots.active() == 1;
        // No notification is sent here, so reopening the editor never switches the slot.
        toggleOfKind (K::AbSelectButton)->button->setToggleState (bActive, juce::dontSendNotification);
        toggleOfKind (K::AbCopyButton)->look->showFramePair (bActive ? 1 : 0);
    }
    // The Blend strip is skipped here and set up below, once its mode is known.
    for (auto& k : knobs)
        if (k.layout->kind != K::BlendStrip)
            setupSlider (*k.slider, *k.look, juce::dontSendNotification);
    // With notification: "OS Type" shows only while OS is on, from the first frame.
    setupButton (*toggleFor (ParamIndex::OsOn)->button, *toggleFor (ParamIndex::OsOn)->look, juce::sendNotification);

    // The Q tables: exactly one on.
    for (auto q : { ParamIndex::QA, ParamIndex::QB, ParamIndex::QC, ParamIndex::QRnd })
        toggleFor (q)->button->setRadioGroupId (1, juce::dontSendNotification);

    // The Blend strip shows the mode "PAR/DELTA" selects.
    if (auto* blend = knobFor (ParamIndex::Blend))
    {
        // A ParDelta value of exactly 0 means parallel mode; any other value means delta.
        blend->look->parallelMode = p.getMirror (ParamIndex::ParDelta) == 0.0f;
        blend->look->setLook (K::BlendStrip);
        setupSlider (*blend->slider, *blend->look, juce::dontSendNotification);
    }

    // Tab walks the band knobs in ascending frequency.
    for (int band = 0; band < Globals::numBands; ++band)
        if (auto* k = knobFor (bandGainParam (band)))
        {
            bandKnobs[(size_t) band] = k->slider.get();
            bandLooks[(size_t) band] = k->look.get();
            // Focus order starts at 1 for the lowest band, and the panel listens for Tab on each
            // band knob.
            k->slider->setExplicitFocusOrder (band + 1);
            k->slider->addKeyListener (this);
        }

    // The preset browser above everything.
    addAndMakeVisible (presetBrowser);
}

ControlPanel::~ControlPanel()
{
    // The listeners added to the band knobs are removed first. Each attachment is then released
    // while its control still exists, and each control drops its pointer to the look it shares a
    // struct with.
    for (auto* s : bandKnobs)
        if (s != nullptr)
        {
            s->removeKeyListener (this);
            s->removeMouseListener (this);
        }
    for (auto& k : knobs)
    {
        k.attachment.reset();
        k.slider->setLookAndFeel (nullptr);
    }
    for (auto& t : toggles)
    {
        t.attachment.reset();
        t.button->setLookAndFeel (nullptr);
    }
}

ControlPanel::Knob* ControlPanel::knobFor (ParamIndex p)
{
    // Linear search that returns the first knob bound to p, or nullptr when none is.
    for (auto& k : knobs)
        if (k.layout->parameter == p)
            return &k;
    return nullptr;
}

ControlPanel::Toggle* ControlPanel::toggleFor (ParamIndex p)
{
    for (auto& t : toggles)
        if (t.layout->parameter == p)
            return &t;
    return nullptr;
}

ControlPanel::Toggle* ControlPanel::toggleOfKind (K kind)
{
    // The first toggle whose row has this kind; the A/B keys are found this way because they have
    // no parameter.
    for (auto& t : toggles)
        if (t.layout->kind == kind)
            return &t;
    return nullptr;
}

//==============================================================================
void ControlPanel::setupButton (PanelControls::PanelToggle& button, PanelControls::ImageKey& look, juce::NotificationType notification)
{
    // An action key (the copy key) does something rather than switch: its light does not change on a click.
    const auto& row = ControlLooks::of (look.type);
    // Action keys keep their light unchanged on a click; every other key switches.
    button.setClickingTogglesState (! row.isAction);
    button.setLookAndFeel (&look);
    button.addListener (this);
    addAndMakeVisible (button);
    look.setName (button.getName());
    // With notification, the click handler runs once now, so the control's current state takes
    // effect at once. Only without notification are rows that act on press set to trigger on
    // mouse-down.
    if (notification != juce::dontSendNotification)
        buttonClicked (&button);
    else if (row.actsOnPress)
        button.setTriggeredOnMouseDown (true);

    // An empty hit area leaves the whole button clickable.
    if (! row.hitArea.isEmpty())
        button.setRelativeHitArea ({ row.hitArea.x, row.hitArea.y, row.hitArea.w, row.hitArea.h }); // the margins let clicks through
}

void ControlPanel::setupSlider (PanelControls::PanelSlider& slider, PanelControls::FilmstripKnob& look, juce::NotificationType)
{
    // Every knob, strips included, uses rotary drag in both directions.
    slider.setLookAndFeel (&look);
    look.attachToSlider (slider);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    addAndMakeVisible (slider);
    if (ControlLooks::of (look.type).circular)
        slider.setCircularHitArea (1.0f, 0.8f, 1.0f); // around (W / 2, 0.4 H), where the knob is drawn
    if (ControlLooks::of (look.type).band)
    {
        // Band knobs take keyboard focus for Tab, and report mouse events from their children to
        // the panel for the band-tracking handlers.
        slider.setWantsKeyboardFocus (true);
        slider.addMouseListener (this, true);
    }
}

void ControlPanel::setSliderPos (int x, int y, int w, int h, PanelControls::PanelSlider& slider, PanelControls::FilmstripKnob& look, float areaW,
                                 float areaH, float centreX, float centreY)
{
    // Positions are given in pixels of the background image, twice the base units.
    const float sx = 0.5f * (float) getWidth() / PanelLayout::baseWidth;
    const float sy = 0.5f * (float) getHeight() / PanelLayout::baseHeight;
    slider.setBounds ((int) ((float) x * sx), (int) ((float) y * sy), (int) ((float) w * sx), (int) ((float) h * sy));

    const float W = (float) slider.getWidth(), H = (float) slider.getHeight();
    if (ControlLooks::of (look.type).circular)
    {
        // A full sweep needs a drag of 2.5 knob widths: 150 pixels for a knob 60 pixels wide.
        slider.setMouseDragSensitivity ((int) (W * 2.5f));
        look.setGeometry (W, H, W, H, W / 2.0f, 0.4f * H);
        return;
    }
    // A strip's image area (in artwork pixels), or the whole control.
    const bool area = areaW > 0.0f;
    look.setGeometry (W, H, area ? areaW * sx : W, area ? areaH * sy : H, centreX > 0.0f ? centreX * sx : W / 2.0f,
                      centreY > 0.0f ? centreY * sy : H / 2.0f);
}

void ControlPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    auto scaled = [&] (float x, float y, float w, float h) {
        // Layout values are in base units, so each one is scaled by the ratio of the current size
        // to the base size and truncated to whole pixels.
        return juce::Rectangle<int> ((int) (x * W / PanelLayout::baseWidth), (int) (y * H / PanelLayout::baseHeight),
                                     (int) (w * W / PanelLayout::baseWidth), (int) (h * H / PanelLayout::baseHeight));
    };

    for (auto& t : toggles)
    {
        const auto& r = *t.layout;
        t.button->setBounds (scaled (r.x, r.y, r.w, r.h));
        // The look is told the button's final size so it can draw its key to fit.
        t.look->setGeometry ((float) t.button->getWidth(), (float) t.button->getHeight());
    }
    for (auto& k : knobs)
    {
        const auto& r = *k.layout;
        const auto area = PanelLayout::imageAreaOf (r.kind);
        // setSliderPos expects artwork pixels, so the base units are doubled here and halved again
        // inside it, giving the same scale as scaled().
        setSliderPos ((int) (2.0f * r.x), (int) (2.0f * r.y), (int) (2.0f * r.w), (int) (2.0f * r.h), *k.slider, *k.look,
                      area.w, area.h, area.centreX, area.centreY);
    }
    presetBrowser.setBounds (scaled (PanelLayout::presetX, PanelLayout::presetY, PanelLayout::presetW, PanelLayout::presetH));

    if (auto* osType = knobFor (ParamIndex::OsType))
    {
        const auto cap = PanelLayout::topBarCaption (*osType->layout);
        osTypeCaption.setBounds (scaled (cap.x, cap.y, cap.w, cap.h));
        osTypeCaption.setFont (juce::Font (PanelLayout::smallestText * H / PanelLayout::baseHeight).withExtraKerningFactor (0.04f));
    }
    if (auto* mainOut = knobFor (ParamIndex::MainOut))
    {
        const auto cap = PanelLayout::topBarCaption (*mainOut->layout);
        // A little wider than the caption, its text where the printed one is: the
        // printed letters' last pixels are covered too.
        constexpr float spare = 1.5f;
        // spare is in base units. The label is widened to the right by that amount, and an equal
        // right border keeps the right-justified text ending where the printed caption ends.
        matchLevelCaption.setBounds (scaled (cap.x, cap.y, cap.w + spare, cap.h));
        matchLevelCaption.setBorderSize ({ 0, 0, 0, juce::roundToInt (spare * H / PanelLayout::baseHeight) });
        // This copies the font set just above, so the OsType block must run first.
        matchLevelCaption.setFont (osTypeCaption.getFont());
    }
}

void ControlPanel::showMatchLevel (bool on, const juce::String& description)
{
    matchLevelCaption.setVisible (on);
    matchLevelCaption.setTooltip (description);
}

juce::String ControlPanel::describeMatchLevel (const PluginProcessor::MatchLevelReading& status, bool deltaOn)
{
    const auto minus = juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
    // A negative gain gets the minus character held in minus, a positive one a plus, and zero no
    // sign. The magnitude is printed with one decimal, so -3.42 dB reads as minus followed by 3.4
    // dB.
    const auto gain = (status.gainDecibels < 0.0 ? minus : status.gainDecibels > 0.0 ? juce::String ("+")
                                                                                     : juce::String())
                      + juce::String (std::abs (status.gainDecibels), 1) + " dB";
    juce::String text = juce::translate ("Match Level") + ": " + gain;
    // Delta listening returns early, so the capped and pending notes never appear with it.
    if (deltaOn)
        return text + juce::translate (", not applied: delta listening plays a difference signal");
    if (status.capped)
        text << juce::translate (" (capped: the setting is far quieter or louder than its input)");
    if (status.pending)
        text << juce::translate (", measuring the new setting");
    return text;
}

//==============================================================================
std::array<float, Globals::numFilterSlots> ControlPanel::drawRandomQTable (juce::int64 seconds)
{
    // The minimal-standard generator (multiplier 48271, modulus 2^31 - 1).
    constexpr juce::int64 modulus = 2147483647;
    // The seed must lie in 1 to modulus - 1. Zero becomes 1 and a negative remainder is shifted up
    // by the modulus, so a seconds value equal to the modulus seeds with 1.
    juce::int64 x = seconds % modulus;
    if (x <= 0)
        x = x == 0 ? 1 : x + modulus;
    std::array<float, Globals::numFilterSlots> q {};
    for (auto& v : q)
    {
        // x stays below 2^31, so the product stays below 2^47 and cannot overflow the 64-bit
        // integer.
        x = (x * 48271) % modulus;
        v = (float) (x - 1) * 4.656612873077393e-10f * Globals::randomQSpan + Globals::randomQLowest;
    }
    return q;
}

void ControlPanel::buttonClicked (juce::Button* b)
{
    // Only buttons owned by this panel are handled; any other button is ignored.
    auto* t = [&]() -> Toggle* {
        for (auto& toggle : toggles)
            if (toggle.button.get() == b)
                return &toggle;
        return nullptr;
    }();
    if (t == nullptr)
        return;

    // The cases this concerns; every other value takes the default.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wswitch-enum")
    switch (t->layout->kind)
    {
        case K::OsButton:
            if (auto* osType = knobFor (ParamIndex::OsType))
            {
                // The selector and its caption follow the OS button.
                osType->slider->setVisible (b->getToggleState());
                osTypeCaption.setVisible (b->getToggleState());
                osType->slider->repaint();
            }
            break;
        case K::AbSelectButton: onCompareSlotChanged (b->getToggleState()); break;
        case K::AbCopyButton:
            plugin.copyToInactiveCompareSlot();
            break;
        case K::RndButton:
            // A table is drawn only when the key is switched on, seeded with the current second,
            // so two draws within the same second give the same table.
            if (b->getToggleState())
                plugin.setRandomQTable (drawRandomQTable (juce::Time::currentTimeMillis() / 1000));
            break;
        case K::SumButton:
            if (auto* blend = knobFor (ParamIndex::Blend))
            {
                // Sum on means the strip shows delta; off means parallel.
                blend->look->parallelMode = ! b->getToggleState();
                blend->look->setLook (K::BlendStrip);
                blend->slider->repaint();
            }
            break;
        case K::MuteButton:
        {
            const auto mods = juce::ModifierKeys::currentModifiers;
            // Both Command and Alt must be held; otherwise a mute click is just an ordinary
            // toggle.
            if (! mods.isCommandDown() || ! mods.isAltDown())
                break;
            const bool invert = mods.isShiftDown();
            // Shift inverts the rows. The right button acts on both rows, and the left button acts
            // on the clicked key's row.
            if (mods.isRightButtonDown())
                toggleAllFilterLines (b, invert);
            else if (mods.isLeftButtonDown())
                toggleFilterLine (b, invert, isUpperMute (t->layout->parameter));
            break;
        }
        default: break;
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void ControlPanel::onCompareSlotChanged (bool bActive)
{
    // Slot 1 is B and slot 0 is A. The copy arrow then points to the inactive slot, and the preset
    // browser shows the preset of the state that is now active.
    plugin.switchCompareSlot (bActive ? 1 : 0);

    if (auto* copy = toggleOfKind (K::AbCopyButton))
    {
        copy->look->showFramePair (bActive ? 1 : 0); // arrow to the inactive slot
        copy->button->repaint();
    }
    resyncPresetBrowser();
}

void ControlPanel::resyncPresetBrowser()
{
    presetBrowser.followPresetOfState();
}

//==============================================================================
void ControlPanel::toggleFilterLine (juce::Button* clicked, bool invert, bool upperRow)
{
    // The upper row holds the even bands starting at 0 and the lower row the odd bands.
    for (int band = upperRow ? 0 : 1; band < Globals::numBands; band += 2)
    {
        auto* t = toggleFor (bandMuteParam (band));
        if (t == nullptr)
            continue;
        if (! invert)
        {
            // Synchronous notification lets each key's attachment write its parameter before this
            // loop moves on; the clicked key is set to its own state.
            t->button->setToggleState (clicked->getToggleState(), juce::sendNotificationSync);
        }
        else if (t->button.get() != clicked)
        {
            // Only in the sound and on screen: the parameter keeps its value.
            const bool inverted = ! t->button->getToggleState();
            plugin.setMirror (bandMuteParam (band), inverted ? 1.0f : 0.0f);
            // No notification is sent, so neither the click handler nor the attachment writes the
            // parameter.
            t->button->setToggleState (inverted, juce::dontSendNotification);
        }
    }
}

void ControlPanel::toggleUpperFilterLine (juce::Button* clicked, bool invert) { toggleFilterLine (clicked, invert, true); }
void ControlPanel::toggleLowerFilterLine (juce::Button* clicked, bool invert) { toggleFilterLine (clicked, invert, false); }

void ControlPanel::toggleAllFilterLines (juce::Button* clicked, bool invert)
{
    toggleUpperFilterLine (clicked, invert);
    toggleLowerFilterLine (clicked, invert);
}

//==============================================================================
bool ControlPanel::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only Tab is handled; any other key is passed on.
    if (key.getKeyCode() != juce::KeyPress::tabKey)
        return false;
    const auto mods = key.getModifiers();
    // Shift+Tab steps back and wraps, so band 0 goes to the last band. Tab with another modifier
    // is passed on.
    if (mods.isShiftDown())
        focusBandEditor (currentBand - 1 < 0 ? Globals::numBands - 1 : currentBand - 1);
    else if (! mods.isAnyModifierKeyDown())
        focusBandEditor ((currentBand + 1) % Globals::numBands);
    else
        return false;
    return true;
}

void ControlPanel::focusBandEditor (int index)
{
    // The index is clamped into the band range, and currentBand always moves even when nothing is
    // being edited.
    index = juce::jlimit (0, Globals::numBands - 1, index);
    previousBand = currentBand;
    currentBand = index;

    auto* previousBox = bandLooks[(size_t) previousBand] != nullptr ? bandLooks[(size_t) previousBand]->getValueBox() : nullptr;
    if (previousBox == nullptr || ! previousBox->isBeingEdited())
        return;

    // Move the typing to the next band: the text typed so far is taken.
    auto* nextBox = bandLooks[(size_t) currentBand]->getValueBox();
    // false keeps the typed text rather than discarding it, and the previous box then fades out on
    // its timer.
    previousBox->hideEditor (false);
    bandLooks[(size_t) previousBand]->startTimer (PanelControls::FilmstripKnob::fadeOutTimer, 50);
    if (nextBox != nullptr)
    {
        nextBox->setAlpha (1.0f);
        nextBox->setEditable (true, false, false);
        nextBox->showEditor();
    }
}

int ControlPanel::bandIndexOf (const juce::Component* c) const
{
    // A match on a child counts too, because the mouse listener was registered for the knobs'
    // children.
    for (int band = 0; band < Globals::numBands; ++band)
        if (bandKnobs[(size_t) band] != nullptr && c != nullptr
            && (c == bandKnobs[(size_t) band] || bandKnobs[(size_t) band]->isParentOf (c)))
            return band;
    return -1;
}

void ControlPanel::mouseDown (const juce::MouseEvent& e)
{
    // Clicking a band knob makes it the starting point for the next Tab.
    if (const int band = bandIndexOf (e.eventComponent); band >= 0)
        currentBand = band;
}

void ControlPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto mods = e.mods;
    if (mods.isShiftDown())
    {
        // Shift+double-click sets that band knob to 0.5; Command+Alt+double-click sets every band
        // knob to 0.0. Both notify asynchronously.
        if (const int band = bandIndexOf (e.eventComponent); band >= 0)
            bandKnobs[(size_t) band]->setValue (0.5, juce::sendNotificationAsync);
    }
    else if (mods.isCommandDown() && mods.isAltDown())
    {
        for (auto* knob : bandKnobs)
            if (knob != nullptr)
                knob->setValue (0.0, juce::sendNotificationAsync);
    }
}
