#include "frontend/screen_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QProxyStyle>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "audio/audio.h"
#include "frontend/dialogs.h"
#include "frontend/frame_view.h"
#include "frontend/manual_window.h"
#include "frontend/sdl_audio.h"
#include "frontend/window_manager.h"
#include "platform/clock.h"
#include "platform/data_location.h"
#include "platform/key_state.h"
#include "shell/input.h"
#include "shell/picture_place.h"
#include "shell/recording.h"
#include "shell/settings.h"
#include "shell/window_place.h"

namespace {
TScreenForm* TheForm = nullptr;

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
// One for the run: widgets do not own the style they are given.
QStyle* WindowAltStyle() {
    static QStyle* style = new AltForTheWindow;
    return style;
}

// Runs one event of the game. An error raised inside (the sound layer's
// failures) ends that event only: its text is shown and the program goes on,
// as the application's top-level handler always did.
template <typename F> void Guarded(F&& f) {
    try {
        f();
    } catch (const ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        if (TheForm)
            TheForm->ShowMessage(e.what());
    }
}

int ShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    int s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

bool ToButton(Qt::MouseButton b, MouseButton& out) {
    switch (b) {
    case Qt::LeftButton:
        out = MouseButton::Left;
        return true;
    case Qt::RightButton:
        out = MouseButton::Right;
        return true;
    case Qt::MiddleButton:
        out = MouseButton::Middle;
        return true;
    default:
        return false;
    }
}

// The keys the game polls while playing, by their old virtual-key codes.
int VirtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        return -1;
    }
}

// The character a key press types, as the game reads keys: Escape, Backspace
// and Enter are characters too. 0 when the key types nothing.
char TypedCharacter(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    QString text = e->text();
    if (text.size() != 1)
        return 0;
    QChar c = text.front();
    if (c.unicode() < 32 || c.unicode() > 126)
        return 0;
    return static_cast<char>(c.unicode());
}
} // namespace

TScreenForm::TScreenForm() {
    TheForm = this;
    SetHost(this);
    setWindowTitle("Vantor v1.09");
    setGeometry(150, 78, 395, 332);
    Frame = new FrameView(this);
    setCentralWidget(Frame);
    Frame->installEventFilter(this);
    QWidget* splash = nullptr;
    try {
        RunStartup({[&] {
                        BuildMenuBar();
                        BuildTimers();
                        splash = ShowSplashScreen(this);
                    },
                    [&] {
                        delete splash;
                        splash = nullptr;
                    }});
    } catch (...) {
        delete splash;    // still up when the loading failed; gone when the settings did
        SetHost(nullptr); // no destructor runs for a window that never finished
        TheForm = nullptr;
        throw;
    }
    Started = true;
    StateTimersChanged(); // the flags may have been set before this window existed
}

TScreenForm::~TScreenForm() {
    if (TheForm == this) {
        SetHost(nullptr);
        TheForm = nullptr;
    }
}

void TScreenForm::BuildMenuBar() {
    menuBar()->setStyle(WindowAltStyle());
    for (int i = 0; i < MenuCount; ++i) {
        const MenuItem& m = Menu(static_cast<MenuId>(i));
        bool hasChildren = false;
        for (int j = 0; j < MenuCount; ++j)
            if (Menu(static_cast<MenuId>(j)).Parent == static_cast<MenuId>(i))
                hasChildren = true;
        QString caption = QString::fromStdString(m.Caption);
        QMenu* parentMenu = m.Parent == MenuId::Count ? nullptr : Menus[static_cast<int>(m.Parent)];
        if (hasChildren) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            Menus[i] = menu;
            Actions[i] = menu->menuAction();
            connect(menu, &QMenu::aboutToHide, this,
                    [this] { QTimer::singleShot(0, this, [this] { MenusClosed(); }); });
            menu->installEventFilter(this); // F10 and Alt close it again
            if (m.Separator && parentMenu)
                parentMenu->insertSeparator(menu->menuAction());
            continue;
        }
        if (m.Separator && parentMenu)
            parentMenu->addSeparator();
        QAction* action =
            parentMenu ? parentMenu->addAction(caption) : menuBar()->addAction(caption);
        action->setCheckable(m.Checkable);
        MenuId id = static_cast<MenuId>(i);
        connect(action, &QAction::triggered, this, [this, id] {
            RunCommand(id);
            // An item of the bar itself opens no menu whose closing would
            // give the keys back.
            QTimer::singleShot(0, this, [this] { MenusClosed(); });
        });
        Actions[i] = action;
    }
    BuildBarOverlay();
    MenuChanged();
}

