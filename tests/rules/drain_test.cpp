/*
 * Checks how squares are drained, first by calling DrainSquare directly on a prepared stack, then
 * by running whole frames with hand-placed enemies. The fixture leaves flat land with the player
 * on (15, 15) and the enemies asleep. Tests that need another scene rebuild the land first and
 * place player, enemy and stack afterwards, because a rebuild wipes the squares. RulesFrame then
 * runs the frames, with ArmDrainTick just before those that must drain. Results are read back as
 * stack counts, and the energy total is compared too, because a unit drained in a frame has to
 * turn up somewhere else.
 */
#include "rules_fixture.h"

#include <cmath>
#include <vector>

#include "shell/screen_state.h"
#include "shell/settings.h"
#include "world/actions.h"
#include "world/enemies.h"
#include "world/game_frame.h"

namespace {

class DrainTest : public RulesTest {};

struct Stack {
    int32_t trees, blocks, robots;
    bool operator==(const Stack&) const = default;
};

Stack StackOf(int x, int z) {
    const LandCell& c = Land.LandGrid[x][z];
    return {c.Trees, c.Blocks, c.Robots};
}

// Writes the three counts alone: the Flat flag and an enemy or meanie on the square stay as they
// were.
void SetStack(int x, int z, Stack s) {
    ChangeCell(x, z).Trees = s.trees;
    ChangeCell(x, z).Blocks = s.blocks;
    ChangeCell(x, z).Robots = s.robots;
}

// GoogleTest finds this through argument-dependent lookup and uses it to print both stacks when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Stack& s) {
    return out << "{trees " << s.trees << ", blocks " << s.blocks << ", robots " << s.robots << "}";
}

TEST_F(DrainTest, EachDrainTakesExactlyOneUnitFromTheTop) {
    struct Case {
        const char* what;
        Stack before;
        bool flat;
        Stack after;
        bool taken;
    };
    const Case cases[] = {
        {"a tree goes", {1, 0, 0}, true, {0, 0, 0}, true},
        {"the top block becomes a tree", {0, 1, 0}, true, {1, 0, 0}, true},
        {"a robot becomes a block", {0, 2, 1}, true, {0, 3, 0}, true},
        {"a tree on blocks goes first", {1, 3, 0}, true, {0, 3, 0}, true},
        // Kept as it always was: the block a robot turns into may make a 41st,
        // one more than can be built.
        {"a robot on 40 blocks leaves 41", {0, 40, 1}, true, {0, 41, 0}, true},
        {"bare ground has nothing to give", {0, 0, 0}, true, {0, 0, 0}, false},
        {"sloping ground gives nothing, whatever its fields say",
         {1, 2, 1},
         false,
         {1, 2, 1},
         false},
    };
    for (const Case& c : cases) {
        FlatLand();
        PlacePlayer(15, 15);
        SetStack(4, 4, c.before);
        // The ground is level in all these cases, so for the sloping one the flag alone makes the
        // difference: DrainSquare goes by Flat, not by the heights.
        ChangeCell(4, 4).Flat = c.flat;
        const int32_t energy = Player.Energy;
        EXPECT_EQ(DrainSquare(4, 4), c.taken) << c.what;
        EXPECT_EQ(StackOf(4, 4), c.after) << c.what;
        EXPECT_EQ(Player.Energy, energy) << c.what;
        // The effect is switched on even where nothing could be taken, so it cannot serve as a
        // sign that a unit went.
        EXPECT_TRUE(Land.LandGrid[4][4].EffectActive) << c.what;
    }
}

TEST_F(DrainTest, ThePlayersSquareLosesHisEnergyNotHisBody) {
    SetEnergy(5);
    EXPECT_TRUE(DrainSquare(15, 15));
    EXPECT_EQ(Player.Energy, 4);
    EXPECT_EQ(StackOf(15, 15), (Stack{0, 0, 1}));
}

// An enemy right next to its target: closer than two squares, nothing can
// come between them, so only the drain rules decide.
struct Watch {
    // With these squares the look runs straight along +z: HeadingToward gets atan2(0, -256), which
    // is half a turn, or 16384.
    int ex = 15, ez = 5, tx = 15, tz = 6;
    void Place() const {
        PlaceEnemy(ex, ez,
                   HeadingToward(ex * 256.0f + 128, ez * 256.0f + 128, tx * 256.0f + 128,
                                 tz * 256.0f + 128));
        // BuildLand puts the enemies to sleep, so Place has to come after the land is built.
        SetEnemiesAwake(true);
    }
};

