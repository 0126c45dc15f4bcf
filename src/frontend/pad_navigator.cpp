#include "frontend/pad_navigator.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "frontend/gamepad_form.h"
#include "frontend/window_manager.h"

namespace {
// A direction held goes on stepping, as a held key repeats: after this many
// readings of 30 ms, then every few.
constexpr int RepeatAfter = 12, RepeatEvery = 5;
// How far the left stick is pushed to step.
constexpr int StickStep = 16384;
// The letters a key field steps through, in the keyboard's order of rows.
constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

void SendKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!to)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &release);
}

QMenu* OpenMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The bar whose item is highlighted with no menu open under it (an item
// of the bar itself, Pause or Help): the keys are its.
QMenuBar* ActiveBar(const QMainWindow& window) {
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        if (bar->isVisible() && bar->activeAction())
            return bar;
    return nullptr;
}

// A single-letter field's next or previous letter.
void StepLetter(QLineEdit* field, int by) {
    const int n = static_cast<int>(sizeof Letters) - 1;
    QString text = field->text();
    int at = text.isEmpty() ? -1 : static_cast<int>(std::string(Letters).find(text[0].toLatin1()));
    int next = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    field->setText(QString(QChar(Letters[next])));
}

QPushButton* Button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(name);
}

bool NoneActive() {
    return QApplication::activeWindow() == nullptr && !WindowManagerRunning();
}
} // namespace

QDialog* PadDialog(const QMainWindow& window) {
    if (auto* active = qobject_cast<QDialog*>(QApplication::activeWindow()))
        return active->parentWidget() == &window ? active : nullptr;
    if (!NoneActive())
        return nullptr;
    // Nothing is ever active without a window manager: a dialog shown
    // stands in front of the game, and takes the controller.
    for (QObject* child : window.children())
        if (auto* d = qobject_cast<QDialog*>(child); d && d->isVisible())
            return d;
    return nullptr;
}

bool GameReadsPad(const QMainWindow& window) {
    if (QApplication::activeWindow() == &window)
        return true;
    return NoneActive() && window.isVisible() && !PadDialog(window);
}

// Where the menus' keys go: the open menu, else the bar with an item lit.
QWidget* PadNavigator::MenuKeys() const {
    if (QMenu* menu = OpenMenu())
        return menu;
    return ActiveBar(Window);
}

PadNavigator::Target PadNavigator::Route() const {
    if (MenuKeys() || Lit)
        return Target::Menus;
    if (PadDialog(Window))
        return Target::Dialog;
    return GameReadsPad(Window) ? Target::Game : Target::Elsewhere;
}

bool PadNavigator::Pressed(const PadState& now, PadButton b) const {
    return now.Held(b) && !Before.Held(b);
}

// The d-pad and the left stick as four directions, each stepping once when
// pushed and again while held.
void PadNavigator::Directions(const PadState& now, std::array<bool, DirectionCount>& fire) {
    const std::array<bool, DirectionCount> held = {
        now.Held(PadButton::DpadUp) || now.LeftY <= -StickStep,
        now.Held(PadButton::DpadDown) || now.LeftY >= StickStep,
        now.Held(PadButton::DpadLeft) || now.LeftX <= -StickStep,
        now.Held(PadButton::DpadRight) || now.LeftX >= StickStep,
    };
    for (int d = 0; d < DirectionCount; ++d) {
        const size_t i = static_cast<size_t>(d);
        Held[i] = held[i] ? Held[i] + 1 : 0;
        fire[i] =
            Held[i] == 1 || (Held[i] > RepeatAfter && (Held[i] - RepeatAfter) % RepeatEvery == 0);
    }
}

// Guide, in a window and in full screen: what F10 does.
void PadNavigator::OpenOrCloseMenus() {
    if (Lit) {
        Lit = nullptr;
        return TheBar()->setActiveAction(nullptr);
    }
    if (QMenu* menu = OpenMenu())
        return SendKey(menu, Qt::Key_F10);
    if (QMenuBar* bar = ActiveBar(Window))
        return SendKey(bar, Qt::Key_Escape);
    if (QWidget* focus = Window.focusWidget())
        return SendKey(focus, Qt::Key_F10);
    SendKey(Window.centralWidget(), Qt::Key_F10);
}

// The bar the menus hang from: the window's, or in full screen the one
// laid over the picture.
QMenuBar* PadNavigator::TheBar() const {
    if (Window.menuBar()->isVisible())
        return Window.menuBar();
    QMenuBar* overlay = Window.findChild<QMenuBar*>("BarOverlay");
    return overlay ? overlay : Window.menuBar();
}

// Left and right along the bar reach its own items too (Pause, Help), which
// open no menu: the navigator keeps such an item lit for A to choose, as the
// menus give the keys back once the last one has closed.
void PadNavigator::MenuStep(Direction d) {
    static constexpr int Keys[DirectionCount] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                                                 Qt::Key_Right};
    if (Lit)
        return d == Left || d == Right ? StepAlongTheBar(d == Right ? 1 : -1) : void();
    SendKey(MenuKeys(), Keys[d]);
    QMenuBar* bar = TheBar();
    if (!OpenMenu() && bar->activeAction() && !bar->activeAction()->menu())
        Lit = bar->activeAction();
}

