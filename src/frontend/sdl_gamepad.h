#pragma once
// The desktop's game controllers through SDL's game-controller part: every
// controller SDL knows (its own mappings, SDL_GAMECONTROLLERCONFIG, and a
// "gamecontrollerdb.txt" beside the settings) is opened when it is there at
// the start or plugged in later, and closed when it goes. The last one used
// is the one that plays. Everything runs on the window thread: SDL's queue is
// drained by ReadGamepadDevice, nowhere else. While started, the game's
// rumble goes to the controller that plays.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/gamepad.h"
#include "shell/gamepad_rumble.h"

constexpr const char* GamepadMappingsFileName = "gamecontrollerdb.txt";
// The mappings SDL is given are parsed by SDL; more than this is no mapping
// file anyone made, and SDL would take its time over it.
constexpr uintmax_t GamepadMappingsLimit = uintmax_t{2} << 20;

// Starts SDL's game-controller part and adds the mappings of mappingsFile
// when there is one (empty: none). False when SDL cannot start it; the game
// then goes on without controllers and only the gamepad dialog says why.
bool StartGamepadDevice(const std::string& mappingsFile);
void StopGamepadDevice();
bool GamepadDeviceStarted();

// Handles what SDL has queued (plugs, unplugs, presses) and reads the
// controller that plays. A button pressed and let go since the last call is
// read as held this once, so a quick tap between two ticks still counts.
PadState ReadGamepadDevice();

// Shakes the controller that plays; what StartGamepadDevice installs as the
// game's rumble. A controller without motors takes it and does nothing.
void RumbleGamepadDevice(const RumbleRequest& request);

struct GamepadDeviceStatus {
    bool Started = false;
    std::string Failure;            // why SDL could not start its game-controller part
    std::string MappingsNote;       // what became of gamecontrollerdb.txt, when there is one
    std::vector<std::string> Names; // the controllers open now, in the order they came
    int Playing = -1;               // index into Names of the one that plays, -1 none
    RumbleRequest LastRumble;       // the last rumble the game asked for
};
GamepadDeviceStatus GamepadDeviceState();
