/*
 * Holds what the game keeps about the controller in one object, Pad, and moves data through it
 * three ways. A reading goes through the translator, and the window events it yields are posted
 * before the translator is told where the pointer ended. The translator's pointer is scaled to
 * client coordinates for the window. For a shown frame, the watcher's request, if there is one,
 * goes to the installed output.
 */
#include "shell/gamepad_input.h"

#include "engine/frame_buffer.h"
#include "platform/host.h"
#include "screens/code_entry.h"
#include "shell/door.h"
#include "shell/gamepad_rumble.h"
#include "shell/picture_place.h"
#include "world/world_state.h"

// ToInput hands e.Shift on unchanged, so both sides must use the same bits for the held buttons.
static_assert(PadEvent::LeftHeld == ssLeft && PadEvent::RightHeld == ssRight);

namespace {
// The controller that plays, as the game knows it: the settings it plays
// with, what its readings were turned into so far, and what its rumble
// follows of the frames shown.
struct Controller {
    GamepadSettings Settings{};
    PadTranslator Translator{};
    bool Read = false; // a reading was taken since the last reset
    RumbleWatcher Watcher{};
    // The device layer's rumble; it stays installed across a reset.
    RumbleOutput Output = nullptr;
    bool Quiet = true; // nothing asked of the controller since the last stop
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
Controller Pad;

MouseButton Button(int b) {
    return b == 1 ? MouseButton::Right : MouseButton::Left;
}

InputEvent ToInput(const PadEvent& e) {
    switch (e.Type) {
    case PadEvent::Kind::PointerMove:
        return InputEvent::Move(e.Shift, e.X, e.Y);
    case PadEvent::Kind::ButtonDown:
        return InputEvent::Press(Button(e.Button), e.Shift, e.X, e.Y);
    case PadEvent::Kind::ButtonUp:
        return InputEvent::Release(Button(e.Button), e.Shift, e.X, e.Y);
    case PadEvent::Kind::Character:
        return InputEvent::Typed(e.Character);
    case PadEvent::Kind::Menu:
        break;
    }
    return InputEvent::Command(e.Command);
}
} // namespace

// Bound to the member itself, so it shows every later change, including a reset, which assigns
// into Pad without moving it.
const GamepadSettings& Gamepad = Pad.Settings;

void UseGamepadSettings(const GamepadSettings& settings) {
    Pad.Settings = settings;
}

PadView CurrentPadView() {
    const Host& host = TheHost();
    PadView v{.State = CurrentStateIndex(),
              .FrameWidth = FrameBuffers[0].Width,
              .FrameHeight = FrameBuffers[0].Height,
              .ClientWidth = host.ClientWidth(),
              .ClientHeight = host.ClientHeight(),
              .Picture = CurrentPicturePlace(host.ClientWidth(), host.ClientHeight()),
              .PointerX = Input.PointerX,
              .PointerY = Input.PointerY,
              .ActionKeys = Settings.ActionKeys,
              .EntryButtons = {}};
    if (v.State == static_cast<int>(ScreenState::CodeEntry)) {
        for (int b = 0; b <= OkButton; ++b) {
            Point2 p = EntryButtonOnFrame(b);
            v.EntryButtons.push_back({p.X, p.Y});
        }
    }
    return v;
}

bool GamepadReading(const PadState& state) {
    // A recorded game plays by itself; the controller's hands are off.
    if (DoorHeld())
        return false;
    Pad.Read = true;
    std::vector<PadEvent> events = Pad.Translator.Step(state, CurrentPadView(), Pad.Settings);
    for (const PadEvent& e : events)
        PostEvent(ToInput(e));
    // Reads the pointer afresh after the loop: the view dates from before the events, and with its
    // position the controller's own move would later look like the mouse's.
    Pad.Translator.Settle(Input.PointerX, Input.PointerY, FrameBuffers[0].Width,
                          FrameBuffers[0].Height);
    return !events.empty();
}

bool GamepadPointer(float& x, float& y) {
    if (!Pad.Read)
        return false;
    const Host& host = TheHost();
    PictureRect r = CurrentPicturePlace(host.ClientWidth(), host.ClientHeight());
    const int w = FrameBuffers[0].Width, h = FrameBuffers[0].Height;
    if (w <= 0 || h <= 0)
        return false;
    // The half picks the middle of the frame pixel and makes the division a float one: p 5.7,
    // start 10, extent 640 and size 320 give 10 + 5.5 * 640 / 320 = 21.
    auto centre = [](float p, int start, int extent, int size) {
        return start + (static_cast<int>(p) + 0.5f) * extent / size;
    };
    x = centre(Pad.Translator.PointerX(), r.Left, r.Width, w);
    y = centre(Pad.Translator.PointerY(), r.Top, r.Height, h);
    return true;
}

void ResetGamepadInput() {
    // Output is copied into the new object before the assignment replaces the old one.
    Pad = Controller{.Output = Pad.Output};
}

void SetRumbleOutput(RumbleOutput output) {
    Pad.Output = output;
    Pad.Quiet = true;
}

void FeelFrame() {
    if (!Pad.Output)
        return;
    if (!Pad.Settings.Rumble) {
        // Quiet lets the stop go out once; later frames with rumble off ask for nothing.
        if (!Pad.Quiet)
            Pad.Output(RumbleRequest{});
        Pad.Quiet = true;
        // A new watcher has no earlier frame, so energy that changed while rumble was off is not
        // felt when it is turned on again.
        Pad.Watcher = RumbleWatcher{};
        return;
    }
    if (std::optional<RumbleRequest> r = Pad.Watcher.Frame(CurrentRumbleScene())) {
        Pad.Output(*r);
        Pad.Quiet = r->Stop();
    }
}
