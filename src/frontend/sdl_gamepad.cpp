#include "frontend/sdl_gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "platform/file_paths.h"
#include "shell/gamepad_rumble.h"

// ReadGamepadDevice uses SDL's button numbers directly as indices into PadState's buttons, so both
// enumerations must agree, with the triggers starting right after SDL's last button.
static_assert(static_cast<int>(PadButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::Touchpad) == SDL_CONTROLLER_BUTTON_TOUCHPAD);
static_assert(PadTriggerFirst == SDL_CONTROLLER_BUTTON_MAX);

namespace {
// Where a trigger rests differs between controllers: most at the bottom of
// its travel, some (and SDL's own virtual joystick) half way up, which SDL
// reports as 16384 once the trigger has first moved, and as 0 before. So the
// rest is the lowest the trigger has been, or where it has stayed a while
// short of most of its travel: a trigger held down is not at rest. It is
// pressed past half of the travel from there.
struct TriggerRest {
    bool Known = false;
    int16_t Value = 0, Last = 0;
    int Still = 0; // readings at Last
    static constexpr int SettleReadings = 10;
    static constexpr int16_t SettlesBelow = 3 * (SDL_JOYSTICK_AXIS_MAX / 4);
    void Follow(int16_t now) {
        if (!Known || now < Value) {
            Known = true;
            Value = now;
        }
        Still = now == Last ? Still + 1 : 0;
        Last = now;
        if (Still >= SettleReadings && now < SettlesBelow)
            Value = now;
    }
    bool Pressed(int16_t now) const {
        return Known && 2 * (int32_t{now} - Value) > int32_t{SDL_JOYSTICK_AXIS_MAX} - Value;
    }
};

struct Controller {
    SDL_GameController* Handle = nullptr;
    SDL_JoystickID Id = -1;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> Latched{};
    TriggerRest LeftRest, RightRest;
};

struct Device {
    bool Started = false;
    std::string Failure, MappingsNote;
    std::vector<Controller> Open;
    SDL_JoystickID Playing = -1;
    RumbleRequest LastRumble;
    // The player's mapping file, by GUID, and those handed to SDL.
    bool MappingsRead = false;
    std::unordered_map<std::string, std::string> Mappings;
    std::unordered_set<std::string> Used;
};
// The open controllers.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
Device Pads;

// A push this far makes a controller the one that plays; a stick resting
// a little off its centre does not.
constexpr int UseThreshold = 8000;

// The pointer leads into Pads.Open, so opening or closing a controller can invalidate it.
Controller* Find(SDL_JoystickID id) {
    for (Controller& c : Pads.Open)
        if (c.Id == id)
            return &c;
    return nullptr;
}

void OpenController(int index) {
    if (!SDL_IsGameController(index))
        return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0 || Find(id))
        return; // SDL tells of the controllers there at the start twice
    SDL_GameController* handle = SDL_GameControllerOpen(index);
    if (!handle)
        return;
    Controller c;
    c.Handle = handle;
    c.Id = id;
    // The triggers' rest is first taken now, before anyone has pressed them.
    c.LeftRest.Follow(SDL_GameControllerGetAxis(handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    c.RightRest.Follow(SDL_GameControllerGetAxis(handle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    Pads.Open.push_back(c);
}

void CloseController(SDL_JoystickID id) {
    auto it = std::find_if(Pads.Open.begin(), Pads.Open.end(),
                           [id](const Controller& c) { return c.Id == id; });
    if (it == Pads.Open.end())
        return;
    SDL_GameControllerClose(it->Handle);
    Pads.Open.erase(it);
    // No other controller takes over by itself; the next press or firm push chooses one.
    if (Pads.Playing == id)
        Pads.Playing = -1;
}

// A mapping line's GUID as SDL writes it, lower case; empty when the line
// is no mapping for this system (a comment, another platform, no GUID).
std::string MappingGuid(const std::string& line) {
    constexpr size_t GuidLength = 32;
    size_t comma = line.find(',');
    if (comma != GuidLength || line.find("platform:Linux") == std::string::npos)
        return {};
    std::string guid = line.substr(0, GuidLength);
    for (char& c : guid) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return guid;
}

// The player's own mapping file, read as the untrusted file it is: only a
// plain file of a bounded size. Its lines are kept by GUID and SDL is given
// only those of the controllers plugged in, when they are: a file of tens
// of thousands of lines would keep SDL busy for seconds before the window
// shows.
void ReadMappingsFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        return;
    const std::string name = GamepadMappingsFileName;
    if (std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) > GamepadMappingsLimit) {
        Pads.MappingsNote = name + " is larger than " + std::to_string(GamepadMappingsLimit >> 20) +
                            " MB: not read";
        return;
    }
    std::string text;
    FileRead read = ReadPlainFile(path, text, GamepadMappingsLimit);
    if (read != FileRead::Read) {
        Pads.MappingsNote = name + ": " + FileReadProblem(read) + ", not read";
        return;
    }
    Pads.MappingsRead = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (std::string guid = MappingGuid(line); !guid.empty())
            Pads.Mappings[guid] = line; // a later line for the same controller wins, as in SDL
    }
}

// The GUID SDL matches a mapping by leaves out the name's checksum (bytes 2
// and 3) and, failing that, the version (bytes 12 and 13): try as it does.
void AddMappingFor(int index) {
    if (Pads.Mappings.empty())
        return;
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), text, sizeof text);
    std::string guid = text;
    if (guid.size() != 32)
        return;
    std::string noCrc = guid, neither = guid;
    noCrc.replace(4, 4, "0000");
    neither.replace(4, 4, "0000").replace(24, 4, "0000");
    for (const std::string& g : {guid, noCrc, neither}) {
        auto it = Pads.Mappings.find(g);
        if (it == Pads.Mappings.end())
            continue;
        if (Pads.Used.insert(g).second)
            SDL_GameControllerAddMapping(it->second.c_str());
        return;
    }
}

