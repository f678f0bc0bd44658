#include "Commands.h"
#include "CliError.h"
#include "Plugin/PluginProcessor.h"

#include <iostream>

// fb12 factory-presets FOLDER: writes the factory presets into a preset library
// folder (a package's shared copy, a user's library), never over an existing file.
int runFactoryPresets (const juce::StringArray& args)
{
    if (args.size() != 2)
        fail ("factory-presets needs one folder: fb12 factory-presets FOLDER");
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]);
    if (folder.existsAsFile())
        fail ("'" + folder.getFullPathName() + "' is a file, not a folder");
    if (! folder.isDirectory() && folder.createDirectory().failed())
        fail ("cannot create the folder '" + folder.getFullPathName() + "'");
    const auto result = FactoryPresets::installInto (folder, PluginProcessor::factoryPresetStates());
    if (result.error.isNotEmpty())
        fail (result.error);
    std::cout << "wrote " << result.written << " factory presets into " << folder.getFullPathName() << std::endl;
    return 0;
}
