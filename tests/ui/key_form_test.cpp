/*
 * Opens the key dialog through its owner, works its fields and buttons as a user would, and
 * compares the result with the global Settings.ActionKeys. The letters travel from ActionKeys into
 * Fields when the dialog is shown, and back when OK is clicked; the other ways out leave the
 * stored keys alone. Field i belongs to key i, so the tests address both by the same index.
 * Settings outlive the dialog, which is why the fixture puts the default keys back before a test
 * starts.
 */
#include "frontend/key_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <string>

#include "shell/settings.h"
#include "support/dialog_owner.h"
#include "support/key_events.h"
#include "support/situations.h"

namespace {
// The key dialog of a window's dialogs, the action keys as a fresh program
// has them.
struct KeyFormTest : DialogOwner {
    // A default-constructed SettingsValues supplies the keys; key 0 is 'Q' in it, which
    // EnterDoesNotPressOK relies on.
    void SetUp() override {
        DialogOwner::SetUp();
        SetActionKeys(SettingsValues{}.ActionKeys);
    }

    // The pointer may be the one from an earlier call, since a hidden dialog is shown again, or a
    // new one after the close box has released the old.
    TKeyForm* Open() {
        Dialogs->ShowKeys();
        return Dialogs->Keys();
    }

    // An empty field gives an underscore, so that later letters keep their place: with field 1
    // empty the result starts "Q_T", not "QT".
    static std::string Letters(const TKeyForm* f) {
        std::string s;
        for (QLineEdit* e : f->Fields)
            s += e->text().isEmpty() ? "_" : e->text().toStdString();
        return s;
    }
};

// Finds a label by its top left corner, and so checks its place on the way; gives null when none
// sits exactly there.
QLabel* LabelAt(QWidget* form, QPoint at) {
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->pos() == at)
            return l;
    return nullptr;
}
} // namespace

TEST_F(KeyFormTest, LaysOutItsFieldsLabelsAndButtons) {
    TKeyForm* f = Open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle().toStdString(), "Key redefinition");
    EXPECT_EQ(f->size(), QSize(393, 193));
    EXPECT_EQ(f->minimumSize(), f->maximumSize()); // cannot be resized
    EXPECT_FALSE(f->isModal());
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f->parentWidget(), Owner);

    // The rows follow the order of Fields, not the tab order: Look enemy is row 6 and Fast turn
    // row 7, though Tab reaches turn first.
    struct Case {
        const char *label, *name;
        QPoint labelAt, fieldAt;
    } cases[] = {
        {"Absorb", "AbsorbText", {24, 56}, {120, 56}},
        {"Create Block", "BlockText", {24, 24}, {120, 24}},
        {"Create Tree", "TreeText", {24, 88}, {120, 88}},
        {"Create robot husk", "RobotText", {24, 120}, {120, 120}},
        {"Teleport", "TeleportText", {224, 24}, {328, 24}},
        {"Jump Hyperspace", "HyperText", {224, 56}, {328, 56}},
        {"Look enemy", "LookText", {224, 120}, {328, 120}},
        {"Fast turn", "TurnText", {224, 88}, {328, 88}},
    };
    for (int i = 0; i < 8; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        QLineEdit* field = f->findChild<QLineEdit*>(c.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field, f->Fields[i]);
        EXPECT_EQ(field->geometry(), QRect(c.fieldAt, QSize(33, 17)));
        EXPECT_EQ(field->maxLength(), 1);
        QLabel* label = LabelAt(f, c.labelAt);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), c.label);
    }
    EXPECT_EQ(f->CancelButton->text().toStdString(), "&Cancel");
    EXPECT_EQ(f->CancelButton->geometry(), QRect(8, 160, 57, 25));
    EXPECT_EQ(f->OKButton->text().toStdString(), "O&K");
    EXPECT_EQ(f->OKButton->geometry(), QRect(328, 160, 57, 25));

    // Tab order: block, absorb, tree, robot, teleport, hyperspace, turn, look,
    // then the two buttons.
    const char* order[] = {"BlockText", "AbsorbText", "TreeText", "RobotText",    "TeleportText",
                           "HyperText", "TurnText",   "LookText", "CancelButton", "OKButton"};
    QWidget* w = f->findChild<QWidget*>(order[0]);
    for (int i = 1; i < 10; ++i) {
        // The focus chain also links widgets that Tab skips, such as labels, so the walk passes
        // over them before comparing names.
        w = w->nextInFocusChain();
        while (w && !(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName().toStdString(), order[i]) << "tab stop " << i;
    }
}

