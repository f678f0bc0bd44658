#pragma once

#include "../Plugin/PluginProcessor.h"

// The "About" card: the maker's logo, the product and version, the build date, the
// format and system the instance runs in, and a link to the maker's site. The editor
// opens and closes it through the two flags (requests applied by its timer).
class AboutCard : public juce::AudioProcessorEditor
{
public:
    explicit AboutCard (PluginProcessor&);

    void paint (juce::Graphics&) override;
    void resized() override;

    // "Feb  6 2026" for a build on that day: the compiler's date of the build.
    static juce::String buildDate();
    // The five lines of the card; the last names the system without its version.
    juce::String cardText() const;
    static juce::String systemNameWithoutVersion (const juce::String& systemText);
    // What the card says about the wrapper: "VST3 plug-in for Linux", "Standalone application for Linux".
    static juce::String formatLine (const juce::String& format, const juce::String& system);

    juce::HyperlinkButton link;
    int showRequest = 0;
    int appliedRequest = -1;
    const int baseWidth = 500, baseHeight = 250;
    PluginProcessor& pluginProcessor;
    juce::Image logo;
};
