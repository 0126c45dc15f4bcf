// The renderer on a representative game view: the sky pass and a 31 x 31
// landscape of rolling hills with about 150 objects, at the six render
// resolutions, textured and flat; then its parts alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/draw.h"
#include "engine/frame_buffer.h"

namespace {

// Collects triangles into a model, giving each triangle three vertices of its own. Set centre and
// inward before the first Triangle call, since the winding is decided there.
struct MeshBuilder {
    Model3D model;
    Point3 centre;
    bool inward = false;
    // Indices are 16 bits wide, so a mesh must stay within 65536 vertices.
    uint16_t Vertex(Point3 p) {
        model.Xs.push_back(p.X);
        model.Ys.push_back(p.Y);
        model.Zs.push_back(p.Z);
        return uint16_t(model.Xs.size() - 1);
    }
    // Winds each triangle to face away from the centre (towards it when the
    // mesh is seen from inside).
    void Triangle(Point3 a, Point3 b, Point3 c, Face look) {
        // The normal is the cross product of edges ab and bc. It needs 64 bits: on the sky dome
        // the edges are near 4700 and the radius is 12000, so the sum below reaches about 2.6e11.
        int64_t ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z;
        int64_t vx = c.X - b.X, vy = c.Y - b.Y, vz = c.Z - b.Z;
        int64_t nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        // The direction from the mesh centre to the middle of the triangle, to compare with the
        // normal.
        int64_t tx = (a.X + b.X + c.X) / 3 - centre.X, ty = (a.Y + b.Y + c.Y) / 3 - centre.Y,
                tz = (a.Z + b.Z + c.Z) / 3 - centre.Z;
        // A dot product of zero or more means the normal points outwards. For a solid (inward
        // false) a value of -5 gives false == false, so b and c swap and the normal turns round;
        // +5 leaves them alone. For the dome it is the other way about.
        if ((nx * tx + ny * ty + nz * tz >= 0) == inward)
            std::swap(b, c);
        look.V0 = Vertex(a);
        look.V1 = Vertex(b);
        look.V2 = Vertex(c);
        model.Faces.push_back(look);
    }
    // The model stores last indices, not counts: 12 triangles give LastVertex 35 and LastFace 11.
    // With no triangle at all both would wrap to 65535.
    Model3D Done() {
        model.LastVertex = uint16_t(model.Xs.size() - 1);
        model.LastFace = uint16_t(model.Faces.size() - 1);
        return model;
    }
};

// A flat face carries its colour where a textured one carries its texture number, and drops the
// mirror value. The three vertex indices stay 0 until the caller fills them in.
Face Look(bool textured, uint16_t texture, uint16_t colour, uint16_t mirror = 0) {
    return textured ? Face{0, 0, 0, texture, mirror, 0, 0} : Face{0, 0, 0, colour, 0, 0, 3};
}

Model3D Box(int32_t width, int32_t height, bool textured, uint16_t texture, uint16_t colour) {
    MeshBuilder m;
    int32_t h = width / 2;
    Point3 c[8];
    // The bits of i choose the corner: bit 0 the x side, bit 1 top or bottom, bit 2 the z side.
    // Corner 5 (binary 101) is {h, 0, h}.
    for (int i = 0; i < 8; ++i)
        c[i] = {i & 1 ? h : -h, i & 2 ? height : 0, i & 4 ? h : -h};
    m.centre = {0, height / 2, 0};
    // Each row goes round one side of the box, so corners 0-1-2 and 0-2-3 split it along a
    // diagonal. The direction of travel does not matter, because Triangle fixes the winding.
    int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (int f = 0; f < 6; ++f) {
        Face look = Look(textured, texture, uint16_t(colour + f));
        m.Triangle(c[quads[f][0]], c[quads[f][1]], c[quads[f][2]], look);
        m.Triangle(c[quads[f][0]], c[quads[f][2]], c[quads[f][3]], look);
    }
    return m.Done();
}

Model3D Pyramid(int32_t width, int32_t height, bool textured, uint16_t texture, uint16_t colour) {
    MeshBuilder m;
    int32_t h = width / 2;
    Point3 apex{0, height, 0}, base[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    // Any point inside the solid will do; a third of the way up lies behind all four sides and
    // above the base, so each face is wound outwards.
    m.centre = {0, height / 3, 0};
    for (int i = 0; i < 4; ++i)
        m.Triangle(base[i], base[(i + 1) % 4], apex,
                   Look(textured, texture, uint16_t(colour + i), uint16_t(i & 1)));
    // The base stays flat coloured even in the textured model.
    m.Triangle(base[0], base[1], base[2], Look(false, 0, colour));
    m.Triangle(base[0], base[2], base[3], Look(false, 0, colour));
    return m.Done();
}

Model3D SkyDome(bool textured) {
    MeshBuilder m;
    m.inward = true;
    constexpr int Around = 16, Up = 8;
    constexpr double R = 12000, Pi = 3.14159265358979;
    auto at = [&](int i, int j) {
        // A whole sphere: i goes once round, and j runs from -90 degrees at 0 to +90 degrees at 8.
        double a = 2 * Pi * i / Around, e = Pi * (double(j) / Up - 0.5);
        return Point3{int32_t(R * std::cos(e) * std::cos(a)), int32_t(R * std::sin(e)),
                      int32_t(R * std::cos(e) * std::sin(a))};
    };
    for (int i = 0; i < Around; ++i)
        for (int j = 0; j < Up; ++j) {
            Face look = Look(textured, 1, uint16_t(200 + j), uint16_t(i & 1));
            // At the poles a square shrinks to a triangle, because two of its corners meet. The
            // half that would have no area is left out in the bottom and top rows, which leaves 16
            // * 14 = 224 triangles.
            if (j > 0)
                m.Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1), look);
            if (j < Up - 1)
                m.Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), look);
        }
    return m.Done();
}

