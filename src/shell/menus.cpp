/*
 * Holds two fixed tables behind the menu bar: how each item is designed, and the text names of the
 * items that carry out a command. The first is indexed directly by the item's number, which a
 * compile-time check makes possible; the second is searched from the top, by name or by id. The
 * recording code uses both searches, id to name when it writes an event and name to id when it
 * reads one back. Nothing here changes at run time, so current marks and captions are not found in
 * these tables.
 */
#include "shell/menus.h"

#include <iterator>

namespace {
using M = MenuId;
// Stands as parent for the items of the bar itself. It is one past the last real item, so it has
// no row in the table, and a walk up the parents has to stop here.
constexpr MenuId Bar = MenuId::Count;
// In the order of MenuId.
constexpr MenuDesign Design[] = {
    {M::Game, Bar, "&Game"},
    {M::GameNew, M::Game, "&New"},
    {M::GameMainMenu, M::Game, "&Main menu"},
    {M::GameAbout, M::Game, "&About ..."},
    {M::GameExit, M::Game, "E&xit", false, false, true},
    {M::Settings, Bar, "&Settings"},
    {M::Resolution, M::Settings, "&Resolution"},
    {M::Res160, M::Resolution, "&160 x 120", true},
    {M::Res320, M::Resolution, "&320 x 240", true},
    {M::Res640, M::Resolution, "&640 x 480", true},
    {M::Res800, M::Resolution, "&800 x 600", true},
    {M::Res1024, M::Resolution, "1&024 x 768", true},
    {M::Res1280, M::Resolution, "1&280 x 1024", true},
    {M::ResWindow, M::Resolution, "Fit the &window", true},
    {M::Stretch, M::Resolution, "Stretch to Window", true, true, true},
    {M::Textures, M::Settings, "&Textures"},
    {M::TexLandscape, M::Textures, "&Landscape", true},
    {M::TexSky, M::Textures, "&Sky", true},
    {M::Sound, M::Settings, "&Sound"},
    {M::SoundOn, M::Sound, "&On", true, true},
    {M::SoundOff, M::Sound, "O&ff", true},
    {M::Stereo, M::Settings, "St&ereoscopic mode"},
    {M::StereoRedBlue, M::Stereo, "&Red/Blue", true},
    {M::StereoRedGreen, M::Stereo, "&Red/Green", true},
    {M::StereoOff, M::Stereo, "O&ff", true},
    {M::DifficultyMenu, M::Settings, "&Difficulty"},
    {M::DiffEasy, M::DifficultyMenu, "&Easy", true},
    {M::DiffNormal, M::DifficultyMenu, "&Normal", true},
    {M::DiffPro, M::DifficultyMenu, "&Pro", true},
    {M::RedefineKeys, M::Settings, "Redefine &Keys", false, false, true},
    {M::IconBar, M::Settings, "&Show icon bar"},
    {M::Map, M::Settings, "Show &Map"},
    {M::Pause, Bar, "&Pause"},
    {M::Help, Bar, "&Help"},
    {M::FullScreen, M::Settings, "&Full screen", true, false, true},
    {M::ScalingMenu, M::Settings, "Sca&ling"},
    {M::ScaleFill, M::ScalingMenu, "&Fill the window", true, true},
    {M::ScaleAspect, M::ScalingMenu, "Keep the &aspect ratio", true},
    {M::ScaleWhole, M::ScalingMenu, "&Whole multiples", true},
    {M::WindowSize, M::Settings, "Window si&ze"},
    {M::Size1x, M::WindowSize, "&1 x the picture"},
    {M::Size2x, M::WindowSize, "&2 x the picture"},
    {M::Size3x, M::WindowSize, "&3 x the picture"},
    {M::Size4x, M::WindowSize, "&4 x the picture"},
    {M::GamepadDialog, M::Settings, "&Gamepad ..."},
};
// Proves that row i describes item i, so a lookup needs no search. Two rows swapped or one left
// out in the middle make an Id differ from its index.
constexpr bool InMenuOrder() {
    for (size_t i = 0; i < std::size(Design); ++i)
        if (static_cast<size_t>(Design[i].Id) != i)
            return false;
    // The loop can't see rows missing at the end: without the GamepadDialog row, the 44 left would
    // still match 0 to 43, but 44 is not the 45 of MenuCount.
    return std::size(Design) == static_cast<size_t>(MenuCount);
}
static_assert(InMenuOrder());
} // namespace

// The id is used as the index unchecked, so it must be a real item, never MenuId::Count. The
// reference stays good for the whole run.
const MenuDesign& DesignedMenu(MenuId id) {
    return Design[static_cast<size_t>(id)];
}

namespace {
struct MenuName {
    // Must hold no space, since a recording's line is split at spaces. Changing a name makes
    // recordings that use the old one unreadable.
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

// The match is exact, case included. On false, id is left as it was, so a caller may read it only
// after true.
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
    // Reached for items that only open a submenu, such as MenuId::Sound. Callers must test for it;
    // EventText writes "?" instead.
    return nullptr;
}
