#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// "About Vantor": the version, its date, the credits and the notice on
// distribution, and "O&K", which hides it. Modeless, on top, no title-bar
// buttons.
class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutForm(QWidget* owner);

    QLabel* VersionLabel = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* CreditsLabel = nullptr;
    QPushButton* OKButton = nullptr;
};

// The credits and notice: "doc\about.txt" when there is one, else our own.
QString AboutText();
