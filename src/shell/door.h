#pragma once
// The one way into the game. Whatever reaches it from outside (a timer
// tick, a typed character, a polled key, the pointer and its buttons, a menu
// command, the window's size) is an InputEvent, and every front end (the
// window, the headless runner, the soak, the tests, a gamepad) hands it to
// PostEvent. The door calls the handlers in their order; a recorder watches
// what goes through it and a replay feeds it. docs/architecture.md tells
// the whole story.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_codes.h"
#include "shell/menus.h"
#include "world/world_state.h" // ScreenState; RightDragging, DragTurnRate, DragPitchRate

enum class EventKind : uint8_t {
    TimerTick,   // State: the 30 ms timer of that screen state fired
    Typed,       // Character: a typed character (Escape 27, Backspace 8, Enter 13)
    KeyDown,     // Key: a polled key went down (VK_CONTROL, VK_PAUSE, VK_LEFT .. VK_DOWN)
    KeyUp,       // Key: it went up
    ReleaseKeys, // every key is up (the window lost the focus)
    PointerMove, // Shift, X, Y: the pointer moved, in client coordinates
    ButtonDown,  // Button, Shift, X, Y
    ButtonUp,    // Button, Shift, X, Y
    MenuCommand, // Menu: an item of the menu bar was chosen
    ClientSize,  // X, Y: the client area is this big now (a replay's; see FollowClientSize)
    Resize,      // the window was resized
    Runner,      // Code, Values: an event of the front end's own (InstallRunnerEvents)
};

struct InputEvent {
    EventKind Kind = EventKind::TimerTick;
    ScreenState State = ScreenState::Playing;
    char Character = 0;
    int Key = 0;
    MouseButton Button = MouseButton::Left;
    int Shift = 0;
    int X = 0, Y = 0;
    MenuId Menu = MenuId::Game;
    int Code = 0;
    std::array<double, 2> Values{};

    static InputEvent Tick(ScreenState s);
    static InputEvent Typed(char c);
    static InputEvent PolledKey(int vk, bool down);
    static InputEvent AllKeysUp();
    static InputEvent Move(int shift, int x, int y);
    static InputEvent Press(MouseButton b, int shift, int x, int y);
    static InputEvent Release(MouseButton b, int shift, int x, int y);
    static InputEvent Command(MenuId id);
    static InputEvent Size(int width, int height);
    static InputEvent Resized();
    static InputEvent RunnerEvent(int code, double a = 0, double b = 0);

    bool operator==(const InputEvent&) const = default;
};

// The largest client area and the farthest pointer position an event may
// carry: more than any screen has, less than the arithmetic can bear.
constexpr int LargestClientSize = 16384;
constexpr int FarthestPointer = 65536;

// What an event posted while another is in progress does. A tick is
// dropped (timers fire only into an empty queue, so ticks never pile up);
// the game's own input waits and is handled in order once that event is
// over; the window's own business (a resize, and with WindowCommandsAtOnce
// the menu's full screen, scaling and window-size items) is done at once,
// so that the window follows it while a sequence draws.
enum class WhileBusy : uint8_t { Waits, Dropped, AtOnce, WindowCommandsAtOnce };

// A field of an event as a recording keeps it.
enum class EventField : uint8_t {
    State,     // e.State
    Character, // e.Character, as the unsigned number of the character
    Key,       // e.Key
    Down,      // 1 KeyDown, 0 KeyUp
    Button,    // e.Button
    Shift,     // e.Shift
    X,         // e.X
    Y,         // e.Y
    Menu,      // e.Menu, written as the command's name
};
struct EventFieldInfo {
    EventField Field = EventField::State;
    const char* Name = "";  // as docs/recording.md calls it
    int Low = 0, High = 0;  // the range a line may hold and the door takes
    const char* Fault = ""; // why the door refuses a value out of the range
};

// Everything the door, the recorder and the replay know of one kind of
// event: its letter in a recording, its fields in their order with their
// ranges, what it does during a sequence, and what else it must be.
struct EventKindInfo {
    EventKind Kind = EventKind::TimerTick;
    const char* Letter = ""; // "": the front end's own (RunnerEvents)
    std::array<EventFieldInfo, 4> Fields{};
    int FieldCount = 0;
    WhileBusy Busy = WhileBusy::Waits;
    // Beyond the ranges: why the event is refused, nullptr when it is not.
    const char* (*Refuses)(const InputEvent& e) = nullptr;
};
// Every kind, in the order of EventKind; KeyDown and KeyUp share the one
// letter their Down field tells apart.
std::span<const EventKindInfo> EventKinds();
const EventKindInfo* KindInfo(EventKind kind);              // nullptr: no known kind
const EventKindInfo* KindByLetter(std::string_view letter); // nullptr: none
// A field's value in an event, and the event with it set (Down sets the
// kind).
int FieldValue(const InputEvent& e, EventField field);
void SetField(InputEvent& e, EventField field, int value);

