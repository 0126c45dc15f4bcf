/*
 * Translates Qt's key, mouse and focus events into the game's input events and posts them. Handle
 * sorts by event type, and its result tells the caller whether the event is used up. Keys are
 * offered to the menus first and reach the game only if left over; mouse positions are converted
 * to device pixels by the view.
 */
#include "frontend/window_input.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "frontend/frame_view.h"
#include "frontend/game_calls.h"
#include "frontend/gamepad_poll.h"
#include "frontend/menu_bar.h"
#include "frontend/qt_input.h"
#include "shell/door.h"

WindowInput::WindowInput(FrameView& view, GameCalls& calls, MenuBar& menus, GamepadPoll& pad)
    : View(view), Calls(calls), Menus(menus), Pad(pad) {}

// A key of the window (full screen, the menus) or one for the game: its
// polled state, and the character it types unless a sequence is running.
void WindowInput::HandleKey(QKeyEvent* e) {
    if (Menus.HandleWindowKey(e))
        return;
    bool down = e->type() == QEvent::KeyPress;
    int vk = VirtualKey(e->key());
    // Repeats are dropped here because the key is already down, but not below: a press with three
    // repeats posts one polled press and up to four typed characters.
    if (vk >= 0 && !e->isAutoRepeat())
        Calls.Guarded([vk, down] { PostEvent(InputEvent::PolledKey(vk, down)); });
    if (down) {
        if (char c = TypedCharacter(e))
            Calls.Guarded([c] { PostEvent(InputEvent::Typed(c)); });
    }
}

void WindowInput::HandleButton(QMouseEvent* e) {
    MouseButton b;
    const bool release = e->type() == QEvent::MouseButtonRelease;
    // A button the game has no counterpart for posts nothing, though Handle still reports it as
    // taken.
    if (!ToButton(e->button(), b))
        return;
    QPoint p = View.DevicePoint(e->position());
    int shift = ShiftState(e->modifiers(), e->buttons());
    if (release) {
        Calls.Guarded([&] { PostEvent(InputEvent::Release(b, shift, p.x(), p.y())); });
    } else {
        // Qt sends a double click in place of the second press, so it has to be posted as a press
        // too, or the release after it would have no partner.
        if (e->type() == QEvent::MouseButtonDblClick)
            shift |= ssDouble;
        Calls.Guarded([&] { PostEvent(InputEvent::Press(b, shift, p.x(), p.y())); });
    }
}

bool WindowInput::HandleMove(QMouseEvent* e) {
    QPoint p = View.DevicePoint(e->position());
    // The pad gets the position on the desktop, the game the one within the view.
    Pad.NoteMouseMoved(e->globalPosition().toPoint());
    Calls.Guarded([&] {
        PostEvent(InputEvent::Move(ShiftState(e->modifiers(), e->buttons()), p.x(), p.y()));
    });
    return true;
}

bool WindowInput::Handle(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        HandleKey(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::MouseMove:
        return HandleMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        Menus.Disarm();
        HandleButton(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        HandleButton(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::ShortcutOverride: // Alt with a letter: a mnemonic, not Alt alone
        Menus.NoteShortcut(static_cast<QKeyEvent*>(event)->key());
        // Only noted: the event stays unhandled, so Qt goes on to look for a matching shortcut.
        return false;
    case QEvent::FocusOut:
        Menus.Disarm();
        PostEvent(InputEvent::AllKeysUp()); // a key released in another window must not stay held
        return false;
    default:
        return false;
    }
}