void TScreenForm::RunCommand(MenuId id) {
    if (Busy)
        return;
    ++Busy;
    Guarded([id] { PostEvent(InputEvent::Command(id)); });
    --Busy;
    MenuChanged(); // a checkable action toggles itself; the game's mark wins
}

// After a menu or a dialog closes, by whatever means, the next key is the
// game's: the menu bar must not keep the keyboard (Escape out of a menu
// leaves it waiting for a mnemonic, and "H" would open Help instead of
// hyperspacing).
void TScreenForm::ReturnKeysToGame() {
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != this && focus->window()->isVisible())
        return; // typing into a dialog that is still open
    if (!isVisible())
        return;
    if (focus != Frame || !isActiveWindow()) {
        activateWindow();
        Frame->setFocus(Qt::OtherFocusReason);
    }
}

void TScreenForm::WatchDialog(QWidget* dialog) {
    if (dialog)
        dialog->installEventFilter(this);
}

// Full screen hides the menu bar. While a menu is open there, a bar of the
// same menus lies over the top of the picture, so that every menu can be
// reached from the keyboard (Left and Right) and the mouse as in a window.
void TScreenForm::BuildBarOverlay() {
    BarOverlay = new QMenuBar(this);
    BarOverlay->setObjectName("BarOverlay");
    BarOverlay->setStyle(WindowAltStyle());
    BarOverlay->addActions(menuBar()->actions());
    BarOverlay->hide();
}

void TScreenForm::OpenMenus(QAction* first) {
    if (menuBar()->isVisible()) {
        menuBar()->setActiveAction(first);
        return;
    }
    BarOverlay->setGeometry(0, 0, width(), BarOverlay->sizeHint().height());
    BarOverlay->show();
    BarOverlay->raise();
    BarOverlay->setActiveAction(first);
}

// Every open menu closes, as a second F10 or Alt asks.
void TScreenForm::CloseMenus() {
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    menuBar()->setActiveAction(nullptr);
    BarOverlay->setActiveAction(nullptr);
}

// Called once a menu has gone: moving to the next menu of the bar opens
// that one first, and then the bar stays.
void TScreenForm::MenusClosed() {
    if (!QApplication::activePopupWidget())
        BarOverlay->hide();
    ReturnKeysToGame();
}

