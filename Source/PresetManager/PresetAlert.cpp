/*
 * Builds alert windows in the browser's look, each with one OK button, and shows one modally. When
 * the alert is dismissed, keyboard focus goes back to the component that had it before. The window
 * clears its look-and-feel in its destructor, so the base window never refers to the destroyed
 * look member.
 */
#include "PresetAlert.h"
#include "BrowserLook.h"
#include "../LAFs/TextFonts.h"

namespace PresetAlert
{
namespace
{
class StyledAlert final : public juce::AlertWindow
{
public:
    StyledAlert (const juce::String& title, const juce::String& message, juce::Component* owner)
        : juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, owner)
    {
        // A name in any script: the face that can draw the message.
        look.messageFont = TextFonts::forText (title + message, 13.0f);
        setLookAndFeel (&look);
        // OK returns 1, and both Return and Escape press it.
        addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    }
    ~StyledAlert() override { setLookAndFeel (nullptr); }

private:
    BrowserLook::LookAndFeel look;
};
} // namespace

std::unique_ptr<juce::AlertWindow> createStyled (const juce::String& title, const juce::String& message, juce::Component* owner)
{
    return std::make_unique<StyledAlert> (title, message, owner);
}

void showStyled (const juce::String& title, const juce::String& message)
{
    // A SafePointer makes the callback see null if the focused component is deleted while the
    // alert is open.
    juce::Component::SafePointer<juce::Component> focused (juce::Component::getCurrentlyFocusedComponent());
    auto* owner = focused != nullptr ? focused->getTopLevelComponent() : nullptr;
    // The pointer is released because enterModalState, with deleteWhenDismissed set to true, takes
    // ownership and deletes the window when it is dismissed.
    auto* alert = createStyled (title, message, owner).release();
    alert->enterModalState (true, juce::ModalCallbackFunction::create ([focused] (int) {
                                // Focus returns where it was, so the next key goes where the user expects.
                                if (focused != nullptr && focused->isShowing())
                                    focused->grabKeyboardFocus();
                            }),
                            true);
}
} // namespace PresetAlert
