// The response curve the editor draws against the renderer's "fb12 response": the
// same numbers for the initial settings and every factory preset, the noise floor off.
#include "TestSupport.h"
#include "CliRunner.h"
#include "Engine/ResponseCurve.h"
#include "Library/FactoryPresets.h"

namespace
{
// One row per frequency; decibels[0] and decibels[1] hold the two channels, aligned by index with
// frequencies.
struct Csv
{
    std::vector<double> frequencies;
    std::array<std::vector<double>, 2> decibels;
};

Csv readCsv (const juce::File& file)
{
    Csv csv;
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString().trim());
    for (int i = 1; i < lines.size(); ++i)
    {
        const auto cells = juce::StringArray::fromTokens (lines[i], ",", {});
        csv.frequencies.push_back (cells[0].getDoubleValue());
        csv.decibels[0].push_back (cells[1].getDoubleValue());
        csv.decibels[1].push_back (cells[2].getDoubleValue());
    }
    return csv;
}
} // namespace

TEST (ResponseCurve, EqualsTheRenderersResponseForTheInitialSettingsAndEveryFactoryPreset)
{
    testsupport::TempFolder dir;
    const auto presets = FactoryPresets::all();
    const auto makeState = PluginProcessor::factoryPresetStates();
    // i = -1 stands for the initial settings, with no preset arguments and no state loaded. Each
    // later i loads one factory preset into both the renderer and the processor.
    for (int i = -1; i < (int) presets.size(); ++i)
    {
        const auto name = i < 0 ? juce::String ("initial settings") : presets[(size_t) i].key();
        SCOPED_TRACE (name.toStdString());
        const auto file = dir.file.getChildFile ("r" + juce::String (i) + ".csv");
        // The curve is the setting's response; the noise floor is no part of it.
        juce::StringArray args { "response", file.getFullPathName(), "--set", "Floor Noise=off" };
        PluginProcessor processor (PluginProcessor::DefaultPreset::skip);
        if (i >= 0)
        {
            args.addArray ({ "--preset", name });
            const auto state = makeState (presets[(size_t) i]);
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }
        const auto r = testsupport::runCli (args);
        ASSERT_EQ (r.exitCode, 0) << r.output;
        const auto csv = readCsv (file);
        ASSERT_GT (csv.frequencies.size(), 400u);

        // Measured at 48 kHz at exactly the renderer's frequencies, so curve and CSV entries
        // compare index by index.
        const auto curve = ResponseCurve::measure (PathSetting::of (processor.getSignalPath()), 48000.0, csv.frequencies);
        ASSERT_TRUE (curve.has_value());
        // Wherever a view shows the curve.
        double worst = 0.0, worstAt = 0.0;
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t k = 0; k < csv.frequencies.size(); ++k)
                if (const auto d = std::abs (curve->decibels[ch][k] - csv.decibels[ch][k]);
                    d > worst && std::max (curve->decibels[ch][k], csv.decibels[ch][k]) > ResponseCurve::lowestShownDecibels)
                    std::tie (worst, worstAt) = std::make_pair (d, csv.frequencies[k]);
        // The curve may differ from the renderer by at most 0.1 dB.
        EXPECT_LE (worst, 0.1) << "at " << worstAt << " Hz";
    }
}
