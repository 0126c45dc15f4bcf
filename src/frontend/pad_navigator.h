#pragma once
#include <QAction>
#include <QPointer>
#include <array>

#include "shell/gamepad.h"

class QDialog;
class QMainWindow;
class QMenuBar;
class QWidget;

// The controller outside the game: the menus and the dialogs, worked as the
// keyboard works them. Guide (or Back with LB held, on a controller whose
// Guide the system keeps) opens the menu bar, in a window and in full
// screen, and closes every menu again; in a menu the d-pad and the left
// stick move, A chooses, B (or Back) closes one level. In a dialog the d-pad
// moves the focus (up and down change a number or a letter where the focus
// is on one), A presses, B (or Back) is Cancel, Start is OK. Keys go where the keyboard's
// would, so whatever the menus and dialogs do is what the keyboard does.
class PadNavigator {
  public:
    explicit PadNavigator(QMainWindow& window) : Window(window) {}

    // Where a reading goes.
    enum class Target { Game, Menus, Dialog, Elsewhere };
    Target Route() const;

    // Hands the reading to the menus or a dialog when one has it, and says
    // what is left of it for the game: nothing then, and afterwards none of
    // the buttons still held from there (the A that chose an item is no
    // click in the game).
    PadState Step(const PadState& reading);

  private:
    enum Direction { Up, Down, Left, Right, DirectionCount };
    void Directions(const PadState& now, std::array<bool, DirectionCount>& fire);
    void ToMenus(PadButton b);
    void MenuStep(Direction d);
    void ToDialog(QDialog& dialog, PadButton b);
    void DialogStep(QDialog& dialog, Direction d);
    void OpenOrCloseMenus();
    QWidget* MenuKeys() const;
    QMenuBar* TheBar() const;
    void StepAlongTheBar(int by);
    bool ToWaitingDialog(QDialog* dialog, const PadState& now);
    bool Pressed(const PadState& now, PadButton b) const;

    QMainWindow& Window;
    QPointer<QAction> Lit; // an item of the bar itself, lit for A to choose
    PadState Before;
    std::array<int, DirectionCount> Held{}; // readings each direction has been held
    std::array<bool, PadButtonCount> Masked{};
    bool WasGame = true;
};

// The dialog of the program's own the controller works now: the active
// one, or with no window manager (where none is ever active) one shown.
QDialog* PadDialog(const QMainWindow& window);
// Whether the game itself reads the controller: its window is the active
// one, or with no window manager it is shown and no dialog of its is.
bool GameReadsPad(const QMainWindow& window);
