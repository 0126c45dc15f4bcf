#include <gtest/gtest.h>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "platform/host.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/bare_program.h"
#include "world/actions.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"

namespace {

// The whole program without its data files: the state machine, the paint
// routine and the real game frame, driven by the action keys as a player
// would press them, every frame timed by the headless clock.
class WholeLandscapeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = &StartBareProgram();
        SetDifficulty(2);
        GenerateLandscape(0, true);
        EnterPlaying();
        Tick();
    }
    void TearDown() override { StartClean(); }

    static void Tick() { PostEvent(InputEvent::Tick(ScreenState::Playing)); }
    // The key for an action, on a square already selected; one tick for the
    // action's availability and one to carry it out.
    static void Act(Action a, int x, int z) {
        SelectSquare(SquareRef{x, z});
        Tick();
        PostEvent(InputEvent::Typed(Settings.ActionKeys[a]));
        ASSERT_TRUE(Input.ActionRequest[a]) << "action " << a << " not offered";
        Tick();
    }

    HeadlessHost* host = nullptr;
};

TEST_F(WholeLandscapeTest, AbsorbTheOstrelStandOnThePedestalAndHyperspaceToWin) {
    ASSERT_EQ(Watchers.EnemyList.Count, 1) << "landscape 0 has the Ostrel alone";
    const int px = Land.PedestalX, pz = Land.PedestalZ;
    const int64_t total = TotalEnergy();
    const int32_t start = Player.Energy;

    Act(ActAbsorb, px, pz);
    EXPECT_FALSE(Land.LandGrid[px][pz].HasEnemy);
    EXPECT_EQ(Player.Energy, start + 4);
    EXPECT_TRUE(Player.EnemiesAwake);
    EXPECT_EQ(TotalEnergy(), total);

    Act(ActRobot, px, pz);
    EXPECT_EQ(Land.LandGrid[px][pz].Robots, 1);
    EXPECT_EQ(Player.Energy, start + 1);

    Act(ActTeleport, px, pz);
    EXPECT_EQ(PlayerSquareX(), px);
    EXPECT_EQ(PlayerSquareZ(), pz);
    EXPECT_FALSE(Player.InTransit);
    EXPECT_EQ(TotalEnergy(), total);
    EXPECT_GT(host->SequenceFrames, 0) << "the transfer ran its frames";

    Tick();
    PostEvent(InputEvent::Typed(Settings.ActionKeys[ActHyperSpace]));
    Tick();
    EXPECT_TRUE(IsState(ScreenState::LevelCleared));
    EXPECT_EQ(Settings.SelectedLevel, start + 1);
    EXPECT_EQ(Settings.SavedCode, LevelCode(start + 1));
    EXPECT_EQ(Player.Energy, start + 1) << "a winning hyperspace costs nothing";
}

TEST_F(WholeLandscapeTest, AHyperspaceOnTwoUnitsEndsTheGameWithCauseOne) {
    SetEnergy(2);
    const int64_t total = TotalEnergy();
    PostEvent(InputEvent::Typed(Settings.ActionKeys[ActHyperSpace]));
    ASSERT_TRUE(Input.ActionRequest[ActHyperSpace]);
    Tick(); // the hyperspace, then the light going out
    EXPECT_EQ(Player.Energy, -1);
    EXPECT_EQ(TotalEnergy(), total);
    EXPECT_EQ(Player.GameOverCause, 1);
    EXPECT_TRUE(IsState(ScreenState::GameOver));
}

} // namespace
