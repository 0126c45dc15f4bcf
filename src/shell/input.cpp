/*
 * Takes the window's events, checks them, and turns them into what the current screen does.
 * PostEvent passes an event to Dispatch unless the door is held; Dispatch refuses bad events,
 * queues or drops those that come while another is running, and hands the rest to HandleOutermost.
 * From there Handle picks a handler by kind, and the mouse and key handlers pick again by screen
 * state. Timer ticks come the same way and paint the picture, in play after the held keys have
 * turned the view. Door and TheMouse hold the shared state, and ResetDoor clears both.
 */
#include "shell/input.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "audio/sound_effects.h"
#include "engine/frame_buffer.h"
#include "engine/pick.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "screens/code_entry.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/window_fit.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/land_grid.h"

namespace {
constinit MouseState TheMouse;
} // namespace

// A read-only name bound to TheMouse for good. ResetDoor assigns a new value to the same object,
// so readers of Mouse see the reset too.
const MouseState& Mouse = TheMouse;

namespace {
void FormMouseMove(int x, int y);
void FormMouseDown(int shift, int x, int y);
void FormMouseUp();
void FormKeyPress(char key);

constexpr int32_t PitchLimit = 8100;
constexpr char Escape = 27, Backspace = 8, Enter = 13;

// The icons of the bar and the actions they ask for; the first five need a
// square to act on.
struct IconAction {
    int32_t Id;
    Action Request;
    // When true and no square is selected, PickIcon passes the icon over as if it had not been
    // hit, and GameClick goes on to look for a square behind it.
    bool NeedsSquare;
};
constexpr IconAction IconActions[] = {
    {256, ActLookEnemy, false}, {6, ActHyperSpace, false}, {9, ActTurn, false},
    {7, ActAbsorb, true},       {4, ActBlock, true},       {3, ActTree, true},
    {8, ActRobot, true},        {2, ActTeleport, true},
};

// Takes 64 bits so that a caller's product is limited before it is narrowed. The size must be at
// least 1, since a size of 0 would give -1; MapAxis returns early for that.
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
    // The product is formed in 64 bits and divided last, so the position loses no precision. With
    // the picture at 100, 1280 wide and a 640 pixel frame, x = 740 gives 640 * 640 / 1280 = 320. A
    // point in the margin lands on the nearest edge pixel.
    return Clamp((static_cast<int64_t>(x) - start) * size / extent, size);
}

// Zero in the middle of the client area and half the scale at its edges. For a client of 800 and a
// scale of 1500, x = 800 gives 750 and x = 200 gives -375. The vertical axis passes -1500, so the
// upper half raises the pitch.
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
    // An object's id less its base is its square's number, and twice that is the first of the
    // square's two triangles. BlockPickBase + 37 becomes face 74, which GameClick halves back to
    // 37. The block range must end where the robot range begins, and ids from EnemyPickBase up are
    // not translated.
    if (id >= RobotPickBase && id < EnemyPickBase) {
        face = (id - RobotPickBase) * 2;
        id = TerrainPickId;
    } else if (id >= BlockPickBase && id < RobotPickBase) {
        face = (id - BlockPickBase) * 2;
        id = TerrainPickId;
    }
    return id == TerrainPickId;
}

