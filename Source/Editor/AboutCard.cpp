/*
 * Draws the About card: a translucent rounded panel, the logo on the left, and the product,
 * version, build date and host description on the right. A link button sits along the bottom. All
 * sizes are fractions of the card's current size, so it scales with it. The text comes from the
 * static helpers below, fed by the format and system strings the processor holds.
 */
#include "AboutCard.h"
#include "../Look/Artwork.h"

namespace
{
const juce::URL makerSite ("https://vantorra.com");
} // namespace

AboutCard::AboutCard (PluginProcessor& p) : juce::AudioProcessorEditor (p), pluginProcessor (p)
{
    link.setURL (makerSite);
    // The button shows the address without its scheme, so the text starts at the host name.
    link.setButtonText (makerSite.toString (false).fromFirstOccurrenceOf ("://", false, false));
    logo = Artwork::image ("logo");
    addAndMakeVisible (link);
    setSize (baseWidth, baseHeight);
}

juce::String AboutCard::buildDate()
{
    // This is fixed when this file is compiled, not when the product is linked.
    return __DATE__;
}

juce::String AboutCard::systemNameWithoutVersion (const juce::String& systemText)
{
    // "Mac OSX 14.2" -> "Mac OSX", "Linux 6.1.0" -> "Linux", "Windows 10" -> "Windows".
    auto words = juce::StringArray::fromTokens (systemText, " ", {});
    // Trailing words that begin with a digit are dropped, but at least one word is always kept, so
    // a single-word system name comes back unchanged.
    while (words.size() > 1 && juce::CharacterFunctions::isDigit (words[words.size() - 1][0]))
        words.remove (words.size() - 1);
    return words.joinIntoString (" ");
}

juce::String AboutCard::formatLine (const juce::String& format, const juce::String& system)
{
    // "VST3 plug-in for Linux"; the Standalone is an application; outside any
    // wrapper (a test, a tool) there is no format to name.
    if (format == "Standalone")
        return "Standalone application for " + system;
    // An empty or "Undefined" format gets a generic line instead of naming a wrapper.
    if (format.isEmpty() || format == "Undefined")
        return "Plug-in for " + system;
    return format + " plug-in for " + system;
}

juce::String AboutCard::cardText() const
{
    return Globals::ProjectName + " v" + Globals::VersionText + "\n\nBuild date: " + buildDate() + "\n\n"
           + formatLine (pluginProcessor.formatText, systemNameWithoutVersion (pluginProcessor.systemText));
}

void AboutCard::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    g.setColour (juce::Colours::black);
    g.setOpacity (0.8f);
    // The corner radius is 2% of the width, so at 500 pixels wide the radius is 10.
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, 0.02f * W);
    g.setOpacity (1.0f);

    // The font grows with the height: at 500 pixels high, twice the base height, the text is 30
    // points.
    g.setFont (juce::Font (15.0f * H / (float) baseHeight));
    g.setColour (juce::Colours::white);
    if (logo.isValid())
    {
        const float side = 0.3f * W;
        // The logo is a square 30% of the width, centred at 20% across and halfway down.
        g.drawImage (logo, { 0.2f * W - side / 2.0f, 0.5f * H - side / 2.0f, side, side }, juce::RectanglePlacement::stretchToFit);
    }
    // The text takes the right 60% of the width.
    const int textW = juce::jmin (getWidth(), (int) (0.6f * W));
    g.drawFittedText (cardText(), getWidth() - textW, 0, textW, getHeight(), juce::Justification::centredLeft, 10, 1.0f);
}

void AboutCard::resized()
{
    // The link is 60% of the width and 10% of the height, centred horizontally with its middle at
    // 95% of the height.
    const int w = (int) (0.6f * (float) getWidth()), h = (int) (0.1f * (float) getHeight());
    link.setBounds ((int) (0.5f * (float) getWidth()) - w / 2, (int) (0.95f * (float) getHeight()) - h / 2, w, h);
}
