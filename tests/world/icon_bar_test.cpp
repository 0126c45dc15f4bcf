#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/pick.h"
#include "engine/scene.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/icon_bar.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/steps.h"
#include "world_fixture.h"

namespace {

class IconBar : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        SetRenderResolution(320, 240, StatePalette());
        SetStereoOn(0);
        SetMapShown(false);
        SetIconBarShown(true);
        SetDifficulty(2);
        PaintClockFrameTime(30);
        GenerateLandscape(0, true);
        // An empty flat square to work on, not the player's.
        for (int x = 1; x < GridSize && target.X < 0; ++x)
            for (int z = 1; z < GridSize; ++z) {
                const LandCell& c = Land.LandGrid[x][z];
                if (c.Flat && c.Robots == 0 && !c.HasEnemy) {
                    target = SquareRef{x, z};
                    break;
                }
            }
        ASSERT_GE(target.X, 0);
        ChangeCell(target.X, target.Z).Trees = 0;
    }
    void TearDown() override {
        SelectSquare(SquareRef{});
        WorldTest::TearDown();
    }
    LandCell& Target() { return ChangeCell(target.X, target.Z); }

    SquareRef target;
};

// Lists the offered actions as words, so that a failure shows by name which action is wrong. The
// names must stand in the order of the action indexes, and an action added without a name would
// leave a null pointer at the end of the table.
std::string Offered() {
    static const char* Names[ActionCount] = {"Absorb",   "Block",      "Tree",      "Robot",
                                             "Teleport", "HyperSpace", "LookEnemy", "Turn"};
    std::string s;
    for (int a = 0; a < ActionCount; ++a) {
        if (Input.ActionAvailable[a])
            s += std::string(s.empty() ? "" : " ") + Names[a];
    }
    return s;
}

