/*
 * Carries the game's requests to the parts of the window: pictures to the view, texts to the
 * messages, geometry to the placer, timer and menu changes to their owners. It installs itself as
 * the global host on construction, so the parts have to be ready by then. Calls run from the game
 * outwards, except for the sequence step, which the event loop brings back in through
 * Calls.Guarded.
 */
#include "frontend/window_host.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "audio/audio.h"
#include "frontend/about_form.h"
#include "frontend/dialogs.h"
#include "frontend/frame_view.h"
#include "frontend/game_calls.h"
#include "frontend/gamepad_form.h"
#include "frontend/key_form.h"
#include "frontend/menu_bar.h"
#include "frontend/state_timers.h"
#include "frontend/window_messages.h"
#include "frontend/window_placer.h"
#include "shell/door.h"

WindowHost::WindowHost(const WindowParts& parts, WindowOptions options)
    : Parts(parts), Options(options) {
    SetHost(this);
}

WindowHost::~WindowHost() {
    // Withdraws only itself: if another host has been installed since, clearing here would take
    // that one from the game.
    if (HostInstalled() && &TheHost() == this)
        SetHost(nullptr);
}

// The game counts the client in device pixels (FrameView).
int WindowHost::ClientWidth() const {
    return Parts.View.DeviceSize().width();
}

int WindowHost::ClientHeight() const {
    return Parts.View.DeviceSize().height();
}

void WindowHost::FillClientBlack() {
    Parts.View.FillBlack();
}

void WindowHost::ShowFrame(const FrameImage& frame, int x, int y) {
    // Source and destination have the same size, so the picture is moved to x, y but not scaled.
    Parts.View.ShowFrame(frame, QRect(0, 0, frame.Width, frame.Height),
                         QRect(x, y, frame.Width, frame.Height));
}

// The exclusive edges turn into sizes by subtraction: srcLeft 10 and srcRight 330 give a width of
// 320, columns 10 to 329.
void WindowHost::ShowFrameStretched(const FrameImage& frame, int srcLeft, int srcTop, int srcRight,
                                    int srcBottom, int dstLeft, int dstTop, int dstRight,
                                    int dstBottom) {
    // Rectangles as the old copy call took them: right and bottom exclusive.
    Parts.View.ShowFrame(frame, QRect(srcLeft, srcTop, srcRight - srcLeft, srcBottom - srcTop),
                         QRect(dstLeft, dstTop, dstRight - dstLeft, dstBottom - dstTop));
}

void WindowHost::ShowMessage(const std::string& text) {
    Parts.Messages.Show(text);
}

void WindowHost::ShowError(const std::string& text) {
    Parts.Messages.ShowError(text);
}

void WindowHost::EndProgram(int code) {
    AudioShutdown(); // the device's thread must not outlive the mixer it reads
    if (!Options.ExitForReal)
        throw ProgramEnded("program ended with code " + std::to_string(code));
    // std::exit does not unwind the stack, so objects living there get no destructor call.
    std::fflush(nullptr);
    std::exit(code);
}

// The next frame of a sequence comes once the loop has served what waits
// for it (exposure, the window manager, a resize, a close), as the tick
// after it does.
bool WindowHost::ScheduleSequenceStep() {
    // The window is the timer's context, so a step still waiting when the window is destroyed is
    // dropped.
    QTimer::singleShot(0, &Parts.Window, [this] { Parts.Calls.Guarded([] { StepSequence(); }); });
    return true;
}

void WindowHost::StateTimersChanged() {
    Parts.Timers.Changed();
}

void WindowHost::MenuChanged() {
    Parts.Menus.Changed();
}

WindowBounds WindowHost::GetWindowBounds() const {
    return Parts.Placer.Bounds();
}

void WindowHost::SetWindowBounds(const WindowBounds& saved) {
    Parts.Placer.SetBounds(saved);
}

void WindowHost::SetFullScreen(bool on) {
    Parts.Placer.SetFullScreen(on);
}

// The size is in device pixels without the menu bar, whose height the placer adds; in full screen
// the request is ignored.
void WindowHost::SetClientSize(int width, int height) {
    Parts.Placer.SetClientSize(width, height);
}

void WindowHost::OpenDocument(const std::string& path) {
    // A relative path counts from the working directory: in /opt/game, manual.pdf becomes
    // /opt/game/manual.pdf.
    QString file = QDir::current().absoluteFilePath(QString::fromStdString(path));
    if (!QFileInfo(file).isFile()) {
        ShowMessage("The manual " + file.toStdString() + " is missing.");
        return;
    }
    Parts.Dialogs.OpenManual(file);
}

void WindowHost::Watch(QWidget* dialog) {
    // Watching a dialog again when it is shown again is harmless, since Qt keeps one entry per
    // filter object.
    if (dialog)
        dialog->installEventFilter(&Parts.Window);
}

void WindowHost::ShowAboutDialog() {
    Watch(Parts.Dialogs.ShowAbout());
}

void WindowHost::ShowKeyDialog() {
    Watch(Parts.Dialogs.ShowKeys());
}

void WindowHost::ShowGamepadDialog() {
    Watch(Parts.Dialogs.ShowGamepad());
}
