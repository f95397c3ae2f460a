#include "platform/ui/PaintThreads.h"
#include "platform/ui/ScreenFit.h"
#include "shell/Application.h"
#include "shell/Ui.h"
#include "tests/support/TestScopes.h"
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs the program at build time, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's application object, with its guard against running out of memory.
    velmo::shell::Application app(argc, argv);
    // No test reads or writes the user's own settings, whichever runs first.
    QStandardPaths::setTestModeEnabled(true);
    velmo::shell::InstallWindowConventions();   // as the program does
    velmo::FitDialogsToScreen(app);
    velmo::KeepPaintThreads();                   // so does Qt's painting
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new velmo::fixtures::ProcessStatePerTest);
    return RUN_ALL_TESTS();
}
