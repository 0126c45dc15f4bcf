#include "world/game_frame.h"

uint32_t LastDrainTick = 0;
bool DrainTick = false;
bool SelectionBlink = false;
uint16_t SphereSpin = 0;
int32_t HudSpin1 = 0, HudSpin2 = 0, HudSpin3 = 0;

void GameFrame(bool) {} // stub until the game frame lands
