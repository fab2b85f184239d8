// Test runner: a real QApplication on the offscreen platform, with the program's 8-point font.
#include "app/program.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sq::ApplyProgramFont();
    sq::ApplyProgramIcon();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
