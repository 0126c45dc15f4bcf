#include "screens/play_screens.h"

#include "engine/scene.h"
#include "engine/textures.h"
#include "screens/screen_math.h"
#include "screens/screens.h"
#include "screens/screens_floor.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/world_state.h"

namespace {
PlayScreensState& Screens() {
    return PlayScreensToChange();
}
} // namespace
int32_t OrbitYaw() {
    return Counters.HudSpin1;
}
int32_t OrbitPitch() {
    return Counters.HudSpin2;
}
void SetOrbit(int32_t yaw, int32_t pitch) {
    SetHudSpins(yaw, pitch, Counters.HudSpin3);
}

void ResetPlayScreens() {
    Screens() = {};
}

int EyePassCount() {
    return Settings.StereoOn == 1 ? 2 : 1;
}

void AdvanceHudSpins(float third) {
    SetHudSpins(WrapAdd(Counters.HudSpin1, RoundInt(FrameScaled(800))),
                WrapAdd(Counters.HudSpin2, RoundInt(FrameScaled(400))),
                WrapAdd(Counters.HudSpin3, RoundInt(FrameScaled(third))));
}

namespace {
// The pause, game-over and win screens: a black frame, a camera at the origin
// looking down +z (the second eye 40 units to the side) and one broad light.
EyePass BeginFixedCameraPass(PaintDrawing& paint, int e, int32_t lightY) {
    const EyePass eye = PaintEye(paint, e);
    ClearFrameBuffer(0, eye.Target, eye.Drawing);
    SetCamera(FixedEyeOffset * e, 0, 0, 0, 0, 0, eye.World);
    AddLight(0, lightY, 0, 100000, eye.World);
    return eye;
}

// The preview's arrow keys, scaled by the frame time.
void TurnPreviewByKeys(const ArrowKeys& keys) {
    double step = FrameScaled(300);
    if (keys.Right)
        SetOrbit(RoundInt(OrbitYaw() + step), OrbitPitch());
    if (keys.Left)
        SetOrbit(RoundInt(OrbitYaw() - step), OrbitPitch());
    if (keys.Up)
        SetOrbit(OrbitYaw(), RoundInt(OrbitPitch() + step));
    if (keys.Down)
        SetOrbit(OrbitYaw(), RoundInt(OrbitPitch() - step));
}

// The right-button drag turns by a fixed amount per tick, however long the
// tick was, from the pointer's distance to the middle of the frame.
void TurnPreviewByDrag() {
    const double w = FrameBuffers[0].Width, h = FrameBuffers[0].Height;
    if (!Input.RightDragging || w <= 0 || h <= 0)
        return;
    const int32_t yaw = RoundInt(OrbitYaw() - (Input.PointerX - w * 0.5) * 1500 / w);
    SetOrbit(yaw, RoundInt(OrbitPitch() - (Input.PointerY - h * 0.5) * 1500 / h));
}

bool InGrid(int x, int z) {
    return x >= 0 && x < GridSize && z >= 0 && z < GridSize;
}

// The player's square alternates between the highlight and its own colours.
void BlinkPlayerSquare(int px, int pz) {
    SetSelectionBlink(!Counters.SelectionBlink);
    if (!InGrid(px, pz) || !Land.TerrainModel)
        return;
    if (!Counters.SelectionBlink) {
        RecolourSquare(px, pz);
        return;
    }
    Model3D& terrain = *Land.TerrainModel;
    const int32_t f = Land.LandGrid[px][pz].FaceIndex;
    for (int32_t i = f; i <= f + 1; ++i) {
        if (i >= 0 && i < static_cast<int32_t>(terrain.Faces.size()))
            terrain.Faces[i].Texture = static_cast<uint16_t>(Land.HighlightColour);
    }
}

// Every enemy on its stack, the Ostrel with its sphere, each with its own
// small light; the landscape is shifted so that its middle sits at the origin.
void DrawPreviewEnemies(Scene& world) {
    constexpr int32_t shift = 4096;
    for (int i = 0; i < GridSize; ++i) {
        for (int j = 0; j < GridSize; ++j) {
            const LandCell& cell = Land.LandGrid[i][j];
            if (!cell.HasEnemy)
                continue;
            const int32_t x = cell.EnemyX - shift, z = cell.EnemyZ - shift, top = StackTop(i, j);
            DrawModel(Models.EnemyModel, x, top, z, RoundInt(cell.EnemyHeading), 0, 0,
                      EnemyPickId(i, j), world);
            if (i == Land.PedestalX && j == Land.PedestalZ)
                DrawModel(Models.SphereModel, x, top + 196, z, Counters.SphereSpin, 0, 0, -1,
                          world);
            AddLight(x, top, z, 768, world);
        }
    }
}
} // namespace

void PreviewEyeOffset(int32_t orbitYaw, int32_t& dx, int32_t& dz) {
    const int32_t a = WrapAdd(orbitYaw, 8192);
    dx = -RoundInt(SinAngle(a) * 40.0);
    dz = -RoundInt(CosAngle(a) * 40.0);
}

