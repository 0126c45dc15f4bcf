#pragma once
#include <QPointer>
#include <QWidget>

// The title bar of the key and About dialogs: a close box and the system
// menu, nothing to minimise or maximise. Without the customising flag the
// desktop is told every button is wanted.
constexpr Qt::WindowFlags DialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                        Qt::MSWindowsFixedSizeDialogHint;

// The main window's dialogs; each is created at its first use and owned by
// the main window. All are modeless and stay on top.
QWidget* ShowAboutForm(QWidget* owner); // returns the dialog shown
QWidget* ShowKeyForm(QWidget* owner);
// The borderless start-up picture; the caller deletes it when loading is done.
QWidget* ShowSplashScreen(QWidget* owner);

// Shows the one dialog of its kind, in front and active: made when there is
// none, at its first use or after its close box dropped it.
template <typename Dialog> Dialog* ShowOneDialog(QPointer<Dialog>& one, QWidget* owner) {
    if (!one)
        one = new Dialog(owner);
    one->show();
    one->raise();
    one->activateWindow();
    return one;
}
