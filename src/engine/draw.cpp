/*
 * Turns posed models into a list of screen triangles and paints that list far to near. DrawModel
 * takes a model's vertices to camera space, projects those beyond the near plane, and lists its
 * visible faces; RenderScene then moves the lights to camera space, shades and sorts the listed
 * polygons and draws them, on this thread or as a batch for the workers. The Scene carries
 * everything between the two steps: the polygon list, the lights and the vertex arrays reused from
 * model to model. Lights and models must therefore be added before RenderScene, with the camera
 * left where it was when the models were drawn.
 */
#include "engine/draw.h"

#include "engine/raster.h"
#include "engine/raster_threads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Camera-space coordinates are kept within a million units of the camera:
// nothing the game draws comes near that, and it bounds every product of
// the back-face test, the clipping and the lighting well inside 64 bits.
constexpr int64_t CameraLimit = int64_t{1} << 20;

// A coordinate 3,000,000 units off becomes 1048576, so the cast fits and the products formed from
// it later keep their bounds.
int32_t RoundBounded(double v) {
    return static_cast<int32_t>(RoundClamped(v, double(CameraLimit)));
}

// Takes 64-bit offsets because a vertex plus a position minus the camera can exceed 32 bits; only
// the rounded result is held to CameraLimit.
Point3 Transform(const Matrix3& m, int64_t x, int64_t y, int64_t z) {
    auto row = [&](const std::array<float, 3>& r) {
        return RoundBounded(double(r[0]) * double(x) + double(r[1]) * double(y) +
                            double(r[2]) * double(z));
    };
    return {row(m[0]), row(m[1]), row(m[2])};
}

// The limit lies just below 2^31, so the cast holds even for extreme sprite sizes.
int32_t RoundInt(double v) {
    return static_cast<int32_t>(RoundClamped(v, 2147483520.0));
}

// Turns the first `count` vertices by the model's own angles, moves them relative to the camera
// and turns them by the view. Screen entries of vertices at or before the near plane are not
// written, so they may hold another model's values and must not be read.
void TransformVertices(const Model3D& model, size_t count, int32_t x, int32_t y, int32_t z,
                       int32_t yaw, int32_t roll, int32_t pitch, Scene& scene) {
    // The projections are for the vertices beyond the near plane: a vertex
    // is shared by several faces and projects the same for each.
    std::vector<Point3>& CameraVertices = scene.CameraVertices;
    std::vector<Point2>& ScreenVertices = scene.ScreenVertices;
    // The arrays only grow, and always together, so one size check serves both; entries past
    // `count` are leftovers.
    if (CameraVertices.size() < count) {
        CameraVertices.resize(count);
        ScreenVertices.resize(count);
    }
    // With all three angles 0 the rotation is skipped, and the empty matrix made below is not
    // used.
    bool oriented = yaw != 0 || roll != 0 || pitch != 0;
    Matrix3 orientation = oriented ? RotationFromAngles(yaw, pitch, roll) : Matrix3{};
    for (size_t i = 0; i < count; ++i) {
        int64_t vx = model.Xs[i], vy = model.Ys[i], vz = model.Zs[i];
        if (oriented) {
            Point3 r = RotatePoint(orientation, model.Xs[i], model.Ys[i], model.Zs[i]);
            vx = r.X, vy = r.Y, vz = r.Z;
        }
        Point3 c = Transform(scene.View, vx + x - scene.CameraX, vy + y - scene.CameraY,
                             vz + z - scene.CameraZ);
        CameraVertices[i] = c;
        if (c.Z > scene.NearZ)
            ScreenVertices[i] = ProjectPoint(scene, c);
    }
}

// Room for one more polygon? A full list drops the rest of the frame.
ScreenPolygon* NextPolygon(Scene& scene) {
    if (scene.PolygonCount < 0 || scene.PolygonCount >= scene.PolygonCapacity)
        return nullptr;
    // The count is not raised here: the caller fills the slot first and raises it afterwards.
    return &scene.Polygons[size_t(scene.PolygonCount)];
}

