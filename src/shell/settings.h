#pragma once
#include "audio/audio_state.h"
#include "world/world_state.h"

// The settings file; the values it holds live with the floors that read them.

constexpr const char* SettingsFileName = "Vantor.Ini";

void LoadSettings();
void SaveSettings();