void PreviewCameraPosition(int32_t orbitYaw, int32_t orbitPitch, int32_t& x, int32_t& y,
                           int32_t& z) {
    const double r = OrbitRadius, c = CosAngle(orbitPitch);
    x = RoundInt(SinAngle(orbitYaw) * r * c);
    z = RoundInt(CosAngle(orbitYaw) * r * c);
    y = RoundInt(SinAngle(orbitPitch) * r);
}

void PrepareLevelCleared() {
    Screens().ClearedFlyIn = RandomBelow(2) == 1 ? -3 : 20000;
}

void PrepareLevelPreview() {
    Screens().PreviewLight = 0;
    SetOrbit(0, 3000);
}

void RenderPaused(PaintDrawing& paint) {
    AdvanceHudSpins(200);
    for (int e = 0; e < EyePassCount(); ++e) {
        const EyePass eye = BeginFixedCameraPass(paint, e, 0);
        DrawModel(Models.PauseModel, 0, 0, 600, Counters.HudSpin2, 0,
                  RoundInt(CosAngle(Counters.HudSpin2) * 5000.0), -1, eye.World);
        RenderScene(eye.World, eye.Target, eye.Drawing);
    }
}

void RenderGameOver(PaintDrawing& paint) {
    AdvanceHudSpins(200);
    for (int e = 0; e < EyePassCount(); ++e) {
        const EyePass eye = BeginFixedCameraPass(paint, e, 0);
        switch (Player.GameOverCause) {
        case 0:
            DrawModel(Models.EnemyModel, 0, -128, 300, Counters.HudSpin2, 0, 0, -1, eye.World);
            break;
        case 1:
            DrawModel(Models.RobotModel, 0, -128, 240, Counters.HudSpin2, 0, 0, -1, eye.World);
            break;
        case 2:
            DrawModel(Models.MeanieModel, 0, -256, 550, Counters.HudSpin2, 0, 0, -1, eye.World);
            break;
        default:
            break; // nothing to show for a cause nobody sets
        }
        RenderScene(eye.World, eye.Target, eye.Drawing);
    }
}

void RenderLevelCleared(PaintDrawing& paint) {
    AdvanceHudSpins(200);
    // A tenth of the remaining distance per 90 ms; from -3 nothing moves.
    const int32_t tenth = Screens().ClearedFlyIn / 10; // truncated first
    Screens().ClearedFlyIn = SaturateAdd(Screens().ClearedFlyIn, -RoundInt(FrameScaled(tenth)));
    const int32_t depth = SaturateAdd(Screens().ClearedFlyIn, 1500);
    for (int e = 0; e < EyePassCount(); ++e) {
        const EyePass eye = BeginFixedCameraPass(paint, e, 300);
        DrawModel(Models.LevelLabelModel, 0, 950, depth, 0, 0, 0, -1, eye.World);
        DrawModel(Models.ClearedLabelModel, 0, -1100, depth, 0, 0, 0, -1, eye.World);
        DrawModel(Models.RobotModel, 0, -128, 300, Counters.HudSpin2, 0, 0, -1, eye.World);
        RenderScene(eye.World, eye.Target, eye.Drawing);
    }
}

void RenderLevelPreview(PaintDrawing& paint, const ArrowKeys& keys) {
    StepSphereSpin();
    AnimateWorldTextures();
    TurnPreviewByKeys(keys);
    TurnPreviewByDrag();
    if (OrbitPitch() > OrbitPitchMax)
        SetOrbit(OrbitYaw(), OrbitPitchMax);
    if (OrbitPitch() < 0)
        SetOrbit(OrbitYaw(), 0);

    int32_t cx, cy, cz, dx, dz;
    PreviewCameraPosition(OrbitYaw(), OrbitPitch(), cx, cy, cz);
    PreviewEyeOffset(OrbitYaw(), dx, dz);

    const int32_t eyeX = RoundInt(Player.EyeX), eyeZ = RoundInt(Player.EyeZ);
    const int px = eyeX / SquareSize, pz = eyeZ / SquareSize;
    BlinkPlayerSquare(px, pz);
    const int32_t ground = InGrid(px, pz) ? TerrainHeight(px, pz) : 0;

    for (int e = 0; e < EyePassCount(); ++e) {
        const EyePass eye = PaintEye(paint, e);
        ClearFrameBuffer(0, eye.Target, eye.Drawing);
        // The camera looks back at the origin from its place on the orbit.
        SetCamera(cx + e * dx, cy, cz + e * dz, WrapAdd(OrbitYaw(), 16384), -OrbitPitch(), 0,
                  eye.World);
        AddLight(0, 0, 0, SaturateAdd(Screens().PreviewLight, 1), eye.World);
        DrawModel(Land.TerrainModel, -4096, 0, -4096, 0, 0, 0, TerrainPickId, eye.World);
        DrawModel(Models.RobotModel, eyeX - 4096, ground, eyeZ - 4096, 0, 0, 0, TerrainPickId,
                  eye.World);
        DrawPreviewEnemies(eye.World);
        RenderScene(eye.World, eye.Target, eye.Drawing);
    }

    // The light spreads from the centre; the last step may pass the limit.
    if (Screens().PreviewLight < PreviewLightFull)
        Screens().PreviewLight = SaturateAdd(Screens().PreviewLight, RoundInt(FrameScaled(200)));
}
