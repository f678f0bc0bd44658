/*
 * Defines the process-wide names and the constant tables that Globals.h declares: the fourteen
 * centre frequencies and the three fixed Q tables. Tables A and B start as constexpr float arrays,
 * while table C comes from a builder function. Each QTable is filled once, when the program's
 * statics are initialised, by copying its array into the table's atomic entries.
 */
#include "Globals.h"

namespace Globals
{
const juce::String ProjectName ("FB12 Tesselon");
const juce::String PluginFolderName ("FB12 Tesselon");
const juce::String MakerFolderName ("Vantorra");
const juce::String PluginNameInPresetFile ("FB12");
const juce::String PresetExtension (".FB12preset");
const juce::String ParameterChildType ("PARAM");
const juce::String VersionText (FB12_VERSION); // the project version, set once in CMakeLists.txt

const std::array<float, numFilterSlots> centreFrequencies { 88.0f, 125.0f, 175.0f, 250.0f, 350.0f, 500.0f, 700.0f,
                                                            1000.0f, 1400.0f, 2000.0f, 2800.0f, 4000.0f, 5600.0f, 7600.0f };

namespace
{
constexpr std::array<float, numFilterSlots> tableA { 2.56291556f, 5.10114861f, 4.14822006f, 5.73685646f, 5.73685646f,
                                                     5.73685646f, 5.73685646f, 5.73685646f, 5.73685646f, 5.73685646f,
                                                     5.73685646f, 5.73685646f, 5.73685646f, 2.56291556f };
constexpr std::array<float, numFilterSlots> tableB { 2.56291556f, 5.10114861f, 4.14822006f, 4.00962019f, 3.98860002f,
                                                     3.96228004f, 3.85121989f, 3.99974990f, 4.13044977f, 4.15668011f,
                                                     3.92228007f, 4.03266001f, 5.73685646f, 2.56291556f };

// Table C's inner entries are defined as doubles and rounded when the table is built.
std::array<float, numFilterSlots> makeTableC()
{
    std::array<float, numFilterSlots> t {};
    t[0] = 2.56291556f;
    t[1] = 5.10114861f;
    t[2] = (float) 2.563794846882484;
    // Slots 3 to 11 share one value; slots 0, 1, 12 and 13 hold the same floats as the matching
    // slots of tables A and B.
    for (int i = 3; i <= 11; ++i)
        t[(size_t) i] = (float) 3.5456467617869523;
    t[12] = 5.73685646f;
    t[13] = 2.56291556f;
    return t;
}
} // namespace

// These tables are declared const, so only the reading members apply and the values set here stay
// for the life of the process.
const QTable qTableA (tableA);
const QTable qTableB (tableB);
const QTable qTableC (makeTableC());
} // namespace Globals
