#include "screens/screens_state.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "screens/code_entry.h"
#include "screens/play_screens.h"
#include "screens/screens.h"
#include "screens/screens_support.h"
#include "screens/title_pages.h"
#include "shell/door.h"
#include "shell/screen_state.h"
#include "world/world_state.h"

namespace {

// Taken while the test program starts, before any test runs: what a fresh
// process holds. The owners' objects are constant-initialised, so nothing
// of the program can have run before these copies.
const CodeEntryState FreshCodeEntry = CodeEntry;
const PlayScreensState FreshPlayScreens = PlayScreens;
const DocPagesState FreshDocPages = DocPages;

TEST(ScreensState, AFreshProcessHoldsEachStructsDefaults) {
    EXPECT_EQ(FreshCodeEntry, CodeEntryState{});
    EXPECT_EQ(FreshPlayScreens, PlayScreensState{});
    EXPECT_EQ(FreshDocPages, DocPagesState{});
}

class ScreensStateTest : public ScreenTest {};

// Every screen's counters moved by the screens' own operations, then the
// floor's reset: all of them as a fresh process has them.
TEST_F(ScreensStateTest, ResetGivesBackTheStateOfAFreshProcess) {
    UseVirtualClock(50000, 30);
    EnterCodeEntry();
    EntryAddDigit(7);
    TickEnabledTimer();
    EnterLevelCleared();
    TickEnabledTimer();
    EnterLevelPreview();
    TickEnabledTimer();
    EnterDocPages();
    AdvanceClock(1000);
    TickEnabledTimer();
    ASSERT_NE(CodeEntry, FreshCodeEntry);
    ASSERT_NE(PlayScreens, FreshPlayScreens);
    ASSERT_NE(DocPages, FreshDocPages);

    ResetScreensState();
    EXPECT_EQ(CodeEntry, FreshCodeEntry);
    EXPECT_EQ(PlayScreens, FreshPlayScreens);
    EXPECT_EQ(DocPages, FreshDocPages);
}

} // namespace
