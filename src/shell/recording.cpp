#include "shell/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

#include "engine/frame_buffer.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "platform/numbers.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "world/land_grid.h"
#include "world/world_state.h"

std::function<void(int, int)> ReplayClientSize;

namespace {
constexpr const char* Header = "vantor-recording 1";

struct MenuName {
    const char* Name;
    MenuId Id;
};
constexpr MenuName MenuNames[] = {
    {"new", MenuId::GameNew},
    {"main-menu", MenuId::GameMainMenu},
    {"about", MenuId::GameAbout},
    {"exit", MenuId::GameExit},
    {"res160", MenuId::Res160},
    {"res320", MenuId::Res320},
    {"res640", MenuId::Res640},
    {"res800", MenuId::Res800},
    {"res1024", MenuId::Res1024},
    {"res1280", MenuId::Res1280},
    {"stretch", MenuId::Stretch},
    {"textures", MenuId::TexLandscape},
    {"sky", MenuId::TexSky},
    {"sound-on", MenuId::SoundOn},
    {"sound-off", MenuId::SoundOff},
    {"red-blue", MenuId::StereoRedBlue},
    {"red-green", MenuId::StereoRedGreen},
    {"stereo-off", MenuId::StereoOff},
    {"easy", MenuId::DiffEasy},
    {"normal", MenuId::DiffNormal},
    {"pro", MenuId::DiffPro},
    {"keys", MenuId::RedefineKeys},
    {"iconbar", MenuId::IconBar},
    {"map", MenuId::Map},
    {"pause", MenuId::Pause},
    {"help", MenuId::Help},
};

// The file being written; flushed after every tick so that a run that dies
// leaves all it did up to its last frame.
struct Recorder {
    std::FILE* File = nullptr;
    uint32_t LastClock = 0;
    int Width = -1, Height = -1;
};
Recorder Rec;

struct Replay {
    bool Active = false;
    bool Dispatching = false;
    std::vector<std::string> Lines; // events and clock reads, in order
    std::vector<std::string> Settings;
    size_t Next = 0;
    uint32_t LastClock = 0;
    int Mismatches = 0;
};
Replay Play;

int Depth = 0; // events being handled, outermost first

void Write(const std::string& line) {
    if (Rec.File)
        std::fprintf(Rec.File, "%s\n", line.c_str());
}

uint32_t RecordClock(uint32_t now) {
    Write("c " + std::to_string(now - Rec.LastClock));
    Rec.LastClock = now;
    return now;
}

bool IsClockLine(const std::string& line) {
    return line.size() > 2 && line[0] == 'c' && line[1] == ' ';
}

uint32_t ReplayClock(uint32_t) {
    if (Play.Next < Play.Lines.size() && IsClockLine(Play.Lines[Play.Next])) {
        Play.LastClock += static_cast<uint32_t>(std::stoul(Play.Lines[Play.Next++].substr(2)));
    } else {
        ++Play.Mismatches; // the game reads the clock where the recording did not
    }
    return Play.LastClock;
}

void NoteClientSize() {
    const Host& host = TheHost();
    if (host.ClientWidth() == Rec.Width && host.ClientHeight() == Rec.Height)
        return;
    Rec.Width = host.ClientWidth();
    Rec.Height = host.ClientHeight();
    Write("s " + std::to_string(Rec.Width) + " " + std::to_string(Rec.Height));
}

MouseButton Button(int b) {
    return b == 1 ? MouseButton::Right : b == 2 ? MouseButton::Middle : MouseButton::Left;
}

void EndReplay() {
    Play.Active = false;
    SetClockFilter(nullptr);
}

// The words of a recorded line, split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (size_t at = 0;;) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos)
            return words;
        const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// One recorded line, handled as its event was.
void Dispatch(const std::string& line) {
    const std::vector<std::string_view> words = Words(line);
    const std::string_view k = words.empty() ? std::string_view() : words[0];
    // n counts the kind and the numbers after it, up to the first word that
    // is not a number or does not fit in one: a line with such a word where
    // its event has a number does not match.
    int numbers[4] = {};
    size_t n = words.empty() ? 0 : 1;
    while (n < words.size() && n <= 4 && ReadNumber(words[n], numbers[n - 1]))
        ++n;
    const int a = numbers[0], b = numbers[1], c = numbers[2], d = numbers[3];
    float h = 0, p = 0;
    if (k == "t" && n == 2) {
        StateTimerTick(static_cast<ScreenState>(a));
    } else if (k == "k" && n == 2) {
        FormKeyPress(static_cast<char>(a));
    } else if (k == "m" && n == 4) {
        FormMouseMove(a, b, c);
    } else if (k == "d" && n == 5) {
        FormMouseDown(Button(a), b, c, d);
    } else if (k == "u" && n == 5) {
        FormMouseUp(Button(a), b, c, d);
    } else if (k == "v" && n == 3) {
        FormKeyState(a, b != 0);
    } else if (k == "r") {
        FormReleaseKeys();
    } else if (k == "z") {
        OnWindowResize();
    } else if (k == "s" && n == 3) {
        if (ReplayClientSize)
            ReplayClientSize(a, b);
    } else if (k == "e" && words.size() == 2) {
        MenuId id;
        if (MenuCommandByName(std::string(words[1]), id))
            RunMenuCommand(id);
        else
            ++Play.Mismatches;
    } else if (k == "energy" && n == 2) {
        RunnerSetEnergy(a);
    } else if (k == "cause" && n == 2) {
        RunnerSetCause(a);
    } else if (k == "view" && words.size() == 3 && ReadNumber(words[1], h) &&
               ReadNumber(words[2], p)) {
        RunnerSetView(h, p);
    } else if (k == "res" && n == 3) {
        RunnerSetResolution(a, b);
    } else if (k == "stretch" && n == 2) {
        RunnerSetStretch(a != 0);
    } else {
        ++Play.Mismatches; // a line this program does not know
    }
}

std::string FloatText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}
} // namespace