// Tests the bounding box, borders included, so a triangle passing just outside a corner of the
// screen can still be accepted.
bool OnScreen(const Scene& scene, Point2 a, Point2 b, Point2 c) {
    return std::min({a.X, b.X, c.X}) <= scene.MaxX && std::max({a.X, b.X, c.X}) >= 0 &&
           std::min({a.Y, b.Y, c.Y}) <= scene.MaxY && std::max({a.Y, b.Y, c.Y}) >= 0;
}

// The point where the edge from a (beyond the near plane) to b crosses it,
// in the engine's 1/64 steps.
Point3 ClipEdge(const Point3& a, const Point3& b, int32_t nearZ) {
    // Not zero, because a lies beyond the near plane and b on or before it. With a.Z 25, b.Z -5
    // and nearZ 10, dz is -30 and t is -15; an X going from 0 to 10 then gives 640 / -30 = -21,
    // times -15 = 315, / 64 = 4, where the exact crossing is 5. Both divisions truncate.
    int64_t dz = int64_t{b.Z} - a.Z;
    int64_t t = int64_t{nearZ} - a.Z;
    auto at = [&](int64_t pa, int64_t pb) {
        return static_cast<int32_t>(pa + (t * (((pb - pa) * ClipScale) / dz)) / ClipScale);
    };
    return {at(a.X, b.X), at(a.Y, b.Y), nearZ};
}

// Dots the face's normal with its centre, which is also the line of sight since the camera sits at
// the origin. For (0,0,100), (0,100,100), (100,0,100) nz is -10000 >> 8 = -40 and the sum -4000,
// so the face is kept. Edge-on faces give 0 and are kept too. Corner order matters: swapping two
// corners flips the answer.
bool FacesAway(const Point3& p0, const Point3& p1, const Point3& p2) {
    int64_t x0 = p0.X, y0 = p0.Y, z0 = p0.Z, x1 = p1.X, y1 = p1.Y, z1 = p1.Z;
    int64_t x2 = p2.X, y2 = p2.Y, z2 = p2.Z;
    int64_t nx = ((y1 - y0) * (z2 - z1) - (y2 - y1) * (z1 - z0)) >> 8;
    int64_t ny = ((z1 - z0) * (x2 - x1) - (z2 - z1) * (x1 - x0)) >> 8;
    int64_t nz = ((x1 - x0) * (y2 - y1) - (x2 - x1) * (y1 - y0)) >> 8;
    int64_t cx = (x0 + x1 + x2) / 3, cy = (y0 + y1 + y2) / 3, cz = (z0 + z1 + z2) / 3;
    return nx * cx + ny * cy + nz * cz > 0;
}

// Stores the unclipped camera corners in the face's own order beside the possibly clipped screen
// points. ShadeLevel works from the former, so both halves of a split face get the same shade.
void ListTriangle(Scene& scene, const Face& face, int32_t k, int32_t id, const Point3& a,
                  const Point3& b, const Point3& c, int32_t depth, Point2 s0, Point2 s1,
                  Point2 s2) {
    ScreenPolygon* p = NextPolygon(scene);
    if (!p)
        return;
    *p = ScreenPolygon{a,           b,     c,         s0, s1, s2, face.Texture,
                       face.Mirror, depth, face.Kind, 0,  0,  id, k};
    ++scene.PolygonCount;
}

