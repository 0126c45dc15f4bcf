#include "shell/settings.h"

bool TexturesOn = false;
bool SkyTextureOn = false;
bool SoundEnabled = true;
bool IconBarShown = true;
bool MapShown = false;
int32_t Difficulty = 2;
int32_t StereoOn = 0;
uint8_t StereoColourMode = 0;
std::array<uint16_t, 12> StereoColours{0, 230, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255};
float StereoGain = 1.4f;
std::array<char, 8> ActionKeys{'Q', 'B', 'T', 'R', 'A', 'H', 'L', 'U'};
int32_t HighestLevel = 0;
int32_t SelectedLevel = 0;
int32_t SavedCode = 0;

// Filled in with the settings file.
void LoadSettings() {}
void SaveSettings() {}