bool StartRecording(const std::string& path, std::string& error) {
    StopRecording();
    Rec = Recorder{};
    Rec.File = std::fopen(path.c_str(), "w");
    if (!Rec.File) {
        error = std::strerror(errno);
        return false;
    }
    Write(Header);
    SetClockFilter(RecordClock);
    return true;
}

void StopRecording() {
    if (!Rec.File)
        return;
    SetClockFilter(nullptr);
    std::fclose(Rec.File);
    Rec.File = nullptr;
}

bool Recording() {
    return Rec.File != nullptr;
}

bool StartReplay(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line.rfind(Header, 0) != 0) {
        error = in ? "it is not a Vantor recording" : "it cannot be read";
        return false;
    }
    Play = Replay{};
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("ini", 0) == 0 && (line.size() == 3 || line[3] == ' ')) {
            Play.Settings.push_back(line.size() > 4 ? line.substr(4) : std::string());
        } else {
            Play.Lines.push_back(line);
        }
    }
    Play.Active = true;
    SetClockFilter(ReplayClock);
    return true;
}

bool Replaying() {
    return Play.Active;
}

bool ReplayStep() {
    if (!Play.Active)
        return false;
    while (Play.Next < Play.Lines.size()) {
        const std::string line = Play.Lines[Play.Next++];
        if (IsClockLine(line)) {
            ++Play.Mismatches; // recorded, but this game did not read the clock there
            continue;
        }
        Play.Dispatching = true;
        try {
            Dispatch(line);
        } catch (...) {
            Play.Dispatching = false;
            throw;
        }
        Play.Dispatching = false;
        if (line[0] == 't')
            return true;
    }
    EndReplay();
    return false;
}

int ReplayMismatches() {
    return Play.Mismatches;
}

void RecordSettingsLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        Write(l.empty() ? "ini" : "ini " + l);
}

const std::vector<std::string>* ReplaySettingsLines() {
    return Play.Active ? &Play.Settings : nullptr;
}

EventScope::EventScope(const std::string& line) {
    if (Depth == 0 && !line.empty()) {
        if (Play.Active && !Play.Dispatching) {
            Accept = false; // the player's hands are off while a recording plays
            return;
        }
        if (Rec.File) {
            NoteClientSize();
            Write(line);
        }
    }
    ++Depth;
}

EventScope::~EventScope() {
    if (!Accept)
        return;
    if (--Depth == 0 && Rec.File)
        std::fflush(Rec.File);
}

void FormKeyState(int vk, bool down) {
    EventScope scope(EventLine("v", {vk, down ? 1 : 0}));
    if (scope.Accepted())
        SetKeyDown(vk, down);
}

void FormReleaseKeys() {
    EventScope scope("r");
    if (scope.Accepted())
        ReleaseAllKeys();
}

void RunnerSetEnergy(int energy) {
    EventScope scope(EventLine("energy", {energy}));
    if (scope.Accepted())
        Energy = energy;
}

void RunnerSetCause(int cause) {
    EventScope scope(EventLine("cause", {cause}));
    if (scope.Accepted())
        GameOverCause = cause;
}

void RunnerSetView(float heading, float pitch) {
    EventScope scope("view " + FloatText(heading) + " " + FloatText(pitch));
    if (scope.Accepted()) {
        Heading = heading;
        Pitch = pitch;
    }
}

void RunnerSetResolution(int width, int height) {
    EventScope scope(EventLine("res", {width, height}));
    if (scope.Accepted())
        SetRenderResolution(width, height, StatePalette());
}

void RunnerSetStretch(bool on) {
    EventScope scope(EventLine("stretch", {on ? 1 : 0}));
    if (scope.Accepted())
        SetMenuChecked(MenuId::Stretch, on);
}

std::string EventLine(const char* kind, std::initializer_list<int> values) {
    std::string line = kind;
    for (int v : values)
        line += " " + std::to_string(v);
    return line;
}

bool MenuCommandByName(const std::string& name, MenuId& id) {
    // Items without a script name go by number: "#13".
    if (name.size() > 1 && name[0] == '#') {
        int n = -1;
        if (!ReadNumber(std::string_view(name).substr(1), n) || n < 0 || n >= MenuCount)
            return false;
        id = static_cast<MenuId>(n);
        return true;
    }
    for (const MenuName& m : MenuNames) {
        if (name == m.Name) {
            id = m.Id;
            return true;
        }
    }
    return false;
}

const char* MenuCommandName(MenuId id) {
    for (const MenuName& m : MenuNames) {
        if (m.Id == id)
            return m.Name;
    }
    return nullptr;
}
