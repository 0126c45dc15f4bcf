/*
 * Finds the pickable polygon nearest to the eye under a screen point, and draws one-pixel lines
 * into a frame buffer. A line is either queued in a frame drawing or drawn at once, and both ways
 * of calling it meet in one helper that decides.
 */
#include "engine/pick.h"

#include <cmath>
#include <cstdlib>

#include "engine/raster_threads.h"

void PickPolygon(int32_t x, int32_t y, int32_t& id, int32_t& face, const Scene& scene) {
    id = -1;
    face = -1;
    // Also the greatest depth that can be picked at all.
    int64_t best = 9999999;
    // PolygonCount serves as the index of the last polygon, hence the <= below; the cap keeps that
    // index inside the array.
    int32_t last = std::min(scene.PolygonCount, scene.PolygonCapacity - 1);
    // List order, not drawing order: among equal depths the later one wins,
    // and only pickable polygons compete, so an unpickable cover is seen through.
    for (int32_t i = 0; i <= last; ++i) {
        const ScreenPolygon& p = scene.Polygons[size_t(i)];
        int64_t depth = std::abs(int64_t{p.Depth});
        if (p.Id < 0 || depth > best)
            continue;
        if (PointInTriangle(float(x), float(y), float(p.Screen0.X), float(p.Screen0.Y),
                            float(p.Screen1.X), float(p.Screen1.Y), float(p.Screen2.X),
                            float(p.Screen2.Y))) {
            id = p.Id;
            face = p.FaceIndex;
            best = depth;
        }
    }
}

// Solves P - P0 = s (P1 - P0) + t (P2 - P0). For (0,0), (10,0), (0,10) and the point (2,3), d is
// 100, s 0.2 and t 0.3, so it is inside. Edges count as inside, and either winding works.
bool PointInTriangle(float px, float py, float x0, float y0, float x1, float y1, float x2,
                     float y2) {
    // The intermediate values are formed wider and each result stored as a
    // single, as the single-precision variables of the formula keep them.
    using W = double;
    float d = float(W(x1 - x0) * W(y2 - y0) - W(y1 - y0) * W(x2 - x0));
    // d is twice the signed area; a triangle seen edge-on has no inside and would divide by zero.
    if (std::fabs(d) <= 0.001f || std::fabs(-d) <= 0.001f)
        return false;
    float s = float((W(px - x0) * W(y2 - y0) - W(py - y0) * W(x2 - x0)) / W(d));
    float t = float((W(px - x0) * W(y1 - y0) - W(py - y0) * W(x1 - x0)) / W(-d));
    return s >= 0 && t >= 0 && W(s) + W(t) <= 1;
}

namespace {
// y is a memory row, the unit RowBand::Owns works in.
void Plot(int32_t x, int32_t y, uint8_t colour, const PixelRows& fb, const RowBand& band) {
    if (x < 0 || x >= fb.Width || y < 0 || y >= fb.Height || !band.Owns(y))
        return;
    size_t at = size_t(y) * size_t(fb.Width) + size_t(x);
    if (at < fb.Size)
        fb.Pixels[at] = colour;
}
} // namespace

void PlotPixel(int32_t x, int32_t y, uint8_t colour, FrameBuffer& fb) {
    // A single point is a line of no length.
    DrawLine(x, y, x, y, colour, fb);
}

namespace {
void DrawLineInto(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, FrameBuffer& fb,
                  FrameDrawing* into) {
    if (DrawingQueues(fb))
        DrawInto(fb, into, [&](FrameDrawing& d) { d.Line(x0, y0, x1, y1, colour, fb); });
    else
        DrawLineRows(x0, y0, x1, y1, colour, fb.Rows(), RowBand{});
}
} // namespace

void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, FrameBuffer& fb) {
    DrawLineInto(x0, y0, x1, y1, colour, fb, nullptr);
}

void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, FrameBuffer& fb,
              FrameDrawing& drawing) {
    DrawLineInto(x0, y0, x1, y1, colour, fb, &drawing);
}

// Steps along the longer axis and moves along the other whenever error reaches 0: (0,0) to (4,2)
// gives (0,0), (1,1), (2,1), (3,2), (4,2). Every band walks the whole line and writes just its own
// rows, so the pieces join exactly.
void DrawLineRows(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour,
                  const PixelRows& fb, const RowBand& band) {
    // Widened first, as the difference of two 32-bit ends may not fit in 32 bits.
    int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    int32_t sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    bool yMajor = std::llabs(dx) < std::llabs(dy);
    int64_t major = yMajor ? std::llabs(dy) : std::llabs(dx);
    int64_t minor = yMajor ? std::llabs(dx) : std::llabs(dy);
    int64_t x = x0, y = y0;
    int64_t error = 2 * minor - major;
    for (int64_t k = 0; k < major; ++k) {
        if (x >= 0 && x < fb.Width && y >= 0 && y < fb.Height)
            Plot(int32_t(x), int32_t(y), colour, fb, band);
        while (error >= 0) {
            if (yMajor)
                x += sx;
            else
                y += sy;
            error -= 2 * major;
        }
        if (yMajor)
            y += sy;
        else
            x += sx;
        error += 2 * minor;
    }
    // The loop stops short of the end point; for a line of no length this is its one pixel.
    Plot(x1, y1, colour, fb, band);
}