TEST_F(DrainTest, AWatchedStackLosesOneUnitPerDrainTick) {
    struct Case {
        const char* what;
        Stack start;
        std::vector<Stack> afterEachTick;
    };
    // A tree holds one unit, a block two and a robot three. The last stack starts with 2 x 2 + 3 =
    // 7 units, gives one on each of six ticks (7, 6, 5, 4, 3, 2, 1) and then stays at the lone
    // tree on the seventh.
    const Case cases[] = {
        {"a lone tree is never drained", {1, 0, 0}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
        {"a single block becomes a tree, then is left alone", {0, 1, 0}, {{1, 0, 0}, {1, 0, 0}}},
        {"a robot on two blocks, one unit a tick",
         {0, 2, 1},
         {{0, 3, 0}, {1, 2, 0}, {0, 2, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        FlatLand();
        // Moves the player well off the enemy's line of look, so that the stack is what gets
        // drained and not his energy.
        PlacePlayer(2, 28);
        Watch w;
        w.Place();
        SetStack(w.tx, w.tz, c.start);
        // Taken after SetStack, which itself adds energy to the land.
        const int64_t total = TotalEnergy();
        RulesFrame(); // a frame that is not a drain tick changes nothing
        EXPECT_EQ(StackOf(w.tx, w.tz), c.start) << c.what;
        for (size_t i = 0; i < c.afterEachTick.size(); ++i) {
            // Needed before each drain: a draining frame restarts the period, and the next frame,
            // 30 ms later, would be far too early.
            ArmDrainTick();
            RulesFrame();
            // Without this, the rows that expect no change would also pass if no drain tick had
            // happened.
            ASSERT_TRUE(Counters.DrainTick);
            EXPECT_EQ(StackOf(w.tx, w.tz), c.afterEachTick[i]) << c.what << ", tick " << i + 1;
            EXPECT_EQ(TotalEnergy(), total) << c.what << ", tick " << i + 1;
            EXPECT_EQ(ObjectRuleFaults(), "") << c.what;
        }
    }
}

TEST_F(DrainTest, WhatIsWatchedIsMarkedAndTheEnemyStopsTurning) {
    FlatLand();
    PlacePlayer(2, 28);
    Watch w;
    w.Place();
    SetStack(w.tx, w.tz, {0, 1, 0});
    // Compared exactly below, since an enemy that is watching something must not turn at all.
    const float heading = Land.LandGrid[w.ex][w.ez].EnemyHeading;
    RulesFrame();
    EXPECT_TRUE(Land.LandGrid[w.tx][w.tz].Seen);
    EXPECT_FALSE(Watchers.SeenOnlyPartly);
    EXPECT_EQ(Land.LandGrid[w.ex][w.ez].EnemyHeading, heading);
    // Once the block is gone from view the enemy turns again.
    SetStack(w.tx, w.tz, {0, 0, 0});
    RulesFrame();
    EXPECT_FALSE(Land.LandGrid[w.tx][w.tz].Seen);
    EXPECT_TRUE(Watchers.SeenOnlyPartly);
    EXPECT_NE(Land.LandGrid[w.ex][w.ez].EnemyHeading, heading);
}

TEST_F(DrainTest, ThePlayerFullySeenLosesEnergyAndATreeGrowsElsewhere) {
    PlaceEnemy(15, 14, HeadingToward(15 * 256 + 128, 14 * 256 + 128, Player.EyeX, Player.EyeZ));
    SetEnemiesAwake(true);
    const int64_t total = TotalEnergy();
    ArmDrainTick();
    RulesFrame();
    EXPECT_EQ(Player.Energy, 9);
    // An index into the watchers, not a flag: 0 is the one enemy here, and -1 would mean that
    // nobody sees the player.
    EXPECT_EQ(Watchers.SeenByIndex, 0);
    EXPECT_TRUE(Land.LandGrid[15][15].Seen);
    // The land had no trees before the frame, so a single one anywhere is the unit the player
    // lost, 10 going to 9.
    int trees = 0;
    for (auto& column : Land.LandGrid)
        for (auto& c : column)
            trees += c.Trees;
    EXPECT_EQ(trees, 1);
    EXPECT_EQ(TotalEnergy(), total);
    EXPECT_EQ(StackOf(15, 15), (Stack{0, 0, 1}));
}

// Every free flat square already has a tree: the drained unit has nowhere to
// grow, so it must not leave the square it is on.
TEST_F(DrainTest, AFullLandscapeKeepsTheUnitWhereItWas) {
    struct Case {
        const char* what;
        Stack start, after;
    };
    // In the second and third cases the drain itself frees the top of the stack, and the unit
    // lands there again: a robot (3) becomes a block (2) plus a tree (1). In the first the block
    // would become the tree, leaving no room for another, so the drain is given up.
    const Case cases[] = {
        {"a block that would turn into a tree stays a block", {0, 1, 0}, {0, 1, 0}},
        {"a tree on a block regrows where it was", {1, 1, 0}, {1, 1, 0}},
        {"a robot becomes a block, its unit a tree on top", {0, 0, 1}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        // Sloping ground around the edges, where the old rule would still put a tree.
        BuildLand([](int x, int z) { return x == 0 || z == 0 || x == 31 || z == 31 ? 300 : 0; });
        PlacePlayer(2, 28);
        // Border points at 300 slope the squares with x or z of 0 or 30. Level ground runs from 1
        // to 29, which takes in the player, the enemy and its target.
        ASSERT_TRUE(Land.LandGrid[2][28].Flat);
        Watch w;
        ASSERT_TRUE(Land.LandGrid[w.ex][w.ez].Flat && Land.LandGrid[w.tx][w.tz].Flat);
        w.Place();
        for (int x = 0; x < GridSize; ++x)
            for (int z = 0; z < GridSize; ++z)
                if (TreeCanGrow(x, z))
                    ChangeCell(x, z).Trees = 1;
        // Must follow the filling loop, which also put a tree on the target square.
        SetStack(w.tx, w.tz, c.start);
        const int64_t total = TotalEnergy();
        ArmDrainTick();
        RulesFrame();
        EXPECT_EQ(StackOf(w.tx, w.tz), c.after) << c.what;
        EXPECT_EQ(TotalEnergy(), total) << c.what;
        EXPECT_EQ(ObjectRuleFaults(), "") << c.what;
    }
}

TEST_F(DrainTest, ANewTreeFindsTheLastFreeSquare) {
    // Only (7, 9) is free; the random draws almost never hit it first, the
    // search over the whole landscape does.
    for (int x = 0; x < GridSize; ++x)
        for (int z = 0; z < GridSize; ++z)
            if (TreeCanGrow(x, z))
                ChangeCell(x, z).Trees = 1;
    ChangeCell(7, 9).Trees = 0;
    ChangeCell(7, 9).Blocks = 2;
    ASSERT_TRUE(PlaceNewTree());
    // The tree stands on top of the two blocks: a stack of blocks with a free top counts as a free
    // square.
    EXPECT_EQ(StackOf(7, 9), (Stack{1, 2, 0}));
    // With the last top taken the call reports failure and leaves the land within the object
    // rules.
    EXPECT_FALSE(PlaceNewTree());
    EXPECT_EQ(ObjectRuleFaults(), "");
}

TEST_F(DrainTest, SleepingEnemiesNeitherWatchNorTurn) {
    Watch w;
    w.Place();
    // Has to come after Place, which wakes the enemies.
    SetEnemiesAwake(false);
    SetStack(w.tx, w.tz, {0, 2, 1});
    PlaceEnemy(15, 14, HeadingToward(15 * 256 + 128, 14 * 256 + 128, Player.EyeX, Player.EyeZ));
    const float heading = Land.LandGrid[w.ex][w.ez].EnemyHeading;
    // Three armed ticks in a row, each of which would drain if the enemies were awake.
    for (int i = 0; i < 3; ++i) {
        ArmDrainTick();
        RulesFrame();
    }
    EXPECT_EQ(StackOf(w.tx, w.tz), (Stack{0, 2, 1}));
    EXPECT_EQ(Land.LandGrid[w.ex][w.ez].EnemyHeading, heading);
    EXPECT_EQ(Watchers.SeenByIndex, -1);
    EXPECT_EQ(Player.Energy, 10);
    EXPECT_FALSE(Land.LandGrid[w.tx][w.tz].Seen);
}

TEST_F(DrainTest, EnemiesTurnAtTheirDifficultysSpeed) {
    struct Case {
        int32_t difficulty;
        int32_t turn;
        float perFrame; // 30 ms frames: speed x 30 / 90
    };
    // The sign comes from the enemy's turn direction. At difficulty 2, 50 x 30 / 90 = 16.67 with
    // turn -1 takes heading 100 to 83.33.
    const Case cases[] = {{1, 1, 25.0f / 3}, {2, -1, -50.0f / 3}, {3, 1, 70.0f / 3}};
    for (const Case& c : cases) {
        SetDifficulty(c.difficulty);
        FlatLand();
        PlacePlayer(15, 15);
        // Neither watcher points at the player, as one that sees him would stop turning and spoil
        // the measurement.
        PlaceEnemy(3, 3, 100, c.turn);
        PlaceMeanie(27, 27, 200);
        SetEnemiesAwake(true);
        RulesFrame();
        // The expected angles hold for a 30 ms frame only.
        ASSERT_EQ(Clock.FrameTime, 30);
        EXPECT_NEAR(Land.LandGrid[3][3].EnemyHeading, 100 + c.perFrame, 1e-3) << c.difficulty;
        // A meanie turns eight times as fast as an enemy and upwards whatever the enemy's
        // direction: at difficulty 2, 200 + 8 x 16.67 = 333.33.
        EXPECT_NEAR(Land.LandGrid[27][27].MeanieHeading, 200 + 8 * std::abs(c.perFrame), 1e-3)
            << c.difficulty;
    }
}

} // namespace
