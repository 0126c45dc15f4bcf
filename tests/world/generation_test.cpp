/*
 * Generates landscapes by number and checks both their exact repetition, through a text dump of
 * the state, and the rules they have to keep. GenerateLandscape seeds the random generator from
 * the number and fills the shared Land, Player and Input state, which the tests then read back.
 * Difficulty is the other input and has to be set before the call. With true as second argument
 * the landscape also becomes the current level; with false the level records stay as they are.
 * Colours can be renewed later by ApplyLandColours, without generating again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/situations.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/state_dump.h"
#include "world_fixture.h"

namespace {

class Generation : public WorldTest {};

// Puts the whole dumped state into one string, so that two landscapes can be compared with a
// single test. It generates as a level, so the level records move too.
std::string Generated(int32_t number) {
    GenerateLandscape(number, true);
    return DumpLandscapeState();
}

TEST_F(Generation, SameNumberSameLandscapeNextNumberAnother) {
    for (int32_t number : {0, 1, 19, 57, 400, 1234, 9999, 123456}) {
        SCOPED_TRACE(number);
        std::string first = Generated(number);
        Generated(number + 1);
        // Another number, and the other kind of call, leave different state behind; the repeat
        // below must not depend on it.
        GenerateLandscape(number + 7, false);
        RandomBelow(1000); // someone else draws from the generator in between
        EXPECT_EQ(Generated(number), first);
        EXPECT_NE(Generated(number + 1), first);
    }
}

// The draws below were worked out by hand from the generator's rule (state
// times 2891336453 plus 1013904223, the bound times the state's upper 32
// bits), seeded with number + SeedOffset: the first draw is RandomBelow(8) + 1.
TEST_F(Generation, EnemyCountIsTheDrawCappedByNumber) {
    struct Case {
        int32_t number;
        int cap, drawn, enemies;
    };
    // The cap is 1 below 50, then 2 below 100, 3 below 200, 4 below 400, 5 below 600, 6 below 800,
    // 7 below 1000 and 8 from there on. The cases sit on both sides of each step. Number 50 draws
    // 6 and is cut to 2, while 400 draws 3 and keeps it under its cap of 5.
    const Case cases[] = {
        {0, 1, 1, 1},    {49, 1, 1, 1},    {50, 2, 6, 2},  {99, 2, 6, 2},  {100, 3, 4, 3},
        {199, 3, 1, 1},  {200, 4, 6, 4},   {399, 4, 6, 4}, {400, 5, 3, 3}, {599, 5, 3, 3},
        {600, 6, 8, 6},  {799, 6, 8, 6},   {800, 7, 5, 5}, {999, 7, 5, 5}, {1000, 8, 2, 2},
        {5000, 8, 1, 1}, {77777, 8, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        GenerateLandscape(c.number, true);
        EXPECT_EQ(CountEnemies(), c.enemies);
        EXPECT_EQ(c.enemies, std::min(c.drawn, c.cap)); // the table keeps its own rule
    }
    // Over a run of landscapes past 1000 the full eight do turn up.
    int most = 0;
    // One draw in eight gives eight enemies, so a hundred numbers are ample. The seeds are fixed,
    // so the outcome is the same in each run.
    for (int32_t n = 1000; n < 1100; ++n) {
        GenerateLandscape(n, false);
        most = std::max(most, CountEnemies());
    }
    EXPECT_EQ(most, 8);
}

TEST_F(Generation, LampRangeIsFixedForTheFirstTwentyLandscapes) {
    for (int32_t n = 0; n < 20; ++n) {
        GenerateLandscape(n, true);
        EXPECT_EQ(Player.LampRange, 7680) << n;
    }
    bool varied = false;
    for (int32_t n = 20; n < 60; ++n) {
        GenerateLandscape(n, true);
        EXPECT_GE(Player.LampRange, 2560) << n;
        EXPECT_LE(Player.LampRange, 10239) << n;
        // A drawn range may happen to be 7680 as well, so only one of the forty has to differ.
        varied |= Player.LampRange != 7680;
    }
    EXPECT_TRUE(varied);
}

// What holds for every landscape: the player's start, the pedestal and its
// sides, trees only on flat ground, the enemies asleep.
TEST_F(Generation, EveryLandscapeKeepsItsRules) {
    // Steps of 37 give 82 landscapes, spread over the different enemy caps.
    for (int32_t n = 0; n < 3000; n += 37) {
        SCOPED_TRACE(n);
        GenerateLandscape(n, true);
        int px = PlayerSquareX(), pz = PlayerSquareZ();
        EXPECT_GE(px, 1);
        EXPECT_LE(px, 30);
        EXPECT_GE(pz, 1);
        EXPECT_LE(pz, 30);
        const LandCell& start = Land.LandGrid[px][pz];
        EXPECT_TRUE(start.Flat);
        // The player's own body stands on the start square as a robot.
        EXPECT_EQ(start.Robots, 1);
        EXPECT_EQ(start.Trees, 0);
        // The eye is 250 above the ground, a little less than the 256 of one block.
        EXPECT_FLOAT_EQ(Player.EyeY, static_cast<float>(TerrainHeight(px, pz) + 250));
        EXPECT_FLOAT_EQ(Player.Pitch, -400);
        EXPECT_EQ(Player.Energy, 10);
        EXPECT_FALSE(Player.EnemiesAwake);
        EXPECT_TRUE(Input.SelectedSquare.None());

        const LandCell& pedestal = Land.LandGrid[Land.PedestalX][Land.PedestalZ];
        EXPECT_TRUE(pedestal.HasEnemy);
        EXPECT_TRUE(pedestal.Flat);
        EXPECT_TRUE(CornersLevel(Land.PedestalX, Land.PedestalZ));
        EXPECT_EQ(pedestal.EnemyEnergy, 4);
        // Generation lifts the pedestal by 512, so this is the height its square had before. The
        // comparison with the other flat squares below needs that older height.
        int32_t former = TerrainHeight(Land.PedestalX, Land.PedestalZ) - 512;
        const int sides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        // Lifting the pedestal's corners tilts the squares that share an edge with it, so they can
        // no longer hold what needs flat ground. On the border of the grid a side may be missing.
        for (const auto& d : sides) {
            int x = Land.PedestalX + d[0], z = Land.PedestalZ + d[1];
            if (!OnGrid(x, z))
                continue;
            EXPECT_FALSE(Land.LandGrid[x][z].Flat) << x << "," << z;
            EXPECT_EQ(Land.LandGrid[x][z].Trees, 0) << x << "," << z;
            EXPECT_FALSE(Land.LandGrid[x][z].HasEnemy) << x << "," << z;
        }
        for (int x = 0; x < GridSize; ++x) {
            for (int z = 0; z < GridSize; ++z) {
                const LandCell& c = Land.LandGrid[x][z];
                // Two faces a square, counted along x first: square (7, 19) has 2 * (31 * 19 + 7)
                // = 1192.
                ASSERT_EQ(c.FaceIndex, 2 * (31 * z + x));
                // The flag tells the truth about the corners; around the raised
                // pedestal a square may be flagged sloping on level corners,
                // never the other way round.
                bool around =
                    std::abs(x - Land.PedestalX) <= 1 && std::abs(z - Land.PedestalZ) <= 1;
                if (c.Flat || !around) {
                    EXPECT_EQ(c.Flat, CornersLevel(x, z)) << x << "," << z;
                }
                if (c.Trees) {
                    EXPECT_TRUE(c.Flat) << x << "," << z;
                }
                // The pedestal was the highest free square before it rose.
                if (c.Flat && !(x == Land.PedestalX && z == Land.PedestalZ)) {
                    // A flat square with trees was not free, so it may stand higher than the
                    // pedestal's old height without breaking the rule.
                    if (c.HasEnemy || c.Trees == 0) {
                        EXPECT_LE(TerrainHeight(x, z), former);
                    }
                }
                if (c.HasEnemy) {
                    // Enemies stand in the middle of their square, which is 256 units wide.
                    EXPECT_EQ(c.EnemyX, 256 * x + 128);
                    EXPECT_EQ(c.EnemyZ, 256 * z + 128);
                    EXPECT_TRUE(c.EnemyTurn == 1 || c.EnemyTurn == -1);
                    EXPECT_GE(c.EnemyHeading, 0);
                    // Headings are kept within one turn of 32768, the upper end excluded.
                    EXPECT_LT(c.EnemyHeading, 32768);
                }
            }
        }
    }
}

TEST_F(Generation, TerrainModelHasItsLayout) {
    GenerateLandscape(5, true);
    ASSERT_TRUE(Land.TerrainModel);
    const Model3D& m = *Land.TerrainModel;
    // 31 squares a side have 32 corners a side: 32 * 32 vertices and 2 * 31 * 31 faces, and both
    // fields hold the last index, one less.
    EXPECT_EQ(m.LastVertex, 1023);
    EXPECT_EQ(m.LastFace, 1921);
    struct Case {
        int x, z;
    };
    for (Case c : {Case{0, 0}, Case{30, 0}, Case{0, 30}, Case{30, 30}, Case{7, 19}}) {
        // Vertex v is the square's low corner, v + 1 its neighbour along x and v + 32 the one
        // along z. Square (7, 19) has v = 615, so its faces are 615, 647, 648 and 648, 616, 615,
        // sharing the diagonal from 615 to 648.
        int f = 2 * (31 * c.z + c.x), v = 32 * c.z + c.x;
        EXPECT_EQ(m.Faces[f].V0, v);
        EXPECT_EQ(m.Faces[f].V1, v + 32);
        EXPECT_EQ(m.Faces[f].V2, v + 33);
        EXPECT_EQ(m.Faces[f].Mirror, 0);
        EXPECT_EQ(m.Faces[f + 1].V0, v + 33);
        EXPECT_EQ(m.Faces[f + 1].V1, v + 1);
        EXPECT_EQ(m.Faces[f + 1].V2, v);
        EXPECT_EQ(m.Faces[f + 1].Mirror, 1);
        EXPECT_EQ(m.Xs[v], 256 * c.x);
        EXPECT_EQ(m.Zs[v], 256 * c.z);
        // Both halves must look alike, or the square would show its diagonal.
        EXPECT_EQ(m.Faces[f].Texture, m.Faces[f + 1].Texture);
        EXPECT_EQ(m.Faces[f].Kind, m.Faces[f + 1].Kind);
    }
}

TEST_F(Generation, DifficultyChangesTheTrees) {
    // Indexed by difficulty, so entry 0 stays unused. Each total covers the same twenty numbers,
    // which leaves difficulty as the only thing that changes.
    int trees[4] = {};
    for (int32_t d = 1; d <= 3; ++d) {
        SetDifficulty(d);
        for (int32_t n = 100; n < 120; ++n) {
            GenerateLandscape(n, false);
            trees[d] += CountTrees();
        }
    }
    EXPECT_GT(trees[1], trees[2]);
    EXPECT_GT(trees[2], trees[3]);
    EXPECT_GT(trees[3], 0);
}

TEST_F(Generation, DifficultyOutsideItsRangeActsAsTheNearestOne) {
    // A hand-edited settings file can hold anything.
    for (auto [odd, same] : {std::pair{0, 1}, {-5, 1}, {4, 3}, {99, 3}}) {
        // The record is made at the nearest valid difficulty: 0 and -5 must match 1, and 4 and 99
        // must match 3.
        SetDifficulty(same);
        std::string expected = Generated(321);
        SetDifficulty(odd);
        EXPECT_EQ(Generated(321), expected) << odd;
    }
}

TEST_F(Generation, TitleLandscapeLeavesTheLevelsAlone) {
    // The highest level only rises: 12 leaves it at 40, 41 lifts it to 41. The current level
    // follows up and down, but not for a landscape generated with false.
    SetHighestLevel(40);
    GenerateLandscape(12, true);
    EXPECT_EQ(Land.CurrentLevel, 12);
    EXPECT_EQ(Settings.HighestLevel, 40);
    GenerateLandscape(77, false);
    EXPECT_EQ(Land.CurrentLevel, 12);
    EXPECT_EQ(Settings.HighestLevel, 40);
    GenerateLandscape(41, true);
    EXPECT_EQ(Land.CurrentLevel, 41);
    EXPECT_EQ(Settings.HighestLevel, 41);
}

TEST_F(Generation, GenerationClearsWhatThePreviousLandscapeLeft) {
    GenerateLandscape(3, true);
    std::string fresh = DumpLandscapeState();
    // Cells, player and input are all disturbed. Generating the same number again means that
    // whatever survives shows up as a difference from the first dump.
    ChangeCell(4, 4).Blocks = 7;
    ChangeCell(5, 5).HasMeanie = true;
    ChangeCell(6, 6).Seen = true;
    SetEnemiesAwake(true);
    SetInTransit(true);
    SetEnergy(33);
    RequestEveryAction();
    SelectSquare(SquareRef{2, 2});
    GenerateLandscape(3, true);
    EXPECT_EQ(DumpLandscapeState(), fresh);
    EXPECT_FALSE(Player.InTransit);
    EXPECT_TRUE(Input.SelectedSquare.None());
    for (bool r : Input.ActionRequest)
        EXPECT_FALSE(r);
}

TEST_F(Generation, LandColoursFollowSchemeAndTextureSetting) {
    for (int32_t n = 0; n < 12; ++n) {
        GenerateLandscape(n, false);
        SetTexturesOn(true);
        ApplyLandColours();
        // Each scheme has its own hundred: scheme 0 uses 100 and 101 for flat squares, 102 for the
        // highlight and 103 to 110 for slopes.
        int32_t t = 100 * (Land.ColourScheme + 1);
        EXPECT_EQ(Land.FlatColourOdd, t);
        EXPECT_EQ(Land.FlatColourEven, t + 1);
        EXPECT_EQ(Land.HighlightColour, t + 2);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(Land.SlopeColours[k], t + 3 + k);
        // This reference is still read after the second ApplyLandColours below, so that call has
        // to recolour the model in place and not replace it.
        const Model3D& m = *Land.TerrainModel;
        for (int x = 0; x < GridSize; ++x) {
            for (int z = 0; z < GridSize; ++z) {
                const LandCell& c = Land.LandGrid[x][z];
                // Flat squares form a chequerboard by the parity of x + z; slopes take one of
                // eight textures by x * z. A sloping square (3, 5) gets 15 % 8 = 7, so t + 10.
                int32_t want = c.Flat ? ((x + z) % 2 ? t : t + 1) : t + 3 + (x * z) % 8;
                ASSERT_EQ(m.Faces[c.FaceIndex].Texture, want);
                ASSERT_EQ(m.Faces[c.FaceIndex].Kind, 0);
            }
        }
        SetTexturesOn(false);
        ApplyLandColours();
        for (int x = 0; x < GridSize; ++x) {
            for (int z = 0; z < GridSize; ++z) {
                // Without textures the faces are of kind 3 instead of 0. The square's second face
                // is looked at here, the first one above.
                ASSERT_EQ(m.Faces[Land.LandGrid[x][z].FaceIndex + 1].Kind, 3);
            }
        }
        // The colour must fit in a byte and must not be 0.
        EXPECT_GE(Land.FlatColourOdd, 1);
        EXPECT_LE(Land.FlatColourOdd, 255);
    }
}

// A code is the first draw of RandomBelow(CodeBound) after seeding with the
// number, as the landscape's generation seeds; the codes below were worked
// out by hand from the generator's rule, as for the enemy counts above.
TEST_F(Generation, LevelCodes) {
    SeedRandom(12345);
    // Number 0 has a fixed code in place of a drawn one, yet the generator is seeded as for any
    // other number.
    EXPECT_EQ(LevelCode(0), FirstLevelCode);
    EXPECT_EQ(RandomState, SeedOffset); // re-seeded all the same
    struct Case {
        int32_t number, code;
    } cases[] = {{1, 73006807},    {2, 40325980},     {49, 4327099},
                 {1000, 24860372}, {99999, 55642181}, {2147483647, 88368462}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Asked twice with a foreign draw in between: the code may depend on the number alone, up
        // to the largest int32_t.
        EXPECT_EQ(LevelCode(c.number), c.code);
        RandomBelow(77); // whatever was drawn in between
        EXPECT_EQ(LevelCode(c.number), c.code);
    }
    EXPECT_NE(LevelCode(1), LevelCode(2));
    // Codes lie below the bound, so they never need more than eight decimal digits.
    EXPECT_LE(CodeBound, 100000000);
    EXPECT_GE(FirstLevelCode, 0);
    EXPECT_LT(FirstLevelCode, 100000000);
}

} // namespace
