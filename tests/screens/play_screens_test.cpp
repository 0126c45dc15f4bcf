/*
 * Renders the pause, game over, level cleared and preview screens and reads back what they leave
 * in the scene, the frame buffers and the shared counters. Models are swapped for markers, each
 * with its own texture tag, so a listed polygon tells which model was placed and where in camera
 * space. The tests set the state and the frame time before they render, because one render both
 * draws and advances the animation by a tick. The preview tests add a generated landscape to the
 * same fixture.
 */
#include "screens/play_screens.h"

#include <cmath>

#include "engine/scene.h"
#include "screens/screens.h"
#include "screens/screens_support.h"
#include "shell/door.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "support/writable.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"

namespace {

constexpr uint16_t EnemyTag = 230, RobotTag = 231, MeanieTag = 232, SphereTag = 233, PauseTag = 234,
                   LevelTag = 235, ClearedTag = 236;

// Compares the first corner of each marker polygon, which is the model's placement in camera
// space. The match is exact, id included; an id other than -1 is expected only for the preview's
// enemies and robot.
bool HasMarkerAt(const Scene& scene, uint16_t tag, Point3 at, int32_t id = -1) {
    for (const ScreenPolygon& p : MarkerPolygons(scene, tag))
        if (p.A.X == at.X && p.A.Y == at.Y && p.A.Z == at.Z && p.Id == id)
            return true;
    return false;
}

class PlayScreensTest : public ScreenTest {
  protected:
    SlotSwap Enemy{&GameModels::EnemyModel, EnemyTag}, Robot{&GameModels::RobotModel, RobotTag},
        Meanie{&GameModels::MeanieModel, MeanieTag}, Sphere{&GameModels::SphereModel, SphereTag},
        Pause{&GameModels::PauseModel, PauseTag}, Level{&GameModels::LevelLabelModel, LevelTag},
        Cleared{&GameModels::ClearedLabelModel, ClearedTag};
    void TearDown() override {
        SetRightDragging(false);
        ScreenTest::TearDown();
    }
};

// The three fixed-camera screens: which model stands where, under which light,
// and where the second eye looks from.
TEST_F(PlayScreensTest, FixedCameraScreensPlaceTheirModels) {
    struct Case {
        const char* Name;
        void (*Render)(PaintDrawing&);
        int32_t Cause;
        uint16_t Tag; // 0: nothing drawn
        Point3 At;
        Point3 LightAt;
    } cases[] = {
        {"pause", RenderPaused, 0, PauseTag, {0, 0, 600}, {0, 0, 0}},
        {"drained", RenderGameOver, 0, EnemyTag, {0, -128, 300}, {0, 0, 0}},
        {"own hyperspace", RenderGameOver, 1, RobotTag, {0, -128, 240}, {0, 0, 0}},
        {"a meanie's", RenderGameOver, 2, MeanieTag, {0, -256, 550}, {0, 0, 0}},
        {"unknown cause", RenderGameOver, 3, 0, {}, {0, 0, 0}},
        {"negative cause", RenderGameOver, -1, 0, {}, {0, 0, 0}},
        {"cleared", RenderLevelCleared, 0, RobotTag, {0, -128, 300}, {0, 300, 0}},
    };
    for (int stereo = 0; stereo <= 1; ++stereo) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (stereo ? " second eye" : ""));
            SetStereoOn(stereo);
            SetGameOverCause(c.Cause);
            // Both frames are filled with a colour other than black first, so the zeros read at
            // opposite corners below can only come from the render.
            ClearFrame(0, 77);
            ClearFrame(1, 77);
            c.Render(OnePaint());
            const int32_t eye = 40 * stereo; // the last pass is the second eye's
            EXPECT_EQ(WorldScene.CameraX, eye);
            EXPECT_EQ(WorldScene.CameraY, 0);
            EXPECT_EQ(WorldScene.CameraZ, 0);
            if (c.Tag == 0) {
                EXPECT_TRUE(ListedPolygons(WorldScene).empty());
            } else {
                // The second eye stands 40 along x, so everything shifts by -40 in its camera
                // space: the pause sign at x 0 is listed at -40, and the light moves with it.
                EXPECT_TRUE(HasMarkerAt(WorldScene, c.Tag, {c.At.X - eye, c.At.Y, c.At.Z}));
                // The lights were turned into camera space by the render.
                EXPECT_EQ(WorldScene.Lights[0].X, c.LightAt.X - eye);
                EXPECT_EQ(WorldScene.Lights[0].Y, c.LightAt.Y);
                EXPECT_EQ(WorldScene.Lights[0].Range, 100000);
            }
            // Every frame starts black: the old contents never show.
            for (int e = 0; e <= stereo; ++e) {
                EXPECT_EQ(FrameBuffers[e].Row(0)[0], 0);
                EXPECT_EQ(FrameBuffers[e].Row(239)[319], 0);
            }
        }
    }
}

