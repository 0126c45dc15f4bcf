#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QTimer>

#include "frontend/menu_bar.h"

#include "frontend/frame_view.h"
#include "frontend/game_calls.h"
#include "frontend/window_manager.h"
#include "shell/door.h"

namespace {
// The desktop's style lets a menu bar take Alt for itself: released alone,
// it highlights the bar without opening a menu, and a menu open meanwhile
// closes. The window handles Alt itself (a menu opens, and a second Alt
// closes it, in a window and in full screen alike), so its menu bars leave
// the key alone.
class AltForTheWindow : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
// One for the run, the application's: widgets do not own the style they are
// given, so it must outlive every window's bars, and the application goes
// last.
QStyle* WindowAltStyle() {
    const QString name = QStringLiteral("AltForTheWindow");
    if (auto* made = qApp->findChild<QStyle*>(name, Qt::FindDirectChildrenOnly))
        return made;
    auto* style = new AltForTheWindow;
    style->setObjectName(name);
    style->setParent(qApp);
    return style;
}
} // namespace

MenuBar::MenuBar(QMainWindow& window, FrameView& view, GameCalls& calls)
    : Window(window), View(view), Calls(calls) {}

void MenuBar::Build() {
    Window.menuBar()->setStyle(WindowAltStyle());
    for (int i = 0; i < MenuCount; ++i) {
        const MenuItem& m = Menu(static_cast<MenuId>(i));
        bool hasChildren = false;
        for (int j = 0; j < MenuCount; ++j)
            if (Menu(static_cast<MenuId>(j)).Parent == static_cast<MenuId>(i))
                hasChildren = true;
        QString caption = QString::fromStdString(m.Caption);
        QMenu* parentMenu = m.Parent == MenuId::Count ? nullptr : Menus[static_cast<int>(m.Parent)];
        if (hasChildren) {
            QMenu* menu =
                parentMenu ? parentMenu->addMenu(caption) : Window.menuBar()->addMenu(caption);
            Menus[i] = menu;
            Actions[i] = menu->menuAction();
            QObject::connect(menu, &QMenu::aboutToHide, &Window,
                             [this] { QTimer::singleShot(0, &Window, [this] { MenusClosed(); }); });
            menu->installEventFilter(&Window); // F10 and Alt close it again
            if (m.Separator && parentMenu)
                parentMenu->insertSeparator(menu->menuAction());
            continue;
        }
        if (m.Separator && parentMenu)
            parentMenu->addSeparator();
        QAction* action =
            parentMenu ? parentMenu->addAction(caption) : Window.menuBar()->addAction(caption);
        action->setCheckable(m.Checkable);
        MenuId id = static_cast<MenuId>(i);
        QObject::connect(action, &QAction::triggered, &Window, [this, id] {
            RunCommand(id);
            // An item of the bar itself opens no menu whose closing would
            // give the keys back.
            QTimer::singleShot(0, &Window, [this] { MenusClosed(); });
        });
        Actions[i] = action;
    }
    BuildBarOverlay();
    Changed();
}

void MenuBar::RunCommand(MenuId id) {
    Calls.Guarded([id] { PostEvent(InputEvent::Command(id)); });
    Changed(); // a checkable action toggles itself; the game's mark wins
}

// Full screen hides the menu bar. While a menu is open there, a bar of the
// same menus lies over the top of the picture, so that every menu can be
// reached from the keyboard (Left and Right) and the mouse as in a window.
void MenuBar::BuildBarOverlay() {
    BarOverlay = new QMenuBar(&Window);
    BarOverlay->setObjectName("BarOverlay");
    BarOverlay->setStyle(WindowAltStyle());
    BarOverlay->addActions(Window.menuBar()->actions());
    BarOverlay->hide();
}

void MenuBar::OpenMenus(QAction* first) {
    if (Window.menuBar()->isVisible()) {
        Window.menuBar()->setActiveAction(first);
        return;
    }
    BarOverlay->setGeometry(0, 0, Window.width(), BarOverlay->sizeHint().height());
    BarOverlay->show();
    BarOverlay->raise();
    BarOverlay->setActiveAction(first);
}

// Every open menu closes, as a second F10 or Alt asks. Hidden, not closed:
// closing a menu's window ends it, and the toolkit makes the next one
// without the menu's window type (a normal window to the desktop, unseen
// as a menu).
void MenuBar::CloseMenus() {
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->hide();
    Window.menuBar()->setActiveAction(nullptr);
    BarOverlay->setActiveAction(nullptr);
}

// Called once a menu has gone: moving to the next menu of the bar opens
// that one first, and then the bar stays.
void MenuBar::MenusClosed() {
    if (!QApplication::activePopupWidget())
        BarOverlay->hide();
    ReturnKeysToGame();
}

