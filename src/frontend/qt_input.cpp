/*
 * Translates Qt's key and mouse values into the game's own, with no state kept between calls.
 * VirtualKey and TypedCharacter answer separately for the same key: an arrow has a virtual-key
 * code but types nothing.
 */
#include "frontend/qt_input.h"

#include <QKeyEvent>

#include "platform/key_state.h"
#include "shell/door.h"

int ShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    int s = 0;
    // Flags add up: Shift held with the left button gives ssShift | ssLeft, and nothing held gives
    // 0.
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

bool ToButton(Qt::MouseButton b, MouseButton& out) {
    switch (b) {
    case Qt::LeftButton:
        out = MouseButton::Left;
        return true;
    case Qt::RightButton:
        out = MouseButton::Right;
        return true;
    case Qt::MiddleButton:
        out = MouseButton::Middle;
        return true;
    default:
        // out keeps its old value here, so test the result before using it.
        return false;
    }
}

int VirtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        return -1;
    }
}

char TypedCharacter(const QKeyEvent* e) {
    // Matched by key, not text: 27, 8 and 13 would fail the printable range below.
    switch (e->key()) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    QString text = e->text();
    // Empty for a bare Shift; two units for a character beyond U+FFFF.
    if (text.size() != 1)
        return 0;
    QChar c = text.front();
    // Printable ASCII only, so the cast loses nothing: Ctrl+A's 1 and é's 233 both give 0.
    if (c.unicode() < 32 || c.unicode() > 126)
        return 0;
    return static_cast<char>(c.unicode());
}
