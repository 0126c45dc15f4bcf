#pragma once
#include <map>

#include "shell/menus.h"

class FrameView;
class GameCalls;
class QAction;
class QEvent;
class QKeyEvent;
class QMainWindow;
class QMenu;
class QMenuBar;

// The game's menus in the main window's bar, and over the picture in full
// screen; the window's own keys (F10 and Alt alone for the menus, F11 and
// Alt+Enter for full screen); and the keys given back to the game once a
// menu or a dialog has gone.
class MenuBar {
  public:
    MenuBar(QMainWindow& window, FrameView& view, GameCalls& calls);

    // Makes the menus; their events are filtered by the window, which hands
    // them to HandleOpenMenuKey.
    void Build();
    // The game changed a caption, a mark or what is enabled.
    void Changed();
    QAction* Action(MenuId id) const;

    // A key of the window rather than the game; true when it was one.
    bool HandleWindowKey(QKeyEvent* event);
    // A key pressed while a menu is open; true when it closed the menus.
    bool HandleOpenMenuKey(QEvent* event);
    // A key the desktop offers as a shortcut: Alt with a letter is a
    // mnemonic, no more Alt alone.
    void NoteShortcut(int key);
    // A click or the focus gone: Alt alone no longer readies the menus.
    void Disarm();
    // The next key is the game's, unless a menu or a dialog still has it.
    void ReturnKeysToGame();

  private:
    void RunCommand(MenuId id);
    void BuildBarOverlay();
    void OpenMenus(QAction* first);
    void CloseMenus();
    void MenusClosed();
    void HandleAltAlone(QKeyEvent* e);
    bool OpenArmedMenus(QKeyEvent* e);

    QMainWindow& Window;
    FrameView& View;
    GameCalls& Calls;
    std::map<int, QAction*> Actions;
    std::map<int, QMenu*> Menus;
    bool AltAlone = false;          // Alt is down and nothing else was pressed with it
    bool Armed = false;             // Alt alone readied the menus for the next key (Wayland)
    QMenuBar* BarOverlay = nullptr; // the menu bar's menus over the picture, for full screen
};
