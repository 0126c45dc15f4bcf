#include "world/game_frame.h"

uint32_t LastDrainTick = 0;
bool DrainTick = false;
bool SelectionBlink = false;
uint16_t SphereSpin = 0;
int32_t HudSpin1 = 0, HudSpin2 = 0, HudSpin3 = 0;

int32_t TurnSpeedFor(int32_t difficulty) { return difficulty <= 1 ? 25 : difficulty == 2 ? 50 : 70; }
uint32_t DrainPeriodFor(int32_t difficulty) {
    return difficulty <= 1 ? 10000 : difficulty == 2 ? 5000 : 2500;
}

void GameFrame(bool) {} // being written
void DrawWorldView(int, int32_t) {}