// F10 and Alt alone toggle the menus, as on every desktop: pressed with a
// menu open, they close it rather than leave the next letter to the menu
// (in "Game", "x" would exit).
bool TScreenForm::HandleOpenMenuKey(QEvent* event) {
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

void TScreenForm::MenuChanged() {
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

void TScreenForm::BuildTimers() {
    for (int i = 0; i < ScreenStateCount; ++i) {
        auto* timer = new QTimer(this);
        timer->setInterval(StateTimerInterval);
        timer->setObjectName(StateTimerName(static_cast<ScreenState>(i)));
        ScreenState s = static_cast<ScreenState>(i);
        connect(timer, &QTimer::timeout, this, [this, s] {
            if (Busy)
                return; // a sequence is running: its own paints stand in for ticks
            ++Busy;
            Guarded([s] { PostEvent(InputEvent::Tick(s)); });
            --Busy;
        });
        Timers[i] = timer;
    }
    // A recorded game plays itself: one recorded tick per interval, and the
    // state timers' own ticks are dropped meanwhile.
    if (Replaying()) {
        // The recorded client size, so clicks land where they were made.
        FollowClientSize([this](int w, int h) {
            ++PlacingRound; // the saved bounds still waiting must not undo it
            resize(width() + w - Frame->width(), height() + h - Frame->height());
        });
        auto* replay = new QTimer(this);
        replay->setInterval(StateTimerInterval);
        connect(replay, &QTimer::timeout, this, [this, replay] {
            // The splash picture lets timers run while the loading goes on;
            // the recording starts with the game, not before it is loaded.
            if (Busy || !Started)
                return;
            ++Busy;
            bool more = false;
            Guarded([&more] { more = ReplayStep(); });
            --Busy;
            if (more)
                return;
            replay->stop();
            std::fprintf(stderr, "vantor: the recording has been played to its end%s\n",
                         ReplayMismatches() ? ", but the game did not follow it" : "");
        });
        replay->start();
    }
}

void TScreenForm::StateTimersChanged() {
    for (int i = 0; i < ScreenStateCount; ++i) {
        bool on = StateTimerEnabled(static_cast<ScreenState>(i));
        if (on && !Timers[i]->isActive())
            Timers[i]->start();
        if (!on && Timers[i]->isActive())
            Timers[i]->stop();
    }
}

QAction* TScreenForm::MenuAction(MenuId id) const {
    auto it = Actions.find(static_cast<int>(id));
    return it == Actions.end() ? nullptr : it->second;
}

int TScreenForm::ClientWidth() const {
    return Frame->width();
}
int TScreenForm::ClientHeight() const {
    return Frame->height();
}
void TScreenForm::FillClientBlack() {
    Frame->FillBlack();
}

void TScreenForm::ShowFrame(const FrameImage& frame, int x, int y) {
    Frame->ShowFrame(frame, QRect(0, 0, frame.Width, frame.Height),
                     QRect(x, y, frame.Width, frame.Height));
}

void TScreenForm::ShowFrameStretched(const FrameImage& frame, int srcLeft, int srcTop, int srcRight,
                                     int srcBottom, int dstLeft, int dstTop, int dstRight,
                                     int dstBottom) {
    // Rectangles as the old copy call took them: right and bottom exclusive.
    Frame->ShowFrame(frame, QRect(srcLeft, srcTop, srcRight - srcLeft, srcBottom - srcTop),
                     QRect(dstLeft, dstTop, dstRight - dstLeft, dstBottom - dstTop));
}

void TScreenForm::ShowMessage(const std::string& text) {
    MessagesShown.push_back(text);
    if (!ModalMessages)
        return;
    QMessageBox::information(isVisible() ? this : nullptr, "Vantor", QString::fromStdString(text));
}

void TScreenForm::EndProgram(int code) {
    AudioShutdown(); // the device's thread must not outlive the mixer it reads
    if (!ExitForReal)
        throw ProgramEnded("program ended with code " + std::to_string(code));
    std::fflush(nullptr);
    std::exit(code);
}

void TScreenForm::KeepAlive() {
    // Exposure and the desktop's pings are answered; keys, clicks and menu
    // commands wait in the queue, and the state timers skip while Busy.
    ++Busy;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --Busy;
}

WindowBounds TScreenForm::GetWindowBounds() const {
    if (HasPendingBounds)
        return PendingBounds;
    if (HasNormalBounds)
        return NormalBounds; // full screen: the bounds to come back to
    return PlacedBounds();
}

namespace {
// The screens' areas that windows may use (without the desktop's panels).
std::vector<ScreenArea> ScreenAreas() {
    std::vector<ScreenArea> areas;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect r = screen->availableGeometry();
        areas.push_back({r.left(), r.top(), r.width(), r.height()});
    }
    return areas;
}
} // namespace

void TScreenForm::SetWindowBounds(const WindowBounds& saved) {
    // A window whose title bar no screen shows could not be dragged back;
    // the settings file keeps what it says until the next save.
    const WindowBounds b = ReachableBounds(saved, ScreenAreas());
    // The bounds are the outer frame's. Before the window is shown the frame
    // has no decorations yet, so the bounds wait until it has: applied now,
    // the window would grow by its title bar at every restart.
    if (!isVisible() || HasPendingBounds) {
        PendingBounds = b;
        HasPendingBounds = true;
        return;
    }
    if (FullScreenOn) {
        NormalBounds = b;
        HasNormalBounds = true;
        return;
    }
    PlaceWhenFramed(b, true);
}

// The frame's margins as the window manager announced them. None until it
// has (the window is placed as if it had none), and none from one that
// never does: the toolkit's own guess, from the windows round ours, counts
// a frame's shadow too, and a window placed by a wrong guess moves at every
// placement.
QMargins TScreenForm::FrameMargins() const {
    QMargins margins;
    return AnnouncedFrameMargins(this, margins) ? margins : QMargins();
}

// A window manager that decorates the window reparents it into its frame a
// little after it is mapped (or after it leaves full screen), and only then
// are the frame's margins known. The window is placed once they are, or
// once it is clear that they never will be; `now` places it at once as
// well, as if it had no frame, so that it is near its place meanwhile.
// After the placement the margins are watched a little longer: a manager
// may announce the frame's final margins only just after leaving full
// screen, and the window is placed again by them.
void TScreenForm::PlaceWhenFramed(const WindowBounds& b, bool now) {
    Placing = Placement{};
    Placing.Target = b;
    if (now)
        PlaceFramed(b);
    if (!WindowManagerRunning()) {
        if (!now)
            PlaceFramed(b); // no one to frame it: where it is asked to be is where it is
        return;
    }
    Placing.Round = ++PlacingRound;
    auto* poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (!FollowPlacement()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

// One look at the window while a placement is under way; false once it is
// over (done, or overtaken by another placement or by full screen).
bool TScreenForm::FollowPlacement() {
    constexpr int Step = 10, Patience = 1000, Watch = 500;
    Placement& p = Placing;
    if (p.Round != PlacingRound || isFullScreen())
        return false;
    p.Waited += Step;
    if (WindowManagerHasFullScreen(this) && p.Waited < Patience)
        return true; // still on its way out of full screen
    QMargins margins;
    bool announced = AnnouncedFrameMargins(this, margins);
    if (announced)
        MarginsExpected = true;
    if (!p.Placed) {
        // Twice the same: margins announced in the middle of a change do
        // not count.
        bool ready = (announced || !MarginsExpected) && margins == p.LastMargins && p.Waited > Step;
        p.LastMargins = margins;
        if (!ready && p.Waited < Patience)
            return true;
        if (!announced)
            MarginsExpected = false; // this one never announces them: no more waiting
        PlaceFramed(p.Target);
        p.Placed = true;
        p.PlacedMargins = margins;
        p.PlacedAt = p.Waited;
        return true;
    }
    if (margins != p.PlacedMargins) {
        PlaceFramed(p.Target);
        p.PlacedMargins = margins;
    }
    if (p.Waited - p.PlacedAt < Watch)
        return true;
    p.Round = -1;
    return false;
}

void TScreenForm::PlaceFramed(const WindowBounds& b) {
    QMargins m = FrameMargins();
    QSize client(b.Width - m.left() - m.right(), b.Height - m.top() - m.bottom());
    if (Placing.Client.isValid())
        client = Placing.Client; // chosen since: Settings > Window size
    // The client's own geometry: placing the frame through it needs no
    // trust in how a window manager reads a frame position.
    setGeometry(b.Left + m.left(), b.Top + m.top(), std::max(1, client.width()),
                std::max(1, client.height()));
}

// Where the window is to be: the placement under way knows it better than
// the window, which may not be there yet.
WindowBounds TScreenForm::PlacedBounds() const {
    QMargins m = FrameMargins();
    if (Placing.Round != PlacingRound) {
        QRect r = geometry().marginsAdded(m);
        return WindowBounds{r.left(), r.top(), r.width(), r.height()};
    }
    WindowBounds b = Placing.Target;
    if (Placing.Client.isValid()) {
        b.Width = Placing.Client.width() + m.left() + m.right();
        b.Height = Placing.Client.height() + m.top() + m.bottom();
    }
    return b;
}

void TScreenForm::SetFullScreen(bool on) {
    if (!Shown)
        return; // the first showing looks at the setting
    if (on) {
        if (!HasNormalBounds) {
            NormalBounds = GetWindowBounds();
            HasNormalBounds = true;
        }
        ++PlacingRound; // a placement still waiting is for the window left behind
        menuBar()->hide();
        CoverScreenWithoutManager();
        showFullScreen();
    } else {
        menuBar()->show();
        showNormal();
        if (HasNormalBounds) {
            HasNormalBounds = false;
            // Not at once: the window manager has yet to put its frame back.
            PlaceWhenFramed(NormalBounds, false);
        }
    }
    Frame->setFocus();
}

// Where no window manager takes the window to full screen, asking for it
// changes nothing: the window covers the screen by its own geometry. (Set
// before asking: a geometry set afterwards would take it out again.)
void TScreenForm::CoverScreenWithoutManager() {
    if (WindowManagerDoesFullScreen())
        return;
    QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (on)
        setGeometry(on->geometry());
}

void TScreenForm::SetClientSize(int width, int height) {
    if (isFullScreen())
        return;
    int bar = menuBar()->isVisible() ? menuBar()->height() : menuBar()->sizeHint().height();
    QSize client(std::max(1, width), std::max(1, height) + bar);
    if (Placing.Round == PlacingRound) {
        // A placement is under way (the window has just left full screen):
        // it makes this size, at its place; once it has placed the window
        // the size is made at once as well.
        Placing.Client = client;
        if (!Placing.Placed)
            return;
    }
    resize(client);
}

void TScreenForm::ShowAsSaved() {
    if (FullScreenOn) {
        NormalBounds = GetWindowBounds();
        HasNormalBounds = true;
        HasPendingBounds = false;
        menuBar()->hide();
        CoverScreenWithoutManager();
        showFullScreen();
    } else {
        if (HasPendingBounds) // sized before mapping, so the first picture is near right
            setGeometry(PendingBounds.Left, PendingBounds.Top, std::max(1, PendingBounds.Width),
                        std::max(1, PendingBounds.Height));
        show();
    }
}

void TScreenForm::OpenDocument(const std::string& path) {
    QString file = QDir::current().absoluteFilePath(QString::fromStdString(path));
    if (!QFileInfo(file).isFile()) {
        ShowMessage("The manual " + file.toStdString() + " is missing.");
        return;
    }
    // The desktop's own viewer when it has one; where it has none, or it
    // fails, the manual shows in a window of ours rather than not at all.
    QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty())
        return ShowManualWindow(file);
    auto* process = new QProcess; // not the window's: closing the game must not close the viewer
    QPointer<TScreenForm> self(this);
    auto fallBack = [self, file, process](bool failed) {
        process->deleteLater();
        if (failed && self)
            ShowManualWindow(file);
    };
    connect(process, &QProcess::finished, process,
            [fallBack](int code, QProcess::ExitStatus status) {
                fallBack(status != QProcess::NormalExit || code != 0);
            });
    connect(process, &QProcess::errorOccurred, process, [fallBack](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            fallBack(true);
    });
    process->start(opener, {QUrl::fromLocalFile(file).toString()});
}

void TScreenForm::ShowAboutDialog() {
    WatchDialog(ShowAboutForm(this));
}
void TScreenForm::ShowKeyDialog() {
    WatchDialog(ShowKeyForm(this));
}

void TScreenForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Shown)
        return;
    Shown = true;
    if (HasPendingBounds) {
        HasPendingBounds = false;
        if (!FullScreenOn)
            PlaceWhenFramed(PendingBounds, true);
    }
    Guarded([] { OnFirstShow(); });
    Frame->setFocus();
}