// The sign turns with HudSpin2 and rocks in pitch with its cosine; the three
// spins advance by 800, 400 and 200 per 90 ms, each rounded.
TEST_F(PlayScreensTest, SpinsAdvanceByTheFrameTime) {
    // Each step is the rate times the frame time over 90, rounded: at 30 ms, 800 gives 266.7, so
    // 267, and 400 gives 133.3, so 133.
    struct Case {
        int32_t Frame;
        int32_t D1, D2, D3;
    } cases[] = {{30, 267, 133, 67}, {90, 800, 400, 200}, {100, 889, 444, 222}, {0, 0, 0, 0}};
    for (void (*render)(PaintDrawing&) : {RenderPaused, RenderGameOver, RenderLevelCleared}) {
        for (const Case& c : cases) {
            SetHudSpins(10, 20, 30);
            PaintClockFrameTime(c.Frame);
            render(OnePaint());
            EXPECT_EQ(Counters.HudSpin1, 10 + c.D1);
            EXPECT_EQ(Counters.HudSpin2, 20 + c.D2);
            EXPECT_EQ(Counters.HudSpin3, 30 + c.D3);
        }
    }
    // Long runs wrap like the registers they were, without undefined overflow.
    SetHudSpins(INT32_MAX, Counters.HudSpin2, Counters.HudSpin3);
    PaintClockFrameTime(90);
    RenderPaused(OnePaint());
    // One step past INT32_MAX is INT32_MIN, and the other 799 of the 800 count on from there.
    EXPECT_EQ(Counters.HudSpin1, INT32_MIN + 799);
}

TEST_F(PlayScreensTest, ClearedWordsFlyInOrStandStill) {
    struct Case {
        // The words stand at depth 1500 plus the fly-in value after its step. A 30 ms tick takes
        // off a tenth of the value times 30 / 90: 667 from 20000, but only 0.1 from -3, which
        // rounds to nothing and leaves the words at 1497.
        int32_t Start;
        int32_t FirstDepth; // after one 30 ms tick
    } cases[] = {{-3, 1497}, {20000, 1500 + 20000 - 667}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start);
        SeedSoTheNextDrawIs(2, c.Start < 0 ? 1 : 0); // the entry draws whether they fly in
        PrepareLevelCleared();
        ASSERT_EQ(PlayScreens.ClearedFlyIn, c.Start);
        PaintClockFrameTime(30);
        RenderLevelCleared(OnePaint());
        EXPECT_TRUE(HasMarkerAt(WorldScene, LevelTag, {0, 950, c.FirstDepth}));
        EXPECT_TRUE(HasMarkerAt(WorldScene, ClearedTag, {0, -1100, c.FirstDepth}));
        int32_t last = PlayScreens.ClearedFlyIn;
        for (int i = 0; i < 2000; ++i) {
            RenderLevelCleared(OnePaint());
            EXPECT_LE(PlayScreens.ClearedFlyIn, last);
            EXPECT_GE(PlayScreens.ClearedFlyIn, c.Start < 0 ? -3 : 0); // never overshoots
            last = PlayScreens.ClearedFlyIn;
        }
        // The rounded step shrinks with the distance, so the words rest slightly short of 0: at 14
        // a tick would move them 14 / 30, which rounds to 0.
        EXPECT_LT(PlayScreens.ClearedFlyIn, 20);
    }
}

TEST_F(PlayScreensTest, EnteringTheWinScreenDrawsTheFlyIn) {
    int fly = 0, still = 0;
    for (int i = 0; i < 40; ++i) {
        EnterLevelCleared();
        EXPECT_TRUE(PlayScreens.ClearedFlyIn == -3 || PlayScreens.ClearedFlyIn == 20000);
        (PlayScreens.ClearedFlyIn == -3 ? still : fly)++;
    }
    EXPECT_GT(fly, 0);
    EXPECT_GT(still, 0);
}

