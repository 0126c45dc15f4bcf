/*
 * Checks the land model on its grid of squares, numbered 0 to 30 both ways: stack heights and
 * energy, bearings, face numbers, colours, headings, effects and random numbers. The fixture
 * generates a landscape before each test; a test then changes cells or player state and compares a
 * function's result, or the shared Land and Player, with worked values. Angles count 32768 to a
 * full turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/generation.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world_fixture.h"

namespace {

class LandModel : public WorldTest {
  protected:
    // The base set-up has to come first, since the landscape is generated into the world it
    // prepares. The fixed arguments give each test the same starting call, whatever an earlier
    // test did to the cells.
    void SetUp() override {
        WorldTest::SetUp();
        GenerateLandscape(7, true);
    }
};

TEST_F(LandModel, HeightsOffTheGridAreMinusOne) {
    struct Case {
        int x, z;
    };
    // 31 is the first coordinate past the edge on either axis; the last pair is far out on both at
    // once.
    for (Case c : {Case{-1, 0}, Case{0, -1}, Case{31, 0}, Case{0, 31}, Case{-100, 500}}) {
        EXPECT_EQ(TerrainHeight(c.x, c.z), -1) << c.x << "," << c.z;
        EXPECT_EQ(StackTop(c.x, c.z), -1) << c.x << "," << c.z;
        EXPECT_EQ(SquareEnergy(c.x, c.z), 0) << c.x << "," << c.z;
    }
    // The last square still has a height. Vertices lie 32 to a row, one more than the squares, so
    // this reads entry 990.
    EXPECT_EQ(TerrainHeight(30, 30), Land.TerrainModel->Ys[32 * 30 + 30]);
}

TEST_F(LandModel, StackTopAndSquareEnergy) {
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    struct Case {
        int trees, blocks, robots;
        bool flat;
        int32_t top, energy;
    };
    // Each object raises the top by 256, and a tree is worth 1, a block 2 and a robot 3. One tree
    // and two blocks thus give 3 * 256 = 768 and 1 + 4 = 5.
    const Case cases[] = {
        {0, 0, 0, true, 0, 0},     {1, 0, 0, true, 256, 1}, {0, 3, 0, true, 768, 6},
        {1, 2, 0, true, 768, 5},   {0, 1, 1, true, 512, 5}, {0, 40, 0, true, 10240, 80},
        {1, 2, 1, false, 1024, 0}, // a sloping square is worth nothing
    };
    // Keeps off the player's own square, where the player's energy would be added to the sums in
    // the table.
    int x = px == 5 ? 6 : 5, z = 5;
    for (const Case& c : cases) {
        LandCell& cell = ChangeCell(x, z);
        cell.Trees = c.trees;
        cell.Blocks = c.blocks;
        cell.Robots = c.robots;
        cell.Flat = c.flat;
        EXPECT_EQ(StackTop(x, z), TerrainHeight(x, z) + c.top);
        EXPECT_EQ(SquareEnergy(x, z), c.energy);
    }
    // The player's own square holds the player's energy too, but not in transit.
    SetEnergy(17);
    EXPECT_EQ(SquareEnergy(px, pz), 3 + 17);
    SetInTransit(true);
    EXPECT_EQ(SquareEnergy(px, pz), 3);
    SetInTransit(false);
}

TEST_F(LandModel, BearingAngles) {
    struct Case {
        float a, b;
        int32_t angle;
    };
    // The angle is 0 along +b and grows towards +a, so (5, 0) is a quarter turn, 8192. The result
    // can be 32768 itself, which callers must not take for an impossible value. Two zeros have no
    // direction and read as 8192.
    const Case cases[] = {
        {0, 0, 8192},   {5, 0, 8192},    {-5, 0, 24576},     {0, 5, 0},
        {0, -5, 16384}, {5, 5, 4096},    {-1e-6f, 1, 32768}, // rounds up to a full turn
        {5, -5, 12288}, {-5, -5, 20480},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BearingAngle(c.a, c.b), c.angle) << c.a << "," << c.b;
    }
}

TEST_F(LandModel, FacesNameTheirSquares) {
    struct Case {
        int x, z;
    };
    // Each square owns two neighbouring face numbers, counted along x first: (12, 7) has 2 * (31 *
    // 7 + 12) = 458 and 459. The other four cases are the corners.
    for (Case c : {Case{0, 0}, Case{30, 0}, Case{0, 30}, Case{30, 30}, Case{12, 7}}) {
        for (int half : {0, 1}) {
            int x = -5, z = -5;
            FaceToSquare(2 * (31 * c.z + c.x) + half, x, z);
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(z, c.z);
        }
    }
    // There are 2 * 31 * 31 = 1922 faces, so 1922 is the first number too high. -1 matters because
    // integer division by 2 turns it into 0, which would name a real square.
    for (int face : {-1, -2, 1922, 5000}) {
        int x = 0, z = 0;
        FaceToSquare(face, x, z);
        EXPECT_EQ(x, -1) << face;
        EXPECT_EQ(z, -1) << face;
    }
}

TEST_F(LandModel, RecolourSquareChequersFlatGroundAndSpreadsSlopes) {
    SetTexturesOn(true);
    ApplyLandColours();
    struct Case {
        int x, z;
        bool flat;
        int32_t texture;
    };
    // The expected colours are copied out of Land as this array is built, so whatever sets them
    // must run before it.
    const Case cases[] = {{0, 0, true, Land.FlatColourEven},
                          {0, 1, true, Land.FlatColourOdd},
                          {3, 5, false, Land.SlopeColours[7]},
                          {2, 5, false, Land.SlopeColours[2]},
                          {4, 4, false, Land.SlopeColours[0]}};
    for (const Case& c : cases) {
        ChangeCell(c.x, c.z).Flat = c.flat;
        RecolourSquare(c.x, c.z);
        // FaceIndex is the first of the square's two faces, and both must get the same texture.
        int f = Land.LandGrid[c.x][c.z].FaceIndex;
        EXPECT_EQ(Land.TerrainModel->Faces[f].Texture, c.texture) << c.x << "," << c.z;
        EXPECT_EQ(Land.TerrainModel->Faces[f + 1].Texture, c.texture) << c.x << "," << c.z;
        EXPECT_EQ(Land.TerrainModel->Faces[f].Kind, 0);
    }
    // Off the grid: no face changes (each is marked first, so that recolouring
    // a square at the edge instead would show), and nothing is written past
    // the faces.
    for (Face& f : Land.TerrainModel->Faces) {
        f.Texture = 999;
        f.Kind = 7;
    }
    // By the face numbering, (31, 0) would come out as face 62, which belongs to (0, 1), and (-1,
    // 4) as a face of (30, 3). Such a slip stays inside the array, so only the marks reveal it.
    const int offGrid[][2] = {{31, 0}, {-1, 4}, {0, 31}, {0, -1}, {31, 31}};
    for (const auto& [x, z] : offGrid) {
        RecolourSquare(x, z);
        int changed = 0;
        for (const Face& f : Land.TerrainModel->Faces)
            changed += f.Texture != 999 || f.Kind != 7;
        EXPECT_EQ(changed, 0) << x << "," << z;
    }
}

TEST_F(LandModel, LookAtSquareNormalisesTheHeadings) {
    struct Case {
        float heading;
        float stored;
    };
    // Whole turns are taken off and the fraction dropped: 70000.4 is stored as 4464. 3e9 does not
    // fit in 32 bits, so the wrapping cannot go through an int32_t.
    for (Case c : {Case{-1, 32767}, Case{32768, 0}, Case{70000.4f, 70000 % 32768},
                   Case{-32769, 32767}, Case{3e9f, 24064}}) {
        SetHeading(c.heading);
        float h = 0, p = 0;
        int x = PlayerSquareX(), z = PlayerSquareZ() + 3;
        LookAtSquare(x, z, h, p);
        EXPECT_GE(Player.Heading, 0);
        EXPECT_LT(Player.Heading, 32768);
        EXPECT_EQ(Player.Heading, c.stored) << c.heading;
        // Straight along +z from the eye.
        EXPECT_EQ(h, 0) << c.heading;
        EXPECT_LT(p, 16384);
    }
}

TEST_F(LandModel, WatcherHeadingsAreReadModuloATurn) {
    struct Case {
        float heading;
        int32_t read;
    };
    // Rounding comes before wrapping: 32767.6 becomes 32768 and then 0. Halves go to the even
    // neighbour, hence 2.5 to 2 but 3.5 to 4. The last case compares a huge heading with its own
    // exact remainder.
    for (Case c : {Case{0, 0}, Case{32767.4f, 32767}, Case{32767.6f, 0}, Case{-1, 32767},
                   Case{98304 + 5, 5}, Case{-98304 - 5, 32763}, Case{2.5f, 2}, Case{3.5f, 4},
                   Case{1e12f, WatcherHeading(std::fmod(1e12f, 32768.0f))}}) {
        EXPECT_EQ(WatcherHeading(c.heading), c.read) << c.heading;
    }
}

TEST_F(LandModel, StartEffectOffTheGridDoesNothing) {
    auto effects = [] {
        int n = 0;
        for (const auto& column : Land.LandGrid)
            for (const LandCell& cell : column)
                n += cell.EffectActive;
        return n;
    };
    // The later counts mean something only if no effect is running yet, so the test stops here
    // otherwise.
    ASSERT_EQ(effects(), 0);
    StartEffect(31, 31, true);
    StartEffect(-1, 0, true);
    StartEffect(0, 31, true);
    EXPECT_EQ(effects(), 0); // not on a square nearby either
    StartEffect(4, 4, false);
    EXPECT_TRUE(Land.LandGrid[4][4].EffectActive);
    EXPECT_FALSE(Land.LandGrid[4][4].EffectOnTop);
    EXPECT_EQ(effects(), 1);
}

TEST_F(LandModel, RandomBelowStaysBelowItsBound) {
    SeedRandom(99);
    // A bound of 1 leaves 0 as the sole result, and the last bound is the largest a uint32_t
    // holds, where arithmetic on it could overflow.
    for (uint32_t n : {1u, 2u, 3u, 7u, 256u, 32768u, 100000000u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 200; ++i)
            ASSERT_LT(RandomBelow(n), n) << n;
    }
    SeedRandom(5);
    uint32_t a = RandomBelow(1000), b = RandomBelow(1000);
    // Seeding again with the same number must replay the same sequence.
    SeedRandom(5);
    EXPECT_EQ(RandomBelow(1000), a);
    EXPECT_EQ(RandomBelow(1000), b);
}

} // namespace
