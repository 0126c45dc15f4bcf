/*
 * Turns on one screen state's timer at a time and checks which palette StatePalette picks.
 */
#include <gtest/gtest.h>

#include "world/world_state.h"

namespace {

void OnlyState(int on) {
    for (int i = 0; i < ScreenStateCount; ++i)
        SetStateTimerEnabled(static_cast<ScreenState>(i), i == on);
}

TEST(StatePalette, TheTitleAloneShowsTheBrightGreyColours) {
    // Index -1 matches no state, so each timer is off, and the display palette must be returned
    // then too.
    OnlyState(-1); // before the first entry
    EXPECT_EQ(&StatePalette(), &DisplayPalette);
    for (int i = 0; i < ScreenStateCount; ++i) {
        OnlyState(i);
        SCOPED_TRACE(StateTimerName(static_cast<ScreenState>(i)));
        EXPECT_EQ(&StatePalette(),
                  i == static_cast<int>(ScreenState::Title) ? &BrightGreyPalette : &DisplayPalette);
    }
    OnlyState(-1);
}

} // namespace