void GameClick() {
    // Taken before anything is picked, so the press is spent even when it hits nothing. Left set,
    // a second button pressed before the release would make FormMouseDown click again.
    TheMouse.LeftClickPending = false;
    if (PickIcon())
        return;
    int32_t face;
    if (!PickSquareFace(face))
        return;
    // Uses the old selection's coordinates, so it has to come before SelectSquare replaces them.
    if (!Input.SelectedSquare.None())
        RecolourSquare(Input.SelectedSquare.X, Input.SelectedSquare.Z);
    int32_t k = face / 2;
    // Only the terrain's own triangles name a square.
    if (face < 0 || k >= GridSize * GridSize)
        return;
    // Squares are numbered along x first, two triangles to a square. Face 2 * GridSize + 3 gives k
    // = GridSize + 1, which is x = 1, z = 1.
    int32_t x = k % GridSize, z = k / GridSize;
    if (!Land.LandGrid[x][z].Flat)
        return;
    int32_t width = FrameBuffers[0].Width > 0 ? FrameBuffers[0].Width : 1;
    // The pointer's column becomes a number from -10000 at the left edge to just under 10000 at
    // the right. In a 640 pixel frame column 160 gives 5000 - 10000 = -5000. The product is 64
    // bits wide, and the width was raised to at least 1 to keep the division valid.
    PlayEffect(SndSelect, 0, static_cast<int32_t>(int64_t{Input.PointerX} * 20000 / width) - 10000,
               false);
    // A click on the square already selected takes the selection away and stops its blinking.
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

// FormKeyPress has already turned away a negative state. LevelPreview, LevelCleared and GameOver
// have no case of their own and go back to the title.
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

void ActionKey(char c) {
    if (Input.SelectedSquare.None()) {
        // As if the player had clicked where the pointer is, then let the
        // rules say what that square now offers, without drawing it.
        FormMouseDown(ssLeft, TheMouse.MouseX, TheMouse.MouseY);
        PaintDrawing nothingDrawn;
        GameFrame(nothingDrawn, false);
        EnterPostedState(); // the frame's action may have won the landscape
    }
    // The typed letter is raised to upper case, so a letter in Settings.ActionKeys matches when it
    // is stored in upper case. Earlier requests are dropped even if this key fits no action. When
    // two actions share a key, the first available one by index wins.
    char u = UpperCase(c);
    ClearActionRequests();
    for (int i = 0; i < ActionCount; ++i) {
        if (Settings.ActionKeys[i] == u && Input.ActionAvailable[i]) {
            SetActionRequest(i, true);
            return;
        }
    }
}
// The client position is kept as well as the mapped one, because the mapping has to be redone when
// the picture's place changes without a mouse move. The drag rates are refreshed on all moves but
// take effect only while the right button drags.
void FormMouseMove(int x, int y) {
    TheMouse.MouseX = x;
    TheMouse.MouseY = y;
    MapPointer(x, y);
    Host& host = TheHost();
    SetDragRates(DragRate(x, host.ClientWidth(), 1500), DragRate(y, host.ClientHeight(), -1500));
}

// The flags are set before the state is looked at. The preview and play act on a pending left
// press, while the title, the document pages, the cleared level, the game over screen and the code
// entry take a press of any button with any modifier.
void FormMouseDown(int shift, int x, int y) {
    MapPointer(x, y);
    // Only a button pressed alone counts: no modifier, no other button, and
    // not the second press of a double click.
    if (shift == ssRight)
        SetRightDragging(true);
    if (shift == ssLeft)
        TheMouse.LeftClickPending = true;
    switch (static_cast<ScreenState>(CurrentStateIndex())) {
    case ScreenState::LevelPreview:
        if (TheMouse.LeftClickPending)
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
        if (TheMouse.LeftClickPending)
            GameClick();
        return;
    default:
        return;
    }
}

// Not told which button was released, so letting go of any of them ends the drag and drops a left
// press not yet taken.
void FormMouseUp() {
    SetRightDragging(false);
    TheMouse.LeftClickPending = false;
}

void FormKeyPress(char key) {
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
    case ScreenState::Playing:
        if (key == Backspace)
            return EnterLevelPreview();
        return ActionKey(key);
    case ScreenState::LevelCleared:
        return EnterCodeEntry();
    case ScreenState::GameOver:
        return MainMenuCommand();
    // Paused ends up here: Escape, handled above, is the one key that does something while the
    // game is paused.
    default:
        return;
    }
}

} // namespace

void MapPointer(int x, int y) {
    Host& host = TheHost();
    PictureRect r = CurrentPicturePlace(host.ClientWidth(), host.ClientHeight());
    SetPointer(MapAxis(x, r.Left, r.Width, FrameBuffers[0].Width),
               MapAxis(y, r.Top, r.Height, FrameBuffers[0].Height));
}

