// Test entry point: the framework's message manager for components and timers, and
// every shared folder (the desktop's cache and settings included) redirected into a
// temporary directory.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        sandbox = std::make_unique<juce::TemporaryFile> (juce::String(), 0);
        root = sandbox->getFile();
        root.createDirectory();
        // The desktop's per-user cache and settings too: the framework asks the
        // desktop's settings tool for the theme, which writes a cache file there.
        for (auto [variable, folder] : { std::pair { "XDG_CACHE_HOME", "cache" }, { "XDG_CONFIG_HOME", "config" } })
        {
            const auto dir = root.getChildFile (folder);
            dir.createDirectory();
            setenv (variable, dir.getFullPathName().toRawUTF8(), 1);
        }
        // No display, ever: with DISPLAY unset the framework tries ":0", where a test
        // running beside this one may have started an X server (with a scale of its own).
        // The desktop's scale settings are unset too.
        setenv ("DISPLAY", "fb12-tests-have-no-display:0", 1);
        for (auto* variable : { "GDK_SCALE", "QT_SCALE_FACTOR" })
            unsetenv (variable);
        juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        testsupport::setSandbox (root);
    }

    void TearDown() override
    {
        root.deleteRecursively();
        sandbox.reset();
        juceInit.reset();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
    std::unique_ptr<juce::TemporaryFile> sandbox;
    juce::File root;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
