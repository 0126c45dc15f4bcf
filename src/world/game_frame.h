#pragma once
#include <cstdint>

extern uint32_t LastDrainTick;
extern bool DrainTick;
extern bool SelectionBlink;
extern uint16_t SphereSpin;
extern int32_t HudSpin1, HudSpin2, HudSpin3;

// Pick ids of the world view. The terrain and the sky carry TerrainPickId;
// the terrain's triangle index then names the square.
constexpr int32_t TerrainPickId = 1;
constexpr int32_t TreePickBase = 256;    // + 32x + z
constexpr int32_t BlockPickBase = 2304;  // + 31z + x
constexpr int32_t RobotPickBase = 4608;  // + 31z + x
constexpr int32_t EnemyPickBase = 6912;  // + 32z + x
constexpr int32_t MeaniePickBase = 9216; // + 32z + x
constexpr int32_t TreePickId(int x, int z) {
    return TreePickBase + 32 * x + z;
}
constexpr int32_t BlockPickId(int x, int z) {
    return BlockPickBase + 31 * z + x;
}
constexpr int32_t RobotPickId(int x, int z) {
    return RobotPickBase + 31 * z + x;
}
constexpr int32_t EnemyPickId(int x, int z) {
    return EnemyPickBase + 32 * z + x;
}
constexpr int32_t MeaniePickId(int x, int z) {
    return MeaniePickBase + 32 * z + x;
}

// turnSpeed and drainPeriod (ms) for a difficulty of 1, 2 or 3.
int32_t TurnSpeedFor(int32_t difficulty);
uint32_t DrainPeriodFor(int32_t difficulty);

// Empties and refills EnemyList and MeanieList from LandGrid, in scan order.
void RebuildWatcherLists();

// One frame of play: the rules in their order, then (when draw is set) the view.
void GameFrame(bool draw);
// The world view of eye pass e into FrameBuffers[e] (sky, landscape, objects).
void DrawWorldView(int pass, int32_t lamp);