TEST_F(KeyFormTest, FieldsKeepOneUpperCaseCharacter) {
    TKeyForm* f = Open();
    QLineEdit* absorb = f->Fields[0];
    struct Case {
        const char* name;
        QString set; // the field's text as the edit control hands it over
        const char* shown;
    } cases[] = {
        {"a lower-case letter", "q", "Q"},
        {"upper case stays", "Z", "Z"},
        {"a digit", "7", "7"},
        {"a blank empties the field", " ", ""},
        {"other characters unchanged", "!", "!"},
        {"a letter outside a to z is not changed", QString::fromUtf8("\xc3\xa9"), "\xc3\xa9"},
        {"pasted text keeps its first letter", "hello", "H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        absorb->setText(c.set);
        EXPECT_EQ(absorb->text().toStdString(), c.shown);
    }
    // Typed as the keyboard delivers it.
    absorb->clear();
    absorb->setFocus();
    SendKey(absorb, Qt::Key_W, "w");
    EXPECT_EQ(absorb->text().toStdString(), "W");
}

TEST_F(KeyFormTest, OKStoresTheLettersAndEmptyFieldsKeepTheirs) {
    SetActionKeys({'Q', 'B', 'T', 'R', 'A', 'H', 'L', 'U'});
    TKeyForm* f = Open();
    EXPECT_EQ(Letters(f), "QBTRAHLU"); // loaded when shown
    f->Fields[1]->setText("q");        // block shares absorb's letter
    f->Fields[2]->setText("");         // tree left empty
    f->Fields[7]->setText("9");
    f->Fields[6]->setText(QString::fromUtf8("\xc3\xa9")); // no key types it: as if empty
    f->OKButton->click();
    EXPECT_FALSE(f->isVisible());
    // From QBTRAHLU, field 1 turns B into Q, fields 2 and 6 keep T and L, and field 7 turns U into
    // 9. Two actions may share a letter.
    EXPECT_EQ(std::string(Settings.ActionKeys.data(), 8), "QQTRAHL9");
    // Shown again: the current letters.
    EXPECT_EQ(Open(), f);
    EXPECT_EQ(Letters(f), "QQTRAHL9");
}

TEST_F(KeyFormTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    struct Case {
        const char* name;
        void (*leave)(TKeyForm*);
        bool fresh; // the next opening builds a new dialog
    } cases[] = {
        {"Cancel", [](TKeyForm* f) { f->CancelButton->click(); }, false},
        {"Escape", [](TKeyForm* f) { SendKey(f->Fields[0], Qt::Key_Escape, QString(QChar(27))); },
         false},
        {"the close box", [](TKeyForm* f) { f->close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetActionKeys({'Q', 'B', 'T', 'R', 'A', 'H', 'L', 'U'});
        // QPointer turns null when the dialog is destroyed, so the test can tell a released dialog
        // from a hidden one.
        QPointer<TKeyForm> f = Open();
        ASSERT_TRUE(f);
        f->Fields[0]->setText("z");
        f->Fields[4]->setText("m");
        c.leave(f);
        // No event loop runs here, so a pending deleteLater takes effect only when its event is
        // sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(std::string(Settings.ActionKeys.data(), 8), "QBTRAHLU");
        if (c.fresh) {
            EXPECT_FALSE(f); // released
            EXPECT_EQ(Dialogs->Keys(), nullptr);
        } else {
            ASSERT_TRUE(f);
            EXPECT_FALSE(f->isVisible());
        }
        // Key 0 changes while the dialog is closed: K on reopening shows that the field is loaded
        // from Settings and holds neither the old Q nor the typed Z.
        SetActionKey(0, 'K');
        TKeyForm* again = Open();
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->isVisible());
        EXPECT_EQ(Letters(again), "KBTRAHLU"); // typed letters are not shown again
        again->hide();
    }
}

TEST_F(KeyFormTest, EnterDoesNotPressOK) {
    TKeyForm* f = Open();
    f->Fields[0]->setText("x");
    SendKey(f->Fields[0], Qt::Key_Return, "\r");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Settings.ActionKeys[0], 'Q');
    // In a Qt dialog Enter clicks a default or auto-default button, so OK must be neither, or the
    // X typed above would be stored.
    EXPECT_FALSE(f->OKButton->isDefault());
    EXPECT_FALSE(f->OKButton->autoDefault());
}
