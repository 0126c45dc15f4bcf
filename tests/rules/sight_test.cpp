#include "rules_fixture.h"

#include <cmath>

#include "world/enemies.h"

namespace {

class SightTest : public RulesTest {};

// The field of view is 1500 units either side of the heading, the edge itself
// outside. A watcher at the origin with heading 0 looks along -z.
TEST_F(SightTest, FieldOfViewEdges) {
    struct Case {
        float heading;
        float offset; // angle units from the heading to the target
        bool inView;
    };
    const Case cases[] = {
        {0, 0, true},         {0, 1499, true},       {0, 1500, false},    {0, -1499, true},
        {0, -1500, false},    {0, 16384, false},     {8192, 1499, true},  {8192, 1500, false},
        {32767, 1499, true},  {32767, -1500, false}, {70000, 1499, true}, {70000, 1500, false},
        {-8192, -1499, true}, {-8192, -1500, false}, {1e6f, 0, true},     {1e6f, 1500, false},
    };
    for (const Case& c : cases) {
        // Far away, so that the bearing rounds to exactly the intended angle.
        const double a = (c.heading + c.offset) * 3.14159265358979323846 / 16384;
        const float tx = static_cast<float>(1e6 * std::sin(a));
        const float tz = static_cast<float>(-1e6 * std::cos(a));
        EXPECT_EQ(InFieldOfView(0, 0, c.heading, tx, tz), c.inView)
            << "heading " << c.heading << " offset " << c.offset;
    }
}

TEST_F(SightTest, LineOfSightSamplesOncePerSquareBetweenTheEnds) {
    FlatLand(0);
    // A wall of blocks across x = 10.
    for (int z = 0; z < GridSize; ++z)
        ChangeCell(10, z).Blocks = 4; // top at 1024
    struct Case {
        const char* what;
        float tx, ty, tz, vx, vy, vz;
        bool clear;
    };
    const Case cases[] = {
        {"same column", 1000, 0, 1000, 1000, 5000, 1000, false},
        {"one square apart, wall between the ends is never sampled", 9 * 256 + 128, 0, 128,
         10 * 256 + 128, 0, 128, true},
        {"just under two squares along x", 9 * 256 + 200, 0, 128, 11 * 256 + 100, 0, 128, true},
        {"just under two squares along z", 128, 0, 2000, 128, 0, 2000 + 511, true},
        {"over the wall", 5 * 256 + 128, 2000, 128, 15 * 256 + 128, 2000, 128, true},
        {"into the wall", 5 * 256 + 128, 500, 128, 15 * 256 + 128, 500, 128, false},
        {"grazing the top counts as blocked", 5 * 256 + 128, 1024, 128, 15 * 256 + 128, 1024, 128,
         false},
        {"a hair above the top", 5 * 256 + 128, 1025, 128, 15 * 256 + 128, 1025, 128, true},
        {"diagonal along z, wall crossed", 9 * 256, 100, 0, 12 * 256, 100, 30 * 256, false},
        {"from outside the landscape, samples off the grid never block", -20 * 256, 10, 128,
         -5 * 256, 10, 128, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineOfSight(c.tx, c.ty, c.tz, c.vx, c.vy, c.vz), c.clear) << c.what;
    }
}

TEST_F(SightTest, TerrainBlocksLikeStacks) {
    // A ridge of height 600 along x = 12..13 (height points), flat elsewhere.
    BuildLand([](int x, int) { return x == 12 || x == 13 ? 600 : 0; });
    const float z = 5 * 256 + 128;
    EXPECT_FALSE(LineOfSight(20 * 256 + 128, 300, z, 5 * 256 + 128, 300, z));
    EXPECT_TRUE(LineOfSight(20 * 256 + 128, 700, z, 5 * 256 + 128, 700, z));
}

} // namespace
