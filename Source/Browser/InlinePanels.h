#pragma once

#include "../Look/ImageKey.h"
#include "../Look/BrowserLook.h"

// The small panels the preset browser draws over itself for questions, refusals
// and name entry, instead of opening windows.
namespace InlinePanels
{
// Text editors of the browser: the well behind the text.
class NameEntryLook : public BrowserLook::LookAndFeel
{
public:
    void fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor&) override { g.fillAll (Palette::well); }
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

    PanelControls::ImageKey confirmLook { ControlLooks::Look::TextButton, false }, cancelLook { ControlLooks::Look::TextButton, false };
    juce::ToggleButton confirmButton, cancelButton;
};

// A name field with a confirm and a cancel key; Return confirms, Escape cancels.
class NameEntryPanel : public juce::Component, public juce::TextEditor::Listener
{
public:
    NameEntryPanel();
    ~NameEntryPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Shows the panel with the name selected and the keyboard in the field.
    void beginEditing (const juce::String& name);

    std::function<void (const juce::String&)> onConfirm;
    std::function<void()> onCancel;

    void textEditorTextChanged (juce::TextEditor&) override { applyFont(); }

    juce::TextEditor editor;
    PanelControls::ImageKey confirmLook { ControlLooks::Look::TextButton, false }, cancelLook { ControlLooks::Look::TextButton, false };
    juce::ToggleButton confirmButton, cancelButton;

private:
    void confirm();
    void cancel();
    // The field's text in a face that can draw it, at the panel's text size.
    void applyFont();
};

// Both panels: the section colour, framed.
void paintPanelBackground (juce::Graphics&, const juce::Component&);
void placeKey (juce::ToggleButton&, PanelControls::ImageKey&, juce::Rectangle<int> bounds);
} // namespace InlinePanels