// Culls, clips against the near plane and lists one face as one or two triangles. The three vertex
// numbers must already be checked against the transformed count, as DrawModel does.
void DrawTriangleFace(Scene& scene, const Face& face, int32_t k, int32_t id) {
    const std::vector<Point3>& CameraVertices = scene.CameraVertices;
    const std::vector<Point2>& ScreenVertices = scene.ScreenVertices;
    const Point3& a = CameraVertices[face.V0];
    const Point3& b = CameraVertices[face.V1];
    const Point3& c = CameraVertices[face.V2];
    int32_t nearZ = scene.NearZ;
    // Past this test at least one corner is beyond the near plane, so the farthest one, v0 below,
    // has a valid projection.
    if (a.Z <= nearZ && b.Z <= nearZ && c.Z <= nearZ)
        return;
    if (face.TwoSided == 0 && FacesAway(a, b, c))
        return;
    // Sums over the corners, not averages: Z of 100, 200, 300 with Y of -10, -20, -30 gives 600 +
    // 60 = 660. Sprites multiply by 3 to sort on the same scale.
    int32_t depth = static_cast<int32_t>(std::abs(int64_t{a.Z} + b.Z + c.Z) +
                                         std::abs(int64_t{a.Y} + b.Y + c.Y));
    // The corners by depth, farthest first, as vertex numbers so that the
    // unclipped ones can take their projections from the vertex.
    uint16_t v0 = face.V0, v1 = face.V1, v2 = face.V2;
    auto z = [&](uint16_t v) { return CameraVertices[v].Z; };
    if (z(v1) > z(v0))
        std::swap(v0, v1);
    if (z(v2) > z(v0))
        std::swap(v0, v2);
    if (z(v2) > z(v1))
        std::swap(v1, v2);
    const Point3 &p0 = CameraVertices[v0], &p1 = CameraVertices[v1], &p2 = CameraVertices[v2];
    Point2 s0 = ScreenVertices[v0], s1, s2;
    bool split = false;
    Point3 q;
    // Only p0 is beyond the plane: what remains is one smaller triangle. A corner exactly on the
    // plane counts as behind it.
    if (p1.Z <= nearZ) {
        s1 = ProjectPoint(scene, ClipEdge(p0, p1, nearZ));
        s2 = ProjectPoint(scene, ClipEdge(p0, p2, nearZ));
    } else if (p2.Z <= nearZ) {
        // Two corners are beyond, so cutting off p2 leaves a four-sided shape, s0, s1, sq, s2. It
        // is listed as two triangles sharing the edge s1 to s2.
        s1 = ScreenVertices[v1];
        s2 = ProjectPoint(scene, ClipEdge(p0, p2, nearZ));
        q = ClipEdge(p1, p2, nearZ);
        split = true;
    } else {
        s1 = ScreenVertices[v1];
        s2 = ScreenVertices[v2];
    }
    if (!OnScreen(scene, s0, s1, s2))
        return;
    ListTriangle(scene, face, k, id, a, b, c, depth, s0, s1, s2);
    if (!split)
        return;
    Point2 sq = ProjectPoint(scene, q);
    if (OnScreen(scene, s2, s1, sq))
        ListTriangle(scene, face, k, id, a, b, c, depth, s2, s1, sq);
}

// The image of a directional sprite seen from the camera: the frames of its
// texture are spread round the turn, and the yaw counts in degrees here.
int32_t SpriteImage(const Scene& scene, const Face& face, int64_t anchorX, int64_t anchorZ,
                    int32_t yaw) {
    TextureAnimation anim =
        face.Texture < TextureSlots ? scene.Animations[face.Texture] : TextureAnimation{};
    int64_t first = anim.First;
    int64_t n = int64_t{anim.Last} - first + 1;
    if (n == 0)
        return anim.First; // a two-image range written backwards
    int64_t dx = anchorX - scene.CameraX, dz = anchorZ - scene.CameraZ;
    // The differences are formed in 64 bits and then clamped to the 32 bits HeadingDegrees is
    // given.
    int32_t e = HeadingDegrees(static_cast<int32_t>(std::clamp<int64_t>(dx, INT32_MIN, INT32_MAX)),
                               static_cast<int32_t>(std::clamp<int64_t>(dz, INT32_MIN, INT32_MAX)));
    // With images 10 to 17, e 90 and yaw 0 this is 20 + 90 = 110, and 110 * 8 / 360 = 2 picks
    // image 12. The remainder keeps its sign, so a negative angle is lifted by 360; below 360 the
    // result stays within the range.
    int64_t angle = ((160 / n) + e - yaw) % 360;
    if (angle < 0)
        angle += 360;
    return static_cast<int32_t>(first + (angle * n) / 360);
}

