#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/raster.h"

namespace {

constexpr int32_t ScreenLimitForTests = int32_t{1} << 28;

// A 320 x 240 scene aimed as the program aims WorldScene, one polygon slot,
// and shade tables where level 0 is the identity and level l adds l.
// With square true, both focal lengths come from the height, as for the
// sizes outside the menu.
struct Raster {
    Scene scene;
    FrameBuffer fb;
    explicit Raster(int w = 320, int h = 240, uint8_t background = 0, bool square = false) {
        SetRenderResolution(320, 240,
                            DisplayPalette); // the rays' precision once the game has a picture size
        const int fy = h * 128 / 240, fx = square ? fy : w * 128 / 320;
        SetViewport(scene, w / 2, h / 2, fx, fy, 16, 10, 5, 4);
        fb.Width = w;
        fb.Height = h;
        fb.Pixels().assign(size_t(w) * size_t(h), background);
        for (int l = 0; l < 32; ++l)
            for (int c = 0; c < 256; ++c)
                scene.ShadeTables[size_t(l)][size_t(c)] = c == 0 ? 0 : uint8_t(c + l);
    }
    uint8_t At(int x, int y) { return fb.Row(y)[x]; }
    void Draw(const ScreenPolygon& p, const uint8_t* image = nullptr) {
        scene.Polygons[0] = p;
        DrawPolygon(0, image, fb, scene);
    }
};

ScreenPolygon Flat(Point2 a, Point2 b, Point2 c, int colour, int shade = 0) {
    ScreenPolygon p;
    p.A = {0, 0, 100};
    p.B = {100, 0, 100};
    p.C = {100, 100, 100};
    p.Screen0 = a;
    p.Screen1 = b;
    p.Screen2 = c;
    p.Texture = colour;
    p.Kind = 3;
    p.Shade = shade;
    return p;
}

// A square of side 128 facing the camera at z 128 covers one pixel per unit
// at 320 x 240; this is its upper-right half, A at the top left. Texture u
// runs along +x from A to B and v down from B to C.
ScreenPolygon FacingTriangle(int kind, int mirror) {
    ScreenPolygon p;
    p.A = {-64, 64, 128};
    p.B = {64, 64, 128};
    p.C = {64, -64, 128};
    p.Screen0 = {96, 56};
    p.Screen1 = {224, 56};
    p.Screen2 = {224, 184};
    p.Kind = kind;
    p.Mirror = mirror;
    return p;
}

// Four quadrants of colours 10 (top left), 20 (top right), 30, 40.
std::vector<uint8_t> QuadrantImage() {
    std::vector<uint8_t> image(TextureBytes);
    for (int v = 0; v < 128; ++v)
        for (int u = 0; u < 128; ++u)
            image[size_t(v) * 128 + size_t(u)] = uint8_t(10 + 10 * ((u >= 64) + 2 * (v >= 64)));
    return image;
}

TEST(FlatFill, FullScreenTriangleLeavesTheLastColumnAndRow) {
    Raster r(320, 240, 0);
    r.Draw(Flat({-1000, -1000}, {3000, -1000}, {-1000, 3000}, 9));
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            bool inside = x < 319 && y < 239;
            ASSERT_EQ(r.At(x, y), inside ? 9 : 0) << x << "," << y;
        }
}

TEST(FlatFill, SpansOfARightTriangle) {
    // Flat top: the upper half is empty and rows 10..29 come from the lower
    // half; row r spans columns 10 .. 40 - r, the bottom vertex row is left.
    Raster r;
    r.Draw(Flat({10, 10}, {30, 10}, {10, 30}, 5));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = y >= 10 && y < 30 && x >= 10 && x <= 40 - y;
            ASSERT_EQ(r.At(x, y), inside ? 5 : 0) << x << "," << y;
        }
}

TEST(FlatFill, DegenerateAndOffscreenTrianglesDrawNothing) {
    struct Case {
        const char* name;
        Point2 a, b, c;
    } cases[] = {
        {"one row", {10, 50}, {200, 50}, {100, 50}},
        {"left of the screen", {-50, 10}, {-1, 10}, {-20, 100}},
        {"right of the screen", {320, 10}, {400, 10}, {330, 100}},
        {"above the screen", {10, -50}, {100, -10}, {50, -1}},
        {"below the screen", {10, 240}, {100, 250}, {50, 300}},
    };
    for (const Case& c : cases) {
        Raster r;
        r.Draw(Flat(c.a, c.b, c.c, 7));
        for (uint8_t p : r.fb.Pixels())
            ASSERT_EQ(p, 0) << c.name;
    }
}