class PreviewTest : public PlayScreensTest {
  protected:
    void SetUp() override {
        // The landscape has to exist before the preview is entered. The 30 ms set last is the
        // frame time for tests that choose none of their own.
        PlayScreensTest::SetUp();
        GenerateLandscape(0, true);
        EnterLevelPreview();
        PaintClockFrameTime(30);
    }
    void ClearEnemies() {
        ChangeEveryCell([](LandCell& cell) { cell.HasEnemy = false; });
    }
};

TEST_F(PreviewTest, EntryResetsTheCamera) {
    EXPECT_EQ(OrbitYaw(), 0);
    EXPECT_EQ(OrbitPitch(), 3000);
    EXPECT_EQ(PlayScreens.PreviewLight, 0);
    // The orbit shares its storage with the first two HUD spins.
    SetHudSpins(11, 22, 33);
    // Since the storage is shared, a screen that advances the first two spins also moves the
    // orbit, which is why entering the preview has to set both angles again.
    EXPECT_EQ(OrbitYaw(), 11);
    EXPECT_EQ(OrbitPitch(), 22);
    SetOrbit(44, 55);
    EXPECT_EQ(Counters.HudSpin1, 44);
    EXPECT_EQ(Counters.HudSpin2, 55);
    EXPECT_EQ(Counters.HudSpin3, 33);
}

TEST_F(PreviewTest, CameraOrbitsTheCentre) {
    struct Case {
        int32_t Yaw, Pitch;
    } cases[] = {{0, 3000}, {0, 0}, {0, 8192}, {8192, 3000}, {20000, 5000}, {-7000, 1000}};
    for (int stereo = 0; stereo <= 1; ++stereo) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.Yaw << " " << c.Pitch << " eye " << stereo);
            SetStereoOn(stereo);
            SetOrbit(c.Yaw, c.Pitch);
            RenderLevelPreview(OnePaint(), {});
            // The camera rides a sphere of radius 5851. A full turn is 32768 units, so at pitch
            // 8192, a quarter turn, the cosine is 0 and the whole radius goes into the height.
            const double r = 5851, cp = CosAngle(c.Pitch);
            // The second eye steps 40 units sideways, along the direction a quarter turn on from
            // the yaw: at yaw 0 that is dx -40 and dz 0. The offset is rounded on its own before
            // it is added to the rounded position.
            const int32_t dx = -static_cast<int32_t>(std::nearbyint(SinAngle(c.Yaw + 8192) * 40.0));
            const int32_t dz = -static_cast<int32_t>(std::nearbyint(CosAngle(c.Yaw + 8192) * 40.0));
            EXPECT_EQ(WorldScene.CameraX, std::nearbyint(SinAngle(c.Yaw) * r * cp) + stereo * dx);
            EXPECT_EQ(WorldScene.CameraZ, std::nearbyint(CosAngle(c.Yaw) * r * cp) + stereo * dz);
            EXPECT_EQ(WorldScene.CameraY, std::nearbyint(SinAngle(c.Pitch) * r));
            // The camera looks back at the centre: the origin lies straight ahead.
            Point3 centre = ToCameraSpace(WorldScene, 0, 0, 0);
            EXPECT_NEAR(centre.X, 0, 1 + 40 * stereo);
            EXPECT_NEAR(centre.Y, 0, 2);
            EXPECT_NEAR(centre.Z, 5851, 2);
        }
    }
    // Straight above and at the height of the centre.
    int32_t x, y, z;
    PreviewCameraPosition(0, 8192, x, y, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 5851);
    EXPECT_EQ(z, 0);
    PreviewCameraPosition(0, 0, x, y, z);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 5851);
}

