#include "shell/input_rules.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "audio/sound_effects.h"
#include "engine/frame_buffer.h"
#include "engine/pick.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "screens/code_entry.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/polled_keys.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/window_fit.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/turning.h"

namespace {
constexpr char Escape = 27, Backspace = 8, Enter = 13;

// The icons of the bar and the actions they ask for; the first five need a
// square to act on.
struct IconAction {
    int32_t Id;
    Action Request;
    bool NeedsSquare;
};
constexpr IconAction IconActions[] = {
    {256, ActLookEnemy, false}, {6, ActHyperSpace, false}, {9, ActTurn, false},
    {7, ActAbsorb, true},       {4, ActBlock, true},       {3, ActTree, true},
    {8, ActRobot, true},        {2, ActTeleport, true},
};

int32_t Clamp(int64_t v, int32_t size) {
    if (v < 0)
        return 0;
    if (v >= size)
        return size - 1;
    return static_cast<int32_t>(v);
}

// A client coordinate to a frame pixel across the picture's place: the same
// nearest-pixel arithmetic the window scales the picture with.
int32_t MapAxis(int x, int start, int extent, int32_t size) {
    if (size <= 0)
        return 0;
    // A window shrunk to nothing has no picture to point at.
    if (extent <= 0)
        return 0;
    if (extent == size)
        return Clamp(static_cast<int64_t>(x) - start, size);
    return Clamp((static_cast<int64_t>(x) - start) * size / extent, size);
}

float DragRate(int x, int client, double scale) {
    if (client <= 0)
        return 0;
    return static_cast<float>((x - client * 0.5) * scale / client);
}

void Click(void (*enter)()) {
    PlayEffect(SndClick, 0, 0, false);
    enter();
}

bool PickIcon() {
    int32_t id, face;
    PickPolygon(Input.PointerX, Input.PointerY, id, face, IconScene);
    for (const IconAction& icon : IconActions) {
        if (icon.Id != id || (icon.NeedsSquare && Input.SelectedSquare.None()))
            continue;
        SetActionRequest(icon.Request, true);
        return true;
    }
    return false;
}

// The landscape triangle under the pointer; a robot or a block stands for
// the square it stands on.
bool PickSquareFace(int32_t& face) {
    int32_t id;
    PickPolygon(Input.PointerX, Input.PointerY, id, face, WorldScene);
    if (id >= RobotPickBase && id < EnemyPickBase) {
        face = (id - RobotPickBase) * 2;
        id = TerrainPickId;
    } else if (id >= BlockPickBase && id < RobotPickBase) {
        face = (id - BlockPickBase) * 2;
        id = TerrainPickId;
    }
    return id == TerrainPickId;
}

void GameClick(MouseState& mouse) {
    mouse.LeftClickPending = false;
    if (PickIcon())
        return;
    int32_t face;
    if (!PickSquareFace(face))
        return;
    if (!Input.SelectedSquare.None())
        RecolourSquare(Input.SelectedSquare.X, Input.SelectedSquare.Z);
    int32_t k = face / 2;
    // Only the terrain's own triangles name a square.
    if (face < 0 || k >= GridSize * GridSize)
        return;
    int32_t x = k % GridSize, z = k / GridSize;
    if (!Land.LandGrid[x][z].Flat)
        return;
    int32_t width = FrameBuffers[0].Width > 0 ? FrameBuffers[0].Width : 1;
    PlayEffect(SndSelect, 0, static_cast<int32_t>(int64_t{Input.PointerX} * 20000 / width) - 10000,
               false);
    if (Input.SelectedSquare.X == x && Input.SelectedSquare.Z == z) {
        SelectSquare(SquareRef{});
        SetSelectionBlink(false);
    } else {
        SelectSquare(SquareRef{x, z});
    }
}

void MainMenuCommand() {
    RunMenuCommand(MenuId::GameMainMenu);
}

void EscapeKey(int state) {
    PlayEffect(SndKey, 0, 0, false);
    switch (static_cast<ScreenState>(state)) {
    case ScreenState::Playing:
        return EnterCodeEntry();
    case ScreenState::Paused:
        return EnterPlaying();
    case ScreenState::Title:
    case ScreenState::DocPages:
        SaveAndExit();
    case ScreenState::CodeEntry:
        return EntryEscape();
    default:
        return EnterTitle(true);
    }
}

void CodeEntryKey(char c) {
    if (c >= '0' && c <= '9')
        return EntryAddDigit(c - '0');
    if (c == Backspace)
        return EntryDeleteDigit();
    if (c == Enter)
        EntryValidate();
}

Steps ActionKey(MouseState& mouse, char c) {
    if (Input.SelectedSquare.None()) {
        // As if the player had clicked where the pointer is, then let the
        // rules say what that square now offers, without drawing it. The
        // frame's action may be a sequence (an icon under the pointer).
        FormMouseDown(mouse, ssLeft, mouse.MouseX, mouse.MouseY);
        PaintDrawing nothingDrawn;
        co_await GameFrame(nothingDrawn, false);
        EnterPostedState(); // the frame's action may have won the landscape
    }
    char u = UpperCase(c);
    ClearActionRequests();
    for (int i = 0; i < ActionCount; ++i) {
        if (Settings.ActionKeys[i] == u && Input.ActionAvailable[i]) {
            SetActionRequest(i, true);
            co_return;
        }
    }
}

} // namespace