// Depends only on x and z, so the land, the eye and the objects agree on the ground height. A raw
// height of 300 is 2.34 steps, rounds to 2 and gives 256.
int32_t HillHeight(int x, int z) {
    double h = 700 * std::sin(x * 0.35) * std::cos(z * 0.27) + 400 * std::sin((x + z) * 0.18);
    return int32_t(std::lround(h / 128)) * 128; // whole steps, so that many squares are flat
}

// The terrain model as the game builds it: vertex 32z + x, two triangles a
// square, the second mirrored.
Model3D Landscape(bool textured) {
    Model3D m;
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x) {
            m.Xs.push_back(256 * x);
            m.Ys.push_back(HillHeight(x, z));
            m.Zs.push_back(256 * z);
        }
    for (int z = 0; z < 31; ++z)
        for (int x = 0; x < 31; ++x) {
            uint16_t v = uint16_t(32 * z + x);
            // Textures run from 100 to 110 and colours from 40 to 47. Square x = 1, z = 2 gets
            // texture 100 + 13 % 11 = 102. MakeScene must supply an image for each number used
            // here.
            uint16_t texture = uint16_t(100 + (x * 7 + z * 3) % 11),
                     colour = uint16_t(40 + (x + z) % 8);
            Face a = Look(textured, texture, colour, 0), b = Look(textured, texture, colour, 1);
            // Neighbouring squares share vertices, and the winding is set by hand. For x = 1, z =
            // 2, v is 65: the triangles are 65, 97, 98 and 98, 66, 65, which turn the same way and
            // share the diagonal.
            a.V0 = v, a.V1 = uint16_t(v + 32), a.V2 = uint16_t(v + 33);
            b.V0 = uint16_t(v + 33), b.V1 = uint16_t(v + 1), b.V2 = v;
            m.Faces.push_back(a);
            m.Faces.push_back(b);
        }
    m.LastVertex = uint16_t(m.Xs.size() - 1);
    m.LastFace = uint16_t(m.Faces.size() - 1);
    return m;
}

