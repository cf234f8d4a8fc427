#include "app/app_setup.h"
#include "support/desktop_session.h"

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
    // Started again by a test to run the program in a process of its own (support/desktop_session.h).
    if (const int status = ruzi::test::runChildLifeIfAsked(); status >= 0)
        return status;
    return RUN_ALL_TESTS();
}
