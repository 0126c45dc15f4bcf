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

// A recorded game's clock. While a filter is set the clock is latched: it is
// read only when the door takes an event (and once at start-up) and once per
// frame of an animated sequence (LatchClock), and every TickCount in between
// returns that reading. So a recording holds one time per event and per
// frame, however often the code asks for the time. The filter sees each
// reading and may replace it: a recording writes it down, a replay hands back
// the recorded one. nullptr: none, and TickCount reads the clock each time.
enum class ClockRead : uint8_t { Event, Frame };
using ClockFilter = uint32_t (*)(uint32_t now, ClockRead why);
void SetClockFilter(ClockFilter filter);
void LatchClock(ClockRead why);

// The real clock with no filter, as a fresh program has it.
void ResetClock();