TEST(FlatFill, GoesThroughTheShadeTableOfItsLevel) {
    Raster r;
    r.Draw(Flat({0, 0}, {100, 0}, {0, 100}, 40, 31));
    EXPECT_EQ(r.At(5, 5), r.scene.ShadeTables[31][40]);
    EXPECT_EQ(r.At(5, 5), 71);
}

TEST(FlatFill, ColoursAboveAByteStayInsideTheShadeTable) {
    Raster r;
    r.Draw(Flat({0, 0}, {100, 0}, {0, 100}, 0x1234, 2));
    EXPECT_EQ(r.At(5, 5), r.scene.ShadeTables[2][0x34]);
}

TEST(FlatFill, SmallerFrameBufferThanTheViewportIsLeftAlone) {
    Raster r;
    FrameBuffer small;
    small.Width = 100;
    small.Height = 100;
    small.Pixels().assign(100 * 100, 0);
    r.scene.Polygons[0] = Flat({-10, -10}, {400, -10}, {-10, 400}, 3);
    DrawPolygon(0, nullptr, small, r.scene);
    for (uint8_t p : small.Pixels())
        ASSERT_EQ(p, 0);
}

TEST(TexturedFill, QuadrantsLandWhereTheTextureSaysAndMirrorTurnsThem) {
    std::vector<uint8_t> image = QuadrantImage();
    struct Probe {
        int x, y;
        uint8_t plain, mirrored;
    } probes[] = {
        // Screen (200, 70): u about 104, v about 14, the top right quadrant.
        {200, 70, 20, 30},
        {215, 160, 40, 10}, // u about 119, v about 104
        {120, 60, 10, 40},  // near A
    };
    Raster plain, mirrored;
    plain.Draw(FacingTriangle(0, 0), image.data());
    mirrored.Draw(FacingTriangle(0, 1), image.data());
    for (const Probe& p : probes) {
        EXPECT_EQ(plain.At(p.x, p.y), p.plain) << p.x << "," << p.y;
        EXPECT_EQ(mirrored.At(p.x, p.y), p.mirrored) << p.x << "," << p.y;
    }
    // Outside the triangle nothing is touched.
    EXPECT_EQ(plain.At(100, 180), 0);
}

TEST(TexturedFill, OnlyTheMirrorWordOneMirrors) {
    std::vector<uint8_t> image = QuadrantImage();
    Raster plain, mirrored;
    plain.Draw(FacingTriangle(0, 0), image.data());
    mirrored.Draw(FacingTriangle(0, 1), image.data());
    ASSERT_NE(plain.fb.Pixels(), mirrored.fb.Pixels());
    for (int word : {2, 3, 0x100, 0xFFFF}) {
        Raster other;
        other.Draw(FacingTriangle(0, word), image.data());
        EXPECT_EQ(other.fb.Pixels(), plain.fb.Pixels()) << "Mirror word " << word;
    }
}

TEST(TexturedFill, TransparentTexelsOnlyForKindOne) {
    std::vector<uint8_t> zeros(TextureBytes, 0);
    struct Case {
        int kind;
        uint8_t expected;
    } cases[] = {{1, 77}, {0, 0}};
    for (const Case& c : cases) {
        Raster r(320, 240, 77);
        r.Draw(FacingTriangle(c.kind, 0), zeros.data());
        EXPECT_EQ(r.At(200, 70), c.expected) << c.kind;
    }
}

TEST(TexturedFill, MissingImageIsDrawnFlatInTheFixedColour) {
    Raster r;
    ScreenPolygon p = FacingTriangle(0, 0);
    p.Shade = 3;
    r.Draw(p, nullptr);
    EXPECT_EQ(r.At(200, 70), r.scene.ShadeTables[3][MissingTextureColour]);
}

TEST(TexturedFill, PlaneSeenEdgeOnDrawsNothing) {
    // All three corners on one line: the reduced normal is zero and every
    // ray runs parallel to the plane.
    std::vector<uint8_t> image = QuadrantImage();
    Raster r;
    ScreenPolygon p = FacingTriangle(0, 0);
    p.A = {0, 0, 100};
    p.B = {10, 0, 100};
    p.C = {20, 0, 100};
    r.Draw(p, image.data());
    for (uint8_t px : r.fb.Pixels())
        ASSERT_EQ(px, 0);
}