void TScreenForm::closeEvent(QCloseEvent* event) {
    if (Busy) { // never in the middle of a sequence; the player can close again after it
        event->ignore();
        return;
    }
    Guarded([] { OnWindowClose(); });
    event->accept();
}

void TScreenForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (Started)
        Guarded([] { PostEvent(InputEvent::Resized()); });
}

bool TScreenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame && HandleInput(event))
        return true;
    if (qobject_cast<QMenu*>(watched) && HandleOpenMenuKey(event))
        return true;
    if (watched != Frame && event->type() == QEvent::Hide)
        QTimer::singleShot(0, this, [this] { ReturnKeysToGame(); }); // a dialog went away
    return QMainWindow::eventFilter(watched, event);
}

// The keys of the window rather than the game: full screen, and the menus
// (F10, Alt alone, and Alt with a menu's letter when the bar is hidden).
bool TScreenForm::HandleWindowKey(QKeyEvent* e) {
    bool press = e->type() == QEvent::KeyPress;
    int key = e->key();
    if (key == Qt::Key_Alt) {
        if (press && !e->isAutoRepeat())
            AltAlone = true;
        if (!press && AltAlone) { // Alt alone opens the first menu, as it always did
            AltAlone = false;
            if (!QApplication::activePopupWidget())
                OpenMenus(Actions[static_cast<int>(MenuId::Game)]);
        }
        return true;
    }
    if (press)
        AltAlone = false;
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
    if (alt && press && !menuBar()->isVisible()) {
        for (QAction* a : menuBar()->actions()) {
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
    return false;
}

bool TScreenForm::HandleInput(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (HandleWindowKey(e))
            return true;
        bool down = event->type() == QEvent::KeyPress;
        int vk = VirtualKey(e->key());
        if (vk >= 0 && !e->isAutoRepeat())
            Guarded([vk, down] { PostEvent(InputEvent::PolledKey(vk, down)); });
        if (down && !Busy) {
            if (char c = TypedCharacter(e)) {
                ++Busy;
                Guarded([c] { PostEvent(InputEvent::Typed(c)); });
                --Busy;
            }
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        QPoint p = e->position().toPoint();
        Guarded([&] {
            PostEvent(InputEvent::Move(ShiftState(e->modifiers(), e->buttons()), p.x(), p.y()));
        });
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        MouseButton b;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        // A press during a sequence is no click; its release still lets go.
        if (!ToButton(e->button(), b) || (Busy && !release))
            return true;
        QPoint p = e->position().toPoint();
        int shift = ShiftState(e->modifiers(), e->buttons());
        ++Busy;
        if (release) {
            Guarded([&] { PostEvent(InputEvent::Release(b, shift, p.x(), p.y())); });
        } else {
            if (event->type() == QEvent::MouseButtonDblClick)
                shift |= ssDouble;
            Guarded([&] { PostEvent(InputEvent::Press(b, shift, p.x(), p.y())); });
        }
        --Busy;
        return true;
    }
    case QEvent::ShortcutOverride: // Alt with a letter: a mnemonic, not Alt alone
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            AltAlone = false;
        return false;
    case QEvent::FocusOut:
        PostEvent(InputEvent::AllKeysUp()); // a key released in another window must not stay held
        return false;
    default:
        return false;
    }
}

namespace {
#ifndef VANTOR_BUILD
#define VANTOR_BUILD "unknown"
#endif
const char* const VersionText = "Vantor 1.09 (build " VANTOR_BUILD ")";

struct CommandLine {
    QString Data;
    bool FullScreen = false, Window = false;
    QString Record, Replay; // absolute: the game moves into its data folder
};

// 0 to go on; otherwise the exit code after --help, --version or a mistake.
// Read before the application object exists, so that --help and --version
// work without a display.
int ReadCommandLine(int argc, char** argv, CommandLine& out) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName("vantor");
    QCommandLineParser parser;
    parser.setApplicationDescription("Vantor, a first-person 3D strategy game.");
    QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    QCommandLineOption version({"v", "version"}, "Show the version and exit.");
    QCommandLineOption data("data", "Read the game's data from DIR.", "DIR");
    QCommandLineOption fullScreen("fullscreen", "Start in full screen.");
    QCommandLineOption window("window", "Start in a window.");
    QCommandLineOption record("record", "Record the game played into FILE.", "FILE");
    QCommandLineOption replay("replay", "Play the game recorded in FILE again.", "FILE");
    parser.addOptions({help, version, data, fullScreen, window, record, replay});
    auto usage = [&](FILE* to, int code) {
        // With no application object yet, Qt cannot name the program itself.
        QString text = parser.helpText().replace("<executable_name>", "vantor");
        std::fputs(text.toLocal8Bit().constData(), to);
        return code;
    };
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "vantor: %s\n", parser.errorText().toLocal8Bit().constData());
        return usage(stderr, 2);
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "vantor: unexpected argument '%s'\n",
                     parser.positionalArguments().front().toLocal8Bit().constData());
        return usage(stderr, 2);
    }
    if (parser.isSet(help))
        return usage(stdout, 0) + 100;
    if (parser.isSet(version)) {
        std::printf("%s\n", VersionText);
        return 100;
    }
    for (auto [a, b] : {std::pair{&fullScreen, &window}, std::pair{&record, &replay}}) {
        if (parser.isSet(*a) && parser.isSet(*b)) {
            std::fprintf(stderr, "vantor: --%s and --%s exclude each other\n",
                         a->names().back().toLocal8Bit().constData(),
                         b->names().back().toLocal8Bit().constData());
            return usage(stderr, 2);
        }
    }
    if (parser.isSet(record))
        out.Record = QFileInfo(parser.value(record)).absoluteFilePath();
    if (parser.isSet(replay))
        out.Replay = QFileInfo(parser.value(replay)).absoluteFilePath();
    out.Data = parser.value(data);
    out.FullScreen = parser.isSet(fullScreen);
    out.Window = parser.isSet(window);
    return 0;
}

