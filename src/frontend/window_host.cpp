#include "frontend/window_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "audio/audio.h"
#include "frontend/about_form.h"
#include "frontend/dialogs.h"
#include "frontend/frame_view.h"
#include "frontend/gamepad_form.h"
#include "frontend/key_form.h"
#include "frontend/manual_window.h"
#include "frontend/screen_form.h"
#include "shell/door.h"

WindowHost::WindowHost(TScreenForm& window, WindowOptions options)
    : Window(window), Options(options) {
    SetHost(this);
}

WindowHost::~WindowHost() {
    if (HostInstalled() && &TheHost() == this)
        SetHost(nullptr);
}

// The game counts the client in device pixels (FrameView).
int WindowHost::ClientWidth() const {
    return Window.Frame->DeviceSize().width();
}

int WindowHost::ClientHeight() const {
    return Window.Frame->DeviceSize().height();
}

void WindowHost::FillClientBlack() {
    Window.Frame->FillBlack();
}

void WindowHost::ShowFrame(const FrameImage& frame, int x, int y) {
    Window.Frame->ShowFrame(frame, QRect(0, 0, frame.Width, frame.Height),
                            QRect(x, y, frame.Width, frame.Height));
}

void WindowHost::ShowFrameStretched(const FrameImage& frame, int srcLeft, int srcTop, int srcRight,
                                    int srcBottom, int dstLeft, int dstTop, int dstRight,
                                    int dstBottom) {
    // Rectangles as the old copy call took them: right and bottom exclusive.
    Window.Frame->ShowFrame(frame, QRect(srcLeft, srcTop, srcRight - srcLeft, srcBottom - srcTop),
                            QRect(dstLeft, dstTop, dstRight - dstLeft, dstBottom - dstTop));
}

void WindowHost::ShowMessage(const std::string& text) {
    Messages.push_back(text);
    if (!Options.ModalMessages)
        return;
    QMessageBox::information(Window.isVisible() ? &Window : nullptr, "Vantor",
                             QString::fromStdString(text));
}

// What the game ends after: the error icon, so it is not read as a notice,
// and the same words on stderr, for a player who started the game from a
// terminal and reads it there once the box is gone.
void WindowHost::ShowError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    Messages.push_back(text);
    if (!Options.ModalMessages)
        return;
    QMessageBox::critical(Window.isVisible() ? &Window : nullptr, "Vantor",
                          QString::fromStdString(text));
}

void WindowHost::EndProgram(int code) {
    AudioShutdown(); // the device's thread must not outlive the mixer it reads
    if (!Options.ExitForReal)
        throw ProgramEnded("program ended with code " + std::to_string(code));
    std::fflush(nullptr);
    std::exit(code);
}

// The next frame of a sequence comes once the loop has served what waits
// for it (exposure, the window manager, a resize, a close), as the tick
// after it does.
bool WindowHost::ScheduleSequenceStep() {
    QTimer::singleShot(0, &Window, [this] { Window.Calls.Guarded([] { StepSequence(); }); });
    return true;
}

void WindowHost::StateTimersChanged() {
    Window.Timers.Changed();
}

void WindowHost::MenuChanged() {
    Window.Menus.Changed();
}

WindowBounds WindowHost::GetWindowBounds() const {
    return Window.Placer.Bounds();
}

void WindowHost::SetWindowBounds(const WindowBounds& saved) {
    Window.Placer.SetBounds(saved);
}

void WindowHost::SetFullScreen(bool on) {
    Window.Placer.SetFullScreen(on);
}

void WindowHost::SetClientSize(int width, int height) {
    Window.Placer.SetClientSize(width, height);
}

void WindowHost::OpenDocument(const std::string& path) {
    QString file = QDir::current().absoluteFilePath(QString::fromStdString(path));
    if (!QFileInfo(file).isFile()) {
        ShowMessage("The manual " + file.toStdString() + " is missing.");
        return;
    }
    OpenManual(file, &Window);
}

void WindowHost::Watch(QWidget* dialog) {
    if (dialog)
        dialog->installEventFilter(&Window);
}

void WindowHost::ShowAboutDialog() {
    Watch(ShowAboutForm(&Window));
}

void WindowHost::ShowKeyDialog() {
    Watch(ShowKeyForm(&Window));
}

void WindowHost::ShowGamepadDialog() {
    Watch(ShowGamepadForm(&Window));
}
