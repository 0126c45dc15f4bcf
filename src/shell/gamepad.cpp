#include "shell/gamepad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "screens/code_entry.h"
#include "world/world_state.h"

namespace {
constexpr const char* ButtonNames[PadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
    "lefttrigger",
    "righttrigger",
};

constexpr float AxisFull = 32767.0f;
// The pointer starts at half speed and reaches the stick's full speed after
// this many readings, so a nudge places it to the pixel and a push crosses
// the picture.
constexpr int AccelerationTicks = 8;
constexpr float PointerSpeedWidth = 320.0f;
// How far from the edge the right stick's drag may reach with the shoulder
// held: twice the drag of the window's edge, as Control doubles the keys.
constexpr float FasterTurn = 2.0f;

bool EqualNoCase(const std::string& a, const char* b) {
    size_t n = 0;
    for (; b[n]; ++n) {
        if (n >= a.size())
            return false;
        char c = a[n];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != b[n])
            return false;
    }
    return n == a.size();
}

bool Pressed(const PadState& now, const PadState& before, PadButton b) {
    return now.Held(b) && !before.Held(b);
}

int FloorPixel(float v, int size) {
    return std::clamp(static_cast<int>(std::floor(v)), 0, std::max(size - 1, 0));
}

// The client coordinate whose pixel is p, the middle one when a pixel is
// drawn wider than one: the inverse of the pointer mapping.
int ClientAxis(int p, int start, int extent, int size) {
    if (size <= 0 || extent <= 0)
        return start;
    if (extent == size)
        return start + p;
    int64_t first = (int64_t{p} * extent + size - 1) / size;
    int64_t last = (int64_t{p + 1} * extent + size - 1) / size - 1;
    return start + static_cast<int>(last >= first ? (first + last) / 2 : first);
}
} // namespace

const char* PadButtonName(PadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < PadButtonCount ? ButtonNames[i] : "";
}

bool PadButtonByName(const std::string& name, PadButton& out) {
    for (int i = 0; i < PadButtonCount; ++i) {
        if (EqualNoCase(name, ButtonNames[i])) {
            out = static_cast<PadButton>(i);
            return true;
        }
    }
    return false;
}

bool PadButtonReserved(PadButton b) {
    switch (b) {
    case PadButton::A:
    case PadButton::Back:
    case PadButton::Start:
    case PadButton::Guide:
    case PadButton::LeftShoulder:
        return true;
    default:
        return false;
    }
}

StickDeflection Deflect(int16_t x, int16_t y, int deadZonePercent) {
    float nx = std::clamp(x / AxisFull, -1.0f, 1.0f);
    float ny = std::clamp(y / AxisFull, -1.0f, 1.0f);
    float length = std::sqrt(nx * nx + ny * ny);
    float dead = std::clamp(deadZonePercent, MinDeadZone, MaxDeadZone) / 100.0f;
    if (length <= dead || length <= 0)
        return {};
    float reach = std::min(1.0f, (length - dead) / (1.0f - dead));
    return {nx / length * reach, ny / length * reach};
}

int PadTranslator::ClientX(float x, const PadView& v) const {
    return ClientAxis(FloorPixel(x, v.FrameWidth), v.Picture.Left, v.Picture.Width, v.FrameWidth);
}
int PadTranslator::ClientY(float y, const PadView& v) const {
    return ClientAxis(FloorPixel(y, v.FrameHeight), v.Picture.Top, v.Picture.Height, v.FrameHeight);
}

int PadTranslator::HeldShift() const {
    return (ClickHeld ? PadEvent::LeftHeld : 0) | (DragOpen ? PadEvent::RightHeld : 0);
}

void PadTranslator::Emit(PadEvent::Kind kind, int button, int shift, int x, int y) {
    PadEvent e;
    e.Type = kind;
    e.Button = button;
    e.Shift = shift;
    e.X = x;
    e.Y = y;
    Out.push_back(e);
    if (kind == PadEvent::Kind::PointerMove) {
        LastClientX = x;
        LastClientY = y;
    }
}

void PadTranslator::EmitKey(char c) {
    PadEvent e;
    e.Type = PadEvent::Kind::Character;
    e.Character = c;
    Out.push_back(e);
}

void PadTranslator::EmitMenu(MenuId id) {
    PadEvent e;
    e.Type = PadEvent::Kind::Menu;
    e.Command = id;
    Out.push_back(e);
}