TEST(TexturedFill, HugeTriangleAtTheCameraAtTheHighestResolution) {
    // Corners a few units from the eye project far outside the frame: the
    // edge and sample products pass 32 bits and must stay defined.
    std::vector<uint8_t> image = QuadrantImage();
    Raster r(1280, 1024, 0);
    ScreenPolygon p = FacingTriangle(0, 0);
    p.A = {-4000, 3000, 11};
    p.B = {4000, 3000, 11};
    p.C = {4000, -3000, 12};
    p.Screen0 = {-185000, -148000};
    p.Screen1 = {186000, -148000};
    p.Screen2 = {170000, 137000};
    r.Draw(p, image.data());
    size_t written = 0;
    for (uint8_t px : r.fb.Pixels())
        written += px != 0;
    EXPECT_GT(written, 0u);
    p.Screen0 = {INT32_MIN, INT32_MIN};
    p.Screen1 = {INT32_MAX, INT32_MIN};
    p.Screen2 = {INT32_MAX, INT32_MAX};
    p.A = {INT32_MIN, INT32_MAX, 1};
    r.Draw(p, image.data());
}

TEST(SpanWalk, ExactSamplesEverySpanLengthAndAtTheEnd) {
    struct Case {
        const char* name;
        int32_t left, right, spanLength;
        std::vector<int32_t> samples, pieces;
    } cases[] = {
        {"40 pixels", 100, 140, 16, {100, 116, 132, 140}, {16, 16, 8}},
        {"exact multiple", 0, 32, 16, {0, 16, 32}, {16, 16}},
        {"shorter than a step", 5, 9, 16, {5, 9}, {4}},
        {"clamped to nothing", 50, 50, 16, {50, 50}, {1}},
        {"icon scene at 160 wide", 0, 10, 4, {0, 4, 8, 10}, {4, 4, 2}},
        {"zero step", 0, 3, 0, {0, 1, 2, 3}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> samples, pieces;
        bool done = WalkSpan(
            c.left, c.right, c.spanLength,
            [&](int32_t x) {
                samples.push_back(x);
                return true;
            },
            [&](int32_t n) { pieces.push_back(n); });
        EXPECT_TRUE(done) << c.name;
        EXPECT_EQ(samples, c.samples) << c.name;
        EXPECT_EQ(pieces, c.pieces) << c.name;
    }
}

TEST(SpanWalk, AMissedSampleEndsTheWalk) {
    std::vector<int32_t> pieces;
    int calls = 0;
    bool done = WalkSpan(
        0, 100, 16, [&](int32_t) { return ++calls < 3; }, [&](int32_t n) { pieces.push_back(n); });
    EXPECT_FALSE(done);
    EXPECT_EQ(pieces, std::vector<int32_t>{16});
}

TEST(ExactArithmetic, DivisionTruncatesLikeTheDivideInstruction) {
    // Quotients just below and above whole numbers, signs, and values past
    // the range the estimate is used for.
    const int64_t big = int64_t{1} << 50;
    std::vector<std::pair<int64_t, int64_t>> cases = {{7, 2},
                                                      {-7, 2},
                                                      {7, -2},
                                                      {-7, -2},
                                                      {0, 5},
                                                      {1, 3},
                                                      {-1, 3},
                                                      {6, 3},
                                                      {-6, 3},
                                                      {5, 1},
                                                      {big - 1, 3},
                                                      {big - 1, big - 1},
                                                      {big, 7},
                                                      {-big - 5, 9},
                                                      {INT64_MAX, 2},
                                                      {INT64_MIN + 1, -3},
                                                      {(big - 1) / 3 * 3, 3},
                                                      {(big - 2) / 3 * 3 - 1, 3},
                                                      {999999999999, 1000000},
                                                      {7, -1},
                                                      {-7, 1},
                                                      {5, big},
                                                      {3 * big, big + 1},
                                                      {-big + 1, -big - 3},
                                                      {big - 1, 2},
                                                      {big - 1, (int64_t{1} << 13) + 1}};
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        auto sized = [&](int bits) {
            auto v = int64_t(random() & ((uint64_t{1} << bits) - 1));
            return (random() & 1) ? v : -v;
        };
        int64_t a = sized(1 + int(random() % 52)), b = sized(1 + int(random() % 40));
        if (b == 0)
            b = 1;
        cases.push_back({a, b});
        // Exact multiples and their neighbours, where rounding would show.
        int64_t m = (a / b) * b;
        cases.push_back({m, b});
        cases.push_back({m - 1, b});
        cases.push_back({m + 1, b});
    }
    for (auto [a, b] : cases) {
        ASSERT_EQ(TruncDiv(a, b), a / b) << a << " / " << b;
        ASSERT_EQ(InvariantDivisor(b).Divide(a), a / b) << a << " / " << b;
        int64_t positive = b < 0 ? -b : b;
        ASSERT_EQ(TruncDivReciprocal(a, positive, 1.0 / double(positive)), a / positive)
            << a << " / " << positive;
    }
}

