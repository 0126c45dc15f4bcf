#include "world/game_frame.h"

#include <cmath>
#include <cstdlib>

#include "audio/sound_effects.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "world/actions.h"
#include "world/enemies.h"
#include "world/game_input.h"
#include "world/icon_bar.h"
#include "world/land_grid.h"
#include "world/world_state.h"

namespace {

// The spins grow for as long as the game runs; they wrap around (two's
// complement) instead of overflowing, which no angle can tell apart.
int32_t Spin(int32_t spin, float step) {
    return static_cast<int32_t>(static_cast<uint32_t>(spin) +
                                static_cast<uint32_t>(RoundEven(FrameScaled(step))));
}

void AdvanceHudSpins() {
    SetHudSpins(Spin(Counters.HudSpin1, 800), Spin(Counters.HudSpin2, 400),
                Spin(Counters.HudSpin3, 200));
}

// While the player is in transit the clock keeps its old start, so an overdue tick comes with the
// first frame afterwards. With a period of 5000 and a last tick at 10000, a paint at 15000 gives
// no tick and one at 15001 does.
void UpdateDrainTick(uint32_t drainPeriod) {
    if (Clock.LastPaintTick - Counters.LastDrainTick > drainPeriod && !Player.InTransit)
        SetDrainClock(Clock.LastPaintTick, true);
    else
        SetDrainClock(Counters.LastDrainTick, false);
}

// The selected square alternates between the highlight and its own colour.
void BlinkSelection() {
    if (Input.SelectedSquare.X < 0)
        return;
    SetSelectionBlink(!Counters.SelectionBlink);
    int x = Input.SelectedSquare.X, z = Input.SelectedSquare.Z;
    // A selection can only name a square of the grid; anything else is left
    // unpainted rather than written past the terrain's faces.
    if (!OnGrid(x, z) || !Land.TerrainModel)
        return;
    if (Counters.SelectionBlink) {
        int f = Land.LandGrid[x][z].FaceIndex;
        // A square is two triangles in neighbouring faces, so both must change together or half of
        // it would blink.
        Land.TerrainModel->Faces[f].Texture = static_cast<uint16_t>(Land.HighlightColour & 0xFFFF);
        Land.TerrainModel->Faces[f + 1].Texture =
            static_cast<uint16_t>(Land.HighlightColour & 0xFFFF);
    } else {
        RecolourSquare(x, z);
    }
}

// While an enemy fully sees the player the lamp flickers.
int32_t LampThisFrame() {
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    if (OnGrid(px, pz) && Land.LandGrid[px][pz].Seen) {
        // A range of 7680 flickers between 3840 and 7679.
        return static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(Player.LampRange / 2))) +
               Player.LampRange / 2;
    }
    return Player.LampRange;
}

void DrawEffect(Scene& world, LandCell& c, int32_t cx, int32_t top, int32_t cz) {
    uint32_t age = Clock.LastPaintTick - c.EffectStart;
    if (age >= 500) {
        c.EffectActive = false;
        return;
    }
    // The light shrinks from 1001 to 3 over the half second.
    int32_t range = std::abs(1000 - static_cast<int32_t>(age * 1000 / 500)) + 1;
    AddLight(cx, top - 256, cz, range, world);
    DrawModel(Models.EffectModel, cx, c.EffectOnTop ? top : top - 256, cz, 0, 0, 0, -1, world);
}

void DrawSquareObjects(Scene& world, int x, int z) {
    LandCell& c = ChangeCell(x, z);
    int32_t cx = 256 * x + 128, cz = 256 * z + 128;
    int32_t g = TerrainHeight(x, z), top = StackTop(x, z);
    int32_t base = g + 256 * c.Blocks;
    if (c.EffectActive)
        DrawEffect(world, c, cx, top, cz);
    if (c.Trees > 0)
        DrawModel(Models.TreeModel, cx, base, cz, 0, 0, 0, TreePickId(x, z), world);
    for (int k = 0; k < c.Blocks; ++k) {
        DrawModel(Models.BlockModel, cx, g + 256 * k, cz, 0, 0, 0, BlockPickId(x, z), world);
    }
    if (c.Robots > 0) {
        // The player's own body stands within a robot's height of the eye.
        double dy = base - static_cast<double>(Player.EyeY);
        double dx = cx - static_cast<double>(Player.EyeX);
        double dz = cz - static_cast<double>(Player.EyeZ);
        if (dy * dy + dx * dx + dz * dz > 65536) {
            DrawModel(Models.RobotModel, cx, base, cz, c.RobotHeading, 0, 0, RobotPickId(x, z),
                      world);
        }
    }
    if (c.HasEnemy) {
        DrawModel(Models.EnemyModel, c.EnemyX, top, c.EnemyZ, WatcherHeading(c.EnemyHeading), 0, 0,
                  EnemyPickId(x, z), world);
        if (x == Land.PedestalX && z == Land.PedestalZ) {
            DrawModel(Models.SphereModel, c.EnemyX, top + 196, c.EnemyZ, Counters.SphereSpin, 0, 0,
                      -1, world);
        }
    }
    if (c.HasMeanie) {
        DrawModel(Models.MeanieModel, c.MeanieX, top, c.MeanieZ, WatcherHeading(c.MeanieHeading), 0,
                  0, MeaniePickId(x, z), world);
    }
    if (c.Seen)
        DrawModel(Models.StarsModel, cx, top - 256, cz, 0, 0, 0, -1, world);
}

} // namespace

