#include "shell/gamepad_input.h"

#include "engine/frame_buffer.h"
#include "platform/host.h"
#include "screens/code_entry.h"
#include "shell/door.h"
#include "shell/gamepad_rumble.h"
#include "shell/picture_place.h"
#include "world/world_state.h"

static_assert(PadEvent::LeftHeld == ssLeft && PadEvent::RightHeld == ssRight);

namespace {
// The controller's translator, between readings.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
PadTranslator Translator;
// Whether a reading was taken since the last reset.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool Read = false;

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

PadView CurrentPadView() {
    PadView v;
    const Host& host = TheHost();
    v.State = CurrentStateIndex();
    v.FrameWidth = FrameBuffers[0].Width;
    v.FrameHeight = FrameBuffers[0].Height;
    v.ClientWidth = host.ClientWidth();
    v.ClientHeight = host.ClientHeight();
    PictureRect r = CurrentPicturePlace(v.ClientWidth, v.ClientHeight);
    v.PictureLeft = r.Left;
    v.PictureTop = r.Top;
    v.PictureWidth = r.Width;
    v.PictureHeight = r.Height;
    v.PointerX = Input.PointerX;
    v.PointerY = Input.PointerY;
    v.ActionKeys = Settings.ActionKeys;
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
    Read = true;
    std::vector<PadEvent> events = Translator.Step(state, CurrentPadView(), Gamepad);
    for (const PadEvent& e : events)
        PostEvent(ToInput(e));
    Translator.Settle(Input.PointerX, Input.PointerY, FrameBuffers[0].Width,
                      FrameBuffers[0].Height);
    return !events.empty();
}

bool GamepadPointer(float& x, float& y) {
    if (!Read)
        return false;
    const Host& host = TheHost();
    PictureRect r = CurrentPicturePlace(host.ClientWidth(), host.ClientHeight());
    const int w = FrameBuffers[0].Width, h = FrameBuffers[0].Height;
    if (w <= 0 || h <= 0)
        return false;
    auto centre = [](float p, int start, int extent, int size) {
        return start + (static_cast<int>(p) + 0.5f) * extent / size;
    };
    x = centre(Translator.PointerX(), r.Left, r.Width, w);
    y = centre(Translator.PointerY(), r.Top, r.Height, h);
    return true;
}

void ResetGamepadInput() {
    Translator = PadTranslator{};
    Read = false;
    UseGamepadSettings({});
    ResetRumble();
}
