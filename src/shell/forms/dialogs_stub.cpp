#include "shell/forms/dialogs.h"

// Stubs until the dialogs land.
void ShowAboutForm(QWidget*) {}
void ShowKeyForm(QWidget*) {}
QWidget* ShowSplashScreen(QWidget*) { return nullptr; }