TEST_F(PreviewTest, KeysAndDragTurnTheOrbit) {
    struct Case {
        const char* Name;
        ArrowKeys Keys;
        int32_t Frame;
        bool Drag;
        int32_t PointerDX, PointerDY; // from the middle of the frame
        // Keys turn 100 units per 30 ms and follow the frame time: 100 ms gives 333, so 3000 falls
        // to 2667. A drag goes by the pointer's distance from the middle and counts once per tick:
        // a half-width of 160 or a half-height of 120 is worth 750. Dragging right lowers the yaw,
        // where the right key raises it.
        int32_t Yaw, Pitch;           // after one tick from (0, 3000)
    } cases[] = {
        {"right", {.Right = true}, 30, false, 0, 0, 100, 3000},
        {"left", {.Left = true}, 30, false, 0, 0, -100, 3000},
        {"up and right", {.Right = true, .Up = true}, 30, false, 0, 0, 100, 3100},
        {"down at 100 ms", {.Down = true}, 100, false, 0, 0, 0, 2667},
        {"drag from the middle", {}, 30, true, 0, 0, 0, 3000},
        {"drag to the right edge", {}, 30, true, 160, 0, -750, 3000},
        {"drag at 100 ms is per tick", {}, 100, true, 160, 0, -750, 3000},
        {"drag up", {}, 30, true, 0, -60, 0, 3375},
        {"drag below", {}, 30, true, -80, 120, 375, 2250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetOrbit(0, 3000);
        SetRightDragging(c.Drag);
        SetPointer(160 + c.PointerDX, 120 + c.PointerDY);
        PaintClockFrameTime(c.Frame);
        RenderLevelPreview(OnePaint(), c.Keys);
        EXPECT_EQ(OrbitYaw(), c.Yaw);
        EXPECT_EQ(OrbitPitch(), c.Pitch);
    }
}

TEST_F(PreviewTest, ElevationStaysBetweenLevelAndStraightDown) {
    // At 100 a tick the first loop needs 52 ticks from 3000 to 8192 and the second 82 back to 0,
    // so both go on pushing against the limit.
    for (int i = 0; i < 100; ++i)
        RenderLevelPreview(OnePaint(), {.Up = true});
    EXPECT_EQ(OrbitPitch(), 8192);
    for (int i = 0; i < 100; ++i)
        RenderLevelPreview(OnePaint(), {.Down = true});
    EXPECT_EQ(OrbitPitch(), 0);
}

TEST_F(PreviewTest, LightGrowsFromTheCentreUntilFull) {
    struct Case {
        // The light grows by 200 per 90 ms as long as it is below 8192 when the tick begins. That
        // check comes before the addition, so 8190 still grows, to 8257, while 8192 and 9000 stay
        // put.
        int32_t Start, Frame, After;
    } cases[] = {{0, 30, 67},      {8100, 30, 8167}, {8190, 30, 8257},
                 {8192, 30, 8192}, {9000, 30, 9000}, {0, 1000, 2222}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start);
        Writable(PlayScreens).PreviewLight = c.Start;
        PaintClockFrameTime(c.Frame);
        RenderLevelPreview(OnePaint(), {});
        // The frame is lit with the value from before this tick's growth; the added 1 gives a
        // range of 1 rather than 0 on the first frame.
        EXPECT_EQ(WorldScene.Lights[0].Range, c.Start + 1); // this frame's central light
        EXPECT_EQ(PlayScreens.PreviewLight, c.After);
    }
}

TEST_F(PreviewTest, EnemiesWithSphereAndLightsAndThePlayersRobot) {
    ClearEnemies();
    struct Enemy {
        int X, Z;
    } enemies[] = {{14, 15}, {16, 14}};
    for (const Enemy& e : enemies) {
        LandCell& cell = ChangeCell(e.X, e.Z);
        cell.HasEnemy = true;
        cell.EnemyX = 256 * e.X + 128;
        cell.EnemyZ = 256 * e.Z + 128;
        cell.EnemyHeading = 1000.4f;
    }
    // The second enemy stands on the pedestal and gets the sphere; the first shows that an enemy
    // elsewhere has none.
    SetPedestal(16, 14);
    SetEyeX(256 * 15 + 128);
    SetEyeZ(256 * 15 + 128);
    SetOrbit(OrbitYaw(), 8192); // from straight above everything near the centre is in view
    RenderLevelPreview(OnePaint(), {});
    for (const Enemy& e : enemies) {
        // Subtracting 4096 makes the middle of the landscape the origin: square 14 has its middle
        // at 3712, which becomes -384. The id carries the square: (14, 15) gives 6912 + 14 + 480 =
        // 7406.
        Point3 at = ToCameraSpace(WorldScene, 256 * e.X + 128 - 4096, StackTop(e.X, e.Z),
                                  256 * e.Z + 128 - 4096);
        EXPECT_TRUE(HasMarkerAt(WorldScene, EnemyTag, at, 6912 + e.X + 32 * e.Z));
    }
    Point3 sphere = ToCameraSpace(WorldScene, 16 * 256 + 128 - 4096, StackTop(16, 14) + 196,
                                  14 * 256 + 128 - 4096);
    EXPECT_TRUE(HasMarkerAt(WorldScene, SphereTag, sphere, -1));
    EXPECT_EQ(MarkerPolygons(WorldScene, SphereTag).size(), 1u);
    Point3 robot = ToCameraSpace(WorldScene, 15 * 256 + 128 - 4096, TerrainHeight(15, 15),
                                 15 * 256 + 128 - 4096);
    EXPECT_TRUE(HasMarkerAt(WorldScene, RobotTag, robot, 1));
    // The central light, then one small light per enemy, in scan order.
    EXPECT_EQ(WorldScene.Lights[1].Range, 768);
    EXPECT_EQ(WorldScene.Lights[2].Range, 768);
    // The scan takes x before z: (14, 15) comes ahead of (16, 14) although its z is larger, so its
    // light has index 1.
    Point3 first =
        ToCameraSpace(WorldScene, 14 * 256 + 128 - 4096, StackTop(14, 15), 15 * 256 + 128 - 4096);
    EXPECT_EQ(WorldScene.Lights[1].X, first.X);
    EXPECT_EQ(WorldScene.Lights[1].Z, first.Z);

    // The pedestal stays set at (16, 14), so the sphere must vanish with the enemy even though its
    // square is still marked.
    ClearEnemies();
    RenderLevelPreview(OnePaint(), {});
    EXPECT_TRUE(MarkerPolygons(WorldScene, EnemyTag).empty());
    EXPECT_TRUE(MarkerPolygons(WorldScene, SphereTag).empty());
    EXPECT_EQ(MarkerPolygons(WorldScene, RobotTag).size(), 1u);
}

