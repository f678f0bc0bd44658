#include "PresetAlert.h"
#include "../Look/BrowserLook.h"
#include "../Look/TextFonts.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace PresetAlert
{
namespace
{
class StyledAlert final : public juce::AlertWindow
{
public:
    StyledAlert (const juce::String& title, const juce::String& message)
        : juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon)
    {
        // A name in any script: the face that can draw the message.
        look.messageFont = TextFonts::forText (title + message, 13.0f);
        setLookAndFeel (&look);
        addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    }
    ~StyledAlert() override { setLookAndFeel (nullptr); }

    // A click beside the alert (anywhere in the window it covers) closes it.
    void inputAttemptWhenModal() override { exitModalState (0); }

    // Shown inside an editor that then closes: the alert closes with it (it would
    // otherwise stay modal, unseen, for the rest of the session).
    void parentHierarchyChanged() override
    {
        juce::AlertWindow::parentHierarchyChanged();
        if (getParentComponent() != nullptr)
            hadParent = true;
        else if (hadParent && isCurrentlyModal (false))
            exitModalState (0);
    }

private:
    BrowserLook::LookAndFeel look;
    bool hadParent = false;
};

void present (juce::Component* host, juce::Component::SafePointer<juce::Component> focused, const juce::String& title,
              const juce::String& message)
{
    auto* alert = new StyledAlert (title, message);
    if (host != nullptr)
    {
        alert->removeFromDesktop();
        host->addAndMakeVisible (alert);
        alert->setCentrePosition (host->getLocalBounds().getCentre());
    }
    alert->enterModalState (true, juce::ModalCallbackFunction::create ([focused] (int) {
                                if (focused != nullptr && focused->isShowing())
                                    focused->grabKeyboardFocus();
                            }),
                            true);
}
} // namespace

void showStyled (const juce::String& title, const juce::String& message)
{
    // Inside the editor, over the panel: the keyboard focus never leaves the editor's
    // window, and goes back to where it was when the alert closes. Without an editor
    // that has the focus, the alert opens as a window of its own.
    juce::Component::SafePointer<juce::Component> focused (juce::Component::getCurrentlyFocusedComponent());
    juce::Component* host = nullptr;
    if (focused != nullptr)
    {
        host = focused->findParentComponentOfClass<juce::AudioProcessorEditor>();
        if (host == nullptr)
            host = focused->getTopLevelComponent();
    }
    present (host, focused, title, message);
}

void showOver (juce::Component& host, const juce::String& title, const juce::String& message)
{
    present (&host, juce::Component::getCurrentlyFocusedComponent(), title, message);
}
} // namespace PresetAlert
