#include "platform/clock.h"

#include <chrono>

namespace {
bool Virtual = false;
uint32_t VirtualNow = 0;
uint32_t VirtualStep = 0;
ClockFilter Filter = nullptr;

uint32_t Now() {
    if (Virtual) {
        uint32_t now = VirtualNow;
        VirtualNow += VirtualStep;
        return now;
    }
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);
}
} // namespace

uint32_t TickCount() {
    const uint32_t now = Now();
    return Filter ? Filter(now) : now;
}

void SetClockFilter(ClockFilter filter) {
    Filter = filter;
}

void UseRealClock() {
    Virtual = false;
}

void UseVirtualClock(uint32_t start, uint32_t stepPerRead) {
    Virtual = true;
    VirtualNow = start;
    VirtualStep = stepPerRead;
}

void AdvanceClock(uint32_t ms) {
    VirtualNow += ms;
}
void SetClockStep(uint32_t stepPerRead) {
    VirtualStep = stepPerRead;
}
bool ClockIsVirtual() {
    return Virtual;
}
