#include "frontend/screen_form.h"

#include <QCloseEvent>
#include <QMenu>
#include <QTimer>

#include "frontend/dialogs.h"
#include "frontend/frame_view.h"
#include "shell/door.h"
#include "shell/screen_state.h"

TScreenForm::TScreenForm(WindowOptions options)
    : Frame(new FrameView(this)), Messages(*this, options.ModalMessages),
      HostSide({*this, *Frame, Messages, Calls, Placer, Menus, Timers, Boxes}, options) {
    setWindowTitle("Vantor v1.09");
    setGeometry(150, 78, 395, 332);
    setCentralWidget(Frame);
    Frame->installEventFilter(this);
    QWidget* splash = nullptr;
    try {
        RunStartup({[&] {
                        Menus.Build();
                        Timers.Build();
                        splash = ShowSplashScreen(this);
                    },
                    [&] {
                        delete splash;
                        splash = nullptr;
                    }});
    } catch (...) {
        delete splash; // still up when the loading failed; gone when the settings did
        throw;         // the host goes with the window that never finished
    }
    Started = true;
    Timers.Start();
    Pad.Start();
}

TScreenForm::~TScreenForm() = default;

// The client area's events go to the game; a menu's keys may close the
// menus; a menu or a dialog gone gives the keys back to the game.
bool TScreenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame && Input.Handle(event))
        return true;
    if (qobject_cast<QMenu*>(watched) && Menus.HandleOpenMenuKey(event))
        return true;
    if (watched != Frame && event->type() == QEvent::Hide)
        QTimer::singleShot(0, this, [this] { Menus.ReturnKeysToGame(); }); // a dialog went away
    return QMainWindow::eventFilter(watched, event);
}

void TScreenForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!Placer.NoteShown())
        return;
    Calls.Guarded([] { OnFirstShow(); });
    Frame->setFocus();
}

void TScreenForm::closeEvent(QCloseEvent* event) {
    Calls.Guarded([] { OnWindowClose(); });
    event->accept();
}

void TScreenForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (Started)
        Calls.Guarded([] { PostEvent(InputEvent::Resized()); });
}
