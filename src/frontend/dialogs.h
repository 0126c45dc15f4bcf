#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class TAboutForm;
class TGamepadForm;
class TKeyForm;
class TManualWindow;

// The main window's dialogs and the manual's window of our own: one of each
// kind, made at its first use (and after its close box dropped it), shown in
// front and active. All are modeless and stay on top. They go with their
// owner: the dialogs are the window's children, and the manual, a window of
// its own on the desktop, is closed when the owner goes.
class WindowDialogs {
  public:
    explicit WindowDialogs(QWidget& owner) : Owner(owner) {}
    ~WindowDialogs();
    WindowDialogs(const WindowDialogs&) = delete;
    WindowDialogs& operator=(const WindowDialogs&) = delete;

    // Each returns the dialog shown.
    TAboutForm* ShowAbout();
    TKeyForm* ShowKeys();
    TGamepadForm* ShowGamepad();
    // Opens the manual, a file that is there: in the desktop's own viewer
    // when it has one, and where it has none, or it fails, in the window of
    // ours rather than not at all (unless the dialogs are gone by then).
    void OpenManual(const QString& file);
    void ShowManual(const QString& file);

    // The dialog of each kind there is now; nullptr before its first use and
    // once its close box has dropped it.
    TAboutForm* About() const;
    TKeyForm* Keys() const;
    TGamepadForm* Gamepad() const;
    TManualWindow* Manual() const;

  private:
    QWidget& Owner;
    QPointer<TAboutForm> AboutForm;
    QPointer<TKeyForm> KeyForm;
    QPointer<TGamepadForm> GamepadForm;
    QPointer<TManualWindow> ManualWindow;
    QObject Alive; // what waits on the desktop's viewer asks it whether they still are
};

// The borderless start-up picture; the caller deletes it when loading is done.
QWidget* ShowSplashScreen(QWidget* owner);