void PlayingTickInput() {
    // Every key is asked once a tick, in this order, so each one's latch
    // (a tap between two ticks) is read exactly once.
    float speed = 500;
    if (KeyDown(VK_CONTROL))
        speed = 1000;
    // A separate test rather than one condition joined with ||, which would skip this read while
    // Control is down and leave the Pause latch for a later tick. Both keys together still give
    // 1000, not more.
    if (KeyDown(VK_PAUSE))
        speed = 1000;
    if (KeyDown(VK_RIGHT))
        SetHeading(Player.Heading + FrameScaled(speed));
    if (KeyDown(VK_LEFT))
        SetHeading(Player.Heading - FrameScaled(speed));
    if (KeyDown(VK_UP))
        SetPitch(Player.Pitch + FrameScaled(speed));
    if (KeyDown(VK_DOWN))
        SetPitch(Player.Pitch - FrameScaled(speed));
    // Dragging adds to whatever the keys did in this tick, and the limits below apply to the sum.
    if (Input.RightDragging) {
        SetHeading(Player.Heading + FrameScaled(Input.DragTurnRate));
        SetPitch(Player.Pitch + FrameScaled(Input.DragPitchRate));
    }
    // Written as a negated >= so that a pitch that is not a number is caught as well: it fails the
    // comparison and becomes -PitchLimit, where a plain < would let it through.
    if (!(Player.Pitch >= -PitchLimit))
        SetPitch(-PitchLimit);
    if (Player.Pitch > PitchLimit)
        SetPitch(PitchLimit);
}

