#include <gtest/gtest.h>

#include <cstdlib>

#include <QCoreApplication>

int main(int argc, char** argv) {
    // The tests read the programs' own language, Chinese: the C locale gives it to the
    // programs they start, whatever the machine's locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    // The simulator runs as a child process watched from a Qt event loop.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
