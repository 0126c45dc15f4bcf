#pragma once
#include <QMainWindow>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/host.h"
#include "shell/menus.h"
#include "shell/screen_state.h"

class FrameView;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QTimer;

// The main window: menu bar, client area, the eight state timers, and the
// host services the game asks for.
class TScreenForm : public QMainWindow, public Host {
  public:
    TScreenForm();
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
    [[noreturn]] void EndProgram(int code) override;
    void KeepAlive() override;
    void StateTimersChanged() override;
    void MenuChanged() override;
    WindowBounds GetWindowBounds() const override;
    void SetWindowBounds(const WindowBounds& saved) override;
    void OpenDocument(const std::string& path) override;
    void ShowAboutDialog() override;
    void ShowKeyDialog() override;
    void SetFullScreen(bool on) override;
    void SetClientSize(int width, int height) override;

    // Shows the window for the first time, full screen if the settings say so.
    void ShowAsSaved();

    // Tests run the real window without anyone to answer a modal box: they
    // turn these off to collect the messages and to get ProgramEnded
    // instead of the end of the process.
    static inline bool ModalMessages = true;
    static inline bool ExitForReal = true;
    std::vector<std::string> MessagesShown;

    FrameView* View() const { return Frame; }
    QAction* MenuAction(MenuId id) const;
    QTimer* StateTimer(ScreenState s) const { return Timers[static_cast<int>(s)]; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildMenuBar();
    void BuildTimers();
    bool HandleInput(QEvent* event);
    bool HandleWindowKey(QKeyEvent* event);
    void RunCommand(MenuId id);
    void BuildBarOverlay();
    void OpenMenus(QAction* first);
    void CloseMenus();
    void MenusClosed();
    bool HandleOpenMenuKey(QEvent* event);
    void ReturnKeysToGame();
    void WatchDialog(QWidget* dialog);
    void PlaceWhenFramed(const WindowBounds& b, bool now);
    bool FollowPlacement();
    void PlaceFramed(const WindowBounds& b);
    WindowBounds PlacedBounds() const;
    QMargins FrameMargins() const;
    void CoverScreenWithoutManager();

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
};

// Program entry: the command line, the data folder, the application object,
// the main window, the message loop.
int RunVantor(int argc, char** argv);