// Here V0 is the anchor vertex, while V1 and V2 are the sprite's width and height in camera units,
// not vertex numbers. All corners share the anchor's Z, so one projected point and scaled offsets
// give the rest.
void DrawSpriteFace(Scene& scene, const Face& face, int32_t k, int32_t id, int64_t anchorX,
                    int64_t anchorZ, int32_t yaw) {
    const Point3& p = scene.CameraVertices[face.V0];
    // The second test keeps the divisions by Z below valid even if NearZ were negative.
    if (p.Z <= scene.NearZ || p.Z <= 0)
        return;
    int32_t W = face.V1, H = face.V2;
    double cR = scene.CosRoll, sR = scene.SinRoll;
    int32_t a = RoundInt(W * cR), b = RoundInt(W * sR), c = RoundInt(H * cR), d = RoundInt(H * sR);
    // Moves from the anchor to a corner so that the sprite is centred on it: without roll, a 40 by
    // 60 sprite at (100, 50) starts at (80, 20).
    int32_t X = p.X - (a - b) / 2, Y = p.Y - (c + d) / 2, Z = p.Z;
    Point2 s = ProjectPoint(scene, {X, Y, Z});
    int32_t w = static_cast<int32_t>((int64_t{scene.FocalX} * W) / Z);
    // Negative because screen Y falls as camera Y rises.
    int32_t h = static_cast<int32_t>((-(int64_t{scene.FocalY} * H)) / Z);
    int32_t a2 = RoundInt(w * cR), b2 = RoundInt(w * sR), c2 = RoundInt(h * cR),
            d2 = RoundInt(h * sR);
    int32_t image = SpriteImage(scene, face, anchorX, anchorZ, yaw);
    int32_t depth = 3 * (Z + Y);
    // The texture field gets a finished image number here, not an animation slot; PolygonImage
    // tells the two apart by the Sprite flag.
    auto list = [&](Point3 A, Point3 B, Point3 C, Point2 s0, Point2 s1, Point2 s2, int32_t mirror) {
        ScreenPolygon* poly = NextPolygon(scene);
        if (!poly)
            return;
        *poly = ScreenPolygon{A, B, C, s0, s1, s2, image, mirror, depth, 1, 1, 0, id, k};
        ++scene.PolygonCount;
    };
    Point2 left{s.X - b2, s.Y + c2}, right{s.X + a2, s.Y + d2};
    list({X + a, Y + d, Z}, {X, Y, Z}, {X - b, Y + c, Z}, left, s, right, 1);
    list({X - b, Y + c, Z}, {X + a - d, Y + c + b, Z}, {X + a, Y + d, Z}, left,
         {s.X + a2 + d2, s.Y + c2 - b2}, right, 0);
}

} // namespace

// Sedgewick's partition with the pivot at the end.
void SortDepthKeys(SortKey* key, int32_t lo, int32_t hi) {
    while (lo < hi) {
        int32_t pivot = key[hi].Depth;
        int32_t i = lo - 1, j = hi;
        do {
            // Both scans stop on equal depths, which are then swapped; this is how equal keys
            // change their order.
            do
                ++i;
            while (key[i].Depth > pivot && i < hi);
            do
                --j;
            while (key[j].Depth < pivot && j > lo);
            std::swap(key[i], key[j]);
        } while (i < j);
        // The loop's last swap came after the scans had met, so it is undone here while the pivot
        // goes to its final place i. Depths 1, 3, 2 leave the loop as 1, 3, 2 with i 1 and j 0,
        // and end as 3, 2, 1.
        SortKey old = key[j];
        key[j] = key[i];
        key[i] = key[hi];
        key[hi] = old;
        // The smaller side first, the larger by looping: same order, bounded
        // stack depth on already sorted lists.
        if (i - lo < hi - i) {
            SortDepthKeys(key, lo, i - 1);
            lo = i + 1;
        } else {
            SortDepthKeys(key, i + 1, hi);
            hi = i - 1;
        }
    }
}

