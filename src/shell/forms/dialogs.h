#pragma once
class QWidget;

// The main window's dialogs; each is created at its first use and owned by
// the main window. All are modeless and stay on top.
void ShowAboutForm(QWidget* owner);
void ShowKeyForm(QWidget* owner);
// The borderless start-up picture; the caller deletes it when loading is done.
QWidget* ShowSplashScreen(QWidget* owner);
