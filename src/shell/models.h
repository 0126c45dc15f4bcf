#pragma once
#include "world/world_state.h"

// The models themselves live in world/world_state.h.

// Loads the 41 models in their start-up order; a missing or damaged file ends
// the program with its message.
void LoadAllModels();
// The sky follows the "Sky" texture setting.
void LoadSkyModel();
