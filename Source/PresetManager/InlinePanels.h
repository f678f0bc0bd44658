#pragma once

#include "../LAFs/ButtonLAF.h"

// The small panels the preset browser draws over itself for questions, refusals
// and name entry, instead of opening windows.
namespace PresetPanels
{
// Text editors of the browser: a faint dark fill behind the text.
class TreeEditorLAF : public juce::LookAndFeel_V4
{
public:
    void fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor&) override
    {
        g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
    }
};

// A message with a confirm and a cancel key; in info mode only the confirm key,
// which then acknowledges.
class WarningInlinePanel : public juce::Component
{
public:
    WarningInlinePanel();
    ~WarningInlinePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onConfirm, onCancel;
    juce::String message;
    bool infoOnly = false;

    LAFs::ButtonLAF confirmLook { LAFs::ButtonLAF::TextBtn, false }, cancelLook { LAFs::ButtonLAF::TextBtn, false };
    juce::ToggleButton confirmButton, cancelButton;
};

// A name field with a confirm and a cancel key; Return confirms, Escape cancels.
class SaveAsInlinePanel : public juce::Component, public juce::TextEditor::Listener
{
public:
    SaveAsInlinePanel();
    ~SaveAsInlinePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Shows the panel with the name selected and the keyboard in the field.
    void beginEditing (const juce::String& name);

    std::function<void (const juce::String&)> onConfirm;
    std::function<void()> onCancel;

    juce::TextEditor editor;
    LAFs::ButtonLAF confirmLook { LAFs::ButtonLAF::TextBtn, false }, cancelLook { LAFs::ButtonLAF::TextBtn, false };
    juce::ToggleButton confirmButton, cancelButton;

private:
    void confirm();
    void cancel();
};

// Both panels: black, then dark grey at a faint alpha, framed.
void paintPanelBackground (juce::Graphics&, const juce::Component&);
void placeKey (juce::ToggleButton&, LAFs::ButtonLAF&, juce::Rectangle<int> bounds);
} // namespace PresetPanels
