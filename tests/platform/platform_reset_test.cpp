#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/platform_state.h"

namespace {

// Taken while the test program starts, before any test runs: what a fresh
// process holds.
const bool FreshVirtualClock = ClockIsVirtual();
const bool FreshHost = HostInstalled();

TEST(PlatformState, AFreshProcessRunsOnTheRealClockWithNoHost) {
    EXPECT_FALSE(FreshVirtualClock);
    EXPECT_FALSE(FreshHost);
}

// A virtual clock behind a filter, a host; then the floor's reset: as a
// fresh process, with no filter left on the clock.
TEST(PlatformState, ResetGivesBackTheStateOfAFreshProcess) {
    HeadlessHost host;
    SetHost(&host);
    UseVirtualClock(5000, 30);
    SetClockFilter([](uint32_t, ClockRead) { return uint32_t{42}; });
    LatchClock(ClockRead::Event);
    ASSERT_EQ(TickCount(), 42u);

    ResetPlatformState();
    EXPECT_EQ(ClockIsVirtual(), FreshVirtualClock);
    EXPECT_EQ(HostInstalled(), FreshHost);
    UseVirtualClock(100, 0);
    EXPECT_EQ(TickCount(), 100u); // the filter is gone
    ResetPlatformState();
}

// Behind a filter the clock is read once per event and per frame of a
// sequence, however often the code asks: what a recording needs to be the
// same whatever the code's reads.
TEST(PlatformState, AFilteredClockIsReadOnlyWhenLatched) {
    static std::vector<std::pair<uint32_t, ClockRead>> seen;
    seen.clear();
    UseVirtualClock(1000, 30); // every read of the clock itself steps it
    SetClockFilter([](uint32_t now, ClockRead why) {
        seen.emplace_back(now, why);
        return now + 1;
    });
    LatchClock(ClockRead::Event);
    EXPECT_EQ(TickCount(), 1001u);
    EXPECT_EQ(TickCount(), 1001u);
    LatchClock(ClockRead::Frame);
    EXPECT_EQ(TickCount(), 1031u);
    EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, ClockRead>>{{1000, ClockRead::Event},
                                                                 {1030, ClockRead::Frame}}));
    SetClockFilter(nullptr);
    EXPECT_EQ(TickCount(), 1060u); // unlatched: each read is the clock's again
    EXPECT_EQ(TickCount(), 1090u);
    LatchClock(ClockRead::Event); // without a filter nothing is latched
    EXPECT_EQ(TickCount(), 1120u);
    ResetPlatformState();
}

} // namespace
