#include <gtest/gtest.h>

#include "TestSupport.h"
#include "Editor/DesktopScale.h"
#include "Editor/PluginEditor.h"

TEST (DesktopScale, TheLargestWishOfTheDesktopWhereTheFrameworkDoesNotScale)
{
    struct Case
    {
        double framework;
        std::optional<double> dpi;
        const char *gdk, *qt;
        double expected;
    };
    const Case cases[] {
        { 1.0, {}, "", "", 1.0 }, // a plain desktop
        { 1.0, 96.0, "", "", 1.0 },
        { 1.0, 192.0, "", "", 2.0 }, // 200 % in the X resources
        { 1.0, 144.0, "", "", 1.5 },
        { 1.0, {}, "2", "", 2.0 },       // GTK's integer scale
        { 1.0, {}, "", "1.25", 1.25 },   // Qt's
        { 1.0, 192.0, "2", "", 2.0 },    // one wish said twice, not 4x
        { 2.0, 192.0, "2", "", 1.0 },    // the framework scales already
        { 1.0, 72.0, "0", "-3", 1.0 },   // never smaller than the base
        { 1.0, 1e9, "", "", 4.0 },       // nor absurdly large
        { 1.0, {}, "two", "1.5x", 1.0 }, // unreadable values count as unset
    };
    for (const auto& c : cases)
    {
        DesktopScale::Settings s;
        s.frameworkScale = c.framework;
        s.xftDpi = c.dpi;
        s.gdkScale = c.gdk;
        s.qtScaleFactor = c.qt;
        EXPECT_DOUBLE_EQ (DesktopScale::fromSettings (s), c.expected) << c.gdk << " " << c.qt << " " << c.dpi.value_or (0);
    }
}

TEST (DesktopScale, TheFirstOpenFollowsTheDesktopUntilTheHostGivesAScale)
{
    testsupport::TempFolder sandbox;
    const auto previousDocs = PlatformPaths::commonDocumentsFolder();
    PlatformPaths::setCommonDocumentsOverride (sandbox.file);
    setenv ("GDK_SCALE", "2", 1);
    {
        PluginProcessor processor;
        {
            PluginEditor editor (processor);
            EXPECT_EQ (editor.getWidth(), 2 * PluginEditor::defaultWidth);
            editor.setScaleFactor (1.0f); // what the wrappers pass when the host gives none
            EXPECT_EQ (editor.getWidth(), 2 * PluginEditor::defaultWidth);
            editor.setScaleFactor (1.5f); // the host's, instead of the desktop's
            EXPECT_EQ (editor.getWidth(), PluginEditor::defaultWidth);
            EXPECT_FLOAT_EQ (editor.getTransform().mat00, 1.5f);
        }
        // A size the user chose stays as it is.
        processor.extraValues().setWindowSize (1600, 456);
        PluginEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), 1600);
    }
    unsetenv ("GDK_SCALE");
    PlatformPaths::setCommonDocumentsOverride (previousDocs);
}