void PadNavigator::StepAlongTheBar(int by) {
    QMenuBar* bar = TheBar();
    QList<QAction*> items = bar->actions();
    const int n = static_cast<int>(items.size());
    const int at = static_cast<int>(items.indexOf(Lit.data()));
    if (n == 0 || at < 0)
        return;
    QAction* next = items[((at + by) % n + n) % n];
    if (!next->menu()) {
        Lit = next;
        bar->setActiveAction(next);
        return;
    }
    // A menu: opened as F10 opens the first, then along to it.
    Lit = nullptr;
    OpenOrCloseMenus();
    for (int i = 0; i < n && OpenMenu() && OpenMenu()->menuAction() != next; ++i)
        SendKey(OpenMenu(), Qt::Key_Right);
}

void PadNavigator::ToMenus(PadButton b) {
    if (QAction* lit = Lit) {
        Lit = nullptr;
        TheBar()->setActiveAction(nullptr);
        if (b == PadButton::A && lit->isEnabled())
            lit->trigger();
        return;
    }
    if (b == PadButton::A)
        SendKey(MenuKeys(), Qt::Key_Return);
    else if (b == PadButton::B || b == PadButton::Back)
        SendKey(MenuKeys(), Qt::Key_Escape);
}

// Up and down change what the focus is on where that is a number or a
// letter; otherwise every direction moves the focus, as Tab and Shift+Tab.
void PadNavigator::DialogStep(QDialog& dialog, Direction d) {
    QWidget* focus = dialog.focusWidget();
    const bool vertical = d == Up || d == Down;
    if (vertical) {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
            return SendKey(spin, d == Up ? Qt::Key_Up : Qt::Key_Down);
        if (auto* field = qobject_cast<QLineEdit*>(focus); field && field->maxLength() == 1)
            return StepLetter(field, d == Up ? -1 : 1);
    }
    const bool next = d == Down || d == Right;
    SendKey(focus ? focus : &dialog, next ? Qt::Key_Tab : Qt::Key_Backtab,
            next ? Qt::NoModifier : Qt::ShiftModifier);
}

void PadNavigator::ToDialog(QDialog& dialog, PadButton b) {
    QAbstractButton* target = nullptr;
    if (b == PadButton::A)
        target = qobject_cast<QAbstractButton*>(dialog.focusWidget());
    else if (b == PadButton::B || b == PadButton::Back)
        target = Button(dialog, "CancelButton") ? Button(dialog, "CancelButton")
                                                : Button(dialog, "OKButton");
    else if (b == PadButton::Start)
        target = Button(dialog, "OKButton");
    if (target && target->isEnabled())
        target->click();
}

// The gamepad dialog waiting for a button takes the next one for its
// action (Back: it keeps the one it had, as Escape does).
bool PadNavigator::ToWaitingDialog(QDialog* dialog, const PadState& now) {
    auto* form = qobject_cast<TGamepadForm*>(dialog);
    if (!form || form->Waiting() < 0)
        return false;
    for (int b = 0; b < PadButtonCount; ++b) {
        if (!Pressed(now, static_cast<PadButton>(b)))
            continue;
        form->ControllerPressed(static_cast<PadButton>(b));
        if (static_cast<PadButton>(b) == PadButton::Back && form->Waiting() >= 0)
            SendKey(form, Qt::Key_Escape);
    }
    return true;
}

PadState PadNavigator::Step(const PadState& now) {
    const Target route = Route();
    std::array<bool, DirectionCount> fire{};
    Directions(now, fire);
    QDialog* dialog = route == Target::Dialog ? PadDialog(Window) : nullptr;
    if (ToWaitingDialog(dialog, now)) {
        // the buttons were the dialog's choice, not its navigation
    } else if (route != Target::Elsewhere &&
               (Pressed(now, PadButton::Guide) ||
                (Pressed(now, PadButton::Back) && now.Held(PadButton::LeftShoulder)))) {
        OpenOrCloseMenus();
    } else if (route == Target::Menus) {
        for (int d = 0; d < DirectionCount; ++d)
            if (fire[static_cast<size_t>(d)])
                MenuStep(static_cast<Direction>(d));
        for (PadButton b : {PadButton::A, PadButton::B, PadButton::Back})
            if (Pressed(now, b))
                ToMenus(b);
    } else if (dialog) {
        for (int d = 0; d < DirectionCount; ++d)
            if (fire[static_cast<size_t>(d)])
                DialogStep(*dialog, static_cast<Direction>(d));
        for (PadButton b : {PadButton::A, PadButton::B, PadButton::Back, PadButton::Start})
            if (Pressed(now, b))
                ToDialog(*dialog, b);
    }
    if (OpenMenu())
        Lit = nullptr;
    else if (Lit && TheBar()->activeAction() != Lit)
        TheBar()->setActiveAction(Lit); // the menus' closing put the light out
    Before = now;
    // The game gets the reading once it has the controller again, without
    // what is still held from elsewhere until it is let go.
    const bool game = Route() == Target::Game && route == Target::Game;
    PadState left = now;
    for (size_t b = 0; b < Masked.size(); ++b) {
        Masked[b] = now.Buttons[b] && (Masked[b] || !game || !WasGame);
        left.Buttons[b] = now.Buttons[b] && !Masked[b];
    }
    WasGame = game;
    return game ? left : PadState{};
}
