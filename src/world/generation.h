#pragma once
#include <cstdint>

void GenerateLandscape(int32_t level, bool game);
