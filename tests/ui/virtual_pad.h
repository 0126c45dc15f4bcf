#pragma once
// A game controller made by SDL itself (a virtual joystick with a
// controller's buttons and axes), so the device layer is tested with no
// hardware. Needs SDL's controller part started (StartGamepadDevice).
#include <SDL.h>

#include <array>
#include <vector>

#include "shell/gamepad.h"

// Where a trigger rests: at the bottom of its axis as most controllers have
// it, or half way up as some (and SDL's virtual joystick left alone) do.
enum class TriggerRest { Bottom, Middle };

class VirtualPad {
  public:
    // The motors' strengths SDL handed the pad, in the order asked:
    // low and high, or the left and right triggers'.
    struct Felt {
        bool Triggers = false;
        uint16_t First = 0, Second = 0;
    };
    std::vector<Felt> Rumbles;

    explicit VirtualPad(const char* name = "Test pad", TriggerRest rest = TriggerRest::Bottom,
                        bool motors = true)
        : Rest(rest) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        d.name = name;
        if (motors) {
            d.userdata = this;
            d.Rumble = [](void* self, Uint16 low, Uint16 high) {
                static_cast<VirtualPad*>(self)->Rumbles.push_back({false, low, high});
                return 0;
            };
            d.RumbleTriggers = [](void* self, Uint16 left, Uint16 right) {
                static_cast<VirtualPad*>(self)->Rumbles.push_back({true, left, right});
                return 0;
            };
        }
        int index = SDL_JoystickAttachVirtualEx(&d);
        if (index >= 0)
            Joystick = SDL_JoystickOpen(index);
        // A trigger's axis left at 0 is half way up its travel.
        if (Joystick && rest == TriggerRest::Bottom) {
            SDL_JoystickSetVirtualAxis(Joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            SDL_JoystickSetVirtualAxis(Joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        }
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return Joystick != nullptr; }
    void Button(PadButton b, bool down) {
        if (b == PadButton::LeftTrigger || b == PadButton::RightTrigger) {
            SDL_JoystickSetVirtualAxis(Joystick,
                                       b == PadButton::LeftTrigger
                                           ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                           : SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                       down ? Sint16{32767} : RestingValue());
            return;
        }
        SDL_JoystickSetVirtualButton(Joystick, static_cast<int>(b), down ? 1 : 0);
    }
    void Sticks(int16_t lx, int16_t ly, int16_t rx = 0, int16_t ry = 0) {
        SDL_JoystickSetVirtualAxis(Joystick, SDL_CONTROLLER_AXIS_LEFTX, lx);
        SDL_JoystickSetVirtualAxis(Joystick, SDL_CONTROLLER_AXIS_LEFTY, ly);
        SDL_JoystickSetVirtualAxis(Joystick, SDL_CONTROLLER_AXIS_RIGHTX, rx);
        SDL_JoystickSetVirtualAxis(Joystick, SDL_CONTROLLER_AXIS_RIGHTY, ry);
    }
    void Unplug() {
        if (!Joystick)
            return;
        SDL_JoystickID id = SDL_JoystickInstanceID(Joystick);
        SDL_JoystickClose(Joystick);
        Joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                return;
            }
        }
    }

    // A trigger's raw axis, -32768..32767.
    void Trigger(PadButton b, int16_t raw) {
        SDL_JoystickSetVirtualAxis(Joystick,
                                   b == PadButton::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                               : SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                   raw);
    }

  private:
    Sint16 RestingValue() const { return Rest == TriggerRest::Bottom ? Sint16{-32768} : Sint16{0}; }
    SDL_Joystick* Joystick = nullptr;
    TriggerRest Rest = TriggerRest::Bottom;
};
