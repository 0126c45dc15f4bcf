/*
 * Builds small landscapes by hand and runs the rules on them without drawing. BuildLand makes the
 * terrain from a height function, derives the bare squares from it and resets player, watchers and
 * clocks; the Place functions then add objects, so they have to come after it. RulesFrame plays
 * one frame, and actions lasting several frames come back into it through SequenceFrame.
 * ObjectRuleFaults inspects the land and the player at any point and describes what it finds.
 */
#include "rules_fixture.h"

#include <cmath>
#include <sstream>

#include "engine/model3d.h"
#include "platform/clock.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/clean_start.h"
#include "support/situations.h"
#include "world/actions.h"
#include "world/enemies.h"
#include "world/game_frame.h"
#include "world/player_eye.h"

namespace {
// Kept after building so that RaisePoint can start from the present land.
std::function<int32_t(int, int)> Heights;

void BuildTerrain() {
    ModelVar terrain = std::make_unique<Model3D>();
    Model3D& m = *terrain;
    // 32 x 32 height points enclose 31 x 31 squares of two triangles each: 1024 vertices and 1922
    // faces.
    m.Xs.assign(1024, 0);
    m.Ys.assign(1024, 0);
    m.Zs.assign(1024, 0);
    m.Faces.assign(1922, Face{});
    m.LastVertex = 1023;
    m.LastFace = 1921;
    for (int z = 0; z < PointsSize; ++z) {
        for (int x = 0; x < PointsSize; ++x) {
            // Vertices run along x first, while LandGrid is indexed [x][z]. Point (3, 2) is vertex
            // 67, at x 768 and z 512.
            m.Xs[32 * z + x] = 256 * x;
            m.Ys[32 * z + x] = Heights(x, z);
            m.Zs[32 * z + x] = 256 * z;
        }
    }
    for (int z = 0; z < GridSize; ++z) {
        for (int x = 0; x < GridSize; ++x) {
            // Square (3, 2) gets faces 130 and 131, made of vertices 67, 99, 100 and 100, 68, 67,
            // which share the diagonal. ResetCells computes FaceIndex by the same formula, so the
            // two must change together.
            const int f = 2 * (31 * z + x);
            const uint16_t v = static_cast<uint16_t>(32 * z + x);
            m.Faces[f] =
                Face{v, static_cast<uint16_t>(v + 32), static_cast<uint16_t>(v + 33), 0, 0, 0, 3};
            m.Faces[f + 1] =
                Face{static_cast<uint16_t>(v + 33), static_cast<uint16_t>(v + 1), v, 0, 1, 0, 3};
        }
    }
    InstallTerrainModel(std::move(terrain));
}

// Reads the installed terrain, so BuildTerrain has to run first. Each cell is replaced whole,
// which removes everything that stood on it.
void ResetCells() {
    const auto& ys = Land.TerrainModel->Ys;
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            LandCell c;
            c.FaceIndex = 2 * (31 * z + x);
            const int32_t v = ys[32 * z + x];
            // Level means four equal corners; a single raised point therefore slopes every square
            // that touches it.
            c.Flat = ys[32 * z + x + 1] == v && ys[32 * (z + 1) + x] == v &&
                     ys[32 * (z + 1) + x + 1] == v;
            ChangeCell(x, z) = c;
        }
    }
}
} // namespace

// Places no robot and does not move the eye, so PlacePlayer must follow before a frame is run or
// the rules are checked.
void BuildLand(const std::function<int32_t(int, int)>& height) {
    Heights = height;
    BuildTerrain();
    ResetCells();
    SetEnergy(10);
    SetHeading(0);
    SetPitch(0);
    SetRoll(0);
    SetInTransit(false);
    SetEnemiesAwake(false);
    SetActionBusy(false);
    SetGameOverCause(0);
    SetPedestal(0, 0);
    SelectSquare(SquareRef{});
    ClearActionRequests();
    ClearWatchers();
    SetSeenOnlyPartly(true);
    SetDrainClock(Counters.LastDrainTick, false);
    StartFrameClock(TickCount());
    // Starts the drain period at the restarted frame clock, so no drain falls due right after
    // building.
    SetDrainClock(Clock.LastPaintTick, Counters.DrainTick);
}

void FlatLand(int32_t height) {
    BuildLand([height](int, int) { return height; });
}

void RaisePoint(int px, int pz, int32_t dy) {
    // A copy, because BuildLand overwrites Heights while the new function still needs the old one.
    // The rebuild also clears all objects, so points are raised before anything is placed.
    auto old = Heights;
    BuildLand(
        [old, px, pz, dy](int x, int z) { return old(x, z) + (x == px && z == pz ? dy : 0); });
}

// Blocks must already be on the square, as they lift the eye by 256 each. A robot placed earlier
// on another square stays there.
void PlacePlayer(int x, int z) {
    LandCell& c = ChangeCell(x, z);
    c.Robots = 1;
    SetEyeX(256.0f * x + 128);
    SetEyeZ(256.0f * z + 128);
    SetEyeY(static_cast<float>(TerrainHeight(x, z) + 256 * c.Blocks + EyeHeight));
}

