/*
 * Draws one scene, built in code from textures, shade tables and small meshes, and checks the
 * bytes of the finished frame. The textures and shade tables go into a Scene first;
 * RenderTestScene then sets camera, lights and models and renders into a FrameBuffer. The tests
 * compare that frame with a stored hash, with frames drawn by 2, 4 and 8 threads, and, polygon by
 * polygon, along three sample paths. The thread count is state shared between the tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/frame_buffer.h"
#include "engine/raster.h"
#include "engine/raster_threads.h"
#include "headless/fnv1a.h"

namespace {

// A fixed scene built here, so that any change in what the renderer draws,
// down to one pixel, shows as a new hash: textured ground with hills, flat
// and rotated boxes, a see-through textured pyramid, a sprite, a face cut by
// the near plane, two lights and a rolled, pitched camera.
struct MeshBuilder {
    Model3D model;
    Point3 centre;
    // Vertices are not shared: each triangle adds three of its own. The index must fit 16 bits, so
    // a mesh holds at most 65536.
    uint16_t Vertex(Point3 p) {
        model.Xs.push_back(p.X);
        model.Ys.push_back(p.Y);
        model.Zs.push_back(p.Z);
        return uint16_t(model.Xs.size() - 1);
    }
    // Winds the triangle so that it faces away from the centre (or towards
    // it, for a mesh seen from inside).
    void Triangle(Point3 a, Point3 b, Point3 c, Face look, bool inward = false) {
        // The normal is the cross product of two edges, and its sign is tested against the
        // direction from the centre to the triangle's middle. A ground square gives about 256 *
        // 256 = 65536; times the 100000 down to Ground's centre that is 6.5 billion, too much for
        // 32 bits.
        int64_t ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z;
        int64_t vx = c.X - b.X, vy = c.Y - b.Y, vz = c.Z - b.Z;
        int64_t nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        int64_t tx = (a.X + b.X + c.X) / 3 - centre.X, ty = (a.Y + b.Y + c.Y) / 3 - centre.Y,
                tz = (a.Z + b.Z + c.Z) / 3 - centre.Z;
        bool outward = nx * tx + ny * ty + nz * tz >= 0;
        // Swapping two corners reverses the normal. A zero product counts as outward, so such a
        // triangle keeps its order unless inward is asked for.
        if (outward == inward)
            std::swap(b, c);
        look.V0 = Vertex(a);
        look.V1 = Vertex(b);
        look.V2 = Vertex(c);
        model.Faces.push_back(look);
    }
    Model3D Done() {
        // Both are the last index, not a count. At least one triangle must have been added, since
        // an empty mesh would wrap 0 - 1 round to 65535.
        model.LastVertex = uint16_t(model.Xs.size() - 1);
        model.LastFace = uint16_t(model.Faces.size() - 1);
        return model;
    }
};

Face Look(uint16_t texture, uint16_t kind, uint16_t mirror = 0) {
    return Face{0, 0, 0, texture, mirror, 0, kind};
}

Model3D Box(int32_t size, uint16_t colour) {
    MeshBuilder m;
    int32_t h = size / 2;
    Point3 c[8];
    // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. With size 200, corner
    // 5 is (100, 0, 100). The box stands on y = 0.
    for (int i = 0; i < 8; ++i)
        c[i] = {i & 1 ? h : -h, i & 2 ? size : 0, i & 4 ? h : -h};
    m.centre = {0, h, 0};
    int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    // Corners are listed round the rim of each side, so 0-1-2 and 0-2-3 split it along a diagonal.
    // Their direction does not matter, as Triangle turns them.
    for (int f = 0; f < 6; ++f) {
        Face look = Look(uint16_t(colour + f), 3);
        m.Triangle(c[quads[f][0]], c[quads[f][1]], c[quads[f][2]], look);
        m.Triangle(c[quads[f][0]], c[quads[f][2]], c[quads[f][3]], look);
    }
    return m.Done();
}

Model3D Pyramid(int32_t size, uint16_t texture) {
    MeshBuilder m;
    int32_t h = size / 2;
    Point3 apex{0, size, 0}, base[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    m.centre = {0, size / 3, 0};
    for (int i = 0; i < 4; ++i)
        m.Triangle(base[i], base[(i + 1) % 4], apex, Look(texture, 1, i & 1));
    m.Triangle(base[0], base[1], base[2], Look(7, 3));
    m.Triangle(base[0], base[2], base[3], Look(7, 3));
    return m.Done();
}

// Depends on the corner alone, so neighbouring ground triangles meet without gaps and models can
// be placed by the same heights. Height(1, 2) is (37 + 182) % 4 = 3 steps of 40, or 120; the
// corner (3, 3) is a peak of 300.
int32_t Height(int x, int z) {
    return ((x * 37 + z * 91) % 4) * 40 + (x == 3 && z == 3 ? 300 : 0);
}

Model3D Ground(int squares) {
    MeshBuilder m;
    m.centre = {0, -100000, 0}; // below: every face turns up
    for (int x = 0; x < squares; ++x)
        for (int z = 0; z < squares; ++z) {
            auto p = [&](int i, int j) { return Point3{256 * i, Height(i, j), 256 * j}; };
            Face look = Look(uint16_t(1 + (x + z) % 2), 0, uint16_t(x % 2));
            m.Triangle(p(x, z), p(x, z + 1), p(x + 1, z + 1), look);
            m.Triangle(p(x, z), p(x + 1, z + 1), p(x + 1, z), look);
        }
    return m.Done();
}

// A strip of floor from in front of the eye to behind it: the near plane
// cuts both its triangles.
Model3D Strip() {
    Model3D m;
    m.Xs = {600, 800, 800, 600};
    m.Ys = {560, 560, 560, 560};
    m.Zs = {-700, -700, -150, -150};
    m.Faces = {Face{0, 1, 2, 4, 0, 1, 0}, Face{0, 2, 3, 4, 1, 1, 0}};
    m.LastVertex = 3;
    m.LastFace = 1;
    return m;
}

Model3D Sprite() {
    Model3D m;
    m.Xs = {0};
    m.Ys = {150};
    m.Zs = {0};
    // With a single vertex, 180 and 300 cannot be vertex numbers: a face of kind 2 uses these two
    // fields otherwise.
    m.Faces = {Face{0, 180, 300, 3, 0, 0, 2}};
    return m;
}

void LoadTestTextures(Scene& scene) {
    auto image = [&](int n) -> TextureImage& {
        scene.Textures[size_t(n)] = std::make_unique<TextureImage>();
        return *scene.Textures[size_t(n)];
    };
    TextureImage &checker = image(1), &gradient = image(2), &disc = image(3);
    for (int v = 0; v < 128; ++v)
        for (int u = 0; u < 128; ++u) {
            size_t at = size_t(v) * 128 + size_t(u);
            checker[at] = ((u / 16 + v / 16) % 2) ? 200 : 90;
            // Runs from 1 to 255 and never gives 0, so the blocks cleared below are the only
            // holes.
            gradient[at] = uint8_t(1 + (u + v) * 254 / 254);
            if ((u / 8 + v / 8) % 5 == 0)
                gradient[at] = 0; // holes for kind 1
            int du = u - 64, dv = v - 64;
            // Inside the radius dv stays within -59 to 59, so the disc has values from 91 to 209
            // and 0 marks only what lies outside.
            disc[at] = du * du + dv * dv < 60 * 60 ? uint8_t(150 + dv) : 0;
        }
    for (int t = 1; t <= 3; ++t)
        scene.Animations[size_t(t)] = {t, t, t};
    scene.Animations[4] = {1, 1, 1};
}

void BuildTestShadeTables(Scene& scene) {
    // Colour 0 stays 0 and no other colour becomes 0, so shading neither fills holes nor makes new
    // ones. Colour 200 goes to 1 + 200 / 33 = 7 at level 0 and to 1 + 6400 / 33 = 194 at level 31;
    // the highest result is 248.
    for (int l = 0; l < 32; ++l)
        for (int c = 0; c < 256; ++c)
            scene.ShadeTables[size_t(l)][size_t(c)] = c == 0 ? 0 : uint8_t(1 + (c * (l + 1)) / 33);
}

void RenderTestScene(Scene& scene, FrameBuffer& fb) {
    SetRenderResolution(320, 240,
                        DisplayPalette); // the rays' precision once the game has a picture size
    // The scale follows the frame, so the view stays the same: 128 both ways at 320 x 240, 256 at
    // 640 x 480, but 512 by 546 at 1280 x 1024, which is not 4:3.
    SetViewport(scene, fb.Width / 2, fb.Height / 2, fb.Width * 128 / 320, fb.Height * 128 / 240, 16,
                10, 5, 10000);
    ClearFrameBuffer(0, fb);
    SetCamera(700, 700, -400, 900, -2300, 350, scene);
    AddLight(700, 700, -400, 3000, scene);
    AddLight(1400, 400, 900, 600, scene);
    DrawModel(Ground(7), 0, 0, 0, 0, 0, 0, 1, scene);
    Model3D box = Box(200, 20), pyramid = Pyramid(300, 2), sprite = Sprite();
    DrawModel(box, 384, Height(1, 2) + 30, 640, 0, 0, 0, 2, scene);
    DrawModel(box, 1152, 200, 1152, 3000, 400, 800, 3, scene);
    DrawModel(pyramid, 1408, Height(5, 1), 384, 1500, 0, 0, 4, scene);
    DrawModel(sprite, 640, Height(2, 4), 1152, 0, 0, 0, 5, scene);
    DrawModel(Strip(), 0, 0, 0, 0, 0, 0, -1, scene);
    RenderScene(scene, fb);
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    return ::Fnv1a(bytes.data(), bytes.size());
}

// Set VANTOR_GOLDEN_PGM to a path to look at the picture (grey levels).
void WriteGrey(const FrameBuffer& fb, const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return;
    std::fprintf(f, "P5\n%d %d\n255\n", fb.Width, fb.Height);
    // PGM stores the top row first, while row 0 of the buffer is the bottom one.
    for (int y = fb.Height - 1; y >= 0; --y)
        std::fwrite(fb.Pixels().data() + size_t(y) * size_t(fb.Width), 1, size_t(fb.Width), f);
    std::fclose(f);
}

TEST(RenderGolden, FixedSceneAt320x240) {
    auto scene = std::make_unique<Scene>();
    LoadTestTextures(*scene);
    BuildTestShadeTables(*scene);
    FrameBuffer fb;
    fb.Width = 320;
    fb.Height = 240;
    fb.Pixels().assign(320 * 240, 0);
    RenderTestScene(*scene, fb);
    if (const char* path = std::getenv("VANTOR_GOLDEN_PGM"))
        WriteGrey(fb, path);
    // The picture has content: many polygons listed, a good part of the frame written.
    EXPECT_GT(scene->PolygonCount, 100);
    size_t written = 0;
    for (uint8_t p : fb.Pixels())
        written += p != 0;
    EXPECT_GT(written, fb.Pixels().size() / 3);
    // The same hash stands in the thread test below; a wanted change in drawing means renewing
    // both.
    EXPECT_EQ(Fnv1a(fb.Pixels()), 0xa369b2604a4559d6ull) << std::hex << Fnv1a(fb.Pixels());

    // Drawing the same frame again gives the same bytes.
    std::vector<uint8_t> first = fb.Pixels();
    RenderTestScene(*scene, fb);
    EXPECT_EQ(fb.Pixels(), first);
}

const int Sizes[6][2] = {{160, 120}, {320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};

FrameBuffer Frame(int w, int h) {
    FrameBuffer fb;
    fb.Width = w;
    fb.Height = h;
    fb.Pixels().assign(size_t(w) * size_t(h), 0);
    return fb;
}

// The fixed scene, then lines across it and a picture blitted over a
// corner, all inside one deferred frame as the paint routine draws.
std::vector<uint8_t> DrawMixedFrame(Scene& scene, int w, int h) {
    FrameBuffer fb = Frame(w, h), picture = Frame(64, 48);
    for (size_t i = 0; i < picture.Pixels().size(); ++i)
        picture.Pixels()[i] = uint8_t(i % 7 ? i % 251 : 0);
    {
        // The braces end the deferred frame before its pixels are copied out below.
        FrameDrawing frame;
        frame.Open(fb);
        RenderTestScene(scene, fb);
        for (int k = 0; k < 40; ++k)
            DrawLine(k * 37 % w, 0, w - 1 - k * 11 % w, h - 1, uint8_t(k + 1), fb);
        PlotPixel(w / 2, h / 3, 250, fb);
        BlitScaled(picture, -10, h / 2, w / 3, h / 2 + 30, fb, true, scene.ShadeTables[20].data());
    }
    return fb.Pixels();
}

TEST(RenderGolden, EveryThreadCountDrawsTheSameBytesAtEverySize) {
    auto scene = std::make_unique<Scene>();
    LoadTestTextures(*scene);
    BuildTestShadeTables(*scene);
    for (auto [w, h] : Sizes) {
        // The loop below leaves the count at 8, so the single-thread reference needs it set back
        // for each size.
        SetRenderThreads(1);
        FrameBuffer one = Frame(w, h);
        RenderTestScene(*scene, one);
        if (w == 320) {
            EXPECT_EQ(Fnv1a(one.Pixels()), 0xa369b2604a4559d6ull);
        }
        std::vector<uint8_t> mixed = DrawMixedFrame(*scene, w, h);
        for (int threads : {2, 4, 8}) {
            SetRenderThreads(threads);
            ASSERT_EQ(RenderThreads(), threads);
            FrameBuffer many = Frame(w, h);
            RenderTestScene(*scene, many);
            EXPECT_TRUE(many.Pixels() == one.Pixels()) << w << " x " << h << ", " << threads;
            EXPECT_TRUE(DrawMixedFrame(*scene, w, h) == mixed)
                << "deferred, " << w << " x " << h << ", " << threads;
        }
    }
    // Tests that follow must not inherit 8 threads.
    SetRenderThreads(1);
}

TEST(RenderGolden, BothSamplePathsAgreeOnEveryPolygonOfTheScene) {
    auto scene = std::make_unique<Scene>();
    LoadTestTextures(*scene);
    BuildTestShadeTables(*scene);
    for (auto [w, h] : Sizes) {
        FrameBuffer fb = Frame(w, h);
        std::vector<DrawCommand> drawing = RecordDrawing([&] { RenderTestScene(*scene, fb); });
        int textured = 0, lean = 0;
        for (const DrawCommand& c : drawing) {
            if (c.What != DrawCommand::Kind::Polygons)
                continue;
            for (const RasterPolygon& p : c.Batch->Polygons) {
                SamplePathCheck check = CompareSamplePaths(p.Poly, c.Batch->Target);
                EXPECT_EQ(check.Differing, 0) << w << " x " << h;
                textured += p.Image != nullptr;
                lean += check.Lean;
                // And whole polygons drawn either way, over a busy background.
                FrameBuffer fast = Frame(w, h), general = Frame(w, h), paired = Frame(w, h);
                // 13 is odd, so the background walks through all 256 values before repeating, and
                // a pixel wrongly written or left out is likely to show.
                for (size_t i = 0; i < fast.Pixels().size(); ++i)
                    fast.Pixels()[i] = general.Pixels()[i] = paired.Pixels()[i] = uint8_t(i * 13);
                RasterTarget a = c.Batch->Target, b = a, pairs = a;
                a.Pixels = fast.Pixels().data();
                b.Pixels = general.Pixels().data();
                pairs.Pixels = paired.Pixels().data();
                DrawRasterPolygon(p, a, RowBand{}, SamplePath::Fastest);
                DrawRasterPolygon(p, b, RowBand{}, SamplePath::General);
                DrawRasterPolygon(p, pairs, RowBand{}, SamplePath::Pairs);
                ASSERT_TRUE(fast.Pixels() == general.Pixels()) << w << " x " << h;
                ASSERT_TRUE(paired.Pixels() == general.Pixels()) << w << " x " << h;
            }
        }
        // Nearly every polygon of a game-like scene takes the lean path.
        EXPECT_GT(textured, 50);
        // At least nine tenths, in whole numbers: 90 of 100 passes and 89 fails. The check above
        // keeps 0 of 0 from passing.
        EXPECT_GE(lean * 10, textured * 9) << lean << " of " << textured;
    }
}

} // namespace
