/*
 * Checks which listed polygon a screen point picks, which points count as inside a triangle, and
 * which pixels the line functions write. The picking tests fill a scene's polygon list by hand and
 * read back an id and face pair, with -1, -1 for no hit. The line tests draw into a zeroed frame
 * buffer and look at its nonzero pixels as a set, so drawing order does not matter to them.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/pick.h"

namespace {

struct Picking {
    Scene scene;
    Picking() { SetViewport(scene, 160, 120, 128, 128, 16, 10, 5, 10); }
    // Lists polygons directly, as a rendered frame leaves them.
    void List(const std::vector<ScreenPolygon>& polygons) {
        // PolygonCount is the index of the last polygon: -1 means an empty list, and two polygons
        // leave it at 1.
        scene.PolygonCount = -1;
        for (const ScreenPolygon& p : polygons)
            scene.Polygons[size_t(++scene.PolygonCount)] = p;
    }
    std::pair<int32_t, int32_t> Pick(int32_t x, int32_t y) const {
        // 99 is no expected answer, so a PickPolygon that leaves its outputs alone fails the test.
        int32_t id = 99, face = 99;
        PickPolygon(x, y, id, face, scene);
        return {id, face};
    }
};

ScreenPolygon Triangle(Point2 a, Point2 b, Point2 c, int32_t depth, int32_t id, int32_t face) {
    ScreenPolygon p;
    p.Screen0 = a;
    p.Screen1 = b;
    p.Screen2 = c;
    p.Depth = depth;
    p.Id = id;
    p.FaceIndex = face;
    return p;
}

using Hit = std::pair<int32_t, int32_t>;

TEST(Picking, NothingBeforeTheFirstFrame) {
    Picking p;
    EXPECT_EQ(p.Pick(160, 120), Hit(-1, -1));
}

TEST(Picking, NearestPickablePolygonUnderThePoint) {
    ScreenPolygon big = Triangle({0, 0}, {300, 0}, {0, 200}, 500, 1, 10);
    ScreenPolygon nearer = Triangle({0, 0}, {100, 0}, {0, 100}, 300, 2, 20);
    // Nearest of all at the point tested, yet skipped because its id is -1.
    ScreenPolygon cover = Triangle({0, 0}, {300, 0}, {0, 300}, 10, -1, 30);
    // This triangle and the next share the diagonal through (50, 50) at equal depth, so the order
    // in the list decides which wins.
    ScreenPolygon upperHalf = Triangle({0, 0}, {100, 0}, {100, 100}, 200, 3, 40);
    ScreenPolygon lowerHalf = Triangle({0, 0}, {100, 100}, {0, 100}, 200, 4, 50);
    ScreenPolygon negative = Triangle({0, 0}, {100, 0}, {0, 100}, -250, 5, 60);
    struct Case {
        const char* name;
        std::vector<ScreenPolygon> list;
        Point2 at;
        Hit expected;
    } cases[] = {
        {"one polygon", {big}, {50, 50}, {1, 10}},
        {"outside everything", {big}, {290, 190}, {-1, -1}},
        {"the nearer of two, either order", {nearer, big}, {20, 20}, {2, 20}},
        {"the nearer of two, other order", {big, nearer}, {20, 20}, {2, 20}},
        {"through an unpickable cover", {big, cover}, {50, 50}, {1, 10}},
        {"shared edge: the later listed", {upperHalf, lowerHalf}, {50, 50}, {4, 50}},
        {"shared edge, swapped", {lowerHalf, upperHalf}, {50, 50}, {3, 40}},
        {"depth compared by size", {big, negative}, {20, 20}, {5, 60}},
    };
    for (const Case& c : cases) {
        Picking p;
        p.List(c.list);
        EXPECT_EQ(p.Pick(c.at.X, c.at.Y), c.expected) << c.name;
    }
}

// Corners and edges count as inside and the winding does not matter. A triangle with too little
// area holds no point: at doubled area 0.001 the probe lies within the corners, since 0.01 +
// 0.0001 / 0.001 = 0.11 is below 1, and is still refused.
TEST(Picking, PointInTriangle) {
    struct Case {
        const char* name;
        float px, py;
        float x0, y0, x1, y1, x2, y2;
        bool inside;
    } cases[] = {
        {"inside", 2, 2, 0, 0, 10, 0, 0, 10, true},
        {"corner", 0, 0, 0, 0, 10, 0, 0, 10, true},
        {"edge", 5, 0, 0, 0, 10, 0, 0, 10, true},
        {"hypotenuse", 5, 5, 0, 0, 10, 0, 0, 10, true},
        {"outside", 6, 6, 0, 0, 10, 0, 0, 10, false},
        {"other winding", 2, 2, 0, 0, 0, 10, 10, 0, true},
        {"a line", 1, 1, 0, 0, 1, 1, 2, 2, false},
        {"doubled area 0.001", 0.01f, 0.0001f, 0, 0, 1, 0, 0, 0.001f, false},
        {"one point", 3, 3, 3, 3, 3, 3, 3, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInTriangle(c.px, c.py, c.x0, c.y0, c.x1, c.y1, c.x2, c.y2), c.inside)
            << c.name;
}

struct Lines {
    FrameBuffer fb;
    Lines(int w, int h) {
        fb.Width = w;
        fb.Height = h;
        // Zero is the background Plotted tests against, so a line drawn in colour 0 would go
        // unseen.
        fb.Pixels().assign(size_t(w) * size_t(h), 0);
    }
    std::set<std::pair<int, int>> Plotted() const {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < fb.Height; ++y)
            for (int x = 0; x < fb.Width; ++x)
                if (fb.Pixels()[size_t(y) * size_t(fb.Width) + size_t(x)])
                    s.insert({x, y});
        return s;
    }
};

TEST(Lines, BresenhamSteps) {
    using Set = std::set<std::pair<int, int>>;
    // In the shallow case y is 2x / 5 rounded: 0.8 at x = 2 gives 1 and 1.6 at x = 4 gives 2. The
    // backwards case expects the same pixels.
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        Set expected;
    } cases[] = {
        {"shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {"steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {"backwards", 5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"one point", 3, 3, 3, 3, {{3, 3}}},
        {"vertical", 2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        Lines l(10, 10);
        DrawLine(c.x0, c.y0, c.x1, c.y1, 1, l.fb);
        EXPECT_EQ(l.Plotted(), c.expected) << c.name;
    }
}

TEST(Lines, ClippedToTheFrameBuffer) {
    // The buffer is exactly 8 x 6: the sanitizer sees any write past it.
    Lines l(8, 6);
    DrawLine(-5, -5, 20, 20, 7, l.fb);
    std::set<std::pair<int, int>> expected;
    // The line runs along x = y, and the height of 6 ends it at (5, 5) before the width does.
    for (int i = 0; i < 6; ++i)
        expected.insert({i, i});
    EXPECT_EQ(l.Plotted(), expected);
    Lines far(8, 6);
    DrawLine(-100, 3, -50, 3, 7, far.fb);
    DrawLine(100, 100, 100, 100, 7, far.fb);
    EXPECT_TRUE(far.Plotted().empty());
}

TEST(Lines, PlotPixelUsesMemoryRows) {
    Lines l(4, 3);
    PlotPixel(1, 2, 9, l.fb);
    // Unchecked, x = 4 would land at index 4, the first pixel of row 1, and y = -1 at index -4,
    // before the buffer.
    PlotPixel(4, 0, 9, l.fb);
    PlotPixel(0, -1, 9, l.fb);
    EXPECT_EQ(l.fb.Pixels()[2 * 4 + 1], 9);
    EXPECT_EQ(l.Plotted().size(), 1u);
}

} // namespace
