#include "world/generation.h"

#include "world/land_grid.h"

void GenerateLandscape(int32_t, bool) {} // being written
void ApplyLandColours() {}

int32_t LevelCode(int32_t number) {
    RandomState = static_cast<uint32_t>(number) + SeedOffset;
    if (number == 0) return FirstLevelCode;
    return static_cast<int32_t>(RandomBelow(CodeBound));
}
