#include "screens/title_pages.h"

#include <cstdlib>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "platform/clock.h"
#include "screens/screen_math.h"
#include "screens/screens.h"
#include "screens/screens_floor.h"
#include "world/game_frame.h"
#include "world/land_grid.h"
#include "world/turning.h"
#include "world/world_state.h"

namespace {
DocPagesState& Pages() {
    return DocPagesToChange();
}
} // namespace

void ResetDocPages() {
    Pages() = {};
}

namespace {
// The title picture's palette is the normal one; the brightest shade level
// maps it onto whatever the scene shows now (brightness levels in stereo).
constexpr int TitleShadeLevel = 31;

int32_t Abs(int32_t v) {
    return v < 0 ? (v == INT32_MIN ? INT32_MAX : -v) : v;
}

// The sky around the camera, turned with it but never moved; the frame is not
// cleared first because the sky covers all of it.
void DrawTitleSky(const EyePass& eye, int32_t h, int32_t p, int32_t r) {
    Scene& world = eye.World;
    SetCamera(0, 0, 0, h, p, r, world);
    AddLight(0, 0, 0, SaturateAdd(Abs(Player.LampRange / 2), 1), world);
    DrawModel(Models.SkyModel, 0, 0, 0, 0, 0, 0, TerrainPickId, world);
    RenderScene(world, eye.Target, eye.Drawing);
}

// Trees, blocks and enemies square by square; robots and meanies stay off
// the title's landscape.
void DrawTitleObjects(Scene& world) {
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            const LandCell& cell = Land.LandGrid[x][z];
            const int32_t cx = SquareSize * x + 128, cz = SquareSize * z + 128;
            const int32_t g = TerrainHeight(x, z);
            if (cell.Trees > 0)
                DrawModel(Models.TreeModel, cx, g + SquareSize * cell.Blocks, cz, 0, 0, 0,
                          TreePickId(x, z), world);
            for (int k = 0; k < cell.Blocks; ++k)
                DrawModel(Models.BlockModel, cx, g + SquareSize * k, cz, 0, 0, 0, BlockPickId(x, z),
                          world);
            if (!cell.HasEnemy)
                continue;
            const int32_t top = StackTop(x, z);
            DrawModel(Models.EnemyModel, cell.EnemyX, top, cell.EnemyZ, RoundInt(cell.EnemyHeading),
                      0, 0, EnemyPickId(x, z), world);
            if (x == Land.PedestalX && z == Land.PedestalZ)
                DrawModel(Models.SphereModel, cell.EnemyX, top + 196, cell.EnemyZ,
                          Counters.SphereSpin, 0, 0, -1, world);
        }
    }
}

void DrawTitleLandscape(const EyePass& eye, int32_t h, int32_t p, int32_t r) {
    const int32_t x = RoundInt(Player.EyeX), y = RoundInt(Player.EyeY), z = RoundInt(Player.EyeZ);
    SetCamera(x + eye.OffsetX, y, z + eye.OffsetZ, h, p, r, eye.World);
    AddLight(x, y, z, SaturateAdd(Abs(Player.LampRange), 1), eye.World);
    DrawModel(Land.TerrainModel, 0, 0, 0, 0, 0, 0, TerrainPickId, eye.World);
    DrawTitleObjects(eye.World);
    RenderScene(eye.World, eye.Target, eye.Drawing);
}

// Arriving: a fifth of the remaining offset per 90 ms.
void Settle(int32_t& v) {
    const int32_t fifth = v / 5; // truncated first, so small values stop short
    v = SaturateAdd(v, -RoundInt(FrameScaled(fifth)));
}

void MovePageIn() {
    for (int32_t* v : {&Pages().DocPageX, &Pages().DocPageY, &Pages().DocPageZ, &Pages().DocPageYaw,
                       &Pages().DocPageRoll, &Pages().DocItemX})
        Settle(*v);
}

void HoldPage() {
    Pages().DocPageX = Pages().DocPageY = Pages().DocPageZ = Pages().DocPageYaw =
        Pages().DocPageRoll = Pages().DocItemX = 0;
}

