#pragma once
// The one application object of a test program that shows windows, made at
// its first use and never destroyed: Qt's input devices must not be torn
// down by the exit handlers after it.
#include <QApplication>

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(qApp);
}
