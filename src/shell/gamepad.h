#pragma once
// A game controller as the game reads it: its buttons and sticks, the
// player's choice of button for each action, and the translation of one
// controller reading into the window events a mouse and a keyboard would
// have given. Nothing here knows how the controller is read; the desktop's
// device layer fills PadState, and tests fill it by hand.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/menus.h"
#include "shell/picture_place.h"
#include "world/game_input.h"

// The buttons in the game-controller numbering of SDL, then the two
// triggers, which SDL reports as axes and the game counts as buttons once
// pressed halfway.
enum class PadButton : int {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Misc1,
    Paddle1,
    Paddle2,
    Paddle3,
    Paddle4,
    Touchpad,
    LeftTrigger,
    RightTrigger,
    Count
};
constexpr int PadButtonCount = static_cast<int>(PadButton::Count);
constexpr int PadTriggerFirst = static_cast<int>(PadButton::LeftTrigger);

// SDL's own names ("a", "dpup", "leftshoulder", "righttrigger", ...), which
// the settings file and the dialog use.
const char* PadButtonName(PadButton b);
// False for a name that is none of them (case does not matter).
bool PadButtonByName(const std::string& name, PadButton& out);
// The buttons whose part is fixed (click, Escape, pause, faster, and the
// system's own Guide): no action can be given to them.
bool PadButtonReserved(PadButton b);

// One reading of the controller that plays. Axes as SDL gives them,
// -32768..32767, y growing downwards.
struct PadState {
    bool Connected = false;
    std::array<bool, PadButtonCount> Buttons{};
    int16_t LeftX = 0, LeftY = 0, RightX = 0, RightY = 0;
    bool Held(PadButton b) const { return Buttons[static_cast<size_t>(b)]; }
};

// The [Linux] settings of the controller.
struct GamepadSettings {
    std::array<PadButton, ActionCount> ActionButtons{
        PadButton::X, PadButton::DpadUp,        PadButton::DpadLeft, PadButton::DpadRight,
        PadButton::Y, PadButton::RightShoulder, PadButton::B,        PadButton::DpadDown,
    };
    int DeadZone = 20;    // percent of a full deflection that does nothing
    int PointerSpeed = 8; // frame pixels per tick at full deflection, 320 pixels wide
    bool Rumble = true;   // the controller rumbles where the game hits the player
};
constexpr int MinDeadZone = 0, MaxDeadZone = 90;
constexpr int MinPointerSpeed = 1, MaxPointerSpeed = 40;
// The controller's settings in use, kept in [Linux] of the settings file
// (shell/settings_table.cpp) and set by the gamepad dialog, each applied whole;
// they are part of the controller that plays (gamepad_input.cpp).
extern const GamepadSettings& Gamepad;
void UseGamepadSettings(const GamepadSettings& settings);

// One window event the controller stands for, in client coordinates as the
// window delivers them.
struct PadEvent {
    enum class Kind { PointerMove, ButtonDown, ButtonUp, Character, Menu };
    Kind Type = Kind::PointerMove;
    int Button = 0; // 0 left, 1 right
    // The mouse buttons held with it, as the window's shift state has them.
    static constexpr int LeftHeld = 8, RightHeld = 16;
    int Shift = 0;
    int X = 0, Y = 0;
    char Character = 0;
    MenuId Command = MenuId::Count;
};

// What the controller needs to know of the game for one reading.
struct PadView {
    int State = -1; // the ScreenState index, -1 before there is one
    int FrameWidth = 0, FrameHeight = 0;
    int ClientWidth = 0, ClientHeight = 0;
    PictureRect Picture;                // where the frame is shown in the client
    int32_t PointerX = 0, PointerY = 0; // the game's pointer, frame pixels
    std::array<char, ActionCount> ActionKeys{};
    // The code entry's twelve buttons on the frame (0..9, DEL, OK), the
    // middle of each in frame pixels; empty on every other screen.
    std::vector<std::array<int32_t, 2>> EntryButtons;
};

// Turns successive controller readings into window events. The sticks act
// once per reading, so readings come once per 30 ms tick.
class PadTranslator {
  public:
    // The events for this reading, given what the game looked like before
    // it. Call Settle with the game's pointer once they have been handled.
    std::vector<PadEvent> Step(const PadState& now, const PadView& view,
                               const GamepadSettings& settings);
    // Where the game's pointer went after this reading's events: the next
    // reading tells a move of the mouse from the controller's own.
    void Settle(int32_t pointerX, int32_t pointerY, int frameWidth, int frameHeight);

    // The pointer the controller steers, in frame pixels.
    float PointerX() const { return X; }
    float PointerY() const { return Y; }
    bool Dragging() const { return DragOpen; }

  private:
    void Emit(PadEvent::Kind kind, int button, int shift, int x, int y);
    void EmitKey(char c);
    void EmitMenu(MenuId id);
    void MovePointer(const PadState& now, const PadView& view, const GamepadSettings& settings);
    void SyncPointer(const PadView& view);
    void EndDrag(const PadView& view);
    void Turn(const PadState& now, const PadView& view, const GamepadSettings& settings);
    void Press(PadButton b, const PadView& view, const GamepadSettings& settings);
    void EntryStep(int direction, const PadView& view);
    int ClientX(float x, const PadView& view) const;
    int ClientY(float y, const PadView& view) const;
    int HeldShift() const;

    std::vector<PadEvent> Out;
    PadState Previous;
    float X = 0, Y = 0;
    bool Known = false; // X, Y follow the game's pointer
    int32_t SettledX = -1, SettledY = -1;
    int SettledWidth = 0, SettledHeight = 0;
    int MovingTicks = 0; // readings the left stick has been out of its dead zone
    bool ClickHeld = false;
    bool DragOpen = false;
    bool MenuChord = false;                 // LB is held: Back is the menus', not Escape
    int EntryButton = -1;                   // the code entry button the d-pad put the pointer on
    int LastClientX = -1, LastClientY = -1; // where the game's pointer was sent
};

// A stick's two axes past the dead zone: the direction and how far, each
// component -1..1 and the length at most 1, 0 inside the dead zone.
struct StickDeflection {
    float X = 0, Y = 0;
};
StickDeflection Deflect(int16_t x, int16_t y, int deadZonePercent);