// Whether an event is one the game can take: a known kind with every field
// in range (a state 0..7, a character the keyboard types, a polled key, a
// button, a pointer and a size a window can have, a menu item that is a
// command). False with the reason when it is not.
bool CheckEvent(const InputEvent& e, std::string* why = nullptr);

// Hands an event to the game. False when the game did not take it: it fails
// CheckEvent, a recorded game is playing (the player's hands are off), or it
// is a tick that came while another event was in progress (ticks never pile
// up). The game's own input posted while an event is in progress (keys,
// clicks, pointer moves, menu commands: an animated sequence handles none)
// waits, and is handled in order once that event is over; the window's own
// commands and a resize posted during a sequence are done at once.
bool PostEvent(const InputEvent& e);
// The tick of whichever state timer is enabled (headless runs and tests).
void TickEnabledTimer();
// Whether an event is in progress: being handled right now, or paused in
// its animated sequence.
bool HandlingEvent();

// An animated sequence is under way: the event that started it is paused at
// its next frame, and the game's own input waits. The one place that knows.
bool SequenceRunning();
// The next frame of the running sequence (none: nothing happens): painted,
// and the sequence gone on to the frame after; when the sequence is over, the
// rest of its event runs and then what waited. A host with a message loop
// calls it once the loop has had its turn, whenever the door asks
// (Host::ScheduleSequenceStep); a host without one leaves it to the door,
// which then steps the whole sequence before PostEvent returns.
void StepSequence();
// The program ends (the window closed), perhaps in the middle of an event:
// that is dropped where it stands, what waited with it, and the door takes
// nothing more until it opens again (the observer is still told the event
// is done).
void CloseDoor();
// A program starting (its window made, again in the window's tests) takes
// events; the rest of the door stays as it was set for it.
void OpenDoor();

// What watches the door: the recorder. Told of every event the game takes
// from outside, before it is handled, and when it and whatever it started
// are done. Events the handlers raise themselves (the click an action key
// makes, the commands the settings run) are part of the one being handled
// and are not told.
class EventObserver {
  public:
    virtual ~EventObserver() = default;
    virtual void EventTaken(const InputEvent& e) = 0;
    virtual void EventDone() = 0;
    // The settings file's lines start-up applies.
    virtual void SettingsRead(const std::vector<std::string>& lines) = 0;
};
void SetEventObserver(EventObserver* observer); // nullptr: none

// Start-up reads the settings file through the door as well: the observer
// is told its lines, and a replay hands in its own instead.
std::vector<std::string> SettingsAtStartup();
void ReplaySettings(const std::vector<std::string>* lines); // nullptr: the file's

// While a recorded game plays, the door takes its events only: the replay
// holds the door and hands each event to Dispatch.
void HoldDoor(bool held);
bool DoorHeld();
// Handles an event as PostEvent does, held door or not (the replay's way in).
bool Dispatch(const InputEvent& e);

// How the front end follows a ClientSize event (the headless host takes the
// size; the window resizes its client area). Unset: the event does nothing.
void FollowClientSize(std::function<void(int width, int height)> follow);

// A front end's own events (the headless runner's shortcuts): the door takes
// Runner events only while these are installed, and the recording reads and
// writes them through Write and Read.
struct RunnerEvents {
    void (*Handle)(const InputEvent& e) = nullptr;
    // The line a recording keeps for the event, "kind fields".
    std::string (*Write)(const InputEvent& e) = nullptr;
    // The event of a recorded line; false with the reason when the line is
    // none of these events or its fields are out of range.
    // An empty reason: the line is none of the front end's.
    bool (*Read)(const std::string& line, InputEvent& e, std::string& why) = nullptr;
};
void InstallRunnerEvents(const RunnerEvents* events); // nullptr: none
const RunnerEvents* InstalledRunnerEvents();

// The door as the program starts: nobody watching, nothing held, in
// progress, waiting or installed, no key down, no pointer position and no
// click pending (ResetShellState).
void ResetDoor();