TEST_F(IconBar, AvailabilityFollowsTheSquareAndTheEnergy) {
    struct Case {
        const char* what;
        std::function<void(LandCell&)> setUp;
        int32_t energy;
        const char* offered;
    };
    const Case cases[] = {
        {"empty, energy 1", [](LandCell&) {}, 1, "Tree HyperSpace Turn"},
        {"empty, energy 0", [](LandCell&) {}, 0, "HyperSpace Turn"},
        {"empty, energy 2", [](LandCell&) {}, 2, "Block Tree HyperSpace Turn"},
        {"empty, energy 3", [](LandCell&) {}, 3, "Block Tree Robot HyperSpace Turn"},
        {"robot", [](LandCell& c) { c.Robots = 1; }, 10, "Absorb Teleport HyperSpace Turn"},
        {"tree", [](LandCell& c) { c.Trees = 1; }, 10, "Absorb HyperSpace Turn"},
        {"blocks", [](LandCell& c) { c.Blocks = 3; }, 10,
         "Absorb Block Tree Robot HyperSpace Turn"},
        {"forty blocks", [](LandCell& c) { c.Blocks = 40; }, 10,
         "Absorb Tree Robot HyperSpace Turn"},
        {"robot on blocks", [](LandCell& c) { c.Blocks = 2, c.Robots = 1; }, 10,
         "Absorb Teleport HyperSpace Turn"},
        {"meanie", [](LandCell& c) { c.HasMeanie = true; }, 10, "Absorb HyperSpace Turn"},
        {"enemy", [](LandCell& c) { c.HasEnemy = true; }, 10, "Absorb HyperSpace Turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LandCell saved = Target();
        c.setUp(Target());
        SetEnergy(c.energy);
        SelectSquare(target);
        OfferEveryAction(true);
        RunToEnd(GameFrame(OnePaint(), false));
        EXPECT_EQ(Offered(), c.offered);
        Target() = saved;
    }
}

TEST_F(IconBar, PlayersOwnSquareOffersNothing) {
    SetEnergy(30);
    SelectSquare(SquareRef{PlayerSquareX(), PlayerSquareZ()});
    OfferEveryAction(true);
    RunToEnd(GameFrame(OnePaint(), false));
    EXPECT_EQ(Offered(), "HyperSpace Turn");
}

TEST_F(IconBar, NoEnemyLeftNoAbsorb) {
    ChangeEveryCell([](LandCell& c) { c.HasEnemy = false; });
    Target().Robots = 1;
    SelectSquare(target);
    RunToEnd(GameFrame(OnePaint(), false));
    EXPECT_EQ(Offered(), "Teleport HyperSpace Turn");
}

TEST_F(IconBar, WithoutSelectionSquareFlagsKeepTheirValues) {
    SelectSquare(target);
    SetEnergy(1);
    RunToEnd(GameFrame(OnePaint(), false));
    ASSERT_EQ(Offered(), "Tree HyperSpace Turn");
    SelectSquare(SquareRef{});
    SetEnergy(30);
    RunToEnd(GameFrame(OnePaint(), false));
    EXPECT_EQ(Offered(), "Tree HyperSpace Turn");
}

TEST_F(IconBar, SelectionOffTheGridOffersNothing) {
    for (SquareRef s : {SquareRef{31, 3}, SquareRef{3, 31}, SquareRef{2, -1}}) {
        SelectSquare(s);
        OfferEveryAction(true);
        RunToEnd(GameFrame(OnePaint(), false));
        EXPECT_EQ(Offered(), "HyperSpace Turn");
    }
}

TEST_F(IconBar, LookEnemyFollowsTheWatcher) {
    // The rules set SeenByIndex after the list rebuild; here it is checked
    // through the icon bar directly.
    for (auto [seen, offered] : {std::pair{-1, false}, {0, true}, {3, true}}) {
        SetSeenByIndex(seen);
        RunIconBar(false, PaintEye(OnePaint(), 0));
        EXPECT_EQ(Input.ActionAvailable[ActLookEnemy], offered) << seen;
    }
}

TEST_F(IconBar, EnergyDisplayShowsUpToFortyUnits) {
    struct Case {
        int32_t energy;
        int faces;      // faces in the energy model
        int lastFace;   // -1: left as it was
        bool plusShown; // the extra part
    };
    const Case cases[] = {{1, 40, 0, false},   {5, 40, 4, false},  {40, 40, 39, false},
                          {41, 40, 39, true},  {99, 40, 39, true}, {0, 40, -1, false},
                          {-3, 40, -1, false}, {30, 10, 9, false}, {41, 12, 11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        GameModels models;
        MakeBoxModel(models.EnergyModel, 20, 40);
        // Give the model the case's number of faces, all alike.
        AllocateModel(models.EnergyModel, 7, c.faces - 1);
        MakeBoxModel(models.EnergyPlusModel, 20, 41);
        Model3D& m = *models.EnergyModel;
        for (int i = 0; i < 8; ++i) {
            m.Xs[i] = (i & 1) ? 10 : -10;
            m.Ys[i] = (i & 2) ? 10 : -10;
            m.Zs[i] = (i & 4) ? 10 : -10;
        }
        for (int f = 0; f < c.faces; ++f)
            m.Faces[f] = Face{0, 2, 3, 40, 0, 1, 3};
        m.LastFace = 7; // something recognisable
        InstallModels(std::move(models));
        SetEnergy(c.energy);
        RunIconBar(true, PaintEye(OnePaint(), 0));
        EXPECT_EQ(Models.EnergyModel->LastFace, c.lastFace < 0 ? 7 : c.lastFace);
        std::set<int32_t> colours;
        for (int i = 0; i <= IconScene.PolygonCount; ++i) {
            if (IconScene.Polygons[i].Id == IconIdEnergy) {
                colours.insert(IconScene.Polygons[i].Texture);
            }
        }
        EXPECT_EQ(colours.count(41) > 0, c.plusShown);
        EXPECT_EQ(colours.count(40) > 0, c.energy > 0);
    }
}

TEST_F(IconBar, HiddenBarStillShowsEnergyAndOffersActions) {
    GameModels models;
    for (ModelVar* m : {&models.IconHyperSpace, &models.IconTurn, &models.IconTree,
                        &models.IconFrame, &models.EnergyModel}) {
        MakeBoxModel(*m, 100, 50);
    }
    InstallModels(std::move(models));
    SetEnergy(5);
    SelectSquare(target);
    for (bool shown : {true, false}) {
        SetIconBarShown(shown);
        RunIconBar(true, PaintEye(OnePaint(), 0));
        std::set<int32_t> ids;
        for (int i = 0; i <= IconScene.PolygonCount; ++i)
            ids.insert(IconScene.Polygons[i].Id);
        EXPECT_EQ(ids.count(IconIdHyperSpace) > 0, shown);
        EXPECT_EQ(ids.count(IconIdTree) > 0, shown);
        EXPECT_TRUE(ids.count(IconIdEnergy));
        EXPECT_TRUE(Input.ActionAvailable[ActTree]);
        EXPECT_TRUE(Input.ActionAvailable[ActHyperSpace]);
    }
}

TEST_F(IconBar, HoveredFrameLightsOneFrameLater) {
    GameModels models;
    MakeBoxModel(models.IconHyperSpace, 150, 50);
    MakeBoxModel(models.IconTurn, 150, 50);
    MakeBoxModel(models.IconFrame, 300, 60);
    MakeBoxModel(models.IconFrameHot, 300, 61);
    InstallModels(std::move(models));
    auto hotFrameOf = [](int32_t id) {
        for (int i = 0; i <= IconScene.PolygonCount; ++i) {
            const ScreenPolygon& p = IconScene.Polygons[i];
            if (p.Id == id && p.Texture == 61)
                return true;
        }
        return false;
    };
    // The pointer far from every icon: nothing is hot.
    SetPointer(160, 120);
    RunIconBar(true, PaintEye(OnePaint(), 0));
    EXPECT_FALSE(hotFrameOf(IconIdHyperSpace));
    // Find where the hyperspace icon was drawn and point at it.
    bool found = false;
    for (int i = 0; i <= IconScene.PolygonCount && !found; ++i) {
        const ScreenPolygon& p = IconScene.Polygons[i];
        if (p.Id != IconIdHyperSpace)
            continue;
        SetPointer((p.Screen0.X + p.Screen1.X + p.Screen2.X) / 3,
                   (p.Screen0.Y + p.Screen1.Y + p.Screen2.Y) / 3);
        found = true;
    }
    ASSERT_TRUE(found);
    RunIconBar(true, PaintEye(OnePaint(), 0));
    EXPECT_TRUE(hotFrameOf(IconIdHyperSpace));
    EXPECT_FALSE(hotFrameOf(IconIdTurn));
}

TEST_F(IconBar, CrosshairAndMapSizeWithTheWidth) {
    struct Case {
        int width, arm, scale;
    };
    // The sizes come in steps and are not strictly proportional: 800 is five times 160 wide, but
    // its arm is 6. From 1024 on the map's scale grows more slowly than the crosshair's arm.
    for (Case c : {Case{160, 1, 1}, Case{320, 2, 2}, Case{640, 4, 4}, Case{800, 6, 6},
                   Case{1024, 8, 7}, Case{1280, 10, 8}}) {
        EXPECT_EQ(CrosshairArm(c.width), c.arm) << c.width;
        EXPECT_EQ(MapScale(c.width), c.scale) << c.width;
    }
}

// A picture fitted to the window has the crosshair and the map of the nearest
// of the six heights, or where its overlay follows the width, of the nearest
// of the six widths; past twice the largest size, of its nearest whole
// multiple. The map stays whole inside the picture.
TEST_F(IconBar, CrosshairAndMapOfAFittedPictureGrowWithIt) {
    struct Case {
        int w, h, arm, scale;
    } cases[] = {
        {160, 120, 1, 1},     {320, 240, 2, 2},     {1280, 1024, 10, 8},  {1920, 1080, 10, 8},
        {3840, 2160, 20, 16}, {7680, 4320, 40, 32}, {256, 190, 2, 2},     {316, 236, 2, 2},
        {236, 200, 1, 1},     {244, 200, 2, 2},     {1276, 1020, 10, 8},  {480, 1000, 2, 2},
        {600, 800, 4, 4},     {160, 1000, 1, 1},    {1440, 2560, 10, 8},  {1800, 1500, 10, 8},
        {2000, 1600, 20, 16}, {3000, 2500, 20, 16}, {2600, 1900, 20, 16}, {2560, 3000, 20, 16},
        {3840, 4000, 30, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        SetRenderResolution(c.w, c.h, StatePalette(), ViewShape::SquarePixels);
        const int s = MapScaleOf(FrameBuffers[0]);
        EXPECT_EQ(CrosshairArmOf(FrameBuffers[0]), c.arm);
        EXPECT_EQ(s, c.scale);
        // The map's frame runs from square -1 to 33: w - 35s to w - s across,
        // 17s above and below the middle row.
        EXPECT_GE(c.w - 35 * s, 0);
        EXPECT_GE(c.h / 2 - 17 * s, 0);
        EXPECT_LT(c.h / 2 + 17 * s, c.h);
    }
    SetRenderResolution(320, 240, StatePalette());
}

// Pixels that differ from the background colour, as (column, memory row).
std::set<std::pair<int, int>> Drawn(const FrameBuffer& fb, uint8_t background) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < fb.Height; ++y)
        for (int x = 0; x < fb.Width; ++x)
            if (fb.Pixels()[y * fb.Width + x] != background)
                out.insert({x, y});
    return out;
}

TEST_F(IconBar, CrosshairAtTheCentre) {
    const std::pair<int, int> sizes[] = {{160, 120}, {320, 240},  {640, 480},
                                         {800, 600}, {1024, 768}, {1280, 1024}};
    for (auto [w, h] : sizes) {
        SetRenderResolution(w, h, StatePalette());
        const FrameBuffer& fb = FrameBuffers[0];
        ClearFrame(0, 0);
        SetMapColours(9, Land.MapRed, Land.MapGreen);
        DrawCrosshair(PaintEye(OnePaint(), 0));
        int t = CrosshairArm(w);
        std::set<std::pair<int, int>> want;
        for (int d = -t; d <= t; ++d) {
            want.insert({w / 2, h / 2 + d});
            want.insert({w / 2 + d, h / 2});
        }
        EXPECT_EQ(Drawn(fb, 0), want) << w;
    }
}

TEST_F(IconBar, MapFrameAndMarksStayInTheirPlace) {
    const std::pair<int, int> sizes[] = {{160, 120}, {320, 240},  {640, 480},
                                         {800, 600}, {1024, 768}, {1280, 1024}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(w);
        SetRenderResolution(w, h, StatePalette());
        const FrameBuffer& fb = FrameBuffers[0];
        ClearFrame(0, 0);
        SetMapColours(9, 10, 11);
        DrawMap(PaintEye(OnePaint(), 0));
        int s = MapScale(w), left = w - 34 * s, top = h / 2 - 16 * s;
        int rowTop = (h - top - 1) + s;         // map z = -1
        int rowBottom = (h - top - 1) - 33 * s; // map z = 33
        int colRight = left + 33 * s;           // map x = -1
        int colLeft = left - s;                 // map x = 33
        for (int x = colLeft; x <= colRight; ++x) {
            ASSERT_EQ(fb.Pixels()[rowTop * w + x], 9) << x;
            ASSERT_EQ(fb.Pixels()[rowBottom * w + x], 9) << x;
        }
        for (int y = rowBottom; y <= rowTop; ++y) {
            ASSERT_EQ(fb.Pixels()[y * w + colLeft], 9) << y;
            ASSERT_EQ(fb.Pixels()[y * w + colRight], 9) << y;
        }
        // Everything the map draws lies within its frame, give or take the
        // five squares a field-of-view line may reach beyond the border.
        for (auto [x, y] : Drawn(fb, 0)) {
            EXPECT_GE(x, left + s * (32 - 35));
            EXPECT_LE(x, left + s * (32 + 5));
            EXPECT_GE(y, (h - top - 1) - s * 35);
            EXPECT_LE(y, (h - top - 1) + s * 5);
        }
        // The enemy's field of view is drawn in red from its square.
        EXPECT_EQ(fb.Pixels()[((h - top - 1) - s * Land.PedestalZ) * w + left +
                              s * (32 - Land.PedestalX)],
                  10);
    }
}

TEST_F(IconBar, PlayerMarkFlickers) {
    SetRenderResolution(320, 240, StatePalette());
    const FrameBuffer& fb = FrameBuffers[0];
    int s = 2, left = 320 - 68, top = 120 - 32;
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    std::set<int> colours;
    for (int frame = 0; frame < 8; ++frame) {
        ClearFrame(0, 0);
        uint32_t state = RandomState;
        DrawMap(PaintEye(OnePaint(), 0));
        SeedRandom(state);
        auto c = static_cast<uint8_t>(RandomBelow(256));
        SeedRandom(state);
        RandomBelow(256);
        int row = (240 - top - 1) - s * pz, col = left + s * (32 - px);
        for (int i = 0; i < s; ++i) {
            // The mark is s columns wide and two rows high, unless the field
            // of view lines passed over it in the same colour anyway.
            EXPECT_EQ(fb.Pixels()[row * 320 + col + i], c);
            EXPECT_EQ(fb.Pixels()[(row - 1) * 320 + col + i], c);
        }
        colours.insert(c);
    }
    EXPECT_GT(colours.size(), 1u);
}

TEST_F(IconBar, WatchersLookTheirOwnWayOnTheMap) {
    SetRenderResolution(640, 480, StatePalette());
    const FrameBuffer& fb = FrameBuffers[0];
    ChangeEveryCell([](LandCell& c) { c.HasEnemy = c.HasMeanie = false; });
    // An enemy and a meanie facing heading 0 look towards -z, the player
    // with heading 0 towards +z.
    ChangeCell(15, 15).HasEnemy = true;
    ChangeCell(15, 15).EnemyHeading = 32768.0f * 3; // readers take it modulo a turn
    ChangeCell(25, 20).HasMeanie = true;
    ChangeCell(25, 20).MeanieHeading = 0;
    SetHeading(0);
    SetMapColours(9, 10, 11);
    ClearFrame(0, 0);
    uint32_t state = RandomState;
    DrawMap(PaintEye(OnePaint(), 0));
    SeedRandom(state);
    auto mark = static_cast<uint8_t>(RandomBelow(256));
    int s = 4, left = 640 - 34 * s, top = 240 - 16 * s;
    auto at = [&](int mx, int mz) {
        return fb.Pixels()[((480 - top - 1) - s * mz) * 640 + left + s * (32 - mx)];
    };
    // Five squares long, 1500 either side of the heading.
    EXPECT_EQ(at(14, 10), 10);
    EXPECT_EQ(at(16, 10), 10);
    EXPECT_EQ(at(24, 15), 11);
    EXPECT_EQ(at(26, 15), 11);
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    if (pz + 5 <= 33) {
        EXPECT_EQ(at(px - 1, pz + 5), mark);
        EXPECT_EQ(at(px + 1, pz + 5), mark);
    }
}

void LoadForgedIconModels() {
    const std::string data = std::string(VANTOR_DATA_DIR) + "/3DO/";
    GameModels loaded;
    const std::pair<ModelVar*, const char*> models[] = {
        {&loaded.IconTree, "arbreint.3do"},       {&loaded.IconTeleport, "fleche.3do"},
        {&loaded.IconBlock, "colonint.3do"},      {&loaded.IconFrame, "ecrin1.3do"},
        {&loaded.IconFrameHot, "ecrin2.3do"},     {&loaded.EnergyModel, "vie.3do"},
        {&loaded.EnergyPlusModel, "viePlus.3do"}, {&loaded.IconHyperSpace, "flash.3do"},
        {&loaded.IconAbsorb, "fourche.3do"},      {&loaded.IconRobot, "roboint.3do"},
        {&loaded.IconTurn, "turn.3do"},           {&loaded.EyeModel, "oeil.3do"},
        {&loaded.HalfEyeModel, "halfoeil.3do"},
    };
    for (auto [model, file] : models)
        LoadModel(data + file, *model);
    InstallModels(std::move(loaded));
}

// Every window shape a fitted picture can take, taller than wide included:
// each icon drawn lies whole inside the picture and a click on it finds it.
TEST_F(IconBar, EveryIconIsWholeAndFoundAtEveryShape) {
    LoadForgedIconModels();
    SetEnergy(60);                          // every build, and the extra part of the energy display
    RunToEnd(GameFrame(OnePaint(), false)); // the enemies listed: absorbing is offered
    SetSeenByIndex(0);                      // the eye too
    struct Shape {
        int w, h;
    } shapes[] = {{160, 120},  {160, 1000},  {480, 1000}, {776, 1004},  {256, 190},
                  {320, 240},  {1000, 800},  {1284, 700}, {1300, 1024}, {1920, 1080},
                  {3000, 160}, {2560, 1080}, {3840, 2160}};
    for (const Shape& s : shapes) {
        SetRenderResolution(s.w, s.h, StatePalette(), ViewShape::SquarePixels);
        // An empty square (robot, tree, block) and one with a robot (teleport, absorb).
        for (int robots : {0, 1}) {
            SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) +
                         (robots ? ", a robot's square" : ", an empty square"));
            Target().Robots = static_cast<uint8_t>(robots);
            SelectSquare(target);
            RunIconBar(true, PaintEye(OnePaint(), 0));
            std::set<int32_t> ids;
            for (int i = 0; i <= IconScene.PolygonCount; ++i) {
                const ScreenPolygon& p = IconScene.Polygons[i];
                ids.insert(p.Id);
                for (const Point2& v : {p.Screen0, p.Screen1, p.Screen2}) {
                    EXPECT_TRUE(v.X >= 0 && v.X < s.w && v.Y >= 0 && v.Y < s.h)
                        << "icon " << p.Id << " reaches (" << v.X << ", " << v.Y << ")";
                }
            }
            const std::set<int32_t> expected =
                robots
                    ? std::set<int32_t>{IconIdHyperSpace, IconIdTurn,   IconIdTeleport,
                                        IconIdAbsorb,     IconIdEnergy, IconIdLookEnemy}
                    : std::set<int32_t>{IconIdHyperSpace, IconIdTurn,   IconIdRobot,    IconIdTree,
                                        IconIdBlock,      IconIdEnergy, IconIdLookEnemy};
            EXPECT_EQ(ids, expected);
            // A click finds each icon: on one of its own polygons, at least.
            for (int32_t id : expected) {
                if (id == IconIdEnergy)
                    continue;
                bool found = false;
                for (int i = 0; i <= IconScene.PolygonCount && !found; ++i) {
                    const ScreenPolygon& p = IconScene.Polygons[i];
                    if (p.Id != id)
                        continue;
                    int32_t hit = -1, face = -1;
                    PickPolygon((p.Screen0.X + p.Screen1.X + p.Screen2.X) / 3,
                                (p.Screen0.Y + p.Screen1.Y + p.Screen2.Y) / 3, hit, face,
                                IconScene);
                    found = hit == id || (id == IconIdLookEnemy && hit >= IconIdLookEnemy);
                }
                EXPECT_TRUE(found) << "icon " << id;
            }
        }
    }
    SetSeenByIndex(-1);
    SetRenderResolution(320, 240, StatePalette());
}