void PlaceEnemy(int x, int z, float heading, int32_t turn) {
    LandCell& c = ChangeCell(x, z);
    c.HasEnemy = true;
    c.EnemyEnergy = 4;
    c.EnemyHeading = heading;
    c.EnemyTurn = turn;
    c.EnemyX = 256 * x + 128;
    c.EnemyZ = 256 * z + 128;
}

// Does not remove a tree; on a square that has one, ObjectRuleFaults would report two things on
// top.
void PlaceMeanie(int x, int z, float heading) {
    LandCell& c = ChangeCell(x, z);
    c.HasMeanie = true;
    c.MeanieHeading = heading;
    c.MeanieX = 256 * x + 128;
    c.MeanieZ = 256 * z + 128;
}

void (*SequenceFrame)() = RulesFrame;

void RulesFrame() {
    const uint32_t now = TickCount();
    AdvanceFrameClock(now, Player.Heading);
    const int turnSpeed = Settings.Difficulty == 1 ? 25 : Settings.Difficulty == 2 ? 50 : 70;
    // Nested frames move the clocks on, so the drain is decided after the action and not before
    // it.
    RunToEnd(ProcessAction(), SequenceFrame);
    const uint32_t drainPeriod = Settings.Difficulty == 1   ? 10000
                                 : Settings.Difficulty == 2 ? 5000
                                                            : 2500;
    const bool drains =
        Clock.LastPaintTick - Counters.LastDrainTick > drainPeriod && !Player.InTransit;
    SetDrainClock(drains ? Clock.LastPaintTick : Counters.LastDrainTick, drains);
    RebuildWatcherLists();
    bool nobodySees = true;
    // Set afresh before the gazes, which clear it when something is fully seen.
    SetSeenOnlyPartly(true);
    if (Player.EnemiesAwake)
        EnemiesGaze(nobodySees);
    MeaniesGaze(nobodySees);
    if (Player.EnemiesAwake)
        TurnEnemiesAndMeanies(turnSpeed);
    EnterPostedState(); // as the paint routine does once the frame is over
}

void ArmDrainTick() {
    // 20000 is beyond the longest period, 10000, so this works at every difficulty, though not
    // while the player is in transit.
    SetDrainClock(Clock.LastPaintTick - 20000, Counters.DrainTick);
}

void Request(Action a, int x, int z) {
    // A negative x keeps the present selection.
    if (x >= 0)
        SelectSquare(SquareRef{x, z});
    SetActionRequest(a, true);
}

float HeadingToward(float ex, float ez, float tx, float tz) {
    // A watcher with heading H looks along (sin H, -cos H).
    const double a = std::atan2(static_cast<double>(tx - ex), static_cast<double>(ez - tz));
    // A full turn is 32768. Towards -z gives 0, +x 8192 and +z 16384; -x gives -8192, which the
    // step below lifts to 24576.
    double h = a * 16384 / 3.14159265358979323846;
    if (h < 0)
        h += 32768;
    return static_cast<float>(h);
}

// Reports at most one fault per square, the first that matches, so a count out of range hides the
// others.
std::string ObjectRuleFaults() {
    std::ostringstream out;
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            const LandCell& c = Land.LandGrid[x][z];
            const int onTop = c.Trees + c.Robots + (c.HasMeanie ? 1 : 0) + (c.HasEnemy ? 1 : 0);
            const char* fault = nullptr;
            if (c.Trees < 0 || c.Trees > 1 || c.Robots < 0 || c.Robots > 1 || c.Blocks < 0)
                fault = "a count out of range";
            else if (onTop > 1)
                fault = "two things on top of one stack";
            else if (!c.Flat && (onTop > 0 || c.Blocks > 0))
                fault = "something on sloping ground";
            else if (c.HasEnemy && c.Blocks > 0)
                fault = "an enemy on blocks";
            if (fault)
                out << "(" << x << "," << z << "): " << fault << "\n";
        }
    }
    // In transit the player has no robot of his own to be checked against.
    if (!Player.InTransit) {
        const int px = PlayerSquareX(), pz = PlayerSquareZ();
        const LandCell& p = Land.LandGrid[px][pz];
        const float eye = static_cast<float>(TerrainHeight(px, pz) + 256 * p.Blocks + EyeHeight);
        if (p.Robots != 1)
            out << "the player stands in no robot\n";
        if (std::fabs(Player.EyeY - eye) > 0.5f)
            out << "the eye is not at its robot's eye height\n";
    }
    return out.str();
}

void RulesTest::SetUp() {
    // The clean start comes first and the clock before FlatLand, which reads it. SequenceFrame is
    // put back because a test may have replaced it.
    StartClean();
    UseVirtualClock(100000, 30);
    SeedRandom(12345);
    SetDifficulty(2);
    SequenceFrame = RulesFrame;
    FlatLand();
    PlacePlayer(15, 15);
}

void RulesTest::TearDown() {
    StartClean();
}
