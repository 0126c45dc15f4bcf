#pragma once
#include <cstdint>

class HeadlessHost;

// A seeded random player on the whole game for `frames` timer ticks,
// checking the rules after every frame; 0 when nothing was found.
int RunSoak(HeadlessHost& host, long frames, uint32_t seed);
