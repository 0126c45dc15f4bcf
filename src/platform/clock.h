#pragma once
#include <cstdint>

// The millisecond tick count the whole program reads as "now". It is unsigned
// 32-bit and wraps after 49 days, exactly like the system tick it stands for.
uint32_t TickCount();

// The real clock, or a virtual one that tests drive. A virtual clock may also
// step by itself on every read, so that loops which wait for time to pass
// (the hyperspace, the game-over fade) finish without any real waiting.
void UseRealClock();
void UseVirtualClock(uint32_t start = 0, uint32_t stepPerRead = 0);
void AdvanceClock(uint32_t ms);
void SetClockStep(uint32_t stepPerRead);
bool ClockIsVirtual();

// Sees every value the clock returns and may replace it: a recording writes
// each one down, a replay hands back the recorded ones. nullptr: none.
using ClockFilter = uint32_t (*)(uint32_t now);
void SetClockFilter(ClockFilter filter);

// The real clock with no filter, as a fresh program has it.
void ResetClock();