int32_t Scaled(float speed) {
    return RoundInt(FrameScaled(speed));
}

// Leaving: the illustration accelerates away to the right and each page
// leaves its own way.
void MovePageOut(int page) {
    const int32_t fifth = Pages().DocItemX / 5; // truncated first, as arriving
    Pages().DocItemX = SaturateAdd(Pages().DocItemX, SaturateAdd(RoundInt(FrameScaled(fifth)), 2));
    Pages().DocPageX = 0;
    switch (page) {
    case 0:
        Pages().DocPageY = 0;
        Pages().DocPageZ = SaturateAdd(Pages().DocPageZ, -Scaled(30));
        Pages().DocPageYaw = WrapAdd(Pages().DocPageYaw, Scaled(2000));
        Pages().DocPageRoll = 0;
        break;
    case 1:
        Pages().DocPageY = 0;
        Pages().DocPageZ = SaturateAdd(Pages().DocPageZ, Scaled(100));
        Pages().DocPageYaw = WrapAdd(Pages().DocPageYaw, Scaled(2000));
        Pages().DocPageRoll = WrapAdd(Pages().DocPageRoll, Scaled(1000));
        break;
    default:
        Pages().DocPageY = SaturateAdd(Pages().DocPageY, Scaled(30));
        Pages().DocPageZ = 0;
        Pages().DocPageYaw = 0;
        Pages().DocPageRoll = WrapAdd(Pages().DocPageRoll, Scaled(1000));
        break;
    }
}

void DrawPageIllustration(Scene& world, int page) {
    const int32_t x = Pages().DocItemX + 412;
    switch (page) {
    case 0: // a robot standing on two blocks
        DrawModel(Models.RobotModel, x, 100, 600, Counters.HudSpin3, 0, 0, -1, world);
        DrawModel(Models.BlockModel, x, -156, 600, Counters.HudSpin3, 0, 0, -1, world);
        DrawModel(Models.BlockModel, x, -412, 600, WrapAdd(Counters.HudSpin3, 800), 0, 0, -1,
                  world);
        break;
    case 1: // the Ostrel on one block
        DrawModel(Models.EnemyModel, x, -100, 600, Counters.HudSpin3, 0, 0, -1, world);
        DrawModel(Models.BlockModel, x, -356, 600, Counters.HudSpin3, 0, 0, -1, world);
        break;
    default:
        DrawModel(Models.IconHyperSpace, Pages().DocItemX + 128, 0, 200, Counters.HudSpin1, 0, 0,
                  -1, world);
        DrawModel(Models.IconFrame, Pages().DocItemX + 190, 0, 300, 0, 0, 0, -1, world);
        break;
    }
}

void DrawPage(const EyePass& eye, int page) {
    ClearFrameBuffer(0, eye.Target, eye.Drawing);
    const int e = eye.Index;
    SetCamera(40 * e, 0, 0, 0, 0, 0, eye.World);
    AddLight(-270, 0, 300, 3000, eye.World);
    DrawModel(Models.PageModels[page], Pages().DocPageX - 270, Pages().DocPageY,
              SaturateAdd(Pages().DocPageZ, 470), Pages().DocPageYaw, Pages().DocPageRoll, 0, -1,
              eye.World);
    DrawPageIllustration(eye.World, page);
    RenderScene(eye.World, eye.Target, eye.Drawing);
}

// A 4:3 area as tall as the frame, black on either side. The copy stops
// short of the last column and the bottom row, so lines finish the sides
// (line rows count from the bottom).
void DrawTitlePictureBetweenSides(FrameBuffer& fb, const uint8_t* shade, int area,
                                  FrameDrawing& drawing) {
    const int left = (fb.Width - area) / 2, right = left + area, last = fb.Width - 1;
    BlitScaled(IntroPicture, left, 0, area, fb.Height, fb, true, shade, drawing);
    BlitScaled(BlackPixel, 0, 0, left, fb.Height, fb, false, shade, drawing);
    BlitScaled(BlackPixel, right, 0, fb.Width - right, fb.Height, fb, false, shade, drawing);
    DrawLine(last, 0, last, fb.Height - 1, 0, fb, drawing);
    DrawLine(0, 0, left - 1, 0, 0, fb, drawing);
    DrawLine(right, 0, last, 0, 0, fb, drawing);
}

