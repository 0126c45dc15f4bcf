/*
 * Holds the current window of each kind in a QPointer, which turns null by itself when Qt deletes
 * the object, so a window closed or deleted elsewhere leaves no dangling pointer. ShowOne makes or
 * reuses a dialog and brings it to the front. OpenManual hands the manual to xdg-open in a
 * separate process and falls back to ShowManual; that answer arrives later, through signals.
 */
#include "frontend/dialogs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "frontend/about_form.h"
#include "frontend/gamepad_form.h"
#include "frontend/key_form.h"
#include "frontend/manual_window.h"

namespace {
// Settled at compile time: a dialog type with a Dropped() of its own is asked, one without it
// never counts as dropped.
template <typename Dialog> bool Dropped(const Dialog& dialog) {
    if constexpr (requires { dialog.Dropped(); })
        return dialog.Dropped();
    return false;
}

// Made when there is none, or the one there is waits to be deleted.
template <typename Dialog> Dialog* ShowOne(QPointer<Dialog>& one, QWidget& owner) {
    if (!one || Dropped(*one))
        one = new Dialog(&owner);
    one->show();
    one->raise();
    one->activateWindow();
    return one;
}

template <typename Dialog> Dialog* Kept(const QPointer<Dialog>& one) {
    return one && !Dropped(*one) ? one.data() : nullptr;
}
} // namespace

WindowDialogs::~WindowDialogs() {
    delete ManualWindow; // not the window's child, so not deleted with it
    // A dialog the owner has already deleted is null here, and deleting null does nothing.
    delete GamepadForm;
    delete KeyForm;
    delete AboutForm;
}

TAboutForm* WindowDialogs::ShowAbout() {
    return ShowOne(AboutForm, Owner);
}

TKeyForm* WindowDialogs::ShowKeys() {
    return ShowOne(KeyForm, Owner);
}

TGamepadForm* WindowDialogs::ShowGamepad() {
    return ShowOne(GamepadForm, Owner);
}

TAboutForm* WindowDialogs::About() const {
    return AboutForm;
}

TKeyForm* WindowDialogs::Keys() const {
    return Kept(KeyForm);
}

TGamepadForm* WindowDialogs::Gamepad() const {
    return Kept(GamepadForm);
}

TManualWindow* WindowDialogs::Manual() const {
    return ManualWindow;
}

void WindowDialogs::ShowManual(const QString& file) {
    if (!ManualWindow)
        ManualWindow = new TManualWindow(file);
    else
        ManualWindow->setSource(QUrl::fromLocalFile(file));
    ManualWindow->show();
    ManualWindow->raise();
    ManualWindow->activateWindow();
}

void WindowDialogs::OpenManual(const QString& file) {
    QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty())
        return ShowManual(file);
    auto* process = new QProcess; // not the window's: closing the game must not close the viewer
    // Turns null when the member Alive is destroyed. The process can outlive this object, so
    // fallBack tests the pointer before it touches anything of ours.
    QPointer<QObject> alive(&Alive);
    auto fallBack = [this, alive, file, process](bool failed) {
        // Deleted later, not at once, because this runs inside a signal of the process itself.
        process->deleteLater();
        if (failed && alive)
            ShowManual(file);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [fallBack](int code, QProcess::ExitStatus status) {
                         fallBack(status != QProcess::NormalExit || code != 0);
                     });
    // A process that never started sends no finished signal, so it is handled here. Other errors
    // are passed over: a crash also sends finished, and fallBack would run twice.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [fallBack](QProcess::ProcessError e) {
                         if (e == QProcess::FailedToStart)
                             fallBack(true);
                     });
    process->start(opener, {QUrl::fromLocalFile(file).toString()});
}
