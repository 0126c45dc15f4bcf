/*
 * Holds the menu marks, picture placement, window-fit state and owed welcome in one object, which
 * other code reads through references and getters and changes through the functions here. Menu
 * changes are stored first and then announced to the host, which can read them back through Menu.
 * While the fit is on, the tick of an enabled state timer calls FollowWindowFit, which remakes the
 * frame buffers once a new client size has settled.
 */
#include "shell/game_window.h"

#include <array>

#include "engine/frame_buffer.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/screen_state.h"
#include "shell/window_fit.h"
#include "world/world_state.h"

namespace {
// What of a menu item the game changes as it runs.
struct MenuMarks {
    const char* Caption = nullptr; // nullptr: none given yet
    bool Checked = false;
    bool Enabled = true;
};

// The window as the game keeps it.
struct GameWindowState {
    std::array<MenuMarks, MenuCount> Menus{};
    // The start-up defined the bar: until then an item is no more than the
    // marks given to it, where the design does not count.
    bool MenuBarDefined = false;
    PicturePlaceState Place;
    WindowFitState Fit;
    // The welcome sound owed once the window first shows: owed from the
    // loading, played and forgotten by OnFirstShow.
    bool WelcomeOwed = false;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit GameWindowState Window;

// No range check: id must be a real item, below MenuCount.
MenuMarks& Marks(MenuId id) {
    return Window.Menus[static_cast<size_t>(id)];
}

// A buffer of the right size but drawn with another view shape does not match, so the fit still
// remakes it.
bool HasSize(FitSize s) {
    return FrameBuffers[0].Width == s.Width && FrameBuffers[0].Height == s.Height &&
           RenderShape == ViewShape::SquarePixels;
}

void MakeFrameBuffers(FitSize s) {
    Window.Fit.Waiting = false;
    SetRenderResolution(s.Width, s.Height, StatePalette(), ViewShape::SquarePixels);
    // StateTimerTick compares this count before and after FollowWindowFit to know when the pointer
    // must be mapped again.
    ++Window.Fit.Recreations;
}

FitSize ClientFit() {
    const Host& host = TheHost();
    return FittedSize(host.ClientWidth(), host.ClientHeight());
}
} // namespace

// These stay bound to Window's own fields, so they remain valid after ResetGameWindow, which
// assigns into the same object.
const ScalingMode& Scaling = Window.Place.Scaling;
const bool& FullScreenOn = Window.Place.FullScreenOn;
const bool& WelcomePending = Window.WelcomeOwed;

void ResetGameWindow() {
    Window = {};
}

MenuItem Menu(MenuId id) {
    const MenuMarks& m = Marks(id);
    const char* caption = m.Caption ? m.Caption : "";
    if (!Window.MenuBarDefined)
        return {MenuId{}, caption, false, m.Checked, m.Enabled, false};
    const MenuDesign& d = DesignedMenu(id);
    return {d.Parent, caption, d.Checkable, m.Checked, m.Enabled, d.Separator};
}

bool MenuChecked(MenuId id) {
    return Marks(id).Checked;
}
bool MenuEnabled(MenuId id) {
    return Marks(id).Enabled;
}

void ResetMenus() {
    for (int i = 0; i < MenuCount; ++i) {
        const MenuDesign& d = DesignedMenu(static_cast<MenuId>(i));
        Window.Menus[static_cast<size_t>(i)] = {d.Caption, d.Checked, true};
    }
    // Set before the host is told, so that what it reads back already has parents and separators.
    Window.MenuBarDefined = true;
    TheHost().MenuChanged();
}

void SetMenuChecked(MenuId id, bool checked) {
    Marks(id).Checked = checked;
    TheHost().MenuChanged();
}

void SetMenuEnabled(MenuId id, bool enabled) {
    Marks(id).Enabled = enabled;
    TheHost().MenuChanged();
}

void SetMenuCaption(MenuId id, const char* caption) {
    // Only the pointer is kept, so the text must outlive its use here.
    Marks(id).Caption = caption;
    TheHost().MenuChanged();
}

void SetScalingMode(ScalingMode mode) {
    Window.Place.Scaling = mode;
}
void SetFullScreenOn(bool on) {
    Window.Place.FullScreenOn = on;
}

void OweWelcome() {
    Window.WelcomeOwed = true;
}
void ForgetWelcome() {
    Window.WelcomeOwed = false;
}

const WindowFitState& WindowFit() {
    return Window.Fit;
}

void ChooseWindowFit() {
    Window.Fit.On = true;
    for (MenuId id : {MenuId::Res160, MenuId::Res320, MenuId::Res640, MenuId::Res800,
                      MenuId::Res1024, MenuId::Res1280})
        SetMenuChecked(id, false);
    SetMenuChecked(MenuId::ResWindow, true);
    TheHost().FillClientBlack(); // the old picture's margins must not stay
    // Remakes at once, with no settling wait.
    MakeFrameBuffers(ClientFit());
}

void NoteFixedSize(MenuId item) {
    Window.Fit.On = false;
    Window.Fit.Waiting = false;
    Window.Fit.LastFixedSize = item;
    SetMenuChecked(MenuId::ResWindow, false);
}

void FollowWindowFit() {
    WindowFitState& fit = Window.Fit;
    if (!fit.On)
        return;
    const FitSize want = ClientFit();
    if (HasSize(want)) {
        // Back at the current size: the wait is dropped, and the next change starts a full one.
        fit.Waiting = false;
        return;
    }
    const uint32_t now = TickCount();
    // Each different size restarts the wait: 800 wide seen at 1000 ms, then 810 at 1050, counts
    // from 1050.
    if (!fit.Waiting || want.Width != fit.WantedWidth || want.Height != fit.WantedHeight) {
        fit.Waiting = true;
        fit.WantedWidth = want.Width;
        fit.WantedHeight = want.Height;
        fit.WantedSince = now;
        return;
    }
    if (now - fit.WantedSince >= FitSettleMs)
        MakeFrameBuffers(want);
}
