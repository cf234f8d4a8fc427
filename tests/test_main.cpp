#include "app/app_setup.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Off screen unless a platform is named (xcb under a virtual X server, for the pictures).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ruzi::setUpApplication();  // as the program does at start-up
    return RUN_ALL_TESTS();
}
