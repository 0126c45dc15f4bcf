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
    // Ends the process now (a fatal data error, "Exit"). Must not return.
    [[noreturn]] virtual void EndProgram(int code) = 0;

    // Called over and over by the animated sequences that keep the event
    // handler busy: lets the window answer the desktop (exposure, pings)
    // while input and timer ticks wait.
    virtual void KeepAlive() = 0;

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
};

Host& TheHost();
void SetHost(Host* host); // nullptr brings back the headless host

// A host with no window: keeps what was shown so tests can look at it,
// throws ProgramEnded instead of ending the process, and runs the game on a
// virtual clock that steps by itself so timed sequences finish at once.
class HeadlessHost : public Host {
  public:
    int Width = 395 - 8, Height = 332 - 46;
    std::vector<std::string> Messages;
    std::vector<uint8_t> LastPixels;      // the last frame shown, as the engine laid it out
    std::vector<uint8_t> LastColourTable; // its 1024-byte colour table
    int LastFrameWidth = 0, LastFrameHeight = 0, LastX = 0, LastY = 0;
    bool LastStretched = false;
    int FramesShown = 0, BlackFills = 0, KeepAlives = 0;
    int TimerChanges = 0, MenuChanges = 0;
    std::vector<std::string> OpenedDocuments;
    int AboutShown = 0, KeyDialogShown = 0;
    WindowBounds Bounds;
    // Called after each frame is kept, so a runner can record every frame
    // of a nested sequence, not only the last one of a tick.
    std::function<void()> FrameShown;

    int ClientWidth() const override { return Width; }
    int ClientHeight() const override { return Height; }
    void FillClientBlack() override { ++BlackFills; }
    void ShowFrame(const FrameImage& frame, int x, int y) override;
    void ShowFrameStretched(const FrameImage& frame, int, int, int, int, int, int, int,
                            int) override;
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    [[noreturn]] void EndProgram(int code) override;
    // A nested sequence waits for time to pass; on a virtual clock that
    // stands still it would wait forever, so each turn of its loop lets
    // 10 ms go by, about what a repaint takes.
    void KeepAlive() override;
    void StateTimersChanged() override { ++TimerChanges; }
    void MenuChanged() override { ++MenuChanges; }
    WindowBounds GetWindowBounds() const override { return Bounds; }
    void SetWindowBounds(const WindowBounds& b) override { Bounds = b; }
    void OpenDocument(const std::string& path) override { OpenedDocuments.push_back(path); }
    void ShowAboutDialog() override { ++AboutShown; }
    void ShowKeyDialog() override { ++KeyDialogShown; }
    bool FullScreen = false;
    void SetFullScreen(bool on) override { FullScreen = on; }
    void SetClientSize(int width, int height) override {
        Width = width;
        Height = height;
    }

  private:
    void Keep(const FrameImage& frame);
    void Shown();
};

// Installs a fresh headless host and a virtual clock stepping 30 ms a read;
// returns the host so a test can inspect it.
HeadlessHost& UseHeadlessHost();
HeadlessHost* Headless(); // the installed headless host, or nullptr

// Shows a message and ends the program through the host.
[[noreturn]] void FatalMessage(const std::string& text);
