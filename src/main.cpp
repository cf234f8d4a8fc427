/*
 * Creates the application with a 9-point font, sets it up, and returns the program's result.
 */
#include "app/app_setup.h"
#include "app/startup.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    ruzi::setUpApplication();
    return ruzi::runProgram();
}