struct Placed {
    const Model3D* model;
    int32_t x, y, z, yaw;
};

// The placed objects point at the block, tree and robot models inside this same view, so it must
// stay where it was built: a copy would still point into the first one.
struct GameView {
    bool textured;
    Model3D sky, land, block, tree, robot;
    std::vector<Placed> objects;
    // The eye stands in the middle of square (4, 3), squares being 256 wide; its height follows in
    // the constructor.
    int32_t eyeX = 256 * 4 + 128, eyeY = 0, eyeZ = 256 * 3 + 128;
    int32_t heading = 5000, pitch = -1200;

    explicit GameView(bool t)
        : textured(t), sky(SkyDome(t)), land(Landscape(t)), block(Box(256, 256, t, 120, 60)),
          tree(Pyramid(200, 256, t, 121, 80)), robot(Box(160, 256, t, 122, 100)) {
        eyeY = HillHeight(4, 3) + 250;
        // A fixed seed gives the same objects at every resolution and in both looks, so the
        // timings compare. The layout depends on the order of the next() calls: one more call
        // moves everything placed after it.
        uint32_t seed = 12345;
        // The state wraps at 32 bits, and each call hands out 15 of its upper bits, 0 to 32767.
        auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        for (int i = 0; i < 150; ++i) {
            int x = int(next() % 31), z = int(next() % 31);
            int32_t g = HillHeight(x, z);
            const Model3D* kinds[3] = {&block, &tree, &robot};
            const Model3D* model = kinds[i % 3];
            // Only blocks stack, one to three high, each 256 above the last. The 150 placings are
            // 50 of each kind, so the number of models drawn is larger.
            int stack = model == &block ? int(next() % 3) : 0;
            for (int k = 0; k <= stack; ++k)
                objects.push_back({model, 256 * x + 128, g + 256 * k, 256 * z + 128,
                                   model == &robot ? int32_t(next() * 2) : 0});
        }
    }

    // The camera sits at the origin, the centre of the dome, so the sky turns with the heading and
    // pitch but does not shift with the eye.
    void SkyPass(Scene& scene) const {
        SetCamera(0, 0, 0, heading, pitch, 0, scene);
        AddLight(0, 0, 0, 3001, scene);
        DrawModel(sky, 0, 0, 0, 0, 0, 0, 1, scene);
    }
    void LandPass(Scene& scene) const {
        SetCamera(eyeX, eyeY, eyeZ, heading, pitch, 0, scene);
        AddLight(eyeX, eyeY, eyeZ, 6001, scene);
        DrawModel(land, 0, 0, 0, 0, 0, 0, 1, scene);
        for (const Placed& o : objects)
            DrawModel(*o.model, o.x, o.y, o.z, o.yaw, 0, 0, 2, scene);
    }
};

const int Resolutions[6][2] = {{160, 120}, {320, 240},  {640, 480},
                               {800, 600}, {1024, 768}, {1280, 1024}};

std::unique_ptr<Scene> MakeScene(int w, int h) {
    auto scene = std::make_unique<Scene>();
    SetRenderResolution(w, h, DisplayPalette); // the shift every size draws with
    // The focal lengths scale with width and height separately, from 128 at 320 x 240. At 1280 x
    // 1024 they come to 512 and 546.
    SetViewport(*scene, w / 2, h / 2, w * 128 / 320, h * 128 / 240, 16, 10, 5, 10000);
    // The numbers the models use: 1 for the sky, 100 to 110 for the land, 120 to 122 for the
    // objects. A new texture number in a model has to be added here.
    for (int n : {1, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 120, 121, 122}) {
        scene->Textures[size_t(n)] = std::make_unique<TextureImage>();
        for (int v = 0; v < 128; ++v)
            for (int u = 0; u < 128; ++u)
                (*scene->Textures[size_t(n)])[size_t(v) * 128 + size_t(u)] =
                    uint8_t(1 + (((u / 8) ^ (v / 8)) * 13 + n) % 250);
        // Each animation shows its own image, so the lookup in ImageOf leads back to n.
        scene->Animations[size_t(n)] = {n, n, n};
    }
    for (int l = 0; l < 32; ++l)
        for (int c = 0; c < 256; ++c)
            scene->ShadeTables[size_t(l)][size_t(c)] = c == 0 ? 0 : uint8_t(1 + c * (l + 1) / 33);
    return scene;
}