namespace {
// Every 30 ms in play: the view turns with the held keys, the body the player
// leaves behind remembers the heading, the frame is drawn, and a player who
// has run out of energy sees the light go out.
void GameLoopTick() {
    PlayingTickInput();
    // Cells are 256 units wide, so EyeX = 700 gives 2. Truncation goes toward zero, so a position
    // just below 0 still counts as cell 0; the range check keeps anything farther out from
    // indexing the grid.
    int x = static_cast<int>(std::trunc(Player.EyeX / 256)),
        z = static_cast<int>(std::trunc(Player.EyeZ / 256));
    if (x >= 0 && x < GridSize && z >= 0 && z < GridSize) {
        ChangeCell(x, z).RobotHeading = RoundEven(Player.Heading);
    }
    PaintFrame();
    // Tested after the frame is painted and strictly below zero: a player with exactly 0 energy
    // plays on.
    if (Player.Energy < 0)
        GameOverSequence();
}

void StateTimerTick(ScreenState s) {
    if (!StateTimerEnabled(s))
        return; // a tick that was already queued when the state changed
    // FollowWindowFit may recreate the picture at another size. A changed count shows that it did,
    // and the last mouse position is mapped again so the pointer does not keep a pixel of the old
    // frame until the next move.
    const int made = WindowFit().Recreations;
    FollowWindowFit();
    if (WindowFit().Recreations != made)
        MapPointer(Mouse.MouseX, Mouse.MouseY);
    if (s == ScreenState::Playing) {
        GameLoopTick();
    } else {
        PaintFrame();
    }
}

// The door's own state: who watches, who holds it, what waits.
struct DoorState {
    EventObserver* Observer = nullptr;
    // PostEvent is the one that looks at this. Dispatch ignores it, so events handed straight to
    // Dispatch still get in while the door is held.
    bool Held = false;
    int Depth = 0; // events being handled, the outermost first
    std::vector<InputEvent> Waiting;
    std::function<void(int, int)> ClientSizeFollower;
    // This and ReplayedSettings are kept as plain pointers, not copies: what they point to must
    // outlive its use here or be replaced first.
    const RunnerEvents* Runner = nullptr;
    const std::vector<std::string>* ReplayedSettings = nullptr;
};
DoorState Door;

bool IsPolledKey(int vk) {
    switch (vk) {
    case VK_CONTROL:
    case VK_PAUSE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

bool IsTypedCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u == Escape || u == Backspace || u == Enter || (u >= 32 && u <= 126);
}

bool InRange(int v, int low, int high) {
    return v >= low && v <= high;
}

// The events that wait for nobody: posted while another is handled (an
// animated sequence runs inside its event), they are not handled at all.
bool DroppedWhenBusy(EventKind k) {
    switch (k) {
    case EventKind::TimerTick:
    case EventKind::Typed:
    case EventKind::ButtonDown:
    case EventKind::MenuCommand:
    case EventKind::Runner:
        return true;
    // Key changes, pointer moves, button releases and size changes are queued instead. A lost
    // release would leave a key held or a drag running after the sequence ends.
    default:
        return false;
    }
}

void Handle(const InputEvent& e) {
    switch (e.Kind) {
    case EventKind::TimerTick:
        return StateTimerTick(e.State);
    case EventKind::Typed:
        return FormKeyPress(e.Character);
    case EventKind::KeyDown:
    case EventKind::KeyUp:
        return SetKeyDown(e.Key, e.Kind == EventKind::KeyDown);
    case EventKind::ReleaseKeys:
        return ReleaseAllKeys();
    case EventKind::PointerMove:
        return FormMouseMove(e.X, e.Y);
    case EventKind::ButtonDown:
        return FormMouseDown(e.Shift, e.X, e.Y);
    case EventKind::ButtonUp:
        return FormMouseUp();
    case EventKind::MenuCommand:
        return RunMenuCommand(e.Menu);
    case EventKind::ClientSize:
        if (Door.ClientSizeFollower)
            Door.ClientSizeFollower(e.X, e.Y);
        return;
    case EventKind::Resize:
        return OnWindowResize();
    case EventKind::Runner:
        if (Door.Runner && Door.Runner->Handle)
            Door.Runner->Handle(e);
        return;
    }
}

// One event from outside and everything it starts, the observer told
// before and after (after also when a handler throws).
void HandleOutermost(const InputEvent& e) {
    struct Scope {
        Scope() { ++Door.Depth; }
        ~Scope() {
            --Door.Depth;
            if (Door.Observer)
                Door.Observer->EventDone();
        }
    };
    // A recorded game's one time for the event and all it does before a
    // sequence's first frame.
    LatchClock(ClockRead::Event);
    if (Door.Observer)
        Door.Observer->EventTaken(e);
    // Raised after EventTaken, so EventDone follows only an event the observer has accepted
    // without throwing. EnterPostedState below is still inside the scope, and events posted while
    // it runs are queued or dropped. Depth is lowered before EventDone is called, so
    // HandlingEvent() already answers false there.
    Scope scope;
    Handle(e);
    // The code entry's keys and clicks post the state they lead to.
    EnterPostedState();
}
} // namespace

InputEvent InputEvent::Tick(ScreenState s) {
    InputEvent e;
    e.Kind = EventKind::TimerTick;
    e.State = s;
    return e;
}
InputEvent InputEvent::Typed(char c) {
    InputEvent e;
    e.Kind = EventKind::Typed;
    e.Character = c;
    return e;
}
InputEvent InputEvent::PolledKey(int vk, bool down) {
    InputEvent e;
    e.Kind = down ? EventKind::KeyDown : EventKind::KeyUp;
    e.Key = vk;
    return e;
}
InputEvent InputEvent::AllKeysUp() {
    InputEvent e;
    e.Kind = EventKind::ReleaseKeys;
    return e;
}
InputEvent InputEvent::Move(int shift, int x, int y) {
    InputEvent e;
    e.Kind = EventKind::PointerMove;
    e.Shift = shift;
    e.X = x;
    e.Y = y;
    return e;
}
InputEvent InputEvent::Press(MouseButton b, int shift, int x, int y) {
    InputEvent e = Move(shift, x, y);
    e.Kind = EventKind::ButtonDown;
    e.Button = b;
    return e;
}
InputEvent InputEvent::Release(MouseButton b, int shift, int x, int y) {
    InputEvent e = Press(b, shift, x, y);
    e.Kind = EventKind::ButtonUp;
    return e;
}
InputEvent InputEvent::Command(MenuId id) {
    InputEvent e;
    e.Kind = EventKind::MenuCommand;
    e.Menu = id;
    return e;
}
// Width and height travel in X and Y, and Handle passes them to the size follower in that order.
InputEvent InputEvent::Size(int width, int height) {
    InputEvent e;
    e.Kind = EventKind::ClientSize;
    e.X = width;
    e.Y = height;
    return e;
}
InputEvent InputEvent::Resized() {
    InputEvent e;
    e.Kind = EventKind::Resize;
    return e;
}
InputEvent InputEvent::RunnerEvent(int code, double a, double b) {
    InputEvent e;
    e.Kind = EventKind::Runner;
    e.Code = code;
    e.Values = {a, b};
    return e;
}

// Tells whether an event may be handled, without changing anything. The reason is written only on
// a refusal and only if why is given, so a caller's string keeps its old text when the event is
// accepted.
bool CheckEvent(const InputEvent& e, std::string* why) {
    const char* fault = nullptr;
    const bool pointer = InRange(e.Shift, 0, ShiftFlagsAll) &&
                         InRange(e.X, -FarthestPointer, FarthestPointer) &&
                         InRange(e.Y, -FarthestPointer, FarthestPointer);
    switch (e.Kind) {
    case EventKind::TimerTick:
        if (!InRange(static_cast<int>(e.State), 0, ScreenStateCount - 1))
            fault = "the screen state is not one of 0 to 7";
        break;
    case EventKind::Typed:
        if (!IsTypedCharacter(e.Character))
            fault = "the character is none a key types (8, 13, 27 or 32 to 126)";
        break;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
        if (!IsPolledKey(e.Key))
            fault = "the key is none the game polls (17, 19, 37 to 40)";
        break;
    case EventKind::ReleaseKeys:
    case EventKind::Resize:
        break;
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
        if (!InRange(static_cast<int>(e.Button), 0, 2)) {
            fault = "the button is not one of 0 to 2";
            break;
        }
        // A button event carries a shift state and a position too, so it must also pass the
        // pointer check.
        [[fallthrough]];
    case EventKind::PointerMove:
        if (!pointer)
            fault = "the shift state or the pointer is out of range";
        break;
    case EventKind::MenuCommand:
        if (!MenuCommandName(e.Menu))
            fault = "the menu item is no command";
        break;
    case EventKind::ClientSize:
        if (!InRange(e.X, 0, LargestClientSize) || !InRange(e.Y, 0, LargestClientSize))
            fault = "the client size is out of range";
        break;
    case EventKind::Runner:
        if (!Door.Runner)
            fault = "only the headless runner takes its shortcuts";
        break;
    default:
        fault = "the event is of no known kind";
        break;
    }
    if (fault && why)
        *why = fault;
    return fault == nullptr;
}

// True means handled or queued, false means malformed or dropped. While a sequence runs inside a
// tick, another tick returns false and a key release returns true and waits. The outermost call
// empties the queue before it returns, in order of arrival, including events added meanwhile.
bool Dispatch(const InputEvent& e) {
    if (!CheckEvent(e))
        return false;
    if (Door.Depth > 0) {
        if (DroppedWhenBusy(e.Kind))
            return false;
        Door.Waiting.push_back(e);
        return true;
    }
    HandleOutermost(e);
    while (!Door.Waiting.empty()) {
        // Copied and removed before it is handled: handling may append to Waiting, which can move
        // its storage and would leave a reference dangling.
        const InputEvent next = Door.Waiting.front();
        Door.Waiting.erase(Door.Waiting.begin());
        HandleOutermost(next);
    }
    return true;
}

bool PostEvent(const InputEvent& e) {
    if (Door.Held)
        return false; // the player's hands are off while a recording plays
    return Dispatch(e);
}

// The tick names the state current now. StateTimerTick checks that state's timer again, and a
// negative index, meaning no state, sends nothing.
void TickEnabledTimer() {
    int i = CurrentStateIndex();
    if (i >= 0)
        PostEvent(InputEvent::Tick(static_cast<ScreenState>(i)));
}

bool HandlingEvent() {
    return Door.Depth > 0;
}

void SetEventObserver(EventObserver* observer) {
    Door.Observer = observer;
}

void HoldDoor(bool held) {
    Door.Held = held;
}
bool DoorHeld() {
    return Door.Held;
}

void FollowClientSize(std::function<void(int, int)> follow) {
    Door.ClientSizeFollower = std::move(follow);
}

void InstallRunnerEvents(const RunnerEvents* events) {
    Door.Runner = events;
}
const RunnerEvents* InstalledRunnerEvents() {
    return Door.Runner;
}

// Lines set by ReplaySettings take the place of the stored ones and are copied here. The observer
// is told the lines in either case.
std::vector<std::string> SettingsAtStartup() {
    std::vector<std::string> lines =
        Door.ReplayedSettings ? *Door.ReplayedSettings : ReadSettingsLines();
    if (Door.Observer)
        Door.Observer->SettingsRead(lines);
    return lines;
}

void ReplaySettings(const std::vector<std::string>* lines) {
    Door.ReplayedSettings = lines;
}

// Call it between events. Inside one, the Scope still open would lower the fresh Depth from 0 to
// -1, and the next event would then run at depth 0, so events posted during it would no longer be
// queued or dropped.
void ResetDoor() {
    Door = {};
    TheMouse = {};
}
