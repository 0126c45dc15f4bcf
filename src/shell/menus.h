#pragma once
#include <string>

// The menu bar as the game sees it: captions, check marks and enables live
// here, the front end mirrors them into real menus and sends the clicks back.
enum class MenuId : int {
    Game,
    GameNew,
    GameMainMenu,
    GameAbout,
    GameExit,
    Settings,
    Resolution,
    Res160,
    Res320,
    Res640,
    Res800,
    Res1024,
    Res1280,
    ResWindow, // beyond the 1999 menu: the frame buffers follow the window
    Stretch,
    Textures,
    TexLandscape,
    TexSky,
    Sound,
    SoundOn,
    SoundOff,
    Stereo,
    StereoRedBlue,
    StereoRedGreen,
    StereoOff,
    DifficultyMenu,
    DiffEasy,
    DiffNormal,
    DiffPro,
    RedefineKeys,
    IconBar,
    Map,
    Pause,
    Help,
    // Beyond the 1999 menu, at the end of "&Settings".
    FullScreen,
    ScalingMenu,
    ScaleFill,
    ScaleAspect,
    ScaleWhole,
    WindowSize,
    Size1x,
    Size2x,
    Size3x,
    Size4x,
    GamepadDialog,
    Count
};
constexpr int MenuCount = static_cast<int>(MenuId::Count);

struct MenuItem {
    MenuId Parent; // MenuId::Count for an item of the bar itself
    std::string Caption;
    bool Checkable = false;
    bool Checked = false;
    bool Enabled = true;
    bool Separator = false; // a separator line is drawn before this item
};

// An item of the menu bar as designed: where it sits, its first caption,
// whether it takes a check mark and has one before anything runs, and
// whether a separator line is drawn before it.
struct MenuDesign {
    MenuId Id;
    MenuId Parent; // MenuId::Count for an item of the bar itself
    const char* Caption;
    bool Checkable = false;
    bool Checked = false;
    bool Separator = false;
};
const MenuDesign& DesignedMenu(MenuId id);

// The menu bar the game shows, its design with the marks and captions the
// game gave it since (kept with the rest of the window, shell/game_window.h);
// no items before the start-up defines it (an empty caption).
MenuItem Menu(MenuId id);
// An item's check mark and whether it can be chosen, without the copy.
bool MenuChecked(MenuId id);
bool MenuEnabled(MenuId id);
void ResetMenus(); // the menu bar as designed; the host is told
void SetMenuChecked(MenuId id, bool checked);
void SetMenuEnabled(MenuId id, bool enabled);
// A caption of the program's own text, which lives as long as the program.
void SetMenuCaption(MenuId id, const char* caption);

// Carries out an item's command, as a click on it would: the handler of a
// MenuCommand event (shell/input.h), and what the settings file runs.
void RunMenuCommand(MenuId id);

// The commands by the names scripts and recordings use ("new", "res640",
// "sound-off", "full-screen", ...): false for a name that is none; nullptr
// for an item that is no command (a menu that only opens its items).
bool MenuCommandByName(const std::string& name, MenuId& id);
const char* MenuCommandName(MenuId id);
