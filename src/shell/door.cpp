#include "shell/door.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "shell/frame_loop.h"
#include "shell/input_rules.h"
#include "shell/menus.h"
#include "shell/polled_keys.h"
#include "shell/screen_state.h"
#include "shell/settings.h"

namespace {
constexpr char Escape = 27, Backspace = 8, Enter = 13;

// The door's own state: who watches, who holds it, what is in progress and
// what waits, and what its events left of the pointer.
struct DoorState {
    EventObserver* Observer = nullptr;
    bool Held = false;
    bool Closed = false; // the program is ending: nothing more is taken
    int Depth = 0;       // events being handled, the outermost first
    // The event in progress paused at a frame of its sequence, then each
    // frame of the level below that a sequence of its own paused in turn;
    // the last one is stepped. Kept from one tick to the next.
    std::vector<Steps> Paused;
    std::vector<InputEvent> Waiting;
    std::function<void(int, int)> ClientSizeFollower;
    const RunnerEvents* Runner = nullptr;
    const std::vector<std::string>* ReplayedSettings = nullptr;
    // What the events left of the keyboard and the pointer; the mouse is
    // handed to the input rules, the only ones that write it.
    KeyTable Keys;
    MouseState Mouse;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
DoorState Door;
} // namespace

const MouseState& Mouse = Door.Mouse;

namespace {
bool IsPolledKey(int vk) {
    return std::find(PolledKeys.begin(), PolledKeys.end(), vk) != PolledKeys.end();
}

bool IsTypedCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u == Escape || u == Backspace || u == Enter || (u >= 32 && u <= 126);
}

bool InRange(int v, int low, int high) {
    return v >= low && v <= high;
}

bool WindowCommand(MenuId id) {
    switch (id) {
    case MenuId::FullScreen:
    case MenuId::ScaleFill:
    case MenuId::ScaleAspect:
    case MenuId::ScaleWhole:
    case MenuId::Size1x:
    case MenuId::Size2x:
    case MenuId::Size3x:
    case MenuId::Size4x:
        return true;
    default:
        return false;
    }
}
WhileBusy WhileBusyFor(const InputEvent& e) {
    const WhileBusy busy = KindInfo(e.Kind)->Busy; // a checked event's
    if (busy == WhileBusy::WindowCommandsAtOnce)
        return WindowCommand(e.Menu) ? WhileBusy::AtOnce : WhileBusy::Waits;
    return busy;
}

// What an event must be beyond its fields' ranges.
const char* RefusesCharacter(const InputEvent& e) {
    return IsTypedCharacter(e.Character)
               ? nullptr
               : "the character is none a key types (8, 13, 27 or 32 to 126)";
}
constexpr const char* NotPolled = "the key is none the game polls (17, 19, 37 to 40)";
const char* RefusesKey(const InputEvent& e) {
    return IsPolledKey(e.Key) ? nullptr : NotPolled;
}
const char* RefusesMenu(const InputEvent& e) {
    return MenuCommandName(e.Menu) ? nullptr : "the menu item is no command";
}
const char* RefusesRunner(const InputEvent&);

constexpr int P = FarthestPointer, Anything = INT32_MAX;
constexpr EventFieldInfo StateField{EventField::State, "S", 0, ScreenStateCount - 1,
                                    "the screen state is not one of 0 to 7"};
constexpr EventFieldInfo CharacterField{EventField::Character, "C", 0, 255, ""};
constexpr EventFieldInfo KeyField{EventField::Key, "VK", 0, 255, NotPolled};
constexpr EventFieldInfo DownField{EventField::Down, "D", 0, 1, ""};
constexpr const char* PointerFault = "the shift state or the pointer is out of range";
constexpr EventFieldInfo ShiftField{EventField::Shift, "SHIFT", 0, ShiftFlagsAll, PointerFault};
constexpr EventFieldInfo XField{EventField::X, "X", -P, P, PointerFault};
constexpr EventFieldInfo YField{EventField::Y, "Y", -P, P, PointerFault};
constexpr EventFieldInfo ButtonField{EventField::Button, "B", 0, 2,
                                     "the button is not one of 0 to 2"};
constexpr EventFieldInfo MenuField{EventField::Menu, "NAME", -Anything, Anything, ""};
// A window is never empty: a size of 0 could be recorded but never replayed.
constexpr const char* SizeFault = "the client size is out of range";
constexpr EventFieldInfo WidthField{EventField::X, "W", 1, LargestClientSize, SizeFault};
constexpr EventFieldInfo HeightField{EventField::Y, "H", 1, LargestClientSize, SizeFault};

using enum EventKind;
using enum WhileBusy;
// In the order of EventKind (KindInfo indexes it).
constexpr EventKindInfo Kinds[] = {
    {TimerTick, "t", {{StateField}}, 1, Dropped, nullptr},
    {Typed, "k", {{CharacterField}}, 1, Waits, RefusesCharacter},
    {KeyDown, "v", {{KeyField, DownField}}, 2, Waits, RefusesKey},
    {KeyUp, "v", {{KeyField, DownField}}, 2, Waits, RefusesKey},
    {ReleaseKeys, "r", {}, 0, Waits, nullptr},
    {PointerMove, "m", {{ShiftField, XField, YField}}, 3, Waits, nullptr},
    {ButtonDown, "d", {{ButtonField, ShiftField, XField, YField}}, 4, Waits, nullptr},
    {ButtonUp, "u", {{ButtonField, ShiftField, XField, YField}}, 4, Waits, nullptr},
    {MenuCommand, "e", {{MenuField}}, 1, WindowCommandsAtOnce, RefusesMenu},
    {ClientSize, "s", {{WidthField, HeightField}}, 2, Waits, nullptr},
    {Resize, "z", {}, 0, AtOnce, nullptr},
    {Runner, "", {}, 0, Waits, RefusesRunner},
};
constexpr bool InKindOrder() {
    for (size_t i = 0; i < std::size(Kinds); ++i)
        if (static_cast<size_t>(Kinds[i].Kind) != i)
            return false;
    return std::size(Kinds) == static_cast<size_t>(EventKind::Runner) + 1;
}
static_assert(InKindOrder());

const char* RefusesRunner(const InputEvent&) {
    return Door.Runner ? nullptr : "only the headless runner takes its shortcuts";
}

// The innermost level's frame is painted: the level goes on to its next
// frame, and a level that ends was the frame of the one below it.
void GoOnAfterFrame() {
    for (;;) {
        TheHost().AfterSequenceFrame();
        // Each frame of a sequence has a time of its own in a recorded game.
        LatchClock(ClockRead::Frame);
        Door.Paused.back().Resume();
        if (!Door.Paused.back().Done())
            return;
        Door.Paused.pop_back();
        if (Door.Paused.empty())
            return;
    }
}

// The event being handled, paused at a frame of its sequence: held from
// here until it ends.
void HoldPausedEvent(Steps event) {
    Door.Paused.clear();
    Door.Paused.push_back(std::move(event));
}

bool EventPaused() {
    return !Door.Paused.empty();
}

// The event is dropped where it stands (the program ends).
void DropPausedEvent() {
    // The innermost first: each level is a frame of the one below.
    while (!Door.Paused.empty())
        Door.Paused.pop_back();
}

// One frame of the innermost sequence: painted, the host given its turn,
// the clock read for it, and the sequence gone on to its next frame. When
// a sequence starts inside that frame's own game frame (a request still
// pending when the light goes out), the frame waits for that one in turn.
// An error ends the whole event, and comes out here.
void StepPausedEvent() {
    if (Door.Paused.empty())
        return;
    try {
        Steps frame = PaintFrame();
        if (!frame.Done()) {
            Door.Paused.push_back(std::move(frame));
            return;
        }
        frame.RaiseError();
        GoOnAfterFrame();
    } catch (...) {
        DropPausedEvent();
        throw;
    }
}

// A handler running right now, on the stack (a sequence paused between two
// frames is not one).
struct HandlerScope {
    HandlerScope() { ++Door.Depth; }
    ~HandlerScope() { --Door.Depth; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

// The handlers that are done when they return.
void HandlePlain(const InputEvent& e) {
    switch (e.Kind) {
    case EventKind::TimerTick:
    case EventKind::Typed:
        return; // HandleOutermost's
    case EventKind::KeyDown:
    case EventKind::KeyUp:
        return Door.Keys.SetDown(e.Key, e.Kind == EventKind::KeyDown);
    case EventKind::ReleaseKeys:
        return Door.Keys.ReleaseAll();
    case EventKind::PointerMove:
        return FormMouseMove(Door.Mouse, e.X, e.Y);
    case EventKind::ButtonDown:
        return FormMouseDown(Door.Mouse, e.Shift, e.X, e.Y);
    case EventKind::ButtonUp:
        return FormMouseUp(Door.Mouse);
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
// before and after (after also when a handler throws, or when the program
// drops the event paused in its sequence). A tick and a typed key may start
// an animated sequence: the event pauses at each of its frames, and the rest
// of it (the rest of the game frame, of the paint, of the tick) runs when the
// sequence is over.
Steps HandleOutermost(InputEvent e) {
    struct Told {
        Told() = default;
        Told(const Told&) = delete;
        Told& operator=(const Told&) = delete;
        ~Told() {
            if (Door.Observer)
                Door.Observer->EventDone();
        }
    };
    // A recorded game's one time for the event and all it does before a
    // sequence's first frame.
    LatchClock(ClockRead::Event);
    if (Door.Observer)
        Door.Observer->EventTaken(e);
    Told told;
    if (e.Kind == EventKind::TimerTick)
        co_await StateTimerTick(e.State);
    else if (e.Kind == EventKind::Typed)
        co_await FormKeyPress(Door.Mouse, e.Character);
    else
        HandlePlain(e);
    // The code entry's keys and clicks post the state they lead to.
    EnterPostedState();
}

// Takes an event: handled to its end, or paused in its sequence and held.
void Take(const InputEvent& e) {
    HandlerScope scope;
    Steps event = HandleOutermost(e);
    if (event.Done())
        event.RaiseError();
    else
        HoldPausedEvent(std::move(event));
}

// Steps a paused event as the host wants (from its message loop, or here
// and now when it has none) and, once no event is in progress, takes what
// waited, in order.
void GoOn() {
    for (;;) {
        if (EventPaused()) {
            if (TheHost().ScheduleSequenceStep())
                return;
            HandlerScope scope;
            StepPausedEvent();
            continue;
        }
        if (Door.Waiting.empty())
            return;
        const InputEvent next = Door.Waiting.front();
        Door.Waiting.erase(Door.Waiting.begin());
        Take(next);
    }
}
} // namespace

InputEvent InputEvent::Tick(ScreenState s) {
    return {.Kind = EventKind::TimerTick, .State = s};
}
InputEvent InputEvent::Typed(char c) {
    return {.Kind = EventKind::Typed, .Character = c};
}
InputEvent InputEvent::PolledKey(int vk, bool down) {
    return {.Kind = down ? EventKind::KeyDown : EventKind::KeyUp, .Key = vk};
}
InputEvent InputEvent::AllKeysUp() {
    return {.Kind = EventKind::ReleaseKeys};
}
InputEvent InputEvent::Move(int shift, int x, int y) {
    return {.Kind = EventKind::PointerMove, .Shift = shift, .X = x, .Y = y};
}
InputEvent InputEvent::Press(MouseButton b, int shift, int x, int y) {
    return {.Kind = EventKind::ButtonDown, .Button = b, .Shift = shift, .X = x, .Y = y};
}
InputEvent InputEvent::Release(MouseButton b, int shift, int x, int y) {
    return {.Kind = EventKind::ButtonUp, .Button = b, .Shift = shift, .X = x, .Y = y};
}
InputEvent InputEvent::Command(MenuId id) {
    return {.Kind = EventKind::MenuCommand, .Menu = id};
}
InputEvent InputEvent::Size(int width, int height) {
    return {.Kind = EventKind::ClientSize, .X = width, .Y = height};
}
InputEvent InputEvent::Resized() {
    return {.Kind = EventKind::Resize};
}
InputEvent InputEvent::RunnerEvent(int code, double a, double b) {
    return {.Kind = EventKind::Runner, .Code = code, .Values = {a, b}};
}

std::span<const EventKindInfo> EventKinds() {
    return Kinds;
}

const EventKindInfo* KindInfo(EventKind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < std::size(Kinds) ? &Kinds[i] : nullptr;
}

const EventKindInfo* KindByLetter(std::string_view letter) {
    for (const EventKindInfo& k : Kinds)
        if (*k.Letter && letter == k.Letter)
            return &k;
    return nullptr;
}

int FieldValue(const InputEvent& e, EventField field) {
    switch (field) {
    case EventField::State:
        return static_cast<int>(e.State);
    case EventField::Character:
        return static_cast<unsigned char>(e.Character);
    case EventField::Key:
        return e.Key;
    case EventField::Down:
        return e.Kind == EventKind::KeyDown ? 1 : 0;
    case EventField::Button:
        return static_cast<int>(e.Button);
    case EventField::Shift:
        return e.Shift;
    case EventField::X:
        return e.X;
    case EventField::Y:
        return e.Y;
    case EventField::Menu:
        return static_cast<int>(e.Menu);
    }
    return 0;
}

void SetField(InputEvent& e, EventField field, int value) {
    switch (field) {
    case EventField::State:
        e.State = static_cast<ScreenState>(value);
        return;
    case EventField::Character:
        e.Character = static_cast<char>(value);
        return;
    case EventField::Key:
        e.Key = value;
        return;
    case EventField::Down:
        e.Kind = value ? EventKind::KeyDown : EventKind::KeyUp;
        return;
    case EventField::Button:
        e.Button = static_cast<MouseButton>(value);
        return;
    case EventField::Shift:
        e.Shift = value;
        return;
    case EventField::X:
        e.X = value;
        return;
    case EventField::Y:
        e.Y = value;
        return;
    case EventField::Menu:
        e.Menu = static_cast<MenuId>(value);
        return;
    }
}

bool CheckEvent(const InputEvent& e, std::string* why) {
    const EventKindInfo* kind = KindInfo(e.Kind);
    const char* fault = kind ? nullptr : "the event is of no known kind";
    for (int i = 0; kind && !fault && i < kind->FieldCount; ++i) {
        const EventFieldInfo& f = kind->Fields[i];
        if (!InRange(FieldValue(e, f.Field), f.Low, f.High))
            fault = f.Fault;
    }
    if (kind && !fault && kind->Refuses)
        fault = kind->Refuses(e);
    if (fault && why)
        *why = fault;
    return fault == nullptr;
}

bool Dispatch(const InputEvent& e) {
    if (Door.Closed || !CheckEvent(e))
        return false;
    if (Door.Depth > 0 || EventPaused()) {
        switch (WhileBusyFor(e)) {
        case WhileBusy::Dropped:
            return false;
        case WhileBusy::AtOnce:
            if (Door.Depth == 0) {
                // Between two frames of a sequence: no time of its own and
                // no line in a recording, as it changes no frame.
                HandlerScope scope;
                HandlePlain(e);
                return true;
            }
            break;
        case WhileBusy::Waits:
        case WhileBusy::WindowCommandsAtOnce: // WhileBusyFor tells which
            break;
        }
        Door.Waiting.push_back(e);
        return true;
    }
    Take(e);
    GoOn();
    return true;
}

void StepSequence() {
    if (Door.Depth > 0 || !EventPaused())
        return;
    {
        HandlerScope scope;
        StepPausedEvent();
    }
    GoOn();
}

bool SequenceRunning() {
    return EventPaused();
}

void CloseDoor() {
    Door.Closed = true;
    DropPausedEvent();
    Door.Waiting.clear();
}

void OpenDoor() {
    Door.Closed = false;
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

bool KeyHeld(int vk) {
    return Door.Keys.Held(vk);
}
bool KeyDown(int vk) {
    return Door.Keys.Down(vk);
}

bool HandlingEvent() {
    return Door.Depth > 0 || EventPaused();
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
    DropPausedEvent(); // its observer is still told
    Door = {};
}