std::string Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Finds the data, makes it the current folder (every data file is named
// relative to it) and says where the settings go. False, with the message
// shown, when there is no data anywhere.
bool EnterDataFolder(const CommandLine& line) {
    DataSearch search;
    search.CurrentFolder = QDir::currentPath().toStdString();
    search.DataOption = line.Data.toStdString();
    search.DataVariable = Environment("VANTOR_DATA");
    search.ExecutableFolder = QCoreApplication::applicationDirPath().toStdString();
    search.ConfigHome = Environment("XDG_CONFIG_HOME");
    search.Home = Environment("HOME");
    DataLocation where = FindDataLocation(search);
    if (!where.Found) {
        std::string text = DataMissingMessage(where);
        std::fprintf(stderr, "%s\n", text.c_str());
        if (TScreenForm::ModalMessages)
            QMessageBox::critical(nullptr, "Vantor", QString::fromStdString(text));
        return false;
    }
    QDir::setCurrent(QString::fromStdString(where.DataFolder));
    SettingsFolder = where.SettingsFolder;
    return true;
}

// The forge draws the icon from the game's own robot; every window wears it.
void UseGameIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QString file = QString("icons/vantor-%1.png").arg(size);
        if (QFileInfo::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}
} // namespace

namespace {
// Qt that finds no display aborts with advice to reinstall the program; the
// player needs to hear what is missing instead, and a plain exit code.
const char* const NoDisplayText =
    "vantor: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)\n";
QtMessageHandler QtMessages = nullptr;

[[noreturn]] void EndForNoDisplay() {
    std::fputs(NoDisplayText, stderr);
    std::fflush(stderr);
    std::_Exit(1); // within Qt's start, nothing of ours to save or close yet
}

void WatchForNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        EndForNoDisplay(); // the only fatal a starting application object raises
    QtMessages(type, context, text);
}

