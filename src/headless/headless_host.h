#pragma once
// The host that runs the game with no window, for the tests and the tools;
// the program itself never links it.
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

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
    int FramesShown = 0, BlackFills = 0, SequenceFrames = 0;
    // Steps a sequence by hand (StepSequence), as a message loop would, so
    // a test can post between its frames; by itself the door runs the whole
    // sequence before PostEvent returns.
    bool StepsByHand = false;
    int StepsAsked = 0;
    int TimerChanges = 0, MenuChanges = 0;
    std::vector<std::string> OpenedDocuments;
    int AboutShown = 0, KeyDialogShown = 0, GamepadDialogShown = 0;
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
    bool ScheduleSequenceStep() override;
    // A sequence waits for time to pass; on a virtual clock that stands
    // still it would wait forever, so each of its frames lets 10 ms go by,
    // about what a repaint takes.
    void AfterSequenceFrame() override;
    void StateTimersChanged() override { ++TimerChanges; }
    void MenuChanged() override { ++MenuChanges; }
    WindowBounds GetWindowBounds() const override { return Bounds; }
    void SetWindowBounds(const WindowBounds& b) override { Bounds = b; }
    void OpenDocument(const std::string& path) override { OpenedDocuments.push_back(path); }
    void ShowAboutDialog() override { ++AboutShown; }
    void ShowKeyDialog() override { ++KeyDialogShown; }
    void ShowGamepadDialog() override { ++GamepadDialogShown; }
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
