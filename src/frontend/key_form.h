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
    // The close box drops the dialog altogether: it waits to be deleted, and
    // the next "Redefine &Keys" makes a fresh one.
    bool Dropped() const { return DroppedByCloseBox; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FieldChanged(QLineEdit* field);
    void StoreLetters();

    bool DroppedByCloseBox = false;
};