void PadTranslator::MovePointer(const PadState& now, const PadView& v, const GamepadSettings& s) {
    StickDeflection d = Deflect(now.LeftX, now.LeftY, s.DeadZone);
    if (d.X == 0 && d.Y == 0) {
        MovingTicks = 0;
    } else {
        EntryButton = -1;
        float ramp = 0.5f + 0.5f * std::min(1.0f, MovingTicks / float(AccelerationTicks));
        ++MovingTicks;
        float speed = std::clamp(s.PointerSpeed, MinPointerSpeed, MaxPointerSpeed) * ramp *
                      (v.FrameWidth / PointerSpeedWidth);
        X = std::clamp(X + d.X * speed, 0.0f, std::max(0.0f, v.FrameWidth - 0.001f));
        Y = std::clamp(Y + d.Y * speed, 0.0f, std::max(0.0f, v.FrameHeight - 0.001f));
    }
    SyncPointer(v);
}

// Sends the game's pointer where the controller has it, if it is not there:
// after a stick's move, and before a press, since a window resized meanwhile
// puts the same pixel under other client coordinates.
void PadTranslator::SyncPointer(const PadView& v) {
    if (DragOpen)
        return; // a move now would aim the drag; the pointer comes back when it ends
    int cx = ClientX(X, v), cy = ClientY(Y, v);
    if (cx != LastClientX || cy != LastClientY)
        Emit(PadEvent::Kind::PointerMove, 0, HeldShift(), cx, cy);
}

void PadTranslator::EndDrag(const PadView& v) {
    if (!DragOpen)
        return;
    DragOpen = false;
    Emit(PadEvent::Kind::ButtonUp, 1, 0, LastClientX, LastClientY);
    Emit(PadEvent::Kind::PointerMove, 0, HeldShift(), ClientX(X, v), ClientY(Y, v));
}

// The right stick is the right-button drag: the turn the drag gives with the
// pointer that far from the window's centre.
void PadTranslator::Turn(const PadState& now, const PadView& v, const GamepadSettings& s) {
    StickDeflection d = Deflect(now.RightX, now.RightY, s.DeadZone);
    bool turning = (d.X != 0 || d.Y != 0) && v.State == static_cast<int>(ScreenState::Playing) &&
                   !ClickHeld && v.ClientWidth > 0 && v.ClientHeight > 0;
    if (!turning)
        return EndDrag(v);
    float reach = now.Held(PadButton::LeftShoulder) ? FasterTurn : 1.0f;
    int x = static_cast<int>(std::lround(v.ClientWidth * 0.5 * (1 + d.X * reach)));
    int y = static_cast<int>(std::lround(v.ClientHeight * 0.5 * (1 + d.Y * reach)));
    if (!DragOpen) {
        Emit(PadEvent::Kind::PointerMove, 0, 0, x, y);
        Emit(PadEvent::Kind::ButtonDown, 1, PadEvent::RightHeld, x, y);
        DragOpen = true;
    } else if (x != LastClientX || y != LastClientY) {
        Emit(PadEvent::Kind::PointerMove, 0, PadEvent::RightHeld, x, y);
    }
}

// The d-pad on the code entry walks the pointer along the row of buttons.
void PadTranslator::EntryStep(int direction, const PadView& v) {
    const auto& b = v.EntryButtons;
    if (b.empty())
        return;
    int px = FloorPixel(X, v.FrameWidth);
    int nearest = 0;
    for (size_t i = 1; i < b.size(); ++i)
        if (std::abs(b[i][0] - px) < std::abs(b[static_cast<size_t>(nearest)][0] - px))
            nearest = static_cast<int>(i);
    int target = -1;
    if (std::abs(b[static_cast<size_t>(nearest)][0] - px) <= 2) {
        target = nearest + direction;
    } else {
        for (size_t i = 0; i < b.size(); ++i) {
            bool beyond = direction > 0 ? b[i][0] > px : b[i][0] < px;
            if (beyond && (direction < 0 || target < 0))
                target = static_cast<int>(i);
        }
    }
    if (target < 0)
        target = nearest; // nothing further that way: the last one there is
    target = std::clamp(target, 0, static_cast<int>(b.size()) - 1);
    EntryButton = target;
    X = b[static_cast<size_t>(target)][0] + 0.5f;
    Y = b[static_cast<size_t>(target)][1] + 0.5f;
    Emit(PadEvent::Kind::PointerMove, 0, HeldShift(), ClientX(X, v), ClientY(Y, v));
}

