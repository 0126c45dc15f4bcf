#pragma once
#include <QDialog>
#include <array>

#include "shell/gamepad.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The controller dialog, like the key dialog: the button of each action,
// the stick's dead zone, the pointer's speed and the rumble, loaded from the settings
// whenever it is shown and stored back only by "O&K". A field's button is
// pressed, then the controller's button that is to be the action's. It is
// modeless; while it is the active window the controller works it and not
// the game.
class TGamepadForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGamepadForm(QWidget* owner);

    // In the order of the actions: absorb, block, tree, robot, teleport,
    // hyperspace, look, turn.
    std::array<QPushButton*, ActionCount> Fields{};
    QSpinBox* DeadZone = nullptr;
    QSpinBox* PointerSpeed = nullptr;
    QCheckBox* Rumble = nullptr;
    QLabel* Status = nullptr;
    QLabel* Note = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* DefaultsButton = nullptr;

    // A controller button went down while the dialog is active: it becomes
    // the button of the field waiting for one.
    void ControllerPressed(PadButton b);
    // The field waiting for a button, -1 none.
    int Waiting() const { return WaitingField; }
    // The controllers as the device sees them now.
    void RefreshStatus();
    // The close box drops the dialog altogether, as the key dialog's does.
    bool Dropped() const { return DroppedByCloseBox; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Load(const GamepadSettings& s);
    void Wait(int field);
    void ShowField(int field);
    void Store();

    std::array<PadButton, ActionCount> Chosen{};
    int WaitingField = -1;
    bool DroppedByCloseBox = false;
};
