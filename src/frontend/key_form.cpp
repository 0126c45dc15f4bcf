#include "frontend/key_form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "frontend/dialog_flags.h"
#include "shell/settings.h"

namespace {
struct FieldPlace {
    const char* Label;
    const char* Name;
    int LabelX, FieldX, Y;
};
// In the order of the actions; the tab order differs and is set below.
constexpr FieldPlace Places[8] = {
    {"Absorb", "AbsorbText", 24, 120, 56},      {"Create Block", "BlockText", 24, 120, 24},
    {"Create Tree", "TreeText", 24, 120, 88},   {"Create robot husk", "RobotText", 24, 120, 120},
    {"Teleport", "TeleportText", 224, 328, 24}, {"Jump Hyperspace", "HyperText", 224, 328, 56},
    {"Look enemy", "LookText", 224, 328, 120},  {"Fast turn", "TurnText", 224, 328, 88},
};
// Actions in tab order: block, absorb, tree, robot, teleport, hyperspace,
// turn, look.
constexpr int TabOrder[8] = {1, 0, 2, 3, 4, 5, 7, 6};

QChar UpperCase(QChar c) {
    return c.unicode() < 128 ? QChar(::UpperCase(static_cast<char>(c.unicode()))) : c;
}

void CentreOnScreen(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

QPushButton* MakeButton(QWidget* parent, const char* caption, const char* name, int x) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(x, 160, 57, 25);
    // Enter must not close the dialog: neither button is a default.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
} // namespace

TKeyForm::TKeyForm(QWidget* owner) : QDialog(owner, DialogFlags) {
    setWindowTitle("Key redefinition");
    setObjectName("KeyForm");
    setModal(false);
    setFixedSize(393, 193);
    // The labels were placed for a small dialog font; the desktop's usual
    // one would run "Create robot husk" into its field.
    QFont small = font();
    small.setPixelSize(11);
    small.setStretch(QFont::SemiCondensed);
    setFont(small);
    for (int i = 0; i < 8; ++i) {
        const FieldPlace& p = Places[i];
        auto* label = new QLabel(p.Label, this);
        label->move(p.LabelX, p.Y);
        auto* field = new QLineEdit(this);
        field->setObjectName(p.Name);
        field->setGeometry(p.FieldX, p.Y, 33, 17);
        field->setMaxLength(1);
        connect(field, &QLineEdit::textChanged, this, [this, field] { FieldChanged(field); });
        Fields[i] = field;
    }
    CancelButton = MakeButton(this, "&Cancel", "CancelButton", 8);
    OKButton = MakeButton(this, "O&K", "OKButton", 328);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        StoreLetters();
        hide();
    });
    QWidget* previous = Fields[TabOrder[0]];
    for (int i = 1; i < 8; ++i) {
        setTabOrder(previous, Fields[TabOrder[i]]);
        previous = Fields[TabOrder[i]];
    }
    setTabOrder(previous, CancelButton);
    setTabOrder(CancelButton, OKButton);
    CentreOnScreen(this);
}

void TKeyForm::showEvent(QShowEvent* event) {
    for (int i = 0; i < 8; ++i)
        Fields[i]->setText(QString(QChar(Settings.ActionKeys[i])));
    Fields[TabOrder[0]]->setFocus();
    QDialog::showEvent(event);
}

void TKeyForm::closeEvent(QCloseEvent* event) {
    // The close box drops the dialog altogether; the next "Redefine Keys"
    // builds a new one.
    event->accept();
    DroppedByCloseBox = true;
    deleteLater();
}

void TKeyForm::FieldChanged(QLineEdit* field) {
    QString t = field->text().trimmed();
    QString letter = t.isEmpty() ? QString() : QString(UpperCase(t.front()));
    if (letter != field->text())
        field->setText(letter);
}

void TKeyForm::StoreLetters() {
    for (int i = 0; i < 8; ++i) {
        QString t = Fields[i]->text();
        // The same rule as the settings file's: a field whose character no
        // key types counts as empty.
        char letter = 0;
        if (!t.isEmpty() && ActionKeyLetter(t.front().unicode(), letter))
            SetActionKey(i, letter);
    }
}
