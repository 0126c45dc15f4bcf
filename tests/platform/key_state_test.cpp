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

TEST(KeyPolling, HeldOrTappedSinceTheLastQuery) {
    ReleaseAllKeys();
    EXPECT_FALSE(KeyDown(VK_LEFT));
    SetKeyDown(VK_LEFT, true);
    EXPECT_TRUE(KeyDown(VK_LEFT));
    EXPECT_TRUE(KeyDown(VK_LEFT)); // still held
    SetKeyDown(VK_LEFT, false);
    EXPECT_FALSE(KeyDown(VK_LEFT));
    // A tap between two polls still counts once, and the press is consumed.
    SetKeyDown(VK_UP, true);
    SetKeyDown(VK_UP, false);
    EXPECT_TRUE(KeyDown(VK_UP));
    EXPECT_FALSE(KeyDown(VK_UP));
    EXPECT_FALSE(KeyPressedSinceLastQuery(VK_UP));
    // Polling one key leaves another key's pending press alone.
    SetKeyDown(VK_DOWN, true);
    SetKeyDown(VK_DOWN, false);
    EXPECT_FALSE(KeyDown(VK_RIGHT));
    EXPECT_TRUE(KeyPressedSinceLastQuery(VK_DOWN));
    ReleaseAllKeys();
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
