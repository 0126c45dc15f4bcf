#pragma once
// Every key of "Vantor.Ini", declared once. Loading, saving, the defaults
// and the manual's table of the [Linux] keys all read this table, so a key
// is added in one place: its row says where it lives, what it defaults to,
// which values it takes, which menu command applies it, when loading applies
// it and whether a save writes it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/host.h"
#include "shell/menus.h"

// What a value outside a key's range reads as.
enum class OutOfRange {
    Default, // the key's default, as for text that is no value at all
    Nearest, // the nearer end of the range
};

enum class SettingSaved {
    Always,
    Never, // only read: the stereo colours, which only a player's hand adds
    // Only when the landscape reached is beyond the one saved, and then the
    // level and its code together: the saved level never goes down.
    WithProgress,
};

// What loading gathers before it applies: the window's place is set once,
// from all four keys.
struct SettingsLoad {
    WindowBounds Bounds;
};

// Loading applies a key with step AsRead while the file is read, in the
// table's order; then the window's place; then the keys of the later steps,
// in step order (the table's order within a step).
constexpr int AsRead = 0;

struct Setting {
    const char* Section;
    const char* Key;
    // Reads a value as the file spells it; false for text that means
    // nothing for this key, which then reads as the default.
    bool (*Parse)(const std::string& text, int32_t& value);
    std::string (*Spell)(int32_t value);
    // nullopt: what the program holds when the file is read (the window's
    // place), so a missing key changes nothing.
    std::optional<int32_t> Default;
    int32_t Low, High;
    OutOfRange Outside;
    MenuId Command; // the menu item whose command applies it; Count for none
    int ApplyStep;
    SettingSaved Saved;
    int Index; // which of a row of like keys (an action, a colour), else 0
    // The value the program holds, to save.
    int32_t (*Current)(const Setting& s);
    // Gives the program a value read (the default where the file says
    // nothing that counts).
    void (*Apply)(const Setting& s, int32_t value, SettingsLoad& load);
    // For the manual's table of the [Linux] keys: what the key does.
    // nullptr on a key that shares the row above it (the gamepad's actions).
    const char* Manual;
};

constexpr const char* LinuxSection = "Linux";

std::span<const Setting> SettingsTable();

// The value a key's text stands for, by its row: the default for text that
// means nothing, the range applied.
struct IniFile;
int32_t ReadSetting(const IniFile& ini, const Setting& s);
