#include "frontend/screen_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "audio/audio.h"
#include "frontend/dialogs.h"
#include "frontend/frame_view.h"
#include "frontend/manual_window.h"
#include "frontend/sdl_gamepad.h"
#include "shell/input.h"
#include "shell/picture_place.h"
#include "shell/screen_state.h"

namespace {
TScreenForm* TheForm = nullptr; // the one that is the host
} // namespace

TScreenForm::TScreenForm(WindowOptions options) : Options(options) {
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
    StartGamepad();
}

TScreenForm::~TScreenForm() {
    StopGamepadDevice();
    if (TheForm == this) {
        SetHost(nullptr);
        TheForm = nullptr;
    }
}

// The game counts the client in device pixels (FrameView).
int TScreenForm::ClientWidth() const {
    return Frame->DeviceSize().width();
}

int TScreenForm::ClientHeight() const {
    return Frame->DeviceSize().height();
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
    if (!Options.ModalMessages)
        return;
    QMessageBox::information(isVisible() ? this : nullptr, "Vantor", QString::fromStdString(text));
}

// What the game ends after: the error icon, so it is not read as a notice.
void TScreenForm::ShowError(const std::string& text) {
    MessagesShown.push_back(text);
    if (!Options.ModalMessages)
        return;
    QMessageBox::critical(isVisible() ? this : nullptr, "Vantor", QString::fromStdString(text));
}

void TScreenForm::EndProgram(int code) {
    AudioShutdown(); // the device's thread must not outlive the mixer it reads
    if (!Options.ExitForReal)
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

void TScreenForm::WatchDialog(QWidget* dialog) {
    if (dialog)
        dialog->installEventFilter(this);
}

void TScreenForm::OpenDocument(const std::string& path) {
    QString file = QDir::current().absoluteFilePath(QString::fromStdString(path));
    if (!QFileInfo(file).isFile()) {
        ShowMessage("The manual " + file.toStdString() + " is missing.");
        return;
    }
    OpenManual(file, this);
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
