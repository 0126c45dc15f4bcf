#pragma once
#include <cstdint>

extern uint32_t LastDrainTick;
extern bool DrainTick;
extern bool SelectionBlink;
extern uint16_t SphereSpin;
extern int32_t HudSpin1, HudSpin2, HudSpin3;

// One frame of play: the rules in their order, then (when draw is set) the view.
void GameFrame(bool draw);