// A 4:3 area as wide as the frame, black above and below. The picture
// reaches the right edge as the whole frame's copy does, and leaves the last
// column alone like it; lines finish the bars' last column and bottom row.
void DrawTitlePictureBetweenBars(FrameBuffer& fb, const uint8_t* shade, int area,
                                 FrameDrawing& drawing) {
    const int top = (fb.Height - area) / 2, bottom = top + area, last = fb.Width - 1;
    BlitScaled(IntroPicture, 0, top, fb.Width + 1, area, fb, true, shade, drawing);
    if (top > 0) {
        BlitScaled(BlackPixel, 0, 0, fb.Width, top, fb, false, shade, drawing);
        DrawLine(last, fb.Height - top, last, fb.Height - 1, 0, fb, drawing);
    }
    BlitScaled(BlackPixel, 0, bottom, fb.Width, fb.Height - bottom, fb, false, shade, drawing);
    DrawLine(last, 0, last, fb.Height - 1 - bottom, 0, fb, drawing);
    DrawLine(0, 0, last, 0, 0, fb, drawing);
}

// The title picture over the panorama. It was drawn for a 4:3 screen: a
// picture of square pixels of another shape shows it in a 4:3 area in the
// middle, with black at the sides of a wider frame and above and below in a
// taller one.
void DrawTitlePicture(const EyePass& eye, const uint8_t* shade) {
    FrameBuffer& fb = eye.Target;
    FrameDrawing& drawing = eye.Drawing;
    if (RenderShape == ViewShape::SquarePixels) {
        if (const int area = fb.Height * 4 / 3; area < fb.Width)
            return DrawTitlePictureBetweenSides(fb, shade, area, drawing);
        if (const int area = fb.Width * 3 / 4; area < fb.Height)
            return DrawTitlePictureBetweenBars(fb, shade, area, drawing);
    }
    // One pixel wider than the frame, as it always was: the copy's own
    // clipping leaves the last column and row alone.
    BlitScaled(IntroPicture, 0, 0, fb.Width + 1, fb.Height, fb, true, shade, drawing);
}

} // namespace

void RenderTitle(PaintDrawing& paint) {
    // The heading is the title's clock: almost one full turn, then the pages.
    TurnView(FrameScaled(100));
    if (Player.Heading > TitleHeadingEnd) {
        PostTransition(Transition::DocPages);
        return;
    }
    const int32_t h = RoundInt(Player.Heading), p = RoundInt(Player.Pitch),
                  r = RoundInt(Player.Roll);
    for (int e = 0; e < EyePassCount(); ++e) {
        const EyePass eye = PaintEye(paint, e);
        DrawTitleSky(eye, h, p, r);
        DrawTitleLandscape(eye, h, p, r);
        DrawTitlePicture(eye, eye.World.ShadeTables[TitleShadeLevel].data());
    }
}

void PrepareDocPages() {
    Pages() = {};
    Pages().DocStart = TickCount();
}

void RenderDocPages(PaintDrawing& paint) {
    AdvanceHudSpins(100);
    // Signed: the entry reads the clock after this paint did, so the first
    // page's first frame can come a few milliseconds "before" its start.
    const int32_t t = static_cast<int32_t>(Clock.LastPaintTick - Pages().DocStart);
    const int32_t page = t < 0 ? 0 : t / DocPageTime;
    if (page >= DocPageCount) {
        PostTransition(Transition::Title);
        return;
    }
    const int32_t phase = t % DocPageTime;
    if (phase > 3000 && phase < 10000)
        HoldPage();
    else if (phase <= 3000)
        MovePageIn();
    else
        MovePageOut(page);
    for (int e = 0; e < EyePassCount(); ++e)
        DrawPage(PaintEye(paint, e), page);
}