// F10 and Alt alone toggle the menus, as on every desktop: pressed with a
// menu open, they close it rather than leave the next letter to the menu
// (in "Game", "x" would exit).
bool MenuBar::HandleOpenMenuKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* e = static_cast<QKeyEvent*>(event);
    bool press = event->type() == QEvent::KeyPress;
    if (e->key() == Qt::Key_F10) {
        if (press && !e->isAutoRepeat())
            CloseMenus();
        return true;
    }
    if (e->key() == Qt::Key_Alt) {
        if (press && !e->isAutoRepeat())
            AltAlone = true;
        if (!press && AltAlone) {
            AltAlone = false;
            CloseMenus();
        }
        return true;
    }
    if (press)
        AltAlone = false;
    return false;
}

void MenuBar::Changed() {
    for (auto& [i, action] : Actions) {
        const MenuItem& m = Menu(static_cast<MenuId>(i));
        QString caption = QString::fromStdString(m.Caption);
        if (action->text() != caption)
            action->setText(caption);
        if (action->isCheckable() && action->isChecked() != m.Checked)
            action->setChecked(m.Checked);
        if (action->isEnabled() != m.Enabled)
            action->setEnabled(m.Enabled);
    }
}

QAction* MenuBar::Action(MenuId id) const {
    auto it = Actions.find(static_cast<int>(id));
    return it == Actions.end() ? nullptr : it->second;
}

// The keys of the window rather than the game: full screen, and the menus
// (F10, Alt alone, and Alt with a menu's letter when the bar is hidden).
bool MenuBar::HandleWindowKey(QKeyEvent* e) {
    bool press = e->type() == QEvent::KeyPress;
    int key = e->key();
    if (key == Qt::Key_Alt) {
        HandleAltAlone(e);
        return true;
    }
    const bool armed = press && Armed; // a key of the window's own takes the readiness away
    if (press)
        AltAlone = Armed = false;
    bool alt = e->modifiers() & Qt::AltModifier;
    if (key == Qt::Key_F11 || (alt && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
        if (press && !e->isAutoRepeat())
            RunCommand(MenuId::FullScreen);
        return true;
    }
    if (key == Qt::Key_F10) {
        if (press)
            OpenMenus(Actions[static_cast<int>(MenuId::Game)]);
        return true;
    }
    if (alt && press && !Window.menuBar()->isVisible()) {
        for (QAction* a : Window.menuBar()->actions()) {
            QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            if (!mnemonic.isEmpty() && mnemonic[0].key() == key) {
                if (a->menu())
                    OpenMenus(a);
                else if (a->isEnabled())
                    a->trigger();
                return true;
            }
        }
    }
    return armed && OpenArmedMenus(e);
}

// Alt alone opens the first menu, as it always did, and a second Alt alone
// takes the menus away. On Wayland a menu is the compositor's to open, and
// only for a press: opened on a release, it is closed again at once. There
// Alt alone readies the first menu, and the next key opens it and goes to
// it (Down to its first item, a letter to that item, Escape nowhere).
void MenuBar::HandleAltAlone(QKeyEvent* e) {
    bool press = e->type() == QEvent::KeyPress;
    if (press && !e->isAutoRepeat())
        AltAlone = true;
    if (press || !AltAlone)
        return;
    AltAlone = false;
    if (Armed || QApplication::activePopupWidget()) {
        Armed = false;
        return;
    }
    if (NativeWayland())
        Armed = true;
    else
        OpenMenus(Actions[static_cast<int>(MenuId::Game)]);
}

bool MenuBar::OpenArmedMenus(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        return true;
    OpenMenus(Actions[static_cast<int>(MenuId::Game)]);
    if (QWidget* menu = QApplication::activePopupWidget()) {
        QKeyEvent again(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                        e->nativeVirtualKey(), e->nativeModifiers(), e->text(), e->isAutoRepeat(),
                        e->count());
        QCoreApplication::sendEvent(menu, &again);
    }
    return true;
}

// After a menu or a dialog closes, by whatever means, the next key is the
// game's: the menu bar must not keep the keyboard (Escape out of a menu
// leaves it waiting for a mnemonic, and "H" would open Help instead of
// hyperspacing).
void MenuBar::ReturnKeysToGame() {
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != &Window && focus->window()->isVisible())
        return; // typing into a dialog that is still open
    if (!Window.isVisible())
        return;
    if (focus != &View || !Window.isActiveWindow()) {
        Window.activateWindow();
        View.setFocus(Qt::OtherFocusReason);
    }
}

void MenuBar::Disarm() {
    Armed = false;
}

void MenuBar::NoteShortcut(int key) {
    if (key != Qt::Key_Alt)
        AltAlone = false;
}
