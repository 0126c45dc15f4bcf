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

uint32_t LastDrainTick = 0;
bool DrainTick = false;
bool SelectionBlink = false;
uint16_t SphereSpin = 0;
int32_t HudSpin1 = 0, HudSpin2 = 0, HudSpin3 = 0;

namespace {

// The spins grow for as long as the game runs; they wrap around (two's
// complement) instead of overflowing, which no angle can tell apart.
void Spin(int32_t& spin, float step) {
    spin = static_cast<int32_t>(static_cast<uint32_t>(spin) +
                                static_cast<uint32_t>(RoundEven(FrameScaled(step))));
}

void AdvanceHudSpins() {
    Spin(HudSpin1, 800);
    Spin(HudSpin2, 400);
    Spin(HudSpin3, 200);
}

void UpdateDrainTick(uint32_t drainPeriod) {
    if (LastPaintTick - LastDrainTick > drainPeriod && !InTransit) {
        DrainTick = true;
        LastDrainTick = LastPaintTick;
    } else {
        DrainTick = false;
    }
}

// The selected square alternates between the highlight and its own colour.
void BlinkSelection() {
    if (SelectedSquare.X < 0)
        return;
    SelectionBlink = !SelectionBlink;
    int x = SelectedSquare.X, z = SelectedSquare.Z;
    // A selection can only name a square of the grid; anything else is left
    // unpainted rather than written past the terrain's faces.
    if (!OnGrid(x, z) || !TerrainModel)
        return;
    if (SelectionBlink) {
        int f = LandGrid[x][z].FaceIndex;
        TerrainModel->Faces[f].Texture = static_cast<uint16_t>(HighlightColour & 0xFFFF);
        TerrainModel->Faces[f + 1].Texture = static_cast<uint16_t>(HighlightColour & 0xFFFF);
    } else {
        RecolourSquare(x, z);
    }
}

// While an enemy fully sees the player the lamp flickers.
int32_t LampThisFrame() {
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    if (OnGrid(px, pz) && LandGrid[px][pz].Seen) {
        return static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(LampRange / 2))) +
               LampRange / 2;
    }
    return LampRange;
}

void DrawEffect(LandCell& c, int32_t cx, int32_t top, int32_t cz) {
    uint32_t age = LastPaintTick - c.EffectStart;
    if (age >= 500) {
        c.EffectActive = false;
        return;
    }
    // The light shrinks from 1001 to 3 over the half second.
    int32_t range = std::abs(1000 - static_cast<int32_t>(age * 1000 / 500)) + 1;
    AddLight(cx, top - 256, cz, range, WorldScene);
    DrawModel(EffectModel, cx, c.EffectOnTop ? top : top - 256, cz, 0, 0, 0, -1, WorldScene);
}

void DrawSquareObjects(int x, int z) {
    LandCell& c = LandGrid[x][z];
    int32_t cx = 256 * x + 128, cz = 256 * z + 128;
    int32_t g = TerrainHeight(x, z), top = StackTop(x, z);
    int32_t base = g + 256 * c.Blocks;
    if (c.EffectActive)
        DrawEffect(c, cx, top, cz);
    if (c.Trees > 0)
        DrawModel(TreeModel, cx, base, cz, 0, 0, 0, TreePickId(x, z), WorldScene);
    for (int k = 0; k < c.Blocks; ++k) {
        DrawModel(BlockModel, cx, g + 256 * k, cz, 0, 0, 0, BlockPickId(x, z), WorldScene);
    }
    if (c.Robots > 0) {
        // The player's own body stands within a robot's height of the eye.
        double dy = base - static_cast<double>(EyeY);
        double dx = cx - static_cast<double>(EyeX);
        double dz = cz - static_cast<double>(EyeZ);
        if (dy * dy + dx * dx + dz * dz > 65536) {
            DrawModel(RobotModel, cx, base, cz, c.RobotHeading, 0, 0, RobotPickId(x, z),
                      WorldScene);
        }
    }
    if (c.HasEnemy) {
        DrawModel(EnemyModel, c.EnemyX, top, c.EnemyZ, WatcherHeading(c.EnemyHeading), 0, 0,
                  EnemyPickId(x, z), WorldScene);
        if (x == PedestalX && z == PedestalZ) {
            DrawModel(SphereModel, c.EnemyX, top + 196, c.EnemyZ, SphereSpin, 0, 0, -1, WorldScene);
        }
    }
    if (c.HasMeanie) {
        DrawModel(MeanieModel, c.MeanieX, top, c.MeanieZ, WatcherHeading(c.MeanieHeading), 0, 0,
                  MeaniePickId(x, z), WorldScene);
    }
    if (c.Seen)
        DrawModel(StarsModel, cx, top - 256, cz, 0, 0, 0, -1, WorldScene);
}

} // namespace

