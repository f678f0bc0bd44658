// Test entry point: the framework's message manager for components and timers, and
// every shared folder redirected into a temporary directory.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        sandbox = std::make_unique<juce::TemporaryFile> (juce::String(), 0);
        root = sandbox->getFile();
        root.createDirectory();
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
