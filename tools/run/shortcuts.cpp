/*
 * Turns small typed events into changes of game state and into lines of text and back. One table
 * ties each code to its word and field count; writing and parsing both look there, so a line
 * written for an event has the shape the parser expects. The three functions are handed over
 * together as one set of callbacks, which has to be installed before the door can apply, write or
 * read these events.
 */
#include "shortcuts.h"

#include <cstdio>
#include <string>

#include "engine/frame_buffer.h"
#include "shell/menus.h"
#include "shell/recording.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/world_state.h"

namespace {
struct Shortcut {
    RunnerShortcut Code;
    const char* Name;
    int Fields;
};
// No entry may have more than two fields, since Read keeps its values in an array of two. A new
// entry also needs a case in Handle and in Read; without the latter, ok stays false and its lines
// are refused.
constexpr Shortcut Shortcuts[] = {
    {ShortcutEnergy, "energy", 1},  {ShortcutCause, "cause", 1},     {ShortcutView, "view", 2},
    {ShortcutResolution, "res", 2}, {ShortcutStretch, "stretch", 1},
};

// Angles as far as the view can sensibly be turned, sizes of a frame
// buffer, energies a landscape can hold.
constexpr double LargestAngle = 1 << 24;
constexpr long long LargestEnergy = 1 << 24;
constexpr int LargestFrame = 4096;

const Shortcut* Find(int code) {
    for (const Shortcut& s : Shortcuts)
        if (s.Code == code)
            return &s;
    return nullptr;
}

// Values are cast without a range check; the limits are applied in Read, so a caller of
// PostShortcut must pass values that fit.
void Handle(const InputEvent& e) {
    switch (e.Code) {
    case ShortcutEnergy:
        SetEnergy(static_cast<int32_t>(e.Values[0]));
        return;
    case ShortcutCause:
        SetGameOverCause(static_cast<int32_t>(e.Values[0]));
        return;
    case ShortcutView:
        SetHeading(static_cast<float>(e.Values[0]));
        SetPitch(static_cast<float>(e.Values[1]));
        return;
    case ShortcutResolution:
        SetRenderResolution(static_cast<int>(e.Values[0]), static_cast<int>(e.Values[1]),
                            StatePalette());
        return;
    case ShortcutStretch:
        SetMenuChecked(MenuId::Stretch, e.Values[0] != 0);
        return;
    default:
        return;
    }
}

std::string Text(double v, bool whole) {
    char text[40];
    if (whole)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    else
        std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// An energy of 12 gives "energy 12"; a view of 90.5 and -10 gives "view 90.5 -10".
std::string Write(const InputEvent& e) {
    const Shortcut* s = Find(e.Code);
    if (!s)
        return "?";
    const bool whole = e.Code != ShortcutView;
    std::string line = s->Name;
    for (int i = 0; i < s->Fields; ++i)
        line += " " + Text(e.Values[i], whole);
    return line;
}

// On failure e is left untouched, and why is set only when the first word is a known name, so a
// caller can tell a foreign line from a malformed one.
bool Read(const std::string& line, InputEvent& e, std::string& why) {
    const size_t space = line.find(' ');
    const std::string kind = line.substr(0, space);
    const Shortcut* s = nullptr;
    for (const Shortcut& candidate : Shortcuts)
        if (kind == candidate.Name)
            s = &candidate;
    if (!s)
        return false; // not ours: no reason
    std::string_view rest =
        space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1);
    double v[2] = {};
    for (int i = 0; i < s->Fields; ++i) {
        const size_t next = rest.find(' ');
        const std::string_view field = rest.substr(0, next);
        bool ok = false;
        long long n = 0;
        switch (s->Code) {
        case ShortcutEnergy:
            ok = ReadWholeNumber(field, -LargestEnergy, LargestEnergy, n);
            break;
        case ShortcutCause:
            ok = ReadWholeNumber(field, 0, 2, n);
            break;
        case ShortcutView:
            ok = ReadFiniteFloat(field, -LargestAngle, LargestAngle, v[i]);
            break;
        case ShortcutResolution:
            ok = ReadWholeNumber(field, 1, LargestFrame, n);
            break;
        case ShortcutStretch:
            ok = ReadWholeNumber(field, 0, 1, n);
            break;
        }
        // The last field, and no other, must end the line: "view 90" fails at i = 0 for ending
        // early, "energy 5 6" for going on.
        if (!ok || (next == std::string_view::npos) != (i + 1 == s->Fields)) {
            why = std::string("its fields are not those of \"") + s->Name + "\"";
            return false;
        }
        if (s->Code != ShortcutView)
            v[i] = static_cast<double>(n);
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    if (s->Fields == 0 && !rest.empty()) {
        why = "it has fields too many";
        return false;
    }
    // With a single field, v[1] is still 0.
    e = InputEvent::RunnerEvent(s->Code, v[0], v[1]);
    return true;
}

const RunnerEvents Events{Handle, Write, Read};
} // namespace

void InstallShortcuts() {
    InstallRunnerEvents(&Events);
}

bool PostShortcut(RunnerShortcut which, double a, double b) {
    return PostEvent(InputEvent::RunnerEvent(which, a, b));
}
