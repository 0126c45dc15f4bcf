#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/key_state.h"

TEST(KeyState, LatchCountsATapBetweenTwoQueriesOnce) {
    KeyTable keys;
    keys.SetDown(VK_LEFT, true);
    keys.SetDown(VK_LEFT, false); // pressed and released before anyone looked
    EXPECT_FALSE(keys.Held(VK_LEFT));
    EXPECT_TRUE(keys.PressedSinceLastQuery(VK_LEFT));
    EXPECT_FALSE(keys.PressedSinceLastQuery(VK_LEFT));

    keys.SetDown(VK_UP, true);
    keys.SetDown(VK_UP, true); // auto-repeat of a held key is not a new press
    EXPECT_TRUE(keys.PressedSinceLastQuery(VK_UP));
    EXPECT_FALSE(keys.PressedSinceLastQuery(VK_UP));
    EXPECT_TRUE(keys.Held(VK_UP));

    keys.SetDown(VK_DOWN, true);
    keys.ReleaseAll();
    EXPECT_FALSE(keys.Held(VK_UP));
    EXPECT_FALSE(keys.PressedSinceLastQuery(VK_DOWN)); // nor latched any more
    EXPECT_FALSE(keys.Held(-1));
    EXPECT_FALSE(keys.PressedSinceLastQuery(1000));
    keys.SetDown(256, true); // past the table: nothing happens
    EXPECT_FALSE(keys.Held(256));
}

TEST(KeyPolling, HeldOrTappedSinceTheLastQuery) {
    KeyTable keys;
    EXPECT_FALSE(keys.Down(VK_LEFT));
    keys.SetDown(VK_LEFT, true);
    EXPECT_TRUE(keys.Down(VK_LEFT));
    EXPECT_TRUE(keys.Down(VK_LEFT)); // still held
    keys.SetDown(VK_LEFT, false);
    EXPECT_FALSE(keys.Down(VK_LEFT));
    // A tap between two polls still counts once, and the press is consumed.
    keys.SetDown(VK_UP, true);
    keys.SetDown(VK_UP, false);
    EXPECT_TRUE(keys.Down(VK_UP));
    EXPECT_FALSE(keys.Down(VK_UP));
    EXPECT_FALSE(keys.PressedSinceLastQuery(VK_UP));
    // Polling one key leaves another key's pending press alone.
    keys.SetDown(VK_DOWN, true);
    keys.SetDown(VK_DOWN, false);
    EXPECT_FALSE(keys.Down(VK_RIGHT));
    EXPECT_TRUE(keys.PressedSinceLastQuery(VK_DOWN));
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
