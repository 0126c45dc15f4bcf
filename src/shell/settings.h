#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_state.h"
#include "shell/settings_file.h"
#include "world/world_state.h"

// The settings file; the values it holds live with the floors that read them.

struct IniFile;

void LoadSettings(); // ReadSettingsLines, then ApplySettingsLines
// The settings file's lines, as read from "Vantor.Ini" (none: no file).
std::vector<std::string> ReadSettingsLines();
void ApplySettingsLines(const std::vector<std::string>& lines);
// LoadSettings over a settings file's text already in memory (a recorded
// game carries the one it started with).
void LoadSettingsText(const std::string& text);
void ApplySettings(const IniFile& ini);
void SaveSettings();
