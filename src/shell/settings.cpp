#include "shell/settings.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/file_paths.h"
#include "platform/host.h"
#include "shell/ini_file.h"
#include "shell/settings_table.h"

namespace {
// The settings file's own state, read through SettingsFile.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
SettingsFileState FileState;
} // namespace

const SettingsFileState& SettingsFile = FileState;

void UseSettingsFolder(const std::string& folder) {
    FileState.SettingsFolder = folder;
}

void KeepSettingsFile() {
    FileState.SettingsFileKept = true;
}

void SetRenderThreadsSetting(int32_t count) {
    FileState.RenderThreadsSetting = count;
}

void ResetSettingsFile() {
    FileState = {};
}

namespace {
// "Vantor.Ini" in the folder the program runs in, whatever folder the
// program itself lives in; an existing file spelt in another case is used.
std::string SettingsPath() {
    if (!SettingsFile.SettingsFolder.empty())
        return (std::filesystem::path(SettingsFile.SettingsFolder) / SettingsFileName).string();
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    std::string name = ResolvePath(SettingsFileName);
    return ec ? name : (dir / name).string();
}

struct ReadValue {
    const Setting* Row;
    int32_t Value;
};

// Every key the table says is saved, in its order: a first save lists them
// so, and an existing file keeps its own order with new keys at the end of
// their sections.
void WriteSettings(IniFile& ini) {
    // The saved level never goes down, and its code always goes with it.
    const bool progress = ReadIniInteger(ini, "Save", "Level", 0) < Settings.HighestLevel;
    for (const Setting& s : SettingsTable()) {
        if (s.Saved == SettingSaved::Never || (s.Saved == SettingSaved::WithProgress && !progress))
            continue;
        WriteIniString(ini, s.Section, s.Key, s.Spell(s.Current(s)));
    }
}
} // namespace

void LoadSettings() {
    ApplySettingsLines(ReadSettingsLines());
}

std::vector<std::string> ReadSettingsLines() {
    return OpenIniFile(SettingsPath()).Lines;
}

void ApplySettingsLines(const std::vector<std::string>& lines) {
    IniFile ini;
    ini.Path = SettingsPath();
    ini.Lines = lines;
    ApplySettings(ini);
}

void LoadSettingsText(const std::string& text) {
    ApplySettings(ParseIniText(SettingsPath(), text));
}

// Reading a setting runs the very command a player would, so the check
// marks, captions and side effects always match the values.
void ApplySettings(const IniFile& ini) {
    SettingsLoad load{TheHost().GetWindowBounds()};
    std::vector<ReadValue> later;
    for (const Setting& s : SettingsTable()) {
        const int32_t value = ReadSetting(ini, s);
        if (s.ApplyStep == AsRead) {
            s.Apply(s, value, load);
        } else {
            later.push_back({&s, value});
        }
    }
    SetStereoGain(SettingsValues{}.StereoGain); // set at every reading, never stored
    TheHost().SetWindowBounds(load.Bounds);
    std::stable_sort(later.begin(), later.end(), [](const ReadValue& a, const ReadValue& b) {
        return a.Row->ApplyStep < b.Row->ApplyStep;
    });
    for (const ReadValue& r : later)
        r.Row->Apply(*r.Row, r.Value, load);
}

void SaveSettings() {
    if (SettingsFile.SettingsFileKept)
        return; // a replayed game is not the player's own: their file stays
    IniFile ini = OpenIniFile(SettingsPath());
    WriteSettings(ini);
    if (!ini.Changed)
        return;
    std::string error;
    if (!SettingsFile.SettingsFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(SettingsFile.SettingsFolder, ec);
    }
    if (!SaveIniFile(ini, error)) {
        TheHost().ShowMessage("The settings could not be saved to " + ini.Path + ": " + error);
    }
}