FrameBuffer MakeFrame(int w, int h) {
    FrameBuffer fb;
    fb.Width = w;
    fb.Height = h;
    fb.Pixels().assign(size_t(w) * size_t(h), 0);
    return fb;
}

const uint8_t* ImageOf(const Scene& s, const ScreenPolygon& p) {
    if (p.Kind >= 3)
        return nullptr;
    // A sprite names its image directly; other textured polygons go through the animation's
    // current image.
    int32_t n = p.Sprite ? p.Texture : s.Animations[size_t(p.Texture)].Current;
    return s.Textures[size_t(n)] ? s.Textures[size_t(n)]->data() : nullptr;
}

// Pixels one rendered pass writes, overdraw included: each polygon drawn
// alone over two backgrounds; a pixel it writes differs from one of them.
int64_t PixelsWritten(const Scene& s, int w, int h) {
    // Call this after RenderScene, because it walks the sorted keys.
    FrameBuffer a = MakeFrame(w, h), b = MakeFrame(w, h);
    std::fill(b.Pixels().begin(), b.Pixels().end(), 255);
    int64_t count = 0;
    // After rendering, PolygonCount is the index of the last polygon, so the loop includes it.
    for (int32_t k = 0; k <= s.PolygonCount; ++k) {
        int32_t i = s.SortKeys[size_t(k)].Index;
        const ScreenPolygon& p = s.Polygons[size_t(i)];
        DrawPolygon(i, ImageOf(s, p), a, s);
        DrawPolygon(i, ImageOf(s, p), b, s);
        // Only the rows the triangle spans can have changed.
        int top = std::max(0, std::min({p.Screen0.Y, p.Screen1.Y, p.Screen2.Y}));
        int bottom = std::min(h - 1, std::max({p.Screen0.Y, p.Screen1.Y, p.Screen2.Y}));
        for (int y = top; y <= bottom; ++y) {
            uint8_t *ra = a.Row(y), *rb = b.Row(y);
            for (int x = 0; x < w; ++x) {
                count += ra[x] != 0 || rb[x] != 255;
                // Both backgrounds are restored at once, so a later polygon covering the same
                // pixel is counted again; that is the overdraw.
                ra[x] = 0;
                rb[x] = 255;
            }
        }
    }
    return count;
}

// An overdraw of 2 means that each pixel of the picture is written twice on average. The rate
// multiplies the pixels of one frame by the number of iterations before dividing by the time.
void Report(benchmark::State& state, int w, int h, int64_t pixels) {
    state.counters["px/frame"] = double(pixels);
    state.counters["overdraw"] = double(pixels) / (double(w) * h);
    state.counters["px/s"] =
        benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate);
}

// The whole frame as the game draws it: sky pass, then landscape pass, into
// one scene and one frame buffer.
void BM_Frame(benchmark::State& state) {
    int w = Resolutions[state.range(0)][0], h = Resolutions[state.range(0)][1];
    bool textured = state.range(1) != 0;
    GameView view(textured);
    auto scene = MakeScene(w, h);
    FrameBuffer fb = MakeFrame(w, h);
    int64_t pixels = 0;
    // An untimed frame comes first to count the pixels. Each pass is counted straight after its
    // own render, before the next pass reuses the scene.
    view.SkyPass(*scene);
    RenderScene(*scene, fb);
    pixels += PixelsWritten(*scene, w, h);
    view.LandPass(*scene);
    RenderScene(*scene, fb);
    pixels += PixelsWritten(*scene, w, h);
    state.counters["polygons"] = scene->PolygonCount + 1;
    for (auto _ : state) {
        view.SkyPass(*scene);
        RenderScene(*scene, fb);
        view.LandPass(*scene);
        RenderScene(*scene, fb);
        benchmark::DoNotOptimize(fb.Pixels().data());
    }
    Report(state, w, h, pixels);
}

