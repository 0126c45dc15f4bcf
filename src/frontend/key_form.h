#pragma once
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

// The key redefinition dialog: one single-letter field per action, loaded
// from ActionKeys whenever it is shown and stored back only by "O&K". It is
// modeless, so the game runs on behind it; what is typed into it stays in it.
class TKeyForm : public QDialog {
    Q_OBJECT
  public:
    explicit TKeyForm(QWidget* owner);

    // In the order of the actions: absorb, block, tree, robot, teleport,
    // hyperspace, look, turn.
    std::array<QLineEdit*, 8> Fields{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FieldChanged(QLineEdit* field);
    void StoreLetters();
};

// The dialog "Redefine &Keys" shows: created when there is none, so that
// after its close box the next one is a fresh dialog.
TKeyForm* CurrentKeyForm();
