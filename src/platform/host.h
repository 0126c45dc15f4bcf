#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// What the game asks of whatever runs it: the desktop window (Qt), the
// headless runner and the tests each provide one of these. The game itself
// never includes a window-system header.

// An 8-bit frame as the engine keeps it: rows bottom-up, a colour table of
// 256 entries of blue, green, red and a spare byte.
struct FrameImage {
    const uint8_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    const uint8_t* ColourTable = nullptr; // 1024 bytes
};

struct WindowBounds {
    int Left = 150, Top = 78, Width = 395, Height = 332;
};

// Thrown by the headless host where a real program would end, so tests can
// watch a fatal file error happen without losing the test process.
struct ProgramEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Host {
  public:
    virtual ~Host() = default;

    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual void FillClientBlack() = 0;
    virtual void ShowFrame(const FrameImage& frame, int x, int y) = 0;
    virtual void ShowFrameStretched(const FrameImage& frame, int srcLeft, int srcTop, int srcRight,
                                    int srcBottom, int dstLeft, int dstTop, int dstRight,
                                    int dstBottom) = 0;

    virtual void ShowMessage(const std::string& text) = 0;
    // A message the program ends after (FatalMessage): a window shows it as
    // an error and says it on stderr too (a player who started the game from
    // a terminal reads it there once the box is gone); a host without one
    // shows it as any other (the headless runner prints its messages).
    virtual void ShowError(const std::string& text) { ShowMessage(text); }
    // Ends the process now (a fatal data error, "Exit"). Must not return.
    [[noreturn]] virtual void EndProgram(int code) = 0;

    // An animated sequence waits for its next frame. A host with a message
    // loop of its own asks for StepSequence (shell/door.h) once the loop has
    // had its turn, and returns true; one without returns false, and the
    // door steps the sequence there and then.
    virtual bool ScheduleSequenceStep() { return false; }
    // After each frame of an animated sequence, before it goes on.
    virtual void AfterSequenceFrame() {}

    // The game changed which state timer runs, or something in the menu bar.
    virtual void StateTimersChanged() = 0;
    virtual void MenuChanged() = 0;

    virtual WindowBounds GetWindowBounds() const = 0;
    virtual void SetWindowBounds(const WindowBounds& b) = 0;

    virtual void OpenDocument(const std::string& path) = 0;
    virtual void ShowAboutDialog() = 0;
    virtual void ShowKeyDialog() = 0;

    // Beyond the 1999 window: full screen on or off (leaving it brings back
    // the bounds it had), and a client area of a given size.
    virtual void SetFullScreen(bool on) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // The controller dialog; a host without one has nothing to show.
    virtual void ShowGamepadDialog() {}
};

// The host the program runs in. The program installs one before anything
// else (the main window, the headless runner, a test's headless host); asking
// for it before then ends the program with a message.
Host& TheHost();
void SetHost(Host* host); // nullptr: no host any more
bool HostInstalled();

// Shows a message as an error (Host::ShowError) and ends the program
// through the host.
[[noreturn]] void FatalMessage(const std::string& text);