bool Set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

// Said before Qt tries at all where nothing names a display; where one is
// named but cannot be opened, Qt's own failure is turned into the same line.
void RequireDisplay() {
    if (!Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        EndForNoDisplay();
    QtMessages = qInstallMessageHandler(WatchForNoDisplay);
}

void DisplayFound() {
    qInstallMessageHandler(QtMessages);
}
} // namespace

// "--record FILE" and "--replay FILE": a recorded game, written or played.
static bool StartRecordingOrReplay(const CommandLine& line) {
    bool replay = !line.Replay.isEmpty();
    if (!replay && line.Record.isEmpty())
        return true;
    const std::string file = (replay ? line.Replay : line.Record).toStdString();
    std::string error;
    if (replay ? StartReplay(file, error) : StartRecording(file, error))
        return true;
    std::fprintf(stderr, "vantor: cannot %s %s: %s\n", replay ? "replay" : "record to",
                 file.c_str(), error.c_str());
    return false;
}

int RunVantor(int argc, char** argv) {
    CommandLine line;
    if (int code = ReadCommandLine(argc, argv, line))
        return code >= 100 ? code - 100 : code;
    RequireDisplay();
    QApplication app(argc, argv);
    DisplayFound();
    QApplication::setApplicationName("Vantor");
    QGuiApplication::setDesktopFileName("vantor");
    if (!EnterDataFolder(line))
        return 1;
    UseGameIcon();
    UseRealClock();
    if (!StartRecordingOrReplay(line))
        return 2;
    RegisterSdlAudioDevice();
    int result = 0;
    try {
        TScreenForm form;
        // The command line outranks the saved choice; not a command of the
        // game's own, so a recording does not see it.
        if (line.FullScreen || line.Window) {
            FullScreenOn = line.FullScreen;
            SetMenuChecked(MenuId::FullScreen, FullScreenOn);
        }
        form.ShowAsSaved();
        result = app.exec();
    } catch (const ProgramEnded&) {
        result = 1;
    }
    AudioShutdown();
    StopRecording();
    return result;
}
