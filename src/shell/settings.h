#pragma once
#include <array>
#include <cstdint>
#include <string>

// The player's choices, read across the program. They hold their defaults
// from the first moment on; the settings file and the menu change them.
extern bool TexturesOn;
extern bool SkyTextureOn;
extern bool SoundEnabled;
extern bool IconBarShown;
extern bool MapShown;
extern int32_t Difficulty;       // 1 Easy, 2 Normal, 3 Pro
extern int32_t StereoOn;         // 0 or 1
extern uint8_t StereoColourMode; // 0 red/green, 1 red/blue
extern std::array<uint16_t, 12> StereoColours;
extern float StereoGain;
extern std::array<char, 8>
    ActionKeys; // absorb, block, tree, robot, teleport, hyperspace, look, turn
extern int32_t HighestLevel;
extern int32_t SelectedLevel;
extern int32_t SavedCode;

constexpr const char* SettingsFileName = "Vantor.Ini";
// The folder "Vantor.Ini" lives in; empty means the folder the game runs in.
// An installed game started elsewhere keeps it in the user's configuration
// folder, made at the first save.
extern std::string SettingsFolder;

void LoadSettings();
void SaveSettings();