void FormMouseMove(MouseState& mouse, int x, int y) {
    mouse.MouseX = x;
    mouse.MouseY = y;
    MapPointer(x, y);
    Host& host = TheHost();
    SetDragRates(DragRate(x, host.ClientWidth(), 1500), DragRate(y, host.ClientHeight(), -1500));
}

void FormMouseDown(MouseState& mouse, int shift, int x, int y) {
    MapPointer(x, y);
    // Only a button pressed alone counts: no modifier, no other button, and
    // not the second press of a double click.
    if (shift == ssRight)
        SetRightDragging(true);
    if (shift == ssLeft)
        mouse.LeftClickPending = true;
    switch (static_cast<ScreenState>(CurrentStateIndex())) {
    case ScreenState::LevelPreview:
        if (mouse.LeftClickPending)
            Click(EnterPlaying);
        return;
    case ScreenState::Title:
    case ScreenState::DocPages:
        return Click(EnterCodeEntry);
    case ScreenState::LevelCleared:
        return EnterCodeEntry();
    case ScreenState::GameOver:
        return MainMenuCommand();
    case ScreenState::CodeEntry:
        return CodeEntryPress(Input.PointerX, Input.PointerY);
    case ScreenState::Playing:
        if (mouse.LeftClickPending)
            GameClick(mouse);
        return;
    default:
        return;
    }
}

void FormMouseUp(MouseState& mouse) {
    SetRightDragging(false);
    mouse.LeftClickPending = false;
}

namespace {
void OtherKeyPress(char key) {
    int state = CurrentStateIndex();
    if (state < 0)
        return;
    if (key == Escape)
        return EscapeKey(state);
    switch (static_cast<ScreenState>(state)) {
    case ScreenState::Title:
    case ScreenState::DocPages:
        return Click(EnterCodeEntry);
    case ScreenState::LevelPreview:
        return Click(EnterPlaying);
    case ScreenState::CodeEntry:
        return CodeEntryKey(key);
    case ScreenState::Playing: // Backspace: the action keys are FormKeyPress's
        return EnterLevelPreview();
    case ScreenState::LevelCleared:
        return EnterCodeEntry();
    case ScreenState::GameOver:
        return MainMenuCommand();
    default:
        return;
    }
}
} // namespace

// An action key in play runs a frame of the rules, which may start a
// sequence; every other key is done at once.
Steps FormKeyPress(MouseState& mouse, char key) {
    if (IsState(ScreenState::Playing) && key != Escape && key != Backspace)
        co_await ActionKey(mouse, key);
    else
        OtherKeyPress(key);
}

void MapPointer(int x, int y) {
    Host& host = TheHost();
    PictureRect r = CurrentPicturePlace(host.ClientWidth(), host.ClientHeight());
    SetPointer(MapAxis(x, r.Left, r.Width, FrameBuffers[0].Width),
               MapAxis(y, r.Top, r.Height, FrameBuffers[0].Height));
}

void PlayingTickInput() {
    // Every key is asked once a tick, in this order, so each one's latch
    // (a tap between two ticks) is read exactly once.
    HeldKeys keys;
    keys.Control = KeyDown(VK_CONTROL);
    keys.Pause = KeyDown(VK_PAUSE);
    keys.Right = KeyDown(VK_RIGHT);
    keys.Left = KeyDown(VK_LEFT);
    keys.Up = KeyDown(VK_UP);
    keys.Down = KeyDown(VK_DOWN);
    TurnByHeldInput(keys);
}
