#include "shell/forms/screen_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "audio/audio.h"
#include "platform/clock.h"
#include "platform/device/sdl_audio.h"
#include "platform/key_state.h"
#include "platform/qt/frame_view.h"
#include "shell/forms/dialogs.h"
#include "shell/input.h"
#include "shell/recording.h"
#include "shell/settings.h"

namespace {
TScreenForm* TheForm = nullptr;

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
            continue;
        }
        if (m.Separator && parentMenu)
            parentMenu->addSeparator();
        QAction* action =
            parentMenu ? parentMenu->addAction(caption) : menuBar()->addAction(caption);
        action->setCheckable(m.Checkable);
        MenuId id = static_cast<MenuId>(i);
        connect(action, &QAction::triggered, this, [this, id] {
            if (Busy)
                return;
            ++Busy;
            Guarded([id] { RunMenuCommand(id); });
            --Busy;
            MenuChanged(); // a checkable action toggles itself; the game's mark wins
        });
        Actions[i] = action;
    }
    MenuChanged();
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
            Guarded([s] { StateTimerTick(s); });
            --Busy;
        });
        Timers[i] = timer;
    }
    // A recorded game plays itself: one recorded tick per interval, and the
    // state timers' own ticks are dropped meanwhile.
    if (Replaying()) {
        auto* replay = new QTimer(this);
        replay->setInterval(StateTimerInterval);
        connect(replay, &QTimer::timeout, this, [this, replay] {
            if (Busy)
                return;
            ++Busy;
            bool more = false;
            Guarded([&more] { more = ReplayStep(); });
            --Busy;
            if (!more)
                replay->stop();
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
    QRect r = frameGeometry();
    return WindowBounds{r.left(), r.top(), r.width(), r.height()};
}

void TScreenForm::SetWindowBounds(const WindowBounds& b) {
    // The bounds are the outer frame's. Before the window is shown the frame
    // has no decorations yet, so the bounds wait until it has: applied now,
    // the window would grow by its title bar at every restart.
    if (!isVisible()) {
        PendingBounds = b;
        HasPendingBounds = true;
        return;
    }
    QRect outer = frameGeometry(), inner = geometry();
    int extraW = outer.width() - inner.width(), extraH = outer.height() - inner.height();
    move(b.Left, b.Top);
    resize(std::max(1, b.Width - extraW), std::max(1, b.Height - extraH));
}

void TScreenForm::OpenDocument(const std::string& path) {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(path))));
}

void TScreenForm::ShowAboutDialog() {
    ShowAboutForm(this);
}
void TScreenForm::ShowKeyDialog() {
    ShowKeyForm(this);
}

void TScreenForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Shown)
        return;
    Shown = true;
    if (HasPendingBounds) {
        HasPendingBounds = false;
        QTimer::singleShot(0, this, [this] { SetWindowBounds(PendingBounds); });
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
        Guarded([] { OnWindowResize(); });
}

bool TScreenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame && HandleInput(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool TScreenForm::HandleInput(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        bool down = event->type() == QEvent::KeyPress;
        int vk = VirtualKey(e->key());
        if (vk >= 0 && !e->isAutoRepeat())
            Guarded([vk, down] { FormKeyState(vk, down); });
        if (down && !Busy) {
            if (char c = TypedCharacter(e)) {
                ++Busy;
                Guarded([c] { FormKeyPress(c); });
                --Busy;
            }
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        QPoint p = e->position().toPoint();
        Guarded([&] { FormMouseMove(ShiftState(e->modifiers(), e->buttons()), p.x(), p.y()); });
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        MouseButton b;
        if (!ToButton(e->button(), b) || Busy)
            return true;
        QPoint p = e->position().toPoint();
        int shift = ShiftState(e->modifiers(), e->buttons());
        ++Busy;
        if (event->type() == QEvent::MouseButtonRelease) {
            Guarded([&] { FormMouseUp(b, shift, p.x(), p.y()); });
        } else {
            if (event->type() == QEvent::MouseButtonDblClick)
                shift |= ssDouble;
            Guarded([&] { FormMouseDown(b, shift, p.x(), p.y()); });
        }
        --Busy;
        return true;
    }
    case QEvent::FocusOut:
        FormReleaseKeys(); // a key released in another window must not stay held here
        return false;
    default:
        return false;
    }
}

// "--record FILE" and "--replay FILE": a recorded game, written or played.
static bool StartRecordingOrReplay(const QStringList& arguments) {
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const std::string file = arguments[i + 1].toStdString();
        std::string error;
        bool replay = arguments[i] == "--replay";
        if (arguments[i] != "--record" && !replay)
            continue;
        if (replay ? StartReplay(file, error) : StartRecording(file, error))
            return true;
        std::fprintf(stderr, "vantor: cannot %s %s: %s\n", replay ? "replay" : "record to",
                     file.c_str(), error.c_str());
        return false;
    }
    return true;
}

int RunVantor(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantor");
    UseRealClock();
    if (!StartRecordingOrReplay(QApplication::arguments()))
        return 2;
    RegisterSdlAudioDevice();
    int result = 0;
    try {
        TScreenForm form;
        form.show();
        result = app.exec();
    } catch (const ProgramEnded&) {
        result = 1;
    }
    AudioShutdown();
    StopRecording();
    return result;
}
