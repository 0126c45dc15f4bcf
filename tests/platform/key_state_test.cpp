#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/key_state.h"

TEST(KeyState, LatchCountsATapBetweenTwoQueriesOnce) {
    ReleaseAllKeys();
    SetKeyDown(VK_LEFT, true);
    SetKeyDown(VK_LEFT, false); // pressed and released before anyone looked
    EXPECT_FALSE(KeyHeld(VK_LEFT));
    EXPECT_TRUE(KeyPressedSinceLastQuery(VK_LEFT));
    EXPECT_FALSE(KeyPressedSinceLastQuery(VK_LEFT));

    SetKeyDown(VK_UP, true);
    SetKeyDown(VK_UP, true); // auto-repeat of a held key is not a new press
    EXPECT_TRUE(KeyPressedSinceLastQuery(VK_UP));
    EXPECT_FALSE(KeyPressedSinceLastQuery(VK_UP));
    EXPECT_TRUE(KeyHeld(VK_UP));

    ReleaseAllKeys();
    EXPECT_FALSE(KeyHeld(VK_UP));
    EXPECT_FALSE(KeyHeld(-1));
    EXPECT_FALSE(KeyPressedSinceLastQuery(1000));
}

TEST(Clock, VirtualClockStepsAndWrapsLikeTheSystemTick) {
    UseVirtualClock(0xFFFFFFF0u, 0);
    EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
    AdvanceClock(0x20);
    EXPECT_EQ(TickCount(), 0x10u);
    uint32_t before = 0xFFFFFFF0u;
    EXPECT_EQ(TickCount() - before, 0x20u); // differences survive the wrap
    SetClockStep(30);
    uint32_t a = TickCount(), b = TickCount();
    EXPECT_EQ(b - a, 30u);
    UseVirtualClock(1000, 30);
}
