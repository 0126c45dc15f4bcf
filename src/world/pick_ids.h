#pragma once
#include <cstdint>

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