void RebuildWatcherLists() {
    SeenByIndex = -1;
    EnemyList.Clear();
    MeanieList.Clear();
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            if (LandGrid[x][z].HasEnemy)
                EnemyList.Add(x, z);
            if (LandGrid[x][z].HasMeanie)
                MeanieList.Add(x, z);
        }
    }
}

int32_t TurnSpeedFor(int32_t difficulty) {
    return difficulty <= 1 ? 25 : difficulty == 2 ? 50 : 70;
}

uint32_t DrainPeriodFor(int32_t difficulty) {
    return difficulty <= 1 ? 10000 : difficulty == 2 ? 5000 : 2500;
}

void DrawWorldView(int pass, int32_t lamp) {
    FrameBuffer& fb = FrameBuffers[pass];
    int32_t h = RoundEven(Heading), p = RoundEven(Pitch), r = RoundEven(Roll);
    // The sky turns with the view but never moves.
    SetCamera(0, 0, 0, h, p, r, WorldScene);
    AddLight(0, 0, 0, std::abs(lamp / 2) + 1, WorldScene);
    DrawModel(SkyModel, 0, 0, 0, 0, 0, 0, TerrainPickId, WorldScene);
    RenderScene(WorldScene, fb);

    int32_t ex = RoundEven(EyeX), ey = RoundEven(EyeY), ez = RoundEven(EyeZ);
    SetCamera(ex + pass * EyeOffsetX, ey, ez + pass * EyeOffsetZ, h, p, r, WorldScene);
    // The lamp stays at the first eye in both passes.
    AddLight(ex, ey, ez, std::abs(lamp) + 1, WorldScene);
    DrawModel(TerrainModel, 0, 0, 0, 0, 0, 0, TerrainPickId, WorldScene);
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z)
            DrawSquareObjects(x, z);
    }
    RenderScene(WorldScene, fb);
}

void GameFrame(bool draw) {
    int32_t turnSpeed = TurnSpeedFor(Difficulty);
    AdvanceHudSpins();
    ProcessAction();
    UpdateDrainTick(DrainPeriodFor(Difficulty));
    SphereSpin = static_cast<uint16_t>((SphereSpin + 8192) % 32768);
    AnimateTextures(WorldScene);
    RebuildWatcherLists();
    BlinkSelection();
    bool nobodySees = true;
    SeenOnlyPartly = true;
    if (EnemiesAwake)
        EnemiesGaze(nobodySees);
    MeaniesGaze(nobodySees);
    if (nobodySees)
        StopEffect(SndAbsorb);
    if (EnemiesAwake)
        TurnEnemiesAndMeanies(turnSpeed);
    if (MeanieList.Count == 0)
        StopEffect(SndMeany);
    int32_t lamp = LampThisFrame();

    int passes = StereoOn == 1 && draw ? 2 : 1;
    CurrentFrameBuffer = 0;
    for (int e = 0; e < passes; ++e) {
        if (draw) {
            DrawWorldView(e, lamp);
            DrawCrosshair();
            if (MapShown)
                DrawMap();
        }
        RunIconBar(draw, e);
        CurrentFrameBuffer = static_cast<uint8_t>(CurrentFrameBuffer + 1);
    }
}
