#pragma once
#include <string>
#include <vector>

#include "platform/host.h"

class QWidget;
class TScreenForm;

// How the window answers where a player would have to: the program shows its
// messages in boxes and ends the process when the game ends. The window's
// tests run it with nobody there: they collect the messages and get
// ProgramEnded instead of the end of the process.
struct WindowOptions {
    bool ModalMessages = true;
    bool ExitForReal = true;
};
constexpr WindowOptions Unattended{false, false};

// What the game asks of the desktop window, answered by the window's parts:
// the host of the game for as long as the window lives (installed when it is
// made, gone with it).
class WindowHost : public Host {
  public:
    WindowHost(TScreenForm& window, WindowOptions options);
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

    // Every message the game asked the window to show, boxed or not.
    const std::vector<std::string>& MessagesShown() const { return Messages; }

  private:
    // A dialog just shown: its going gives the keys back to the game.
    void Watch(QWidget* dialog);

    TScreenForm& Window;
    const WindowOptions Options;
    std::vector<std::string> Messages;
};
