/*
 * Follows a meanie through its life: it replaces a tree near a player who is only half seen, turns
 * until it sees him, and on a drain tick changes back into a tree and forces a hyperspace. Most
 * tests set up a scene and run RulesFrame; the window test calls SpawnMeanie directly. Catching
 * takes two frames, because the gaze posts a request that the next frame's action step carries
 * out. Energy totals are compared along the way, since a meanie is worth the same as the tree it
 * came from.
 */
#include "rules_fixture.h"

#include <utility>
#include <vector>

#include "world/actions.h"
#include "world/enemies.h"
#include "world/game_frame.h"

namespace {

class MeanieTest : public RulesTest {
  protected:
    // An enemy at (15, 5) looking at the player on (15, 15) over a ridge of
    // height 200 on the height points z = 10: the ray to the robot's base is
    // blocked, the ray to its top clears the ridge.
    void HalfSeenPlayer() {
        // The raised row of points slopes the squares with z of 9 and 10; those around the player
        // stay level and can hold trees.
        BuildLand([](int, int z) { return z == 10 ? 200 : 0; });
        PlacePlayer(15, 15);
        PlaceEnemy(15, 5, HeadingToward(15 * 256 + 128, 5 * 256 + 128, Player.EyeX, Player.EyeZ));
        SetEnemiesAwake(true);
    }
};

// Lists by x first, then z, which is not the order in which SpawnMeanie searches.
std::vector<std::pair<int, int>> Meanies() {
    std::vector<std::pair<int, int>> found;
    for (int x = 0; x < GridSize; ++x)
        for (int z = 0; z < GridSize; ++z)
            if (Land.LandGrid[x][z].HasMeanie)
                found.emplace_back(x, z);
    return found;
}

TEST_F(MeanieTest, AHalfSeenPlayerRaisesAMeanieFromTheFirstTreeScanningZFirst) {
    HalfSeenPlayer();
    // (16, 16) is the nearest tree, (18, 12) the first with z outer; (9, 9)
    // lies outside the 7 x 7 window.
    for (auto [x, z] : {std::pair{16, 16}, {12, 13}, {18, 12}, {9, 9}})
        ChangeCell(x, z).Trees = 1;
    const int64_t total = TotalEnergy();
    RulesFrame();
    EXPECT_EQ(Watchers.SeenByIndex, 0);
    // Half seen is not Seen, so the player keeps all his energy.
    EXPECT_FALSE(Land.LandGrid[15][15].Seen);
    EXPECT_EQ(Player.Energy, 10);
    ASSERT_EQ(Meanies(), (std::vector<std::pair<int, int>>{{18, 12}}));
    const LandCell& m = Land.LandGrid[18][12];
    EXPECT_EQ(m.Trees, 0);
    EXPECT_EQ(m.MeanieX, 18 * 256 + 128);
    EXPECT_EQ(m.MeanieZ, 12 * 256 + 128);
    float h, p;
    LookAtSquare(18, 12, h, p);
    // Keeps the result within 0 to 32768: a look of 20000 gives 3616, one of 10000 gives 26384.
    EXPECT_EQ(m.MeanieHeading, h + 16384 >= 32768 ? h - 16384 : h + 16384)
        << "half a turn from the player's look at its square";
    EXPECT_EQ(TotalEnergy(), total);
    // The enemy keeps half seeing the player: no second meanie in the window.
    for (int i = 0; i < 10; ++i)
        RulesFrame();
    EXPECT_EQ(Meanies().size(), 1u);
    EXPECT_EQ(TotalEnergy(), total);
}

TEST_F(MeanieTest, WithoutATreeInTheWindowNothingGrows) {
    HalfSeenPlayer();
    ChangeCell(11, 15).Trees = 1; // four columns away
    RulesFrame();
    // Shows that the enemy does half see the player, so the missing tree is what prevents a
    // meanie.
    EXPECT_EQ(Watchers.SeenByIndex, 0);
    EXPECT_TRUE(Meanies().empty());
}

TEST_F(MeanieTest, TheWindowIsClippedAtTheEdge) {
    FlatLand();
    // Around (0, 1) the window shrinks to x from 0 to 3 and z from 0 to 4.
    PlacePlayer(0, 1);
    ChangeCell(3, 0).Trees = 1;
    ChangeCell(4, 0).Trees = 1; // outside
    SpawnMeanie();
    EXPECT_EQ(Meanies(), (std::vector<std::pair<int, int>>{{3, 0}}));
    // This tree is inside the window, at 1 + 3 = 4 in z, so the refusal below is due to the
    // existing meanie and not to a lack of trees.
    ChangeCell(0, 4).Trees = 1;
    SpawnMeanie(); // the window already has one
    EXPECT_EQ(Meanies().size(), 1u);
}

TEST_F(MeanieTest, AMeanieThatSeesThePlayerBetweenDrainTicksOnlyStopsTurning) {
    struct Case {
        const char* what;
        bool facing; // the meanie looks at the player
        bool drainTick;
        bool stillMeanie;
        bool turned;
        bool hyperspaceAsked;
    };
    const Case cases[] = {
        {"looking away it turns", false, false, true, true, false},
        {"looking away on a drain tick it turns", false, true, true, true, false},
        {"seeing the player between ticks it only stops", true, false, true, false, false},
        {"seeing the player on a drain tick it catches him", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        FlatLand();
        PlacePlayer(15, 15);
        const float toward =
            HeadingToward(18 * 256 + 128, 12 * 256 + 128, Player.EyeX, Player.EyeZ);
        PlaceMeanie(18, 12, c.facing ? toward : toward + 16384);
        SetEnemiesAwake(true);
        // Read before the frame, to tell afterwards whether the meanie turned.
        const float heading = Land.LandGrid[18][12].MeanieHeading;
        const int64_t total = TotalEnergy();
        if (c.drainTick)
            ArmDrainTick();
        RulesFrame();
        const LandCell& m = Land.LandGrid[18][12];
        EXPECT_EQ(m.HasMeanie, c.stillMeanie) << c.what;
        // A meanie that has caught the player leaves its tree behind, which keeps the total level.
        EXPECT_EQ(m.Trees, c.stillMeanie ? 0 : 1) << c.what;
        EXPECT_EQ(m.MeanieHeading != heading, c.turned) << c.what;
        // At this point the hyperspace is merely asked for: RulesFrame handles actions before
        // gazes, so the energy is still 10 at the end of this frame.
        EXPECT_EQ(Input.ActionRequest[ActHyperSpace], c.hyperspaceAsked) << c.what;
        EXPECT_EQ(Player.GameOverCause, c.hyperspaceAsked ? 2 : 0) << c.what;
        EXPECT_EQ(Player.Energy, 10) << c.what;
        EXPECT_EQ(TotalEnergy(), total) << c.what;
    }
}

TEST_F(MeanieTest, ACaughtPlayerIsThrownIntoHyperspaceAtItsFullCost) {
    // Less than the three units a new robot costs, so the forced jump ends at 2 - 3 = -1 instead
    // of being refused.
    SetEnergy(2);
    const float toward = HeadingToward(18 * 256 + 128, 12 * 256 + 128, Player.EyeX, Player.EyeZ);
    PlaceMeanie(18, 12, toward);
    const int64_t total = TotalEnergy();
    ArmDrainTick();
    RulesFrame(); // caught
    RulesFrame(); // the forced hyperspace
    EXPECT_EQ(Player.Energy, -1);
    EXPECT_EQ(Player.GameOverCause, 2) << "a meanie's hyperspace keeps its cause below zero";
    // The enemies slept until now; the hyperspace woke them.
    EXPECT_TRUE(Player.EnemiesAwake);
    EXPECT_FALSE(Player.InTransit);
    EXPECT_FALSE(Player.ActionBusy);
    EXPECT_FALSE(PlayerSquareX() == 15 && PlayerSquareZ() == 15);
    EXPECT_EQ(Land.LandGrid[15][15].Robots, 1) << "the old body stays";
    EXPECT_EQ(TotalEnergy(), total);
    EXPECT_EQ(ObjectRuleFaults(), "");
}

// RulesFrame runs the meanies' gaze without asking whether the enemies are awake; only the turning
// depends on that.
TEST_F(MeanieTest, MeaniesWatchEvenWhileTheEnemiesSleep) {
    PlaceMeanie(18, 12, HeadingToward(18 * 256 + 128, 12 * 256 + 128, Player.EyeX, Player.EyeZ));
    ArmDrainTick();
    RulesFrame();
    EXPECT_FALSE(Land.LandGrid[18][12].HasMeanie);
    EXPECT_TRUE(Input.ActionRequest[ActHyperSpace]);
}

} // namespace
