#pragma once
#include <string>

#include "platform/host.h"

class FrameView;
class GameCalls;
class MenuBar;
class QWidget;
class StateTimers;
class WindowDialogs;
class WindowMessages;
class WindowPlacer;

// How the window answers where a player would have to: the program shows its
// messages in boxes and ends the process when the game ends. The window's
// tests run it with nobody there: they collect the messages and get
// ProgramEnded instead of the end of the process.
struct WindowOptions {
    bool ModalMessages = true;
    bool ExitForReal = true;
};
constexpr WindowOptions Unattended{false, false};

// The parts of the main window that answer the game.
struct WindowParts {
    QWidget& Window;
    FrameView& View;
    WindowMessages& Messages;
    GameCalls& Calls;
    WindowPlacer& Placer;
    MenuBar& Menus;
    StateTimers& Timers;
    WindowDialogs& Dialogs;
};

// What the game asks of the desktop window, answered by the window's parts:
// the host of the game for as long as the window lives (installed when it is
// made, gone with it).
class WindowHost : public Host {
  public:
    WindowHost(const WindowParts& parts, WindowOptions options);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    int ClientWidth() const override;
    int ClientHeight() const override;
    void FillClientBlack() override;
    void ShowFrame(const FrameImage& frame, int x, int y) override;
    void ShowFrameStretched(const FrameImage& frame, int srcLeft, int srcTop, int srcRight,
                            int srcBottom, int dstLeft, int dstTop, int dstRight,
                            int dstBottom) override;
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    [[noreturn]] void EndProgram(int code) override;
    bool ScheduleSequenceStep() override;
    void StateTimersChanged() override;
    void MenuChanged() override;
    WindowBounds GetWindowBounds() const override;
    void SetWindowBounds(const WindowBounds& saved) override;
    void OpenDocument(const std::string& path) override;
    void ShowAboutDialog() override;
    void ShowKeyDialog() override;
    void ShowGamepadDialog() override;
    void SetFullScreen(bool on) override;
    void SetClientSize(int width, int height) override;

  private:
    // A dialog just shown: its going gives the keys back to the game.
    void Watch(QWidget* dialog);

    WindowParts Parts;
    const WindowOptions Options;
};
