#pragma once
#include <cstdint>
#include <string>

// Where the settings file is and whether this run may save it, and the rule
// for an action's letter: what the settings and their table of keys both read.

constexpr const char* SettingsFileName = "Vantor.Ini";
// The RenderThreads setting that leaves the count to the machine.
constexpr int32_t RenderThreadsAutomatic = 0;
// Where the settings file is and what it holds beyond the game's own values.
struct SettingsFileState {
    // The folder "Vantor.Ini" lives in; empty means the folder the game runs
    // in. An installed game started elsewhere keeps it in the user's
    // configuration folder, made at the first save.
    std::string SettingsFolder;
    // Set while the game played is not the player's own (a replay): the
    // settings file is then never saved.
    bool SettingsFileKept = false;
    // How many threads draw the frames: 0 (the default) as many as the
    // machine has cores, at most 8; 1 draws on the window thread alone. Kept
    // as read, so a file that says "automatic" stays so on another machine.
    int32_t RenderThreadsSetting = RenderThreadsAutomatic;
    bool operator==(const SettingsFileState&) const = default;
};
extern const SettingsFileState& SettingsFile;
// Where Vantor.Ini is read and written from now on ("" the data folder).
void UseSettingsFolder(const std::string& folder);
// The game played is not the player's own (a replay): never save.
void KeepSettingsFile();
void SetRenderThreadsSetting(int32_t count);
// As a fresh program has them.
void ResetSettingsFile();

// A key letter as the settings keep it: a to z in capitals, any other
// character as it is.
inline char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// The one rule for an action's letter, whether it comes from the settings
// file or the key dialog: the game reads keys as the characters a keyboard
// types, printable ASCII, so only those can name a key (in capitals). Any
// other character could never be pressed and counts as no letter at all: the
// action keeps the one it has, and the file never gets half a character.
inline bool ActionKeyLetter(uint32_t character, char& letter) {
    if (character < 32 || character > 126)
        return false;
    letter = UpperCase(static_cast<char>(character));
    return true;
}
