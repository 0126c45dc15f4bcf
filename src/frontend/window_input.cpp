#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "frontend/frame_view.h"
#include "frontend/qt_input.h"
#include "frontend/screen_form.h"
#include "shell/door.h"

bool TScreenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame && HandleInput(event))
        return true;
    if (qobject_cast<QMenu*>(watched) && HandleOpenMenuKey(event))
        return true;
    if (watched != Frame && event->type() == QEvent::Hide)
        QTimer::singleShot(0, this, [this] { ReturnKeysToGame(); }); // a dialog went away
    return QMainWindow::eventFilter(watched, event);
}

// A key of the window (full screen, the menus) or one for the game: its
// polled state, and the character it types unless a sequence is running.
void TScreenForm::HandleKey(QKeyEvent* e) {
    if (HandleWindowKey(e))
        return;
    bool down = e->type() == QEvent::KeyPress;
    int vk = VirtualKey(e->key());
    if (vk >= 0 && !e->isAutoRepeat())
        Guarded([vk, down] { PostEvent(InputEvent::PolledKey(vk, down)); });
    if (down && !Busy) {
        if (char c = TypedCharacter(e)) {
            ++Busy;
            Guarded([c] { PostEvent(InputEvent::Typed(c)); });
            --Busy;
        }
    }
}

void TScreenForm::HandleButton(QMouseEvent* e) {
    MouseButton b;
    const bool release = e->type() == QEvent::MouseButtonRelease;
    // A press during a sequence is no click; its release still lets go.
    if (!ToButton(e->button(), b) || (Busy && !release))
        return;
    QPoint p = Frame->DevicePoint(e->position());
    int shift = ShiftState(e->modifiers(), e->buttons());
    ++Busy;
    if (release) {
        Guarded([&] { PostEvent(InputEvent::Release(b, shift, p.x(), p.y())); });
    } else {
        if (e->type() == QEvent::MouseButtonDblClick)
            shift |= ssDouble;
        Guarded([&] { PostEvent(InputEvent::Press(b, shift, p.x(), p.y())); });
    }
    --Busy;
}

// What the client area hears from the desktop, handed to the game; true for
// what the game took.
bool TScreenForm::HandleInput(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        HandleKey(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        QPoint p = Frame->DevicePoint(e->position());
        NoteMouseMoved(e->globalPosition().toPoint());
        Guarded([&] {
            PostEvent(InputEvent::Move(ShiftState(e->modifiers(), e->buttons()), p.x(), p.y()));
        });
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        HandleButton(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::ShortcutOverride: // Alt with a letter: a mnemonic, not Alt alone
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            AltAlone = false;
        return false;
    case QEvent::FocusOut:
        PostEvent(InputEvent::AllKeysUp()); // a key released in another window must not stay held
        return false;
    default:
        return false;
    }
}
