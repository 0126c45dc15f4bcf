/*
 * Lets the player choose which controller button drives each action, along with dead zone, pointer
 * speed and rumble. Edits live in Chosen and in the widgets; showing the dialog fills them from
 * the global Gamepad settings, and only Store hands them back. WaitingField links the two halves
 * of an assignment: Wait sets it on a click, and ControllerPressed, called from outside with the
 * next button, uses it up. Places, Fields and Chosen share the action index, so their order must
 * agree.
 */
#include "frontend/gamepad_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include "frontend/dialog_flags.h"
#include "frontend/sdl_gamepad.h"

namespace {
// Y is the top of the button; the constructor sets the label 4 pixels lower to line up with the
// button's text.
struct FieldPlace {
    const char* Label;
    const char* Name;
    int LabelX, FieldX, Y;
};
// In the order of the actions, placed as in the key dialog.
constexpr FieldPlace Places[ActionCount] = {
    {"Absorb", "AbsorbButton", 16, 130, 84},
    {"Create Block", "BlockButton", 16, 130, 56},
    {"Create Tree", "TreeButton", 16, 130, 112},
    {"Create robot husk", "RobotButton", 16, 130, 140},
    {"Teleport", "TeleportButton", 240, 350, 56},
    {"Jump Hyperspace", "HyperButton", 240, 350, 84},
    {"Look enemy", "LookButton", 240, 350, 140},
    {"Fast turn", "TurnButton", 240, 350, 112},
};
// Action indices from top to bottom, left column first: 1 (y 56) comes before 0 (y 84), and 7 (y
// 112) before 6 (y 140). Each index must appear exactly once, or a field drops out of the tab
// chain.
constexpr int TabOrder[ActionCount] = {1, 0, 2, 3, 4, 5, 7, 6};

// With autoDefault left on, Enter in a QDialog could press one of these buttons.
QPushButton* MakeButton(QWidget* parent, const char* caption, const char* name, QRect place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The box starts 114 pixels right of its label, so x = 16 puts it at 130, level with the left
// column's buttons. The range also clamps whatever Load sets later.
QSpinBox* MakeSpin(QWidget* parent, const char* label, const char* name, int x, int low, int high) {
    auto* l = new QLabel(label, parent);
    l->move(x, 182);
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setGeometry(x + 114, 178, 60, 22);
    return spin;
}
} // namespace

TGamepadForm::TGamepadForm(QWidget* owner) : QDialog(owner, DialogFlags) {
    setWindowTitle("Gamepad");
    setObjectName("GamepadForm");
    setModal(false);
    setFixedSize(460, 305);
    QFont small = font();
    small.setPixelSize(11);
    small.setStretch(QFont::SemiCondensed);
    setFont(small);
    Status = new QLabel(this);
    Status->setObjectName("Status");
    Status->setGeometry(16, 8, 428, 40);
    Status->setWordWrap(true);
    for (int i = 0; i < ActionCount; ++i) {
        const FieldPlace& p = Places[i];
        auto* label = new QLabel(p.Label, this);
        label->move(p.LabelX, p.Y + 4);
        Fields[i] = MakeButton(this, "", p.Name, QRect(p.FieldX, p.Y, 92, 24));
        // i is captured by value, since the loop variable is gone by the time a click arrives.
        connect(Fields[i], &QPushButton::clicked, this, [this, i] { Wait(i); });
    }
    DeadZone = MakeSpin(this, "Stick dead zone (%)", "DeadZone", 16, MinDeadZone, MaxDeadZone);
    PointerSpeed =
        MakeSpin(this, "Pointer speed", "PointerSpeed", 240, MinPointerSpeed, MaxPointerSpeed);
    Rumble = new QCheckBox("&Rumble where the game hits you", this);
    Rumble->setObjectName("Rumble");
    Rumble->setGeometry(16, 208, 428, 22);
    Note = new QLabel(this);
    Note->setObjectName("Note");
    Note->setGeometry(16, 234, 428, 28);
    Note->setWordWrap(true);
    CancelButton = MakeButton(this, "&Cancel", "CancelButton", QRect(8, 272, 57, 25));
    DefaultsButton = MakeButton(this, "&Defaults", "DefaultsButton", QRect(196, 272, 68, 25));
    OKButton = MakeButton(this, "O&K", "OKButton", QRect(395, 272, 57, 25));
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
    // Defaults only fill the dialog; the settings in use stay as they are until OK, and Cancel
    // still discards them.
    connect(DefaultsButton, &QPushButton::clicked, this, [this] { Load(GamepadSettings{}); });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Store();
        hide();
    });
    QWidget* previous = Fields[TabOrder[0]];
    for (int i = 1; i < ActionCount; ++i) {
        setTabOrder(previous, Fields[TabOrder[i]]);
        previous = Fields[TabOrder[i]];
    }
    for (QWidget* w : std::initializer_list<QWidget*>{DeadZone, PointerSpeed, Rumble, CancelButton,
                                                      DefaultsButton, OKButton}) {
        setTabOrder(previous, w);
        previous = w;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// WaitingField is cleared before the fields are drawn, otherwise the one that was waiting would go
// on showing "press ...".
void TGamepadForm::Load(const GamepadSettings& s) {
    Chosen = s.ActionButtons;
    WaitingField = -1;
    for (int i = 0; i < ActionCount; ++i)
        ShowField(i);
    DeadZone->setValue(s.DeadZone);
    PointerSpeed->setValue(s.PointerSpeed);
    Rumble->setChecked(s.Rumble);
    Note->setText("Choose an action, then press the controller's button for it.");
}

void TGamepadForm::ShowField(int field) {
    Fields[field]->setText(field == WaitingField ? "press ..." : PadButtonName(Chosen[field]));
}

// At most one field waits. With 2 waiting, a click on 5 gives field 2 its button name back and
// turns 5 to "press ..."; another click on 5 leaves -1.
void TGamepadForm::Wait(int field) {
    int before = WaitingField;
    WaitingField = field == WaitingField ? -1 : field; // a second click gives up
    if (before >= 0)
        ShowField(before);
    ShowField(field);
    if (WaitingField >= 0)
        Note->setText(QString("Press the controller's button for \"%1\" (Escape: keep it).")
                          .arg(Places[field].Label));
}

// Ignored when no field waits. Guide and reserved buttons leave the field waiting, so the player
// can simply press another.
void TGamepadForm::ControllerPressed(PadButton b) {
    if (WaitingField < 0 || b == PadButton::Guide)
        return;
    if (PadButtonReserved(b)) {
        Note->setText(QString("\"%1\" is kept for clicking, Escape, pause and turning faster; "
                              "choose another.")
                          .arg(PadButtonName(b)));
        return;
    }
    // The index is copied because WaitingField must be -1 before ShowField will draw the button's
    // name.
    int field = WaitingField;
    Chosen[field] = b;
    WaitingField = -1;
    ShowField(field);
    Note->setText(QString("\"%1\" is now on \"%2\".").arg(Places[field].Label, PadButtonName(b)));
}

void TGamepadForm::RefreshStatus() {
    GamepadDeviceStatus s = GamepadDeviceState();
    QString text;
    if (!s.Started) {
        text = "The game controllers cannot be used: " + QString::fromStdString(s.Failure);
    } else if (s.Names.empty()) {
        text = "No controller is plugged in.";
    } else {
        QStringList names;
        for (size_t i = 0; i < s.Names.size(); ++i) {
            QString name = QString::fromStdString(s.Names[i]);
            names << (static_cast<int>(i) == s.Playing ? name + " (playing)" : name);
        }
        text = "Controllers: " + names.join(", ") + ".";
    }
    if (!s.MappingsNote.empty())
        text += "\n" + QString::fromStdString(s.MappingsNote) + ".";
    // This runs again with every controller poll while the dialog is visible, so the label is
    // touched only when its text differs.
    if (Status->text() != text)
        Status->setText(text);
}

// Starts from a copy of the current settings, so any value without a control here is kept.
void TGamepadForm::Store() {
    GamepadSettings chosen = Gamepad;
    chosen.ActionButtons = Chosen;
    chosen.DeadZone = DeadZone->value();
    chosen.PointerSpeed = PointerSpeed->value();
    chosen.Rumble = Rumble->isChecked();
    UseGamepadSettings(chosen);
}

void TGamepadForm::showEvent(QShowEvent* event) {
    Load(Gamepad);
    RefreshStatus();
    Fields[TabOrder[0]]->setFocus();
    QDialog::showEvent(event);
}

// Unlike Cancel and OK, which only hide the dialog, this destroys it. deleteLater waits for the
// event loop, so the object outlives this call and Dropped can still be asked meanwhile.
void TGamepadForm::closeEvent(QCloseEvent* event) {
    event->accept();
    DroppedByCloseBox = true;
    deleteLater();
}

void TGamepadForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && WaitingField >= 0) {
        // Passing the waiting field itself counts as its second click, which ends the wait and
        // leaves Chosen untouched. With no field waiting, Escape goes on to QDialog, which closes
        // the dialog.
        Wait(WaitingField); // Escape while waiting keeps the button as it was
        Note->clear();
        return;
    }
    QDialog::keyPressEvent(event);
}