namespace {

// Null for a number out of range as well as for an empty slot.
const uint8_t* ImageAt(const Scene& scene, int64_t number) {
    if (number < 0 || number >= int64_t(scene.Textures.size()))
        return nullptr;
    const auto& image = scene.Textures[size_t(number)];
    return image ? image->data() : nullptr;
}

// A sprite's texture is looked up directly; other polygons go through their animation's current
// image. Null means there is no image, and it is passed on to Prepare.
const uint8_t* PolygonImage(const Scene& scene, const ScreenPolygon& p) {
    if (p.Kind >= 3)
        return nullptr;
    if (p.Sprite)
        return ImageAt(scene, p.Texture);
    if (p.Texture < 0 || p.Texture >= int32_t(scene.Animations.size()))
        return nullptr;
    return ImageAt(scene, scene.Animations[size_t(p.Texture)].Current);
}

// The scene's shaded images, made at its first textured frame.
ShadedImages& ShadingOf(Scene& scene) {
    if (!scene.Shading)
        scene.Shading = std::make_shared<ShadedImages>();
    return *scene.Shading;
}

// The sorted list far to near: on this thread, or handed to the workers
// as a batch that carries everything they read.
void DrawSortedList(Scene& scene, FrameBuffer& fb, int32_t last, FrameDrawing* into) {
    ShadedImages& shading = ShadingOf(scene);
    if (DrawingQueues()) {
        DrawInto(fb, into, [&](FrameDrawing& drawing) {
            std::shared_ptr<PolygonBatch> batch = drawing.StartBatch();
            if (!MakeRasterTarget(scene, fb, batch->Target))
                return;
            // The batch takes its tables first, since Begin and Prepare below are given the
            // batch's, not the scene's.
            batch->Shades = scene.ShadeTables;
            shading.Begin(batch->Shades);
            batch->Polygons.reserve(size_t(last) + 1);
            for (int32_t k = 0; k <= last; ++k) {
                // Sorting moved only the keys, so the polygon is found through the key's index.
                const ScreenPolygon& p = scene.Polygons[size_t(scene.SortKeys[size_t(k)].Index)];
                batch->Polygons.push_back(
                    shading.Prepare(p, PolygonImage(scene, p), batch->Shades, batch->Kept));
            }
            drawing.Polygons(std::move(batch), fb);
        });
        return;
    }
    RasterTarget target;
    if (!MakeRasterTarget(scene, fb, target))
        return;
    shading.Begin(scene.ShadeTables);
    ShadedImages::Keep kept;
    // Nearer polygons come later and paint over farther ones; `last` is an index, so it is
    // included.
    for (int32_t k = 0; k <= last; ++k) {
        const ScreenPolygon& p = scene.Polygons[size_t(scene.SortKeys[size_t(k)].Index)];
        DrawRasterPolygon(shading.Prepare(p, PolygonImage(scene, p), scene.ShadeTables, kept),
                          target, RowBand{});
    }
}

} // namespace

// Takes world coordinates, which RenderScene converts. LastLight is an index, -1 for none, and
// lights beyond MaxLights are dropped silently.
void AddLight(int32_t x, int32_t y, int32_t z, int32_t range, Scene& scene) {
    if (scene.LastLight >= MaxLights - 1)
        return;
    scene.Lights[size_t(++scene.LastLight)] = {x, y, z, range};
}

void DrawModel(const Model3D& model, int32_t x, int32_t y, int32_t z, int32_t yaw, int32_t roll,
               int32_t pitch, int32_t id, Scene& scene) {
    if (scene.PolygonCount < 0)
        return; // no frame open since SetViewport or RenderScene
    // The shortest coordinate array limits the count, so a model claiming more vertices than it
    // holds is not read past its end.
    size_t vertices =
        std::min({size_t(model.LastVertex) + 1, model.Xs.size(), model.Ys.size(), model.Zs.size()});
    size_t faces = std::min(size_t(model.LastFace) + 1, model.Faces.size());
    TransformVertices(model, vertices, x, y, z, yaw, roll, pitch, scene);
    for (size_t k = 0; k < faces; ++k) {
        const Face& face = model.Faces[k];
        if (face.V0 >= vertices)
            continue;
        // Only V0 is a vertex number in this kind; checking V1 and V2 would wrongly drop large
        // sprites.
        if (face.Kind == 2) {
            DrawSpriteFace(scene, face, int32_t(k), id, int64_t{model.Xs[face.V0]} + x,
                           int64_t{model.Zs[face.V0]} + z, yaw);
        } else if (face.V1 < vertices && face.V2 < vertices) {
            DrawTriangleFace(scene, face, int32_t(k), id);
        }
    }
}