// An index into these lists holds only until the next rebuild. A meanie raised during the gaze has
// no entry yet, so it starts to look and turn in the next frame.
void RebuildWatcherLists() {
    ClearWatchers();
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            if (Land.LandGrid[x][z].HasEnemy)
                AddEnemyWatcher(x, z);
            if (Land.LandGrid[x][z].HasMeanie)
                AddMeanieWatcher(x, z);
        }
    }
}

// Values outside 1..3 fall to the nearer end: 0 gives 25 and 9 gives 70.
int32_t TurnSpeedFor(int32_t difficulty) {
    return difficulty <= 1 ? 25 : difficulty == 2 ? 50 : 70;
}

uint32_t DrainPeriodFor(int32_t difficulty) {
    return difficulty <= 1 ? 10000 : difficulty == 2 ? 5000 : 2500;
}

void DrawWorldView(const EyePass& eye, int32_t lamp) {
    FrameBuffer& fb = eye.Target;
    int32_t h = RoundEven(Player.Heading), p = RoundEven(Player.Pitch), r = RoundEven(Player.Roll);
    // The sky turns with the view but never moves.
    SetCamera(0, 0, 0, h, p, r, eye.World);
    AddLight(0, 0, 0, std::abs(lamp / 2) + 1, eye.World);
    DrawModel(Models.SkyModel, 0, 0, 0, 0, 0, 0, TerrainPickId, eye.World);
    RenderScene(eye.World, fb, eye.Drawing);

    int32_t ex = RoundEven(Player.EyeX), ey = RoundEven(Player.EyeY), ez = RoundEven(Player.EyeZ);
    SetCamera(ex + eye.OffsetX, ey, ez + eye.OffsetZ, h, p, r, eye.World);
    // The lamp stays at the first eye in both passes.
    AddLight(ex, ey, ez, std::abs(lamp) + 1, eye.World);
    DrawModel(Land.TerrainModel, 0, 0, 0, 0, 0, 0, TerrainPickId, eye.World);
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z)
            DrawSquareObjects(eye.World, x, z);
    }
    RenderScene(eye.World, fb, eye.Drawing);
}

Steps GameFrame(PaintDrawing& paint, bool draw) {
    int32_t turnSpeed = TurnSpeedFor(Settings.Difficulty);
    AdvanceHudSpins();
    // An animated sequence pauses the frame here; the rest of it runs when
    // the sequence is over, as it did when the sequence ran inside the call.
    co_await ProcessAction();
    UpdateDrainTick(DrainPeriodFor(Settings.Difficulty));
    StepSphereSpin();
    AnimateWorldTextures();
    RebuildWatcherLists();
    BlinkSelection();
    bool nobodySees = true;
    SetSeenOnlyPartly(true);
    if (Player.EnemiesAwake)
        EnemiesGaze(nobodySees);
    MeaniesGaze(nobodySees);
    if (nobodySees)
        StopEffect(SndAbsorb);
    if (Player.EnemiesAwake)
        TurnEnemiesAndMeanies(turnSpeed);
    if (Watchers.MeanieList.Count == 0)
        StopEffect(SndMeany);
    int32_t lamp = LampThisFrame();

    int passes = Settings.StereoOn == 1 && draw ? 2 : 1;
    for (int e = 0; e < passes; ++e) {
        const EyePass eye = PaintEye(paint, e);
        if (draw) {
            DrawWorldView(eye, lamp);
            DrawCrosshair(eye);
            if (Settings.MapShown)
                DrawMap(eye);
        }
        RunIconBar(draw, eye);
    }
}