// A window taller than 4:3 sees what the 4:3 picture of its width sees, and
// its icon bar is that picture's too, whatever its height: the row of icons
// on the same pixels at the top, as large, and the energy and the eye on
// that picture's pixels as much lower as the window is taller (seen as
// there, not from below). Heights far from the six sizes' included, where
// the nearest one's icons would be small for the width, and windows many
// times taller than wide.
TEST_F(IconBar, ANarrowFrameHasTheIconBarOfTheFourByThreePictureOfItsWidth) {
    LoadForgedIconModels();
    SetEnergy(60);
    RunToEnd(GameFrame(OnePaint(), false));
    SetSeenByIndex(0);
    SelectSquare(target);
    struct Shape {
        int w, h;
    } shapes[] = {{220, 178},  {440, 360},  {1800, 1500}, {2040, 1532}, {3000, 2500},
                  {160, 1000}, {480, 1000}, {776, 1004},  {600, 800},   {1200, 4000},
                  {160, 1240}, {252, 2104}, {1080, 1920}, {160, 4320}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        const int fourByThree = s.w * 3 / 4;
        SetRenderResolution(s.w, fourByThree, StatePalette());
        RunIconBar(true, PaintEye(OnePaint(), 0));
        const std::vector<ScreenPolygon> wanted(
            IconScene.Polygons.begin(), IconScene.Polygons.begin() + (IconScene.PolygonCount + 1));
        SetRenderResolution(s.w, s.h, StatePalette(), ViewShape::SquarePixels);
        RunIconBar(true, PaintEye(OnePaint(), 0));
        if (IconScene.PolygonCount + 1 != int(wanted.size())) {
            ADD_FAILURE() << IconScene.PolygonCount + 1 << " polygons instead of " << wanted.size();
            continue;
        }
        for (size_t i = 0; i < wanted.size(); ++i) {
            const ScreenPolygon &want = wanted[i], &got = IconScene.Polygons[i];
            ASSERT_EQ(got.Id, want.Id);
            const bool low = want.Id == IconIdEnergy || want.Id >= IconIdLookEnemy;
            const int lower = low ? s.h - fourByThree : 0;
            const Point2 w3[] = {want.Screen0, want.Screen1, want.Screen2};
            const Point2 g3[] = {got.Screen0, got.Screen1, got.Screen2};
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(g3[k].X, w3[k].X) << "icon " << want.Id;
                EXPECT_EQ(g3[k].Y, w3[k].Y + lower) << "icon " << want.Id;
            }
        }
    }
    SetSeenByIndex(-1);
    SetRenderResolution(320, 240, StatePalette());
}

} // namespace
