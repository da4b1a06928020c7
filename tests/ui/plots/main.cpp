// The user-interface tests run headless: the platform is set before the application
// object exists, also when the test runner lists the tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>

#include "ui/common/fonts.h"

int main(int argc, char** argv) {
    // The tests read the programs' own language, Chinese: the C locale gives it to the
    // programs they start, whatever the machine's locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