void PadTranslator::Press(PadButton b, const PadView& v, const GamepadSettings& s) {
    constexpr char Escape = 27, Backspace = 8, Enter = 13;
    const bool playing = v.State == static_cast<int>(ScreenState::Playing);
    const bool paused = v.State == static_cast<int>(ScreenState::Paused);
    const bool entry = v.State == static_cast<int>(ScreenState::CodeEntry);
    switch (b) {
    case PadButton::A:
        // On a code entry button the d-pad walked to, A types it: a click
        // could miss a digit still spinning from the last press.
        if (entry && EntryButton >= 0 && EntryButton <= OkButton)
            return EmitKey(EntryButton <= 9           ? static_cast<char>('0' + EntryButton)
                           : EntryButton == DelButton ? Backspace
                                                      : Enter);
        EndDrag(v);
        ClickHeld = true;
        return Emit(PadEvent::Kind::ButtonDown, 0, PadEvent::LeftHeld, LastClientX, LastClientY);
    case PadButton::Back:
        if (MenuChord)
            return; // with LB held, Back opens the menus (where there is no Guide)
        EndDrag(v);
        return EmitKey(Escape);
    case PadButton::Start:
        EndDrag(v);
        if (playing || paused)
            return EmitMenu(MenuId::Pause);
        return EmitKey(Enter);
    default:
        break;
    }
    if (entry) {
        switch (b) {
        case PadButton::DpadLeft:
            return EntryStep(-1, v);
        case PadButton::DpadRight:
            return EntryStep(1, v);
        case PadButton::DpadUp:
            return EmitKey(Enter);
        case PadButton::DpadDown:
            return EmitKey(Backspace);
        default:
            break;
        }
    }
    // The action's letter, so a key given to it in the key dialog still
    // decides which action it is; the first action given the button wins.
    for (int i = 0; i < ActionCount; ++i) {
        if (s.ActionButtons[static_cast<size_t>(i)] == b && !PadButtonReserved(b)) {
            EndDrag(v);
            return EmitKey(v.ActionKeys[static_cast<size_t>(i)]);
        }
    }
}

std::vector<PadEvent> PadTranslator::Step(const PadState& reading, const PadView& v,
                                          const GamepadSettings& s) {
    Out.clear();
    // An unplugged controller lets go of everything it held.
    PadState now = reading.Connected ? reading : PadState{};
    // Follow the game's pointer when something else moved it (the mouse, a
    // new frame size): the controller goes on from where it is.
    if (!Known || v.PointerX != SettledX || v.PointerY != SettledY ||
        v.FrameWidth != SettledWidth || v.FrameHeight != SettledHeight) {
        if (!DragOpen) {
            X = std::clamp(v.PointerX, 0, std::max(v.FrameWidth - 1, 0)) + 0.5f;
            Y = std::clamp(v.PointerY, 0, std::max(v.FrameHeight - 1, 0)) + 0.5f;
            Known = true;
            EntryButton = -1;
            // The game's pointer is on this pixel already: nothing to send
            // until the stick moves it.
            LastClientX = ClientX(X, v);
            LastClientY = ClientY(Y, v);
        }
    }
    if (ClickHeld && !now.Held(PadButton::A)) {
        ClickHeld = false;
        Emit(PadEvent::Kind::ButtonUp, 0, 0, LastClientX, LastClientY);
    }
    MovePointer(now, v, s);
    MenuChord = now.Held(PadButton::LeftShoulder);
    for (int i = 0; i < PadTriggerFirst + 2; ++i) {
        PadButton b = static_cast<PadButton>(i);
        if (Pressed(now, Previous, b) && b != PadButton::Guide) {
            SyncPointer(v);
            Press(b, v, s);
        }
    }
    Turn(now, v, s);
    Previous = now;
    return Out;
}

void PadTranslator::Settle(int32_t pointerX, int32_t pointerY, int frameWidth, int frameHeight) {
    SettledX = pointerX;
    SettledY = pointerY;
    SettledWidth = frameWidth;
    SettledHeight = frameHeight;
}