// The lighting sums squares and products of camera-space differences, which
// for a model the loader accepts with vertices far apart exceed 64 bits; they
// are formed in 128 bits, which gives every real scene the same values as
// before, only rounded to double where a square root needs it.
int32_t ShadeLevel(const Scene& scene, const ScreenPolygon& polygon) {
    using Wide = __int128;
    // The result runs from 0 to 31, the index range of the shade tables; without lights it is 0.
    if (scene.LastLight < 0)
        return 0;
    Wide ax = polygon.A.X, ay = polygon.A.Y, az = polygon.A.Z;
    Wide bx = polygon.B.X, by = polygon.B.Y, bz = polygon.B.Z;
    Wide cx = polygon.C.X, cy = polygon.C.Y, cz = polygon.C.Z;
    Wide gx = (ax + bx + cx) / 3, gy = (ay + by + cy) / 3, gz = (az + bz + cz) / 3;
    // This cross product points opposite to the one in FacesAway, which is why `facing` below
    // negates the dot product.
    Wide nx = ((cy - ay) * (bz - az) - (by - ay) * (cz - az)) / 1024;
    Wide ny = ((cz - az) * (bx - ax) - (bz - az) * (cx - ax)) / 1024;
    Wide nz = ((cx - ax) * (by - ay) - (bx - ax) * (cy - ay)) / 1024;
    auto root = [](Wide squares) {
        return static_cast<Wide>(std::nearbyint(std::sqrt(static_cast<double>(squares))));
    };
    const Wide length = root(nx * nx + ny * ny + nz * nz);
    int64_t sum = 0;
    for (int32_t i = 0; i <= scene.LastLight && i < MaxLights; ++i) {
        const Light& light = scene.Lights[size_t(i)];
        Wide dx = light.X - gx, dy = light.Y - gy, dz = light.Z - gz;
        const Wide dist = root(dx * dx + dy * dy + dz * dz);
        // At least 1, to keep the division below valid. At distance 100 and range 400 nearness is
        // 255 - 63 = 192; from the range outwards it is 0.
        const Wide range = std::max<int32_t>(light.Range, 1);
        const Wide nearness = 255 - std::min<Wide>(255, dist * 255 / range);
        // The added ones avoid a division by zero for a triangle without area or a light at its
        // centre.
        Wide facing = -(nx * dx + ny * dy + nz * dz) * 256 / ((length + 1) * (dist + 1));
        facing = std::clamp<Wide>(facing, 0, 255);
        // Nearness counts fully and facing by a third. Nearness 192 with facing 0 gives 192 * 32 /
        // 256 = level 24; a light out of range can still add up to 85 by facing.
        sum += static_cast<int64_t>((3 * nearness + facing) / 3);
    }
    return static_cast<int32_t>((std::min<int64_t>(sum, 255) * 32) / 256);
}

namespace {
void RenderSceneInto(Scene& scene, FrameBuffer& fb, FrameDrawing* into) {
    // Turns the count into the index of the last polygon; an empty list gives -1 and nothing is
    // drawn.
    scene.PolygonCount -= 1;
    if (scene.PolygonCount < 0)
        return;
    int32_t last = std::min(scene.PolygonCount, scene.PolygonCapacity - 1);
    // Polygon corners are in camera space, so the lights must be moved there before shading. This
    // overwrites their positions and must happen only once per frame.
    for (int32_t i = 0; i <= scene.LastLight && i < MaxLights; ++i) {
        Light& light = scene.Lights[size_t(i)];
        Point3 p = ToCameraSpace(scene, light.X, light.Y, light.Z);
        light.X = p.X, light.Y = p.Y, light.Z = p.Z;
    }
    for (int32_t i = 0; i <= last; ++i) {
        ScreenPolygon& p = scene.Polygons[size_t(i)];
        p.Shade = ShadeLevel(scene, p);
        scene.SortKeys[size_t(i)] = {i, p.Depth};
    }
    SortDepthKeys(scene.SortKeys.data(), 0, last);
    DrawSortedList(scene, fb, last, into);
    // The stored positions now belong to this frame's camera, so the next frame has to add its
    // lights again.
    scene.LastLight = -1;
}
} // namespace

void RenderScene(Scene& scene, FrameBuffer& fb) {
    RenderSceneInto(scene, fb, nullptr);
}

// The caller's drawing matters only when drawing is queued; on the direct path it goes unused.
void RenderScene(Scene& scene, FrameBuffer& fb, FrameDrawing& drawing) {
    RenderSceneInto(scene, fb, &drawing);
}
