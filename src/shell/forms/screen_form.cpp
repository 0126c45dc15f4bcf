#include "shell/forms/screen_form.h"

#include <QApplication>

int RunVantor(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantor");
    return 0;
}
