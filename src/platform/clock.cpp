/*
 * Gives the program its milliseconds, from the steady clock or from a counter that tests move. Now
 * takes a raw reading; TickCount passes it on, or returns the latched one while a filter is set,
 * and then only LatchClock reads the clock.
 */
#include "platform/clock.h"

#include <chrono>

namespace {
struct ClockState {
    bool Virtual = false;
    uint32_t VirtualNow = 0;
    uint32_t VirtualStep = 0;
    ClockFilter Filter = nullptr;
    uint32_t Latched = 0;
};
// The clock and its filter, set by a recording or a replay.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit ClockState Ticks;

uint32_t Now() {
    if (Ticks.Virtual) {
        // The step is added after the value is taken: from 1000 with step 30, reads give 1000,
        // 1030, 1060.
        uint32_t now = Ticks.VirtualNow;
        Ticks.VirtualNow += Ticks.VirtualStep;
        return now;
    }
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the count wraps to 0 after 4294967295.
    return static_cast<uint32_t>(ms);
}
} // namespace

uint32_t TickCount() {
    return Ticks.Filter ? Ticks.Latched : Now();
}

void SetClockFilter(ClockFilter filter) {
    Ticks.Filter = filter;
    Ticks.Latched = 0; // until the first reading: the same in a recording and its replay
}

void LatchClock(ClockRead why) {
    if (Ticks.Filter)
        Ticks.Latched = Ticks.Filter(Now(), why);
}

void UseRealClock() {
    Ticks.Virtual = false;
}

void UseVirtualClock(uint32_t start, uint32_t stepPerRead) {
    Ticks.Virtual = true;
    Ticks.VirtualNow = start;
    Ticks.VirtualStep = stepPerRead;
}

void AdvanceClock(uint32_t ms) {
    Ticks.VirtualNow += ms;
}
void SetClockStep(uint32_t stepPerRead) {
    Ticks.VirtualStep = stepPerRead;
}
bool ClockIsVirtual() {
    return Ticks.Virtual;
}

void ResetClock() {
    Ticks = {};
}
