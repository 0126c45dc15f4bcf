/*
 * Holds the settings file's state privately: readers get a const view, and changes go through the
 * setters here.
 */
#include "shell/settings_file.h"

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

// The only way here to lift KeepSettingsFile's mark; the folder empties and the thread count
// returns to 0 with it.
void ResetSettingsFile() {
    FileState = {};
}
