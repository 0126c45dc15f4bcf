#pragma once
// The render context of D3E and every operation that aims, fills, draws and
// picks through it. A frame is SetCamera -> AddLight / DrawModel -> RenderScene;
// the polygon list of the last rendered frame stays for PickPolygon.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/model3d.h"
#include "engine/pixels.h"

struct Point3 {
    int32_t X = 0, Y = 0, Z = 0;
};

struct Point2 {
    int32_t X = 0, Y = 0;
};

// One entry of a scene's polygon list: 23 signed 32-bit values.
struct ScreenPolygon {
    Point3 A, B, C;                   // camera-space corners, unclipped, in face order
    Point2 Screen0, Screen1, Screen2; // projected (possibly near-clipped) outline
    int32_t Texture = 0;              // animation number; image number for sprites; colour if flat
    int32_t Mirror = 0;
    int32_t Depth = 0; // larger is farther
    int32_t Kind = 0;  // 0 textured, 1 texel 0 transparent, 3+ flat
    int32_t Sprite = 0;
    int32_t Shade = 0; // 0..31, written by RenderScene
    int32_t Id = -1;   // -1: not pickable
    int32_t FaceIndex = 0;
};
static_assert(sizeof(ScreenPolygon) == 23 * 4);

struct Light {
    int32_t X = 0, Y = 0, Z = 0, Range = 1;
};

struct SortKey {
    int32_t Index = 0, Depth = 0;
};

struct TextureAnimation {
    int32_t First = 0, Last = 0, Current = 0;
};

constexpr int TextureSize = 128;
constexpr int TextureBytes = TextureSize * TextureSize;
using TextureImage = std::array<uint8_t, TextureBytes>; // 128 rows, top row first
constexpr int TextureSlots = 32768;
constexpr int MaxLights = 256;
constexpr int32_t ClipScale = 64;

using Matrix3 = std::array<std::array<float, 3>, 3>; // row by row

struct ViewRays;
class ShadedImages;
class FrameDrawing;

struct Scene {
    uint16_t CentreX = 0, CentreY = 0;
    uint16_t FocalX = 0, FocalY = 0;
    int32_t SpanLength = 16;
    int32_t NearZ = 10;
    int32_t PlaneScale = 5;
    // Image number -> texture; null where nothing was loaded. Sized once to
    // TextureSlots so any valid number indexes it.
    std::vector<std::unique_ptr<TextureImage>> Textures =
        std::vector<std::unique_ptr<TextureImage>>(TextureSlots);
    // Texture number -> the images it steps through and the one shown now.
    std::vector<TextureAnimation> Animations = std::vector<TextureAnimation>(TextureSlots);
    int32_t LastAnimation = 0;
    PlanarPalette Palette{};
    ShadeTableSet ShadeTables{};
    uint16_t MaxX = 0, MaxY = 0;
    int32_t CameraX = 0, CameraY = 0, CameraZ = 0;
    Matrix3 View{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    float CosRoll = 1, SinRoll = 0;
    // Sized to the capacity SetViewport was given; a frame that lists more
    // polygons than that drops the extra ones.
    std::vector<ScreenPolygon> Polygons;
    std::vector<SortKey> SortKeys;
    int32_t PolygonCapacity = 0;
    // -1: no frame yet; while drawing: the number listed; after RenderScene:
    // the index of the last polygon.
    int32_t PolygonCount = -1;
    std::array<Light, MaxLights> Lights{};
    int32_t LastLight = -1;
    // The model being drawn, its vertices in camera space and (those beyond
    // the near plane) on screen; grown to the largest model drawn.
    std::vector<Point3> CameraVertices;
    std::vector<Point2> ScreenVertices;
    // The rays of the viewport last drawn through (RaysFor); window thread.
    mutable std::shared_ptr<const ViewRays> Rays;
    // Its images through each light level's shade table (raster.h).
    std::shared_ptr<ShadedImages> Shading;
};

// The landscape view and every screen's 3D content; the icon bar and the
// number typed on the code entry. Read here (picking, projecting); a paint's
// PaintDrawing draws into them (frame_buffer.h).
extern const Scene& WorldScene;
extern const Scene& IconScene;

// Fraction bits of the texture rays; 8 at start-up, 7 once a render
// resolution has been set.
extern const int32_t& PerspectiveShift;

// Angles are 1/32768 of a turn; the radians use the factor 3.1415.
float CosAngle(int32_t angle);
float SinAngle(int32_t angle);
// Whole degrees 0..360 of the direction (dx, dz): 0 is +x, 90 is +z.
int32_t HeadingDegrees(int32_t dx, int32_t dz);

// Roll-about-z x pitch-about-x x yaw-about-y, used for the camera and models.
Matrix3 RotationFromAngles(int32_t yaw, int32_t pitch, int32_t roll);
// Each component rounded half to even.
Point3 RotatePoint(const Matrix3& m, int32_t x, int32_t y, int32_t z);
// Camera space of a world point.
Point3 ToCameraSpace(const Scene& scene, int32_t x, int32_t y, int32_t z);
// Perspective projection of a camera-space point with z > 0.
Point2 ProjectPoint(const Scene& scene, const Point3& p);

void SetViewport(Scene& scene, int centreX, int centreY, int focalX, int focalY, int spanLength,
                 int nearZ, int planeScale, int maxPolygons);
void SetCamera(int32_t x, int32_t y, int32_t z, int32_t yaw, int32_t pitch, int32_t roll,
               Scene& scene);

// Fills Polygons[index] into the frame buffer. image may be null: flat
// triangles need none, and a textured one whose image was never loaded is
// drawn flat in MissingTextureColour.
constexpr uint8_t MissingTextureColour = 255;
void DrawPolygon(int index, const uint8_t* image, FrameBuffer& fb, const Scene& scene);

void AddLight(int32_t x, int32_t y, int32_t z, int32_t range, Scene& scene);
// Argument order yaw, roll, pitch, as every caller writes it.
void DrawModel(const Model3D& model, int32_t x, int32_t y, int32_t z, int32_t yaw, int32_t roll,
               int32_t pitch, int32_t id, Scene& scene);
inline void DrawModel(const ModelVar& model, int32_t x, int32_t y, int32_t z, int32_t yaw,
                      int32_t roll, int32_t pitch, int32_t id, Scene& scene) {
    if (model)
        DrawModel(*model, x, y, z, yaw, roll, pitch, id, scene);
}
// Into the frame's drawing, or (with none) at once.
void RenderScene(Scene& scene, FrameBuffer& fb, FrameDrawing& drawing);
void RenderScene(Scene& scene, FrameBuffer& fb);
// Lighting level 0..31 of a polygon from the scene's (camera-space) lights.
int32_t ShadeLevel(const Scene& scene, const ScreenPolygon& polygon);

// Frame-buffer pixel (y down) -> Id and FaceIndex of the nearest pickable
// polygon of the last rendered frame, or -1 and -1.
void PickPolygon(int32_t x, int32_t y, int32_t& id, int32_t& face, const Scene& scene);
bool PointInTriangle(float px, float py, float x0, float y0, float x1, float y1, float x2,
                     float y2);
// y is a memory row: 0 is the bottom row of the picture.
void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, FrameBuffer& fb,
              FrameDrawing& drawing);
void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, FrameBuffer& fb);
void PlotPixel(int32_t x, int32_t y, uint8_t colour, FrameBuffer& fb);
// DrawLine on the rows the band owns.
void DrawLineRows(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour,
                  const PixelRows& fb, const RowBand& band);
