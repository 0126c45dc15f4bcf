#include "shell/menus.h"

#include <array>

#include "platform/host.h"

namespace {
// The menu bar.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::array<MenuItem, MenuCount> Items;

void Define(MenuId id, MenuId parent, const char* caption, bool checkable = false,
            bool checked = false) {
    MenuItem& m = Items[static_cast<int>(id)];
    m = MenuItem{parent, caption, checkable, checked, true, false};
}
} // namespace

MenuItem& Menu(MenuId id) {
    return Items[static_cast<int>(id)];
}

void ResetMenus() {
    using M = MenuId;
    const M bar = M::Count;
    Define(M::Game, bar, "&Game");
    Define(M::GameNew, M::Game, "&New");
    Define(M::GameMainMenu, M::Game, "&Main menu");
    Define(M::GameAbout, M::Game, "&About ...");
    Define(M::GameExit, M::Game, "E&xit");
    Define(M::Settings, bar, "&Settings");
    Define(M::Resolution, M::Settings, "&Resolution");
    Define(M::Res160, M::Resolution, "&160 x 120", true);
    Define(M::Res320, M::Resolution, "&320 x 240", true);
    Define(M::Res640, M::Resolution, "&640 x 480", true);
    Define(M::Res800, M::Resolution, "&800 x 600", true);
    Define(M::Res1024, M::Resolution, "1&024 x 768", true);
    Define(M::Res1280, M::Resolution, "1&280 x 1024", true);
    Define(M::ResWindow, M::Resolution, "Fit the &window", true);
    Define(M::Stretch, M::Resolution, "Stretch to Window", true, true);
    Define(M::Textures, M::Settings, "&Textures");
    Define(M::TexLandscape, M::Textures, "&Landscape", true);
    Define(M::TexSky, M::Textures, "&Sky", true);
    Define(M::Sound, M::Settings, "&Sound");
    Define(M::SoundOn, M::Sound, "&On", true, true);
    Define(M::SoundOff, M::Sound, "O&ff", true);
    Define(M::Stereo, M::Settings, "St&ereoscopic mode");
    Define(M::StereoRedBlue, M::Stereo, "&Red/Blue", true);
    Define(M::StereoRedGreen, M::Stereo, "&Red/Green", true);
    Define(M::StereoOff, M::Stereo, "O&ff", true);
    Define(M::DifficultyMenu, M::Settings, "&Difficulty");
    Define(M::DiffEasy, M::DifficultyMenu, "&Easy", true);
    Define(M::DiffNormal, M::DifficultyMenu, "&Normal", true);
    Define(M::DiffPro, M::DifficultyMenu, "&Pro", true);
    Define(M::RedefineKeys, M::Settings, "Redefine &Keys");
    Define(M::IconBar, M::Settings, "&Show icon bar");
    Define(M::Map, M::Settings, "Show &Map");
    Define(M::Pause, bar, "&Pause");
    Define(M::Help, bar, "&Help");
    Define(M::FullScreen, M::Settings, "&Full screen", true);
    Define(M::ScalingMenu, M::Settings, "Sca&ling");
    Define(M::ScaleFill, M::ScalingMenu, "&Fill the window", true, true);
    Define(M::ScaleAspect, M::ScalingMenu, "Keep the &aspect ratio", true);
    Define(M::ScaleWhole, M::ScalingMenu, "&Whole multiples", true);
    Define(M::WindowSize, M::Settings, "Window si&ze");
    Define(M::Size1x, M::WindowSize, "&1 x the picture");
    Define(M::Size2x, M::WindowSize, "&2 x the picture");
    Define(M::Size3x, M::WindowSize, "&3 x the picture");
    Define(M::Size4x, M::WindowSize, "&4 x the picture");
    Define(M::GamepadDialog, M::Settings, "&Gamepad ...");
    Items[static_cast<int>(M::GameExit)].Separator = true;
    Items[static_cast<int>(M::FullScreen)].Separator = true;
    Items[static_cast<int>(M::Stretch)].Separator = true;
    Items[static_cast<int>(M::RedefineKeys)].Separator = true;
    TheHost().MenuChanged();
}

namespace {
struct MenuName {
    const char* Name;
    MenuId Id;
};
// Every item that is a command, by the name scripts and recordings use.
constexpr MenuName MenuNames[] = {
    {"new", MenuId::GameNew},
    {"main-menu", MenuId::GameMainMenu},
    {"about", MenuId::GameAbout},
    {"exit", MenuId::GameExit},
    {"res160", MenuId::Res160},
    {"res320", MenuId::Res320},
    {"res640", MenuId::Res640},
    {"res800", MenuId::Res800},
    {"res1024", MenuId::Res1024},
    {"res1280", MenuId::Res1280},
    {"fit-window", MenuId::ResWindow},
    {"stretch", MenuId::Stretch},
    {"textures", MenuId::TexLandscape},
    {"sky", MenuId::TexSky},
    {"sound-on", MenuId::SoundOn},
    {"sound-off", MenuId::SoundOff},
    {"red-blue", MenuId::StereoRedBlue},
    {"red-green", MenuId::StereoRedGreen},
    {"stereo-off", MenuId::StereoOff},
    {"easy", MenuId::DiffEasy},
    {"normal", MenuId::DiffNormal},
    {"pro", MenuId::DiffPro},
    {"keys", MenuId::RedefineKeys},
    {"iconbar", MenuId::IconBar},
    {"map", MenuId::Map},
    {"pause", MenuId::Pause},
    {"help", MenuId::Help},
    {"full-screen", MenuId::FullScreen},
    {"scale-fill", MenuId::ScaleFill},
    {"scale-aspect", MenuId::ScaleAspect},
    {"scale-whole", MenuId::ScaleWhole},
    {"size1x", MenuId::Size1x},
    {"size2x", MenuId::Size2x},
    {"size3x", MenuId::Size3x},
    {"size4x", MenuId::Size4x},
    {"gamepad", MenuId::GamepadDialog},
};
} // namespace

bool MenuCommandByName(const std::string& name, MenuId& id) {
    for (const MenuName& m : MenuNames) {
        if (name == m.Name) {
            id = m.Id;
            return true;
        }
    }
    return false;
}

const char* MenuCommandName(MenuId id) {
    for (const MenuName& m : MenuNames) {
        if (m.Id == id)
            return m.Name;
    }
    return nullptr;
}

void ClearMenus() {
    Items = {};
}

void SetMenuChecked(MenuId id, bool checked) {
    Menu(id).Checked = checked;
    TheHost().MenuChanged();
}

void SetMenuEnabled(MenuId id, bool enabled) {
    Menu(id).Enabled = enabled;
    TheHost().MenuChanged();
}

void SetMenuCaption(MenuId id, const std::string& caption) {
    Menu(id).Caption = caption;
    TheHost().MenuChanged();
}