// Nothing is rendered here, so lighting, sorting and filling stay out of the time.
void BM_TransformAndList(benchmark::State& state) {
    int w = Resolutions[state.range(0)][0], h = Resolutions[state.range(0)][1];
    GameView view(true);
    auto scene = MakeScene(w, h);
    for (auto _ : state) {
        view.SkyPass(*scene);
        view.LandPass(*scene);
        benchmark::DoNotOptimize(scene->PolygonCount);
    }
    state.counters["polygons"] = scene->PolygonCount;
}

void BM_Sort(benchmark::State& state) {
    int w = Resolutions[state.range(0)][0], h = Resolutions[state.range(0)][1];
    GameView view(true);
    auto scene = MakeScene(w, h);
    view.LandPass(*scene);
    // Without a render PolygonCount is still a true count, so the loops below stop before it and
    // the last key is count - 1.
    int32_t count = scene->PolygonCount;
    std::vector<SortKey> keys(static_cast<size_t>(count));
    for (auto _ : state) {
        // The sort works in place, so the keys are refilled each time; otherwise later iterations
        // would sort a list already in order. The refill is part of the measured time.
        for (int32_t i = 0; i < count; ++i)
            keys[size_t(i)] = {i, scene->Polygons[size_t(i)].Depth};
        SortDepthKeys(keys.data(), 0, count - 1);
        benchmark::DoNotOptimize(keys.data());
    }
    state.counters["polygons"] = count;
}

// Only the scan conversion of both passes' listed, lit and sorted polygons.
void BM_Fill(benchmark::State& state) {
    int w = Resolutions[state.range(0)][0], h = Resolutions[state.range(0)][1];
    bool textured = state.range(1) != 0;
    GameView view(textured);
    // Two scenes, so that both finished polygon lists exist side by side and the timed loop can
    // draw them again without preparing anything.
    auto sky = MakeScene(w, h), land = MakeScene(w, h);
    FrameBuffer fb = MakeFrame(w, h);
    view.SkyPass(*sky);
    RenderScene(*sky, fb);
    view.LandPass(*land);
    RenderScene(*land, fb);
    int64_t pixels = PixelsWritten(*sky, w, h) + PixelsWritten(*land, w, h);
    for (auto _ : state) {
        // The sky goes first, so the land covers it as in a whole frame.
        for (const Scene* s : {sky.get(), land.get()})
            for (int32_t k = 0; k <= s->PolygonCount; ++k) {
                int32_t i = s->SortKeys[size_t(k)].Index;
                DrawPolygon(i, ImageOf(*s, s->Polygons[size_t(i)]), fb, *s);
            }
        benchmark::DoNotOptimize(fb.Pixels().data());
    }
    Report(state, w, h, pixels);
}

// The order of the pair matters: range(0) is the row in Resolutions, range(1) chooses textured or
// flat.
void Resolution(benchmark::internal::Benchmark* b) {
    b->ArgNames({"res", "textured"});
    for (int t : {1, 0})
        for (int r = 0; r < 6; ++r)
            b->Args({r, t});
}

void ResolutionOnly(benchmark::internal::Benchmark* b) {
    b->ArgName("res");
    for (int r = 0; r < 6; ++r)
        b->Arg(r);
}

BENCHMARK(BM_Frame)->Apply(Resolution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)->Apply(Resolution)->Unit(benchmark::kMillisecond);
// These two read only range(0) and build a textured view themselves, so they take the single
// argument.
BENCHMARK(BM_TransformAndList)->Apply(ResolutionOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sort)->Apply(ResolutionOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
