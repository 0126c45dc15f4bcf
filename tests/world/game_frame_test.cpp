/*
 * Runs the game frame one paint at a time and checks what it leaves behind: counters, watcher
 * lists, the terrain's face textures, the scene's polygons and lights, and the two frame buffers.
 * A test first puts shared state such as the clock, the cells or the selection where it wants it,
 * then calls RunToEnd(GameFrame(OnePaint(), draw)), then reads the same globals back. Passing
 * false for draw is enough for counters and lists; tests that look into WorldScene pass true,
 * since they need a rendered picture. As this state is global, the fixture sets a known start
 * before each test and clears the selection after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/steps.h"
#include "world_fixture.h"

namespace {

// A landscape with small stand-in models in every object slot, rendered at
// 320 x 240.
class Frame : public WorldTest {
  protected:
    // Difficulty is set before the landscape is generated, because generation reads it: it changes
    // the number of trees.
    void SetUp() override {
        WorldTest::SetUp();
        SetRenderResolution(320, 240, StatePalette());
        InstallModels(BoxModels());
        SetStereoOn(0);
        SetMapShown(false);
        SetDifficulty(2);
        PaintClockAt(100000, 30);
        // The drain period starts at the current paint, so no time has passed yet and no drain
        // tick is due until a test moves one of the two clocks.
        SetDrainClock(Clock.LastPaintTick, Counters.DrainTick);
        GenerateLandscape(0, true);
    }
    // The selection is global and would otherwise go on blinking in the next test's frames. A
    // default SquareRef means no square.
    void TearDown() override {
        SelectSquare(SquareRef{});
        WorldTest::TearDown();
    }

    // A box in every object slot, and no sky.
    static GameModels BoxModels() {
        GameModels models;
        for (ModelVar* m :
             {&models.TreeModel, &models.BlockModel, &models.RobotModel, &models.EnemyModel,
              &models.MeanieModel, &models.EffectModel, &models.StarsModel, &models.SphereModel}) {
            MakeBoxModel(*m, 200, 40);
        }
        return models;
    }

    // PolygonCount is the index of the last polygon, not the number of them, hence the inclusive
    // loop. An object's polygons share one id, which the set keeps once.
    std::set<int32_t> ListedIds() const {
        std::set<int32_t> ids;
        for (int i = 0; i <= WorldScene.PolygonCount; ++i)
            ids.insert(WorldScene.Polygons[i].Id);
        return ids;
    }

    // A flat square two squares ahead of the player along +z (or behind).
    void LookAlongZ() {
        // Heading 0 looks towards +z. The pitch of -400 is the one a generated landscape starts
        // the player with, slightly off level.
        SetHeading(0);
        SetPitch(-400);
    }
};

// The blink flag flips in each frame, and the square's two faces take the highlight colour or get
// their own back.
TEST_F(Frame, SelectedSquareBlinksEveryFrame) {
    for (int32_t textures : {0, 1}) {
        SetTexturesOn(textures == 1);
        // The colours have to be written into the faces again after the setting changes, and
        // before the square's own texture is read below.
        ApplyLandColours();
        int sx = -1, sz = -1;
        // Takes the first flat square that is not the player's. The break leaves only the inner
        // loop; the test of sx ends the outer one.
        for (int x = 0; x < GridSize && sx < 0; ++x)
            for (int z = 0; z < GridSize; ++z)
                if (Land.LandGrid[x][z].Flat && !(x == PlayerSquareX() && z == PlayerSquareZ())) {
                    sx = x;
                    sz = z;
                    break;
                }
        ASSERT_GE(sx, 0);
        // FaceIndex is the first of the square's two triangles; the second follows at f + 1.
        int f = Land.LandGrid[sx][sz].FaceIndex;
        uint16_t own = Land.TerrainModel->Faces[f].Texture;
        uint16_t kind = Land.TerrainModel->Faces[f].Kind;
        // If the square already had the highlight colour, lit and unlit frames could not be told
        // apart.
        ASSERT_NE(own, static_cast<uint16_t>(Land.HighlightColour));
        SelectSquare(SquareRef{sx, sz});
        // Starting from false, the first frame turns the blink on: frames 0 and 2 are lit, 1 and 3
        // show the square's own texture. The even number of frames leaves the square unlit.
        SetSelectionBlink(false);
        for (int frame = 0; frame < 4; ++frame) {
            RunToEnd(GameFrame(OnePaint(), false));
            bool lit = frame % 2 == 0;
            EXPECT_EQ(Counters.SelectionBlink, lit);
            uint16_t want = lit ? static_cast<uint16_t>(Land.HighlightColour) : own;
            EXPECT_EQ(Land.TerrainModel->Faces[f].Texture, want) << frame;
            EXPECT_EQ(Land.TerrainModel->Faces[f + 1].Texture, want) << frame;
            EXPECT_EQ(Land.TerrainModel->Faces[f].Kind, kind);
        }
    }
}

// Squares run from 0 to 30, so 31 is just past the edge. Each selection gets two frames because
// the blink alternates: one of the two is a lit frame whatever state it began in.
TEST_F(Frame, SelectionOffTheGridPaintsNothing) {
    std::vector<Face> before = Land.TerrainModel->Faces;
    for (SquareRef s :
         {SquareRef{31, 0}, SquareRef{0, 31}, SquareRef{5, -3}, SquareRef{900, 900}}) {
        SelectSquare(s);
        RunToEnd(GameFrame(OnePaint(), false));
        RunToEnd(GameFrame(OnePaint(), false));
    }
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(before[i].Texture, Land.TerrainModel->Faces[i].Texture) << i;
    }
}

// The period is 10000, 5000 or 2500 for difficulty 1, 2 or 3, and the tick comes only once more
// than that has passed: at difficulty 2, 5000 gives none and 5001 gives one. In transit even 60000
// gives none.
TEST_F(Frame, DrainTickComesAfterItsPeriodButNotInTransit) {
    struct Case {
        int32_t difficulty;
        uint32_t elapsed;
        bool transit;
        bool tick;
    };
    const Case cases[] = {
        {1, 10000, false, false}, {1, 10001, false, true}, {2, 5000, false, false},
        {2, 5001, false, true},   {3, 2500, false, false}, {3, 2501, false, true},
        {3, 60000, true, false},  {2, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.elapsed << " " << c.transit);
        SetDifficulty(c.difficulty);
        SetInTransit(c.transit);
        // The last tick is moved back by the elapsed time, so the paint clock itself can stay
        // where it is.
        SetDrainClock(Clock.LastPaintTick - c.elapsed, Counters.DrainTick);
        uint32_t before = Counters.LastDrainTick;
        RunToEnd(GameFrame(OnePaint(), false));
        EXPECT_EQ(Counters.DrainTick, c.tick);
        // A tick records the paint's own time, not the old time plus one period, so lateness is
        // not carried over. Without a tick the old time must stay, or the period would start
        // afresh in each frame.
        EXPECT_EQ(Counters.LastDrainTick, c.tick ? Clock.LastPaintTick : before);
    }
    SetInTransit(false);
    // The clock wraps without a false tick.
    StartFrameClock(5);
    // Unsigned subtraction gives 5 - 0xFFFFFFF0 = 21 elapsed, far below the 5000 of difficulty 2.
    SetDrainClock(0xFFFFFFF0u, Counters.DrainTick);
    RunToEnd(GameFrame(OnePaint(), false));
    EXPECT_FALSE(Counters.DrainTick);
}

TEST_F(Frame, SpinsAdvance) {
    // 24576 + 8192 is 32768, which has to come out as 0.
    TurnSphereTo(24576); // three quarters: the next wraps
    SetHudSpins(0, 0, 0);
    for (int32_t frameTime : {90, 45, 0, 180}) {
        PaintClockFrameTime(frameTime);
        int32_t h1 = Counters.HudSpin1, h2 = Counters.HudSpin2, h3 = Counters.HudSpin3;
        uint16_t sphere = Counters.SphereSpin;
        RunToEnd(GameFrame(OnePaint(), false));
        EXPECT_EQ(Counters.SphereSpin, (sphere + 8192) % 32768); // whatever the frame time
        // The HUD spins go by time: a frame time of 90 adds 800, 400 and 200, 45 adds half of
        // that, and 0 adds nothing. Differences are compared, since the spins run on from one case
        // to the next.
        EXPECT_EQ(Counters.HudSpin1 - h1, 800 * frameTime / 90);
        EXPECT_EQ(Counters.HudSpin2 - h2, 400 * frameTime / 90);
        EXPECT_EQ(Counters.HudSpin3 - h3, 200 * frameTime / 90);
    }
    // A game left running for days wraps the spins instead of overflowing.
    SetHudSpins(2147483000, Counters.HudSpin2, Counters.HudSpin3);
    PaintClockFrameTime(90);
    RunToEnd(GameFrame(OnePaint(), false));
    // 2147483000 + 800 is 153 past the largest int32_t and wraps to -2147483496. Signed overflow
    // is undefined in C++, so the wrap relies on unsigned arithmetic.
    EXPECT_LT(Counters.HudSpin1, 0);
}

TEST_F(Frame, WatcherListsFollowTheGridInScanOrder) {
    // The farther square is marked first, so the order found below can only come from the scan and
    // not from the order of placing.
    ChangeCell(3, 9).HasMeanie = true;
    ChangeCell(3, 2).HasMeanie = true;
    // Landscape 0 has a single enemy, the one on the pedestal; this makes two.
    ChangeCell(20, 1).HasEnemy = true;
    // A stale index into the previous list: the frame has to reset it to -1 when it rebuilds the
    // lists.
    SetSeenByIndex(4);
    RunToEnd(GameFrame(OnePaint(), false));
    EXPECT_EQ(Watchers.SeenByIndex, -1);
    ASSERT_EQ(Watchers.MeanieList.Count, 2);
    EXPECT_EQ(Watchers.MeanieList.Entries[0].X, 3);
    EXPECT_EQ(Watchers.MeanieList.Entries[0].Z, 2);
    EXPECT_EQ(Watchers.MeanieList.Entries[1].Z, 9);
    ASSERT_EQ(Watchers.EnemyList.Count, 2);
    int prev = -1;
    for (int i = 0; i < Watchers.EnemyList.Count; ++i) {
        const WatcherEntry& e = Watchers.EnemyList.Entries[i];
        EXPECT_TRUE(Land.LandGrid[e.X][e.Z].HasEnemy);
        EXPECT_FALSE(e.Busy);
        // The scan has x outside and z inside, so 31 * X + Z must rise: (3, 2) gives 95 and (3, 9)
        // gives 102. FaceIndex counts the other way round, with z outside.
        EXPECT_GT(31 * e.X + e.Z, prev);
        prev = 31 * e.X + e.Z;
    }
}

// Each eye is drawn into its own frame buffer: the first into the shown one,
// the second (stereo only) into buffer 1; a frame without drawing touches
// neither.
TEST_F(Frame, StereoDrawsTwoPassesOnlyWhenDrawing) {
    struct Case {
        int32_t stereo;
        bool draw;
        int passes;
    };
    // A fill value to recognise an untouched buffer by: one pixel that differs counts as drawn.
    constexpr uint8_t Untouched = 250;
    auto drawn = [](const FrameBuffer& fb) {
        return std::any_of(fb.Pixels().begin(), fb.Pixels().end(),
                           [](uint8_t p) { return p != Untouched; });
    };
    for (Case c : {Case{0, false, 1}, Case{0, true, 1}, Case{1, false, 1}, Case{1, true, 2}}) {
        SCOPED_TRACE(testing::Message() << "stereo " << c.stereo << ", draw " << c.draw);
        SetStereoOn(c.stereo);
        // Availability is cleared first, so the flags found true afterwards were set by this
        // frame.
        OfferEveryAction(false);
        for (int eye = 0; eye < 2; ++eye)
            ClearFrame(eye, Untouched);
        RunToEnd(GameFrame(OnePaint(), c.draw));
        EXPECT_EQ(drawn(FrameBuffers[0]), c.draw);
        EXPECT_EQ(drawn(FrameBuffers[1]), c.passes == 2);
        EXPECT_TRUE(Input.ActionAvailable[ActHyperSpace]); // availability either way
        EXPECT_TRUE(Input.ActionAvailable[ActTurn]);
    }
}

TEST_F(Frame, ObjectsCarryTheirPickIds) {
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    LookAlongZ();
    // Objects two squares ahead of the player, where the view sees them.
    ASSERT_LT(pz + 4, GridSize);
    // The objects stand in one line: robot at two squares, tree and meanie sharing the third,
    // block at the fourth. Other contents of these squares are cleared where they could get in the
    // way.
    ChangeCell(px, pz + 4).Blocks = 1;
    ChangeCell(px, pz + 4).Trees = 0;
    ChangeCell(px, pz + 2).Blocks = 0;
    ChangeCell(px, pz + 2).Robots = 1;
    ChangeCell(px, pz + 2).Trees = 0;
    ChangeCell(px, pz + 3).Trees = 1;
    ChangeCell(px, pz + 3).Blocks = 0;
    ChangeCell(px, pz + 3).Robots = 0;
    ChangeCell(px, pz + 3).HasMeanie = true;
    // A meanie carries its own position. A square is 256 units wide, so adding 128 puts it in the
    // middle.
    ChangeCell(px, pz + 3).MeanieX = 256 * px + 128;
    ChangeCell(px, pz + 3).MeanieZ = 256 * (pz + 3) + 128;
    RunToEnd(GameFrame(OnePaint(), true));
    std::set<int32_t> ids = ListedIds();
    EXPECT_TRUE(ids.count(TerrainPickId));
    EXPECT_TRUE(ids.count(BlockPickId(px, pz + 4)));
    EXPECT_TRUE(ids.count(RobotPickId(px, pz + 2)));
    EXPECT_TRUE(ids.count(TreePickId(px, pz + 3)));
    EXPECT_TRUE(ids.count(MeaniePickId(px, pz + 3)));
    // The player's own body is left out.
    EXPECT_FALSE(ids.count(RobotPickId(px, pz)));
    // Every id names a square that holds that kind of object.
    for (int32_t id : ids) {
        // These two ids name no square, so there is nothing to look up for them.
        if (id == TerrainPickId || id == -1)
            continue;
        bool known = false;
        for (int x = 0; x < GridSize; ++x) {
            for (int z = 0; z < GridSize; ++z) {
                const LandCell& c = Land.LandGrid[x][z];
                known |= (id == TreePickId(x, z) && c.Trees > 0) ||
                         (id == BlockPickId(x, z) && c.Blocks > 0) ||
                         (id == RobotPickId(x, z) && c.Robots > 0) ||
                         (id == EnemyPickId(x, z) && c.HasEnemy) ||
                         (id == MeaniePickId(x, z) && c.HasMeanie);
            }
        }
        EXPECT_TRUE(known) << id;
    }
}

TEST_F(Frame, RobotsNearTheEyeAreLeftOut) {
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    LookAlongZ();
    LandCell& next = ChangeCell(px, pz + 1);
    // Level with the eye's base and one square away: 256 units exactly.
    struct Case {
        float eyeAbove; // eye height above the robot's base
        bool drawn;
    };
    int32_t base = TerrainHeight(px, pz + 1) + 256 * next.Blocks;
    // A robot is left out up to a distance of 256 and drawn beyond it. With the eye level the
    // distance is exactly 256; one unit higher it is the root of 65537, just over.
    for (Case c : {Case{0, false}, Case{1, true}, Case{250, true}}) {
        next.Robots = 1;
        next.Trees = 0;
        SetEyeY(static_cast<float>(base) + c.eyeAbove);
        // The middle of the player's square, so that the middle of the next one is 256 ahead.
        SetEyeZ(256.0f * pz + 128);
        RunToEnd(GameFrame(OnePaint(), true));
        EXPECT_EQ(ListedIds().count(RobotPickId(px, pz + 1)) > 0, c.drawn) << c.eyeAbove;
    }
}

TEST_F(Frame, EffectLivesHalfASecond) {
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    LookAlongZ();
    GameModels models = BoxModels();
    // Effect polygons are recognised below by the id -1, so the sphere and the stars are taken out
    // to keep them from being mistaken for the effect.
    models.SphereModel.reset();
    models.StarsModel.reset();
    InstallModels(std::move(models));
    uint32_t t = Clock.LastPaintTick;
    StartEffect(px, pz + 2, true);
    auto effectListed = [&] {
        for (int i = 0; i <= WorldScene.PolygonCount; ++i)
            if (WorldScene.Polygons[i].Id == -1)
                return true;
        return false;
    };
    struct Case {
        uint32_t age;
        bool alive;
    };
    for (Case c :
         {Case{0, true}, Case{250, true}, Case{499, true}, Case{500, false}, Case{501, false}}) {
        StartFrameClock(t + c.age);
        // The case at 500 switches the effect off; setting the flag again lets 501 be tested on
        // its own.
        ChangeCell(px, pz + 2).EffectActive = true;
        RunToEnd(GameFrame(OnePaint(), true));
        EXPECT_EQ(Land.LandGrid[px][pz + 2].EffectActive, c.alive) << c.age;
        EXPECT_EQ(effectListed(), c.alive) << c.age;
    }
}

TEST_F(Frame, LampFlickersWhileThePlayerIsSeen) {
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    // Lights keep their ranges after rendering; the landscape pass's first
    // light is the lamp at the eye.
    ChangeCell(px, pz).Seen = false;
    RunToEnd(GameFrame(OnePaint(), true));
    // Landscape 0 has a lamp range of 7680, so the unseen lamp stands at 7681, while a seen one
    // moves between 3841 and 7680 and never reaches the steady value.
    EXPECT_EQ(WorldScene.Lights[0].Range, Player.LampRange + 1);
    std::set<int32_t> ranges;
    ChangeCell(px, pz).Seen = true;
    for (int frame = 0; frame < 20; ++frame) {
        RunToEnd(GameFrame(OnePaint(), true));
        int32_t range = WorldScene.Lights[0].Range;
        EXPECT_GE(range, Player.LampRange / 2 + 1);
        EXPECT_LE(range, Player.LampRange);
        ranges.insert(range);
    }
    // One frame proves no flicker, as a draw may repeat; twenty frames must show at least two
    // ranges.
    EXPECT_GT(ranges.size(), 1u);
}

TEST_F(Frame, EffectLightShrinksOverHalfASecond) {
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    uint32_t t = Clock.LastPaintTick;
    StartEffect(px, pz + 2, false);
    struct Case {
        uint32_t age;
        int32_t range;
    };
    // The range is 1001 less twice the age: 1001 - 2 * 250 = 501, and 1001 - 2 * 499 = 3 just
    // before the effect ends.
    for (Case c : {Case{0, 1001}, Case{1, 999}, Case{250, 501}, Case{499, 3}}) {
        StartFrameClock(t + c.age);
        RunToEnd(GameFrame(OnePaint(), true));
        EXPECT_EQ(WorldScene.LastLight, -1); // consumed by the render
        // Light 0 is the lamp, so the effect's light comes second. Its entry can still be read
        // although LastLight is back at -1.
        EXPECT_EQ(WorldScene.Lights[1].Range, c.range) << c.age;
    }
}

TEST_F(Frame, SecondEyeMovesTheCameraButNotTheLamp) {
    SetStereoOn(1);
    SetPitch(0);
    // A full turn is 32768, so 3000 is about 33 degrees and -9000 about -99. Away from heading 0
    // the eye offset has both an x and a z part.
    for (float heading : {0.0f, 3000.0f, -9000.0f}) {
        SCOPED_TRACE(heading);
        SetHeading(heading);
        PaintClockFrameTime(30); // the paint puts the second eye beside the first
        RunToEnd(GameFrame(OnePaint(), true));
        // The last camera of the frame is the second eye's landscape pass.
        EXPECT_EQ(WorldScene.CameraX,
                  static_cast<int32_t>(std::nearbyint(Player.EyeX)) + Clock.EyeOffsetX);
        EXPECT_EQ(WorldScene.CameraZ,
                  static_cast<int32_t>(std::nearbyint(Player.EyeZ)) + Clock.EyeOffsetZ);
        // The lamp, now in that camera's space, still stands at the first
        // eye: 40 to the side, whichever way the eyes look.
        EXPECT_NEAR(WorldScene.Lights[0].X, -40, 1);
        // The tolerance of 1 allows for rounding to whole units when the lamp is turned into the
        // camera's space.
        EXPECT_NEAR(WorldScene.Lights[0].Z, 0, 1);
    }
}

} // namespace
