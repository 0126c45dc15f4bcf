#include "shell/door.h"

#include <utility>

#include "platform/clock.h"
#include "platform/key_state.h"
#include "shell/frame_loop.h"
#include "shell/input_rules.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "shell/settings.h"

namespace {
constexpr char Escape = 27, Backspace = 8, Enter = 13;

// The door's own state: who watches, who holds it, what waits.
struct DoorState {
    EventObserver* Observer = nullptr;
    bool Held = false;
    int Depth = 0; // events being handled, the outermost first
    std::vector<InputEvent> Waiting;
    std::function<void(int, int)> ClientSizeFollower;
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

void ResetDoor() {
    Door = {};
}