// A push that makes a controller the one that plays: a stick well off its
// centre, a trigger pressed (a trigger resting half way up is not pushed).
bool Moved(const Controller& c, const SDL_ControllerAxisEvent& e) {
    if (e.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        return c.LeftRest.Pressed(e.value);
    if (e.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return c.RightRest.Pressed(e.value);
    return std::abs(int{e.value}) >= UseThreshold;
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_JOYDEVICEADDED: // a controller SDL knows only by the player's file
        AddMappingFor(e.jdevice.which);
        return OpenController(e.jdevice.which);
    case SDL_CONTROLLERDEVICEADDED:
        return OpenController(e.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED:
        return CloseController(e.cdevice.which);
    case SDL_CONTROLLERBUTTONDOWN:
        if (Controller* c = Find(e.cbutton.which)) {
            if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
                c->Latched[e.cbutton.button] = true;
            Pads.Playing = c->Id;
        }
        return;
    case SDL_CONTROLLERAXISMOTION:
        if (Controller* c = Find(e.caxis.which); c && Moved(*c, e.caxis))
            Pads.Playing = c->Id;
        return;
    default:
        return;
    }
}

int16_t Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return SDL_GameControllerGetAxis(c, a);
}
} // namespace

// Only the controller that plays is shaken; one that has no motors takes
// the request and does nothing, which is no error.
void RumbleGamepadDevice(const RumbleRequest& r) {
    Pads.LastRumble = r;
    for (Controller& c : Pads.Open) {
        if (c.Id != Pads.Playing)
            continue;
        SDL_GameControllerRumble(c.Handle, r.Low, r.High, r.Milliseconds);
        if (SDL_GameControllerHasRumbleTriggers(c.Handle))
            SDL_GameControllerRumbleTriggers(c.Handle, r.LeftTrigger, r.RightTrigger,
                                             r.Milliseconds);
    }
}

bool StartGamepadDevice(const std::string& mappingsFile) {
    if (Pads.Started)
        return true;
    Pads = Device{};
    // As for the audio: SDL must not take SIGINT and SIGTERM for itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Pads.Failure = SDL_GetError();
        return false;
    }
    Pads.Started = true;
    SetRumbleOutput(RumbleGamepadDevice);
    ReadMappingsFile(mappingsFile);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        AddMappingFor(i);
        OpenController(i);
    }
    return true;
}

void StopGamepadDevice() {
    if (!Pads.Started)
        return;
    SetRumbleOutput(nullptr);
    for (Controller& c : Pads.Open)
        SDL_GameControllerClose(c.Handle);
    Pads.Open.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Pads.Started = false;
    Pads.Playing = -1;
}

bool GamepadDeviceStarted() {
    return Pads.Started;
}

PadState ReadGamepadDevice() {
    PadState state;
    if (!Pads.Started)
        return state;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    for (Controller& c : Pads.Open) {
        c.LeftRest.Follow(Axis(c.Handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        c.RightRest.Follow(Axis(c.Handle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        if (c.Id == Pads.Playing) {
            state.Connected = true;
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
                auto button = static_cast<SDL_GameControllerButton>(b);
                state.Buttons[static_cast<size_t>(b)] =
                    SDL_GameControllerGetButton(c.Handle, button) != 0 ||
                    c.Latched[static_cast<size_t>(b)];
            }
            state.Buttons[static_cast<size_t>(PadButton::LeftTrigger)] =
                c.LeftRest.Pressed(Axis(c.Handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
            state.Buttons[static_cast<size_t>(PadButton::RightTrigger)] =
                c.RightRest.Pressed(Axis(c.Handle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
            state.LeftX = Axis(c.Handle, SDL_CONTROLLER_AXIS_LEFTX);
            state.LeftY = Axis(c.Handle, SDL_CONTROLLER_AXIS_LEFTY);
            state.RightX = Axis(c.Handle, SDL_CONTROLLER_AXIS_RIGHTX);
            state.RightY = Axis(c.Handle, SDL_CONTROLLER_AXIS_RIGHTY);
        }
        c.Latched.fill(false);
    }
    return state;
}

GamepadDeviceStatus GamepadDeviceState() {
    GamepadDeviceStatus s;
    s.Started = Pads.Started;
    s.Failure = Pads.Failure;
    s.MappingsNote = Pads.MappingsNote;
    if (Pads.MappingsRead) {
        size_t n = Pads.Mappings.size();
        s.MappingsNote = std::string(GamepadMappingsFileName) + ": " + std::to_string(n) +
                         (n == 1 ? " mapping, " : " mappings, ") +
                         std::to_string(Pads.Used.size()) + " used";
    }
    s.LastRumble = Pads.LastRumble;
    for (const Controller& c : Pads.Open) {
        if (c.Id == Pads.Playing)
            s.Playing = static_cast<int>(s.Names.size());
        const char* name = SDL_GameControllerName(c.Handle);
        s.Names.push_back(name ? name : "Game controller");
    }
    return s;
}
