#include <gtest/gtest.h>

#include "support/one_paint.h"
#include "world/actions.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/steps.h"
#include "world/world_fixture.h"
#include "world/world_state.h"

namespace {

// Taken while the test program starts, before any test runs: what a fresh
// process holds. The owners' objects are constant-initialised, so nothing
// of the program has run before these copies. The landscape and the models
// hold loaded models and cannot be copied; a fresh process holds them
// empty, as their types' defaults say.
const FrameClock FreshClock = Clock;
const SettingsValues FreshSettings = Settings;
const FrameCounters FreshCounters = Counters;
const PlayerState FreshPlayer = Player;
const WatcherState FreshWatchers = Watchers;
const InputValues FreshInput = Input;
const uint32_t FreshRandom = RandomState;
const int FreshStateIndex = CurrentStateIndex();

TEST(WorldState, AFreshProcessHoldsEachStructsDefaults) {
    EXPECT_EQ(FreshClock, FrameClock{});
    EXPECT_EQ(FreshSettings, SettingsValues{});
    EXPECT_EQ(FreshCounters, FrameCounters{});
    EXPECT_EQ(FreshPlayer, PlayerState{});
    EXPECT_EQ(FreshWatchers, WatcherState{});
    EXPECT_EQ(FreshInput, InputValues{});
    EXPECT_EQ(FreshRandom, 0u);
    EXPECT_EQ(FreshStateIndex, -1);
}

class WorldReset : public WorldTest {};

// A landscape made and played a little, every choice changed, then the
// floor's reset: each struct as a fresh process has it.
TEST_F(WorldReset, GivesBackTheStateOfAFreshProcess) {
    SetStateTimerEnabled(ScreenState::Playing, true);
    AdvanceFrameClock(5000, 1234);
    GenerateLandscape(7, true);
    SetDifficulty(3);
    SetActionKey(0, 'Z');
    SetHighestLevel(7);
    GameModels models;
    models.TreeModel = std::make_unique<Model3D>();
    InstallModels(std::move(models));
    SelectSquare(SquareRef{3, 4});
    SetActionRequest(ActAbsorb, true);
    SetRightDragging(true);
    RunToEnd(GameFrame(OnePaint(), false));
    ASSERT_NE(Clock, FreshClock);
    ASSERT_NE(Settings, FreshSettings);
    ASSERT_NE(Counters, FreshCounters);
    ASSERT_NE(Player, FreshPlayer);
    ASSERT_NE(Watchers, FreshWatchers);
    ASSERT_NE(Input, FreshInput);
    ASSERT_FALSE(Land == Landscape{});
    ASSERT_FALSE(Models == GameModels{});

    ResetWorldState();
    EXPECT_EQ(Clock, FreshClock);
    EXPECT_EQ(Settings, FreshSettings);
    EXPECT_EQ(Counters, FreshCounters);
    EXPECT_EQ(Player, FreshPlayer);
    EXPECT_EQ(Watchers, FreshWatchers);
    EXPECT_EQ(Input, FreshInput);
    EXPECT_TRUE(Land == Landscape{});
    EXPECT_TRUE(Models == GameModels{});
    EXPECT_EQ(RandomState, FreshRandom);
    EXPECT_EQ(CurrentStateIndex(), FreshStateIndex);
}

} // namespace