// The player's square alternates with every tick; the sphere turns a
// quarter turn per tick whatever the frame time.
TEST_F(PreviewTest, StartSquareBlinksAndSphereSpins) {
    const int px = static_cast<int>(std::nearbyint(Player.EyeX)) / 256;
    const int pz = static_cast<int>(std::nearbyint(Player.EyeZ)) / 256;
    const int32_t f = Land.LandGrid[px][pz].FaceIndex;
    const uint16_t own = Land.TerrainModel->Faces[f].Texture;
    ASSERT_NE(own, Land.HighlightColour);
    // The blink flips before the faces are coloured, so starting from false the first tick is lit.
    // The sphere's first step gives 24576 + 8192 = 32768, a whole turn, hence the expected 0.
    SetSelectionBlink(false);
    TurnSphereTo(24576); // three quarters: the next wraps
    const uint16_t spins[] = {0, 8192, 16384, 24576};
    for (int tick = 0; tick < 4; ++tick) {
        PaintClockFrameTime(tick * 50);
        RenderLevelPreview(OnePaint(), {});
        const bool lit = tick % 2 == 0;
        EXPECT_EQ(Counters.SelectionBlink, lit);
        EXPECT_EQ(Land.TerrainModel->Faces[f].Texture, lit ? Land.HighlightColour : own);
        EXPECT_EQ(Land.TerrainModel->Faces[f + 1].Texture, lit ? Land.HighlightColour : own);
        EXPECT_EQ(Counters.SphereSpin, spins[tick]);
    }
}

// A player standing off the grid (a damaged state) must not index outside
// it: no square blinks in its place (every face is marked first, so that
// blinking a square at the edge instead would show), and the robot is still
// drawn where the eye is, on ground level.
TEST_F(PreviewTest, PlayerOffTheGridIsHarmless) {
    // In each case at least one coordinate is off the grid. -600 is more than two squares out, so
    // its square is negative even when the division truncates toward zero, where -100 would give
    // 0; 8000 / 256 gives 31 on the other side.
    struct Case {
        float X, Z;
    } cases[] = {{-5000, 900000}, {-600, 15 * 256 + 128}, {8000, -600}, {15 * 256 + 128, 8000}};
    SetOrbit(OrbitYaw(), 8192); // from straight above the whole landscape is in view
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Z);
        for (Face& f : Land.TerrainModel->Faces)
            f.Texture = 999;
        SetEyeX(c.X);
        SetEyeZ(c.Z);
        for (int tick = 0; tick < 2; ++tick) { // the blink's on and off
            RenderLevelPreview(OnePaint(), {});
            int changed = 0;
            for (const Face& f : Land.TerrainModel->Faces)
                changed += f.Texture != 999;
            EXPECT_EQ(changed, 0);
        }
        if (c.Z < 100000) { // the far one is out of any view
            const Point3 robot = ToCameraSpace(WorldScene, static_cast<int32_t>(c.X) - 4096, 0,
                                               static_cast<int32_t>(c.Z) - 4096);
            EXPECT_TRUE(HasMarkerAt(WorldScene, RobotTag, robot, 1));
        }
    }
    EXPECT_TRUE(IsState(ScreenState::LevelPreview));
}

} // namespace
