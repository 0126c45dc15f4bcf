#pragma once
#include <QMainWindow>
#include <array>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/host.h"
#include "shell/gamepad.h"
#include "shell/menus.h"
#include "shell/screen_state.h"

class FrameView;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QTimer;

// How the window answers where a player would have to: the program shows its
// messages in boxes and ends the process when the game ends. The window's
// tests run it with nobody there: they collect the messages and get
// ProgramEnded instead of the end of the process.
struct WindowOptions {
    bool ModalMessages = true;
    bool ExitForReal = true;
};
constexpr WindowOptions Unattended{false, false};

// The main window: menu bar, client area, the eight state timers, and the
// host services the game asks for. Its parts are kept by job: the window
// itself and its dialogs (screen_form.cpp), the menu bar and the window's
// own keys (menu_bar.cpp), its place and full screen (window_placement.cpp),
// the state timers and a replay's (state_timers.cpp), and the input it hands
// to the game (window_input.cpp).
class TScreenForm : public QMainWindow, public Host {
  public:
    explicit TScreenForm(WindowOptions options = {});
    ~TScreenForm() override;

    // Host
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
    void KeepAlive() override;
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

    // Shows the window for the first time, full screen if the settings say so.
    void ShowAsSaved();

    // Every message the game asked the window to show, boxed or not.
    std::vector<std::string> MessagesShown;

    FrameView* View() const { return Frame; }
    QAction* MenuAction(MenuId id) const;
    QTimer* StateTimer(ScreenState s) const { return Timers[static_cast<int>(s)]; }
    // Reads the game controller and hands what it did to the game (or to
    // the gamepad dialog while that is active); the window's own timer runs
    // it every 30 ms.
    void PollGamepad();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Runs one event of the game. An error raised inside (the sound layer's
    // failures) ends that event only: its text is shown and the program goes
    // on, as the application's top-level handler always did.
    template <typename F> void Guarded(F&& f) {
        try {
            f();
        } catch (const ProgramEnded&) {
            throw;
        } catch (const std::exception& e) {
            ShowMessage(e.what());
        }
    }
    void WatchDialog(QWidget* dialog);

    // The menu bar (menu_bar.cpp)
    void BuildMenuBar();
    void RunCommand(MenuId id);
    void BuildBarOverlay();
    void OpenMenus(QAction* first);
    void CloseMenus();
    void MenusClosed();
    bool HandleOpenMenuKey(QEvent* event);
    bool HandleWindowKey(QKeyEvent* event);
    void ReturnKeysToGame();

    // The state timers (state_timers.cpp)
    void BuildTimers();
    void BuildReplayTimer();

    // The input (window_input.cpp)
    bool HandleInput(QEvent* event);
    void HandleKey(QKeyEvent* event);
    void HandleButton(QMouseEvent* event);

    // The window's place (window_placement.cpp)
    void PlaceWhenFramed(const WindowBounds& b, bool now);
    bool FollowPlacement();
    void PlaceFramed(const WindowBounds& b);
    WindowBounds PlacedBounds() const;
    QMargins FrameMargins() const;
    void CoverScreenWithoutManager();

    // The game controller (gamepad_loop.cpp)
    void StartGamepad();
    void NoteMouseMoved(QPoint global);

    const WindowOptions Options;
    FrameView* Frame = nullptr;
    std::array<QTimer*, ScreenStateCount> Timers{};
    std::map<int, QAction*> Actions;
    std::map<int, QMenu*> Menus;
    int Busy = 0; // depth of handlers running right now; ticks arriving meanwhile are dropped
    bool Shown = false;
    WindowBounds PendingBounds;
    bool HasPendingBounds = false;
    bool Started = false;
    WindowBounds NormalBounds; // the window's bounds before full screen
    bool HasNormalBounds = false;
    int PlacingRound = 0; // which placement a waiting timer belongs to
    // The placement under way, while Round is PlacingRound.
    struct Placement {
        int Round = -1;
        WindowBounds Target; // where the frame goes
        QSize Client;        // a client size chosen meanwhile (Window size), if valid
        int Waited = 0;      // ms since it began
        bool Placed = false; // placed once; watched a little longer
        int PlacedAt = 0;
        QMargins LastMargins, PlacedMargins;
    };
    Placement Placing;
    bool MarginsExpected = true;    // until the window manager shows it never announces them
    bool AltAlone = false;          // Alt is down and nothing else was pressed with it
    QMenuBar* BarOverlay = nullptr; // the menu bar's menus over the picture, for full screen
    QTimer* GamepadLoop = nullptr;
    PadState LastPad;         // the last reading, for the dialog's presses
    bool PadPointing = false; // the controller moved the pointer since the mouse did
    QPoint LastMouse{-1, -1}; // where the desktop's pointer last was, globally
};
