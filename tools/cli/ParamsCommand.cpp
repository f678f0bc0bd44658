/*
 * Prints one tab-separated line for each parameter table entry. Each line holds a 1-based index,
 * the id, the name, then the minimum, maximum and default as numbers, the default as display text,
 * and the unit, range and default in typed form. The command takes no arguments: anything after
 * the command word is refused.
 */
#include "Commands.h"
#include "CliError.h"
#include "Base/ParameterTable.h"
#include "Plugin/PluginProcessor.h"
#include "TypedParameters.h"

#include <iostream>

int runParams (const juce::StringArray& args)
{
    if (args.size() > 1)
        fail ("params takes no arguments, got '" + args[1] + "'");

    int index = 1;
    for (const auto& info : parameterTable())
    {
        std::cout << index++ << '\t' << std::string (info.id) << '\t' << info.name << '\t'
                  << juce::String (info.minimum).toStdString() << '\t' << juce::String (info.maximum).toStdString() << '\t'
                  << juce::String (info.defaultValue).toStdString() << '\t'
                  << parameterValueToText (info.textRule, info.defaultValue).toStdString() << '\t'
                  // As typed with --set NAME=VALUE: the unit or words, the range, the default.
                  << TypedParameters::unitOf (info).toStdString() << '\t' << TypedParameters::rangeOf (info).toStdString() << '\t'
                  << TypedParameters::typedDefault (info).toStdString() << '\n';
    }
    return 0;
}