TEST(ExactArithmetic, PieceStepsMatchTheDivision) {
    PieceSteps steps;
    steps.Reserve(65536);
    for (int32_t n : {1, 2, 3, 7, 15, 16, 17, 31, 32, 100, 1279, 4096, 65535, 65536})
        for (int32_t delta = -127; delta <= 127; ++delta)
            ASSERT_EQ(steps.Step(delta, n), (delta * 256) / n) << delta << " / " << n;
}

TEST(ExactArithmetic, RoundingIsHalfToEvenAndClamped) {
    struct Case {
        double v;
        int64_t expected;
    } cases[] = {{0.5, 0}, {1.5, 2},   {2.5, 2},     {-0.5, 0},      {-1.5, -2},   {-2.5, -2},
                 {2.4, 2}, {-2.6, -3}, {1e12, 1000}, {-1e12, -1000}, {NAN, -1000}, {999.5, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundClamped(c.v, 1000), c.expected) << c.v;
    std::mt19937_64 random(5);
    for (int i = 0; i < 10000; ++i) {
        double v = double(int64_t(random() % 2000001) - 1000000) / 4.0;
        ASSERT_EQ(RoundClamped(v, 1e9), int64_t(std::nearbyint(v))) << v;
    }
}

// A triangle on the floor plane y = -10, from just in front of the eye far
// into the distance: the ray through the horizon row (the centre row) runs
// parallel to it, which ends the half-triangle there.
ScreenPolygon FloorThroughTheHorizon() {
    ScreenPolygon p = FacingTriangle(0, 0);
    p.A = {-100, -10, 20};
    p.B = {100, -10, 20};
    p.C = {0, -10, 4000};
    p.Screen0 = {20, 40};
    p.Screen1 = {300, 100};
    p.Screen2 = {160, 200};
    return p;
}

// Random polygons of every size class, from a few units to the bounds the
// general path clamps to, seen through viewports of every resolution.
ScreenPolygon RandomPolygon(std::mt19937_64& random, const Scene& scene) {
    auto any = [&](int64_t lo, int64_t hi) {
        return lo + int64_t(random() % uint64_t(hi - lo + 1));
    };
    int64_t reach = int64_t{1} << any(3, 22), depth = int64_t{1} << any(4, 22);
    ScreenPolygon p;
    Point3* corners[3] = {&p.A, &p.B, &p.C};
    for (Point3* c : corners) {
        *c = {int32_t(any(-reach, reach)), int32_t(any(-reach, reach)),
              int32_t(any(random() % 4 ? 11 : -depth, depth))};
    }
    Point2* screen[3] = {&p.Screen0, &p.Screen1, &p.Screen2};
    for (int i = 0; i < 3; ++i) {
        const Point3& c = *corners[i];
        if (c.Z > 10 && random() % 3) {
            *screen[i] = ProjectPoint(scene, c); // where the plane really is
        } else {
            int64_t spread = int64_t{1} << any(4, 30);
            *screen[i] = {int32_t(std::clamp<int64_t>(any(-spread, spread), INT32_MIN, INT32_MAX)),
                          int32_t(std::clamp<int64_t>(any(-spread, spread), INT32_MIN, INT32_MAX))};
        }
    }
    p.Kind = int32_t(random() % 2);
    p.Mirror = int32_t(random() % 2);
    p.Shade = int32_t(random() % 32);
    return p;
}

// A triangle as the game lists them: a few hundred units across, anywhere
// from just past the near plane to far away, projected where it is.
ScreenPolygon GameLikePolygon(std::mt19937_64& random, const Scene& scene) {
    auto any = [&](int64_t lo, int64_t hi) {
        return int32_t(lo + int64_t(random() % uint64_t(hi - lo + 1)));
    };
    ScreenPolygon p;
    const int32_t z = any(11, 1 << any(5, 15)), x = any(-2 * z, 2 * z), y = any(-z, z);
    const int32_t size = any(16, 600);
    Point3* corners[3] = {&p.A, &p.B, &p.C};
    Point2* screen[3] = {&p.Screen0, &p.Screen1, &p.Screen2};
    for (int i = 0; i < 3; ++i) {
        *corners[i] = {x + any(-size, size), y + any(-size, size),
                       std::max(11, z + any(-size, size))};
        *screen[i] = ProjectPoint(scene, *corners[i]);
    }
    p.Kind = int32_t(random() % 2);
    p.Mirror = int32_t(random() % 2);
    p.Shade = int32_t(random() % 32);
    return p;
}

TEST(ExactArithmetic, LeanAndGeneralSamplesAgreeOnRandomAndExtremeTriangles) {
    std::vector<uint8_t> image = QuadrantImage();
    std::mt19937_64 random(2024);
    struct Size {
        int w, h;
        bool square;
        int random, gameLike; // few at the large sizes, where one takes millions of samples
    } sizes[] = {{160, 120, false, 400, 200}, {320, 240, false, 400, 200},
                 {640, 480, false, 400, 200}, {1280, 1024, false, 400, 200},
                 {1920, 1080, true, 20, 40},  {3840, 2160, true, 5, 12}};
    int64_t compared = 0, lean = 0, lanes = 0, wide = 0, polygons = 0;
    for (auto [w, h, square, randomCount, gameLikeCount] : sizes) {
        Raster r(w, h, 0, square), general(w, h, 0, square), paired(w, h, 0, square);
        RasterTarget fast, slow, pairs;
        ASSERT_TRUE(MakeRasterTarget(r.scene, r.fb, fast));
        ASSERT_TRUE(MakeRasterTarget(general.scene, general.fb, slow));
        ASSERT_TRUE(MakeRasterTarget(paired.scene, paired.fb, pairs));
        std::vector<ScreenPolygon> polys;
        for (int i = 0; i < randomCount; ++i)
            polys.push_back(RandomPolygon(random, r.scene));
        for (int i = 0; i < gameLikeCount; ++i)
            polys.push_back(GameLikePolygon(random, r.scene));
        // At the bounds: corners on and past the clamp, the eye on the plane,
        // the largest screen coordinates.
        const int32_t big = 1 << 20;
        for (Point3 a : {Point3{-big, -big, 11}, Point3{big, big, big}, Point3{INT32_MIN, 0, 11},
                         Point3{0, 0, 0}}) {
            ScreenPolygon p = FacingTriangle(0, 1);
            p.A = a;
            polys.push_back(p);
            p.B = {big, -big, 12};
            p.C = {-big, big, big};
            polys.push_back(p);
            p.Screen0 = {-ScreenLimitForTests, -ScreenLimitForTests};
            p.Screen2 = {ScreenLimitForTests, ScreenLimitForTests};
            polys.push_back(p);
        }
        polys.push_back(FloorThroughTheHorizon());
        for (const ScreenPolygon& p : polys) {
            SamplePathCheck check = CompareSamplePaths(p, fast);
            ASSERT_EQ(check.Differing, 0) << w << " x " << h;
            compared += check.Compared;
            lean += check.Lean;
            lanes += check.Lanes;
            wide += check.Wide;
            ++polygons;
            RasterPolygon rp = PreparePolygon(p, image.data(), r.scene.ShadeTables);
            DrawRasterPolygon(rp, fast, RowBand{}, SamplePath::Fastest);
            DrawRasterPolygon(rp, slow, RowBand{}, SamplePath::General);
            DrawRasterPolygon(rp, pairs, RowBand{}, SamplePath::Pairs);
            ASSERT_TRUE(r.fb.Pixels() == general.fb.Pixels()) << w << " x " << h;
            ASSERT_TRUE(paired.fb.Pixels() == general.fb.Pixels()) << w << " x " << h;
        }
    }
    // The sample shows every path at work: the game's triangles nearly all
    // take the lanes, the extreme ones often none of the faster paths.
    EXPECT_GT(compared, 100000);
    EXPECT_GT(lean, polygons / 4);
    EXPECT_GT(lanes, polygons / 4);
    EXPECT_LT(lean, polygons);
    // Where the processor takes lanes four at a time, every lane polygon does.
    EXPECT_TRUE(wide == 0 || wide == lanes) << wide << " of " << lanes;
}

// A slope seen across, its horizon aslant on the screen: the polygon's
// screen box reaches far above that horizon, where rays run parallel to the
// plane, but none of its spans does. Its samples still go in lanes, on the
// bounds of its spans, with the general path's texels.
TEST(ExactArithmetic, ASlopeWhoseBoxCrossesItsHorizonStillTakesTheLanes) {
    std::vector<uint8_t> image = QuadrantImage();
    Raster fast, general;
    RasterTarget a, b;
    ASSERT_TRUE(MakeRasterTarget(fast.scene, fast.fb, a));
    ASSERT_TRUE(MakeRasterTarget(general.scene, general.fb, b));
    ScreenPolygon p = FacingTriangle(0, 0);
    p.A = {-200, -110, 300}; // on y = x / 2 - 10
    p.B = {200, 90, 300};
    p.C = {0, -10, 40};
    p.Screen0 = ProjectPoint(fast.scene, p.A);
    p.Screen1 = ProjectPoint(fast.scene, p.B);
    p.Screen2 = ProjectPoint(fast.scene, p.C);
    SamplePathCheck check = CompareSamplePaths(p, a);
    EXPECT_TRUE(check.Lanes);
    EXPECT_GT(check.Compared, 1000);
    EXPECT_EQ(check.Differing, 0);
    RasterPolygon rp = PreparePolygon(p, image.data(), fast.scene.ShadeTables);
    DrawRasterPolygon(rp, a, RowBand{}, SamplePath::Fastest);
    DrawRasterPolygon(rp, b, RowBand{}, SamplePath::General);
    EXPECT_TRUE(fast.fb.Pixels() == general.fb.Pixels());
}

TEST(TexturedFill, RowsDrawnInBandsMatchTheWholeTriangle) {
    std::vector<uint8_t> image = QuadrantImage();
    std::mt19937_64 random(77);
    Raster whole(320, 240, 0), banded(320, 240, 0);
    RasterTarget all, parts;
    ASSERT_TRUE(MakeRasterTarget(whole.scene, whole.fb, all));
    ASSERT_TRUE(MakeRasterTarget(banded.scene, banded.fb, parts));
    std::vector<ScreenPolygon> polys{FloorThroughTheHorizon(), FacingTriangle(1, 1),
                                     Flat({-50, 3}, {400, 117}, {90, 300}, 77)};
    for (int i = 0; i < 300; ++i)
        polys.push_back(RandomPolygon(random, whole.scene));
    for (const ScreenPolygon& p : polys) {
        RasterPolygon rp = PreparePolygon(p, image.data(), whole.scene.ShadeTables);
        for (int32_t count : {2, 3, 8}) {
            for (int32_t chunk : {1, 5, 32}) {
                std::fill(banded.fb.Pixels().begin(), banded.fb.Pixels().end(), 0);
                std::fill(whole.fb.Pixels().begin(), whole.fb.Pixels().end(), 0);
                DrawRasterPolygon(rp, all, RowBand{});
                for (int32_t i = 0; i < count; ++i)
                    DrawRasterPolygon(rp, parts, RowBand{chunk, i, count});
                ASSERT_TRUE(banded.fb.Pixels() == whole.fb.Pixels())
                    << count << " bands of " << chunk << " rows";
            }
        }
    }
    // The floor's upper half is drawn and its lower half stops at the
    // horizon row, 120: nothing below it, whichever band the rows fall to.
    std::fill(whole.fb.Pixels().begin(), whole.fb.Pixels().end(), 0);
    DrawRasterPolygon(
        PreparePolygon(FloorThroughTheHorizon(), image.data(), whole.scene.ShadeTables), all,
        RowBand{});
    auto rowWritten = [&](int y) {
        uint8_t* row = whole.fb.Row(y);
        return std::any_of(row, row + 320, [](uint8_t v) { return v != 0; });
    };
    EXPECT_TRUE(rowWritten(60));
    EXPECT_TRUE(rowWritten(110));
    for (int y = 120; y < 240; ++y)
        ASSERT_FALSE(rowWritten(y)) << y;
}

} // namespace
