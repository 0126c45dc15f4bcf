/*
 * Follows a model from its faces to pixels. DrawModel culls, clips and projects faces into the
 * scene's polygon list, SortDepthKeys puts keys farthest first so that nearer faces cover them,
 * and RenderScene draws the list into a frame buffer. Many tests build a World, which sets the
 * viewport and then the camera, because nothing is listed until SetCamera has opened a frame. They
 * read the list after DrawModel or the pixels after RenderScene. Lights travel in the same scene:
 * AddLight stores them, and a render that has polygons to draw moves them to camera space and
 * empties the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "engine/draw.h"
#include "engine/frame_buffer.h"
#include "engine/raster_threads.h"

namespace {

// Builds a model from plain lists, with the coordinates split into one array per axis. The model
// stores last indices and not counts, so both lists need at least one entry: an empty one would
// wrap to 65535.
Model3D MakeModel(const std::vector<Point3>& vertices, const std::vector<Face>& faces) {
    Model3D m;
    m.LastVertex = uint16_t(vertices.size() - 1);
    m.LastFace = uint16_t(faces.size() - 1);
    for (const Point3& v : vertices) {
        m.Xs.push_back(v.X);
        m.Ys.push_back(v.Y);
        m.Zs.push_back(v.Z);
    }
    m.Faces = faces;
    return m;
}

// The closing 3 is the face kind drawn in one plain colour. Elsewhere in these tests kinds 0 and 1
// take a texture and kind 2 is a sprite.
Face FlatFace(uint16_t v0, uint16_t v1, uint16_t v2, uint16_t colour, uint16_t twoSided = 0) {
    return Face{v0, v1, v2, colour, 0, twoSided, 3};
}

// 320 x 240 with the program's values, the camera at the origin looking
// along +z, and identity shade tables.
struct World {
    Scene scene;
    FrameBuffer fb;
    explicit World(int capacity = 100) {
        SetRenderResolution(320, 240,
                            DisplayPalette); // the rays' precision once the game has a picture size
        // The picture's centre is (160, 120) and the scale is 128 both ways. A point (-50, -50,
        // 100) lands at x = 160 - 50 * 128 / 100 = 96 and y = 120 + 64 = 184, as screen y grows
        // downwards.
        SetViewport(scene, 160, 120, 128, 128, 16, 10, 5, capacity);
        fb.Width = 320;
        fb.Height = 240;
        fb.Pixels().assign(320 * 240, 0);
        for (auto& table : scene.ShadeTables)
            for (int c = 0; c < 256; ++c)
                table[size_t(c)] = uint8_t(c);
        // Opens the frame. Without this call DrawModel would list nothing.
        SetCamera(0, 0, 0, 0, 0, 0, scene);
    }
    // Does not check the index against PolygonCount. Entries can still be read after RenderScene,
    // which the shade test relies on.
    const ScreenPolygon& Listed(int i) const { return scene.Polygons[size_t(i)]; }
};

// Seen from the origin this winding faces the camera.
const std::vector<Point3> FacingCorners = {{-50, -50, 100}, {-50, 50, 100}, {50, 0, 100}};

// Swapping the last two vertices reverses the winding and turns the same triangle away from the
// camera. The two-sided flag makes it show either way.
TEST(BackFaces, OneSidedFacesShowOnlyTheirFront) {
    struct Case {
        const char* name;
        Face face;
        int listed;
    } cases[] = {
        {"front", FlatFace(0, 1, 2, 9), 1},
        {"back", FlatFace(0, 2, 1, 9), 0},
        {"back, two-sided", FlatFace(0, 2, 1, 9, 1), 1},
        {"front, two-sided", FlatFace(0, 1, 2, 9, 1), 1},
    };
    for (const Case& c : cases) {
        World w;
        DrawModel(MakeModel(FacingCorners, {c.face}), 0, 0, 0, 0, 0, 0, 4, w.scene);
        EXPECT_EQ(w.scene.PolygonCount, c.listed) << c.name;
    }
}

// The near plane is at depth 10. A corner with x = -50 cut there lands at 160 - 50 * 128 / 10 =
// -480, far outside the picture, and is kept as it is. Depth is the sum of the three z values
// before clipping: 100 + 100 + 5 = 205 and 100 + 5 + 5 = 110. A corner at exactly 10 does not
// count as beyond the plane, so the last case lists nothing.
TEST(NearClipping, SplitsIntoOneOrTwoTrianglesThatKeepTheirIdentity) {
    struct Case {
        const char* name;
        std::vector<Point3> corners;
        int32_t depth;
        std::vector<std::array<Point2, 3>> screens;
    } cases[] = {
        {"one corner in front: a quadrilateral",
         {{-50, -50, 100}, {-50, 50, 100}, {50, 0, 5}},
         205,
         {{{{96, 184}, {96, 56}, {723, 171}}}, {{{723, 171}, {96, 56}, {723, 69}}}}},
        {"two corners in front: a smaller triangle",
         {{-50, -50, 100}, {-50, 50, 5}, {50, 0, 5}},
         110,
         {{{{96, 184}, {-480, -443}, {723, 171}}}}},
        {"all in front of the near plane", {{-50, -50, 10}, {-50, 50, 5}, {50, 0, 1}}, 0, {}},
    };
    for (const Case& c : cases) {
        World w;
        // The same face goes in twice, so the list should hold twice the number of pieces, with
        // all pieces of face 0 ahead of those of face 1.
        DrawModel(MakeModel(c.corners, {FlatFace(0, 1, 2, 9, 1), FlatFace(0, 1, 2, 9, 1)}), 0, 0, 0,
                  0, 0, 0, 42, w.scene);
        // Has to stop the test on failure, since the loop below reads that many entries.
        ASSERT_EQ(w.scene.PolygonCount, int(2 * c.screens.size())) << c.name;
        for (size_t i = 0; i < c.screens.size(); ++i) {
            const ScreenPolygon& p = w.Listed(int(i));
            EXPECT_EQ(p.Id, 42) << c.name;
            EXPECT_EQ(p.FaceIndex, 0) << c.name;
            EXPECT_EQ(p.Depth, c.depth) << c.name;
            // The plane keeps the unclipped corners in face order.
            EXPECT_EQ(p.C.Z, c.corners[2].Z) << c.name;
            EXPECT_EQ(p.B.Y, c.corners[1].Y) << c.name;
            Point2 got[3] = {p.Screen0, p.Screen1, p.Screen2};
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(got[k].X, c.screens[i][size_t(k)].X) << c.name << " " << i << " " << k;
                EXPECT_EQ(got[k].Y, c.screens[i][size_t(k)].Y) << c.name << " " << i << " " << k;
            }
        }
        // The second face is listed after the first, the same way.
        if (!c.screens.empty()) {
            // The first face fills the entries from 0 to one less than its number of pieces, so
            // this is the second face's first entry.
            EXPECT_EQ(w.Listed(int(c.screens.size())).FaceIndex, 1);
        }
    }
}

TEST(ModelDrawing, OffscreenModelListsNothingAndKeepsTheLights) {
    World w;
    AddLight(1, 2, 3, 100, w.scene);
    // Even the rightmost corner projects to 160 - 4900 * 128 / 100 = -6112, well left of the
    // picture.
    std::vector<Point3> leftOfScreen = {{-5000, -50, 100}, {-5000, 50, 100}, {-4900, 0, 100}};
    DrawModel(MakeModel(leftOfScreen, {FlatFace(0, 1, 2, 9, 1)}), 0, 0, 0, 0, 0, 0, 1, w.scene);
    EXPECT_EQ(w.scene.PolygonCount, 0);
    RenderScene(w.scene, w.fb);
    // LastLight is an index, so 0 means one light is still stored. With no polygon to draw,
    // RenderScene leaves the lights alone, and X is still the value given to AddLight.
    EXPECT_EQ(w.scene.LastLight, 0);
    EXPECT_EQ(w.scene.Lights[0].X, 1);
    for (uint8_t p : w.fb.Pixels())
        ASSERT_EQ(p, 0);
}

TEST(ModelDrawing, PlacementAndOrientation) {
    // A model at (0, 0, 900) turned half a turn about y: its +x corner ends
    // on the left, and the face still faces the camera after the turn only
    // if it faced away before.
    World w;
    std::vector<Point3> corners = {{-50, -50, 0}, {50, 0, 0}, {-50, 50, 0}};
    // 16384 is half of the 32768 units in a full turn. It negates x and z, so corner 1 at x = 50
    // comes out as B at x = -50, and the model's z of 900 is added afterwards.
    DrawModel(MakeModel(corners, {FlatFace(0, 1, 2, 9)}), 0, 0, 900, 16384, 0, 0, 3, w.scene);
    ASSERT_EQ(w.scene.PolygonCount, 1);
    const ScreenPolygon& p = w.Listed(0);
    EXPECT_EQ(p.B.X, -50);
    EXPECT_EQ(p.B.Z, 900);
    EXPECT_EQ(p.A.X, 50);
}

TEST(ModelDrawing, FullListDropsFurtherPolygons) {
    // A capacity of 3 against five visible faces: the last two are dropped without harm to the
    // entries already listed.
    World w(3);
    std::vector<Face> faces(5, FlatFace(0, 1, 2, 9));
    DrawModel(MakeModel(FacingCorners, faces), 0, 0, 0, 0, 0, 0, 1, w.scene);
    EXPECT_EQ(w.scene.PolygonCount, 3);
    RenderScene(w.scene, w.fb);
    // Rendering leaves the count at the last index, 3 - 1 = 2, so the number of polygons has to be
    // read before RenderScene.
    EXPECT_EQ(w.scene.PolygonCount, 2);
}

TEST(ModelDrawing, NothingIsListedOutsideAFrame) {
    // A bare Scene is used because World would call SetCamera. A count of -1 marks that no frame
    // is open, which differs from an open frame with 0 polygons.
    Scene scene;
    SetViewport(scene, 160, 120, 128, 128, 16, 10, 5, 10);
    DrawModel(MakeModel(FacingCorners, {FlatFace(0, 1, 2, 9)}), 0, 0, 0, 0, 0, 0, 1, scene);
    EXPECT_EQ(scene.PolygonCount, -1);
}

TEST(ModelDrawing, FacesNamingMissingVerticesAreSkipped) {
    World w;
    // Vertex 7 is past the model's last vertex, 2. Only that face is skipped.
    DrawModel(MakeModel(FacingCorners, {FlatFace(0, 1, 7, 9), FlatFace(0, 1, 2, 9)}), 0, 0, 0, 0, 0,
              0, 1, w.scene);
    ASSERT_EQ(w.scene.PolygonCount, 1);
    // FaceIndex is the place in the model and not in the list, so the skipped face still uses up
    // number 0.
    EXPECT_EQ(w.Listed(0).FaceIndex, 1);
}

// Eight images, 10 to 17, cover a full circle, 45 degrees each. A heading of 90 gives 10 + 90 / 45
// = 12 and 180 gives 14. The model's yaw is taken off first, so 90 - 90 brings back image 10. For
// sprites that yaw is in degrees, while the camera's is in units of 32768 to a turn.
TEST(Sprites, FrameFollowsTheViewingDirection) {
    struct Case {
        const char* name;
        Point3 camera;
        int32_t cameraYaw, modelYaw, image;
    } cases[] = {
        {"from -x (heading 0)", {-1000, 0, 0}, 8192, 0, 10},
        {"from -z (heading 90)", {0, 0, -1000}, 0, 0, 12},
        {"from -z, model yaw 90 degrees", {0, 0, -1000}, 0, 90, 10},
        {"from +x (heading 180)", {1000, 0, 0}, -8192, 0, 14},
    };
    for (const Case& c : cases) {
        World w;
        // The values are the first, last and current image of the animation.
        w.scene.Animations[5] = {10, 17, 10};
        SetCamera(c.camera.X, c.camera.Y, c.camera.Z, c.cameraYaw, 0, 0, w.scene);
        // A sprite face uses its vertex fields differently: one vertex for the position, then a
        // width and height of 64. The 5 names the animation.
        Model3D sprite = MakeModel({{0, 0, 0}}, {Face{0, 64, 64, 5, 0, 0, 2}});
        DrawModel(sprite, 0, 0, 0, c.modelYaw, 0, 0, 8, w.scene);
        // One sprite face becomes two triangles that share everything except Mirror, which tells
        // the halves apart.
        ASSERT_EQ(w.scene.PolygonCount, 2) << c.name;
        for (int i = 0; i < 2; ++i) {
            const ScreenPolygon& p = w.Listed(i);
            EXPECT_EQ(p.Texture, c.image) << c.name;
            EXPECT_EQ(p.Sprite, 1);
            EXPECT_EQ(p.Kind, 1);
            EXPECT_EQ(p.Mirror, i == 0 ? 1 : 0);
            EXPECT_EQ(p.Id, 8);
            EXPECT_EQ(p.FaceIndex, 0);
        }
    }
}

// Half the size is 32, and at distance 1000 that projects to 32 * 128 / 1000, or 4 pixels, hence
// 156 to 164 and 116 to 124. The triangles share the diagonal from the top left to the bottom
// right.
TEST(Sprites, RectangleFacesTheCamera) {
    World w;
    SetCamera(0, 0, -1000, 0, 0, 0, w.scene);
    DrawModel(MakeModel({{0, 0, 0}}, {Face{0, 64, 64, 5, 0, 0, 2}}), 0, 0, 0, 0, 0, 0, 8, w.scene);
    ASSERT_EQ(w.scene.PolygonCount, 2);
    const ScreenPolygon &first = w.Listed(0), &second = w.Listed(1);
    // The depth is a sum over three corners, as for other faces, but taken 32 units nearer than
    // the sprite's position: 3 * 968 = 2904.
    EXPECT_EQ(first.Depth, 3 * (1000 - 32));
    EXPECT_EQ(second.Depth, first.Depth);
    // A is the lower right corner of the rectangle, while Screen0 is the upper left. The plane
    // corners and the screen corners of a sprite must not be paired by position.
    EXPECT_EQ(first.A.X, 32);
    EXPECT_EQ(first.A.Y, -32);
    EXPECT_EQ(first.B.X, -32);
    Point2 s1[3] = {first.Screen0, first.Screen1, first.Screen2};
    Point2 s2[3] = {second.Screen0, second.Screen1, second.Screen2};
    Point2 e1[3] = {{156, 116}, {156, 124}, {164, 124}};
    Point2 e2[3] = {{156, 116}, {164, 116}, {164, 124}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s1[k].X, e1[k].X) << k;
        EXPECT_EQ(s1[k].Y, e1[k].Y) << k;
        EXPECT_EQ(s2[k].X, e2[k].X) << k;
        EXPECT_EQ(s2[k].Y, e2[k].Y) << k;
    }
}

TEST(Lights, AtMost256PerFrame) {
    World w;
    for (int i = 0; i < 300; ++i)
        AddLight(i, 0, 0, 10, w.scene);
    // 300 lights are offered and the last index stops at 255. Light 255 keeping its own X shows
    // that the extra ones were dropped and did not overwrite it.
    EXPECT_EQ(w.scene.LastLight, 255);
    EXPECT_EQ(w.scene.Lights[255].X, 255);
}

TEST(Lights, RenderingMovesThemToCameraSpaceAndEmptiesTheList) {
    World w;
    SetCamera(100, 0, 0, 0, 0, 0, w.scene);
    AddLight(100, 20, 300, 10, w.scene);
    // The model is placed in front of the moved camera on purpose: a frame with nothing to draw
    // would leave the lights untouched.
    DrawModel(MakeModel(FacingCorners, {FlatFace(0, 1, 2, 9)}), 100, 0, 0, 0, 0, 0, 1, w.scene);
    RenderScene(w.scene, w.fb);
    // The list is empty but its entries keep their last values, so the converted position can
    // still be read: X is 100 - 100 = 0.
    EXPECT_EQ(w.scene.LastLight, -1);
    EXPECT_EQ(w.scene.Lights[0].X, 0);
    EXPECT_EQ(w.scene.Lights[0].Y, 20);
    EXPECT_EQ(w.scene.Lights[0].Z, 300);
}

// The rows agree with a distance part of 32 * (1 - distance / range), never below 0, plus 8 for a
// light straight in front, with the sum over all lights held to 0 to 31. At distance 1000, a range
// of 1000 gives 0 + 8 and a range of 2000 gives 16 + 8 = 24. Straight behind, the facing part does
// not help and the level is 0.
TEST(Lights, ShadeLevelFromDistanceAndFacing) {
    // The normal of this triangle is (0, 0, 4), its centroid (21, 21, 100).
    ScreenPolygon p;
    p.A = {0, 0, 100};
    p.B = {0, 64, 100};
    p.C = {64, 0, 100};
    struct Case {
        const char* name;
        std::vector<Light> lights;
        int32_t level;
    } cases[] = {
        {"no light", {}, 0},
        {"at the centroid", {{21, 21, 100, 1000}}, 31},
        {"facing, at its range", {{21, 21, -900, 1000}}, 8},
        {"facing, at half its range", {{21, 21, -900, 2000}}, 24},
        {"behind, at its range", {{21, 21, 1100, 1000}}, 0},
        {"two lights clamp", {{21, 21, 100, 1000}, {21, 21, -900, 2000}}, 31},
        {"a range of 0 counts as 1", {{21, 21, -900, 0}}, 8},
    };
    for (const Case& c : cases) {
        World w;
        // Writes the lights directly, so they are already in camera space like the polygon.
        // AddLight would take world positions that only RenderScene converts.
        for (size_t i = 0; i < c.lights.size(); ++i)
            w.scene.Lights[i] = c.lights[i];
        // With no lights this gives -1, the empty list.
        w.scene.LastLight = int32_t(c.lights.size()) - 1;
        EXPECT_EQ(ShadeLevel(w.scene, p), c.level) << c.name;
    }
}

TEST(Lights, FarApartCornersAndLightsKeepTheShadeDefined) {
    // Corners 2^20 apart (what camera space allows) and lights at the ends
    // of 32 bits: squares and products once overflowed 64 bits (undefined;
    // the sanitizers stop on it). The shade must still be a level.
    constexpr int32_t M = 1 << 20;
    struct Case {
        const char* name;
        ScreenPolygon polygon;
        Light light;
        int32_t level;
    } cases[] = {
        {"facing, far", {}, {0, 0, -INT32_MAX, INT32_MAX}, -1},
        {"behind, far", {}, {0, 0, INT32_MAX, INT32_MAX}, 0},
        {"at the corner", {}, {-M, -M, M, 1}, -1},
    };
    for (Case& c : cases) {
        c.polygon.A = {-M, -M, M};
        c.polygon.B = {-M, M, M};
        c.polygon.C = {M, -M, -M};
        World w;
        w.scene.Lights[0] = c.light;
        w.scene.LastLight = 0;
        int32_t level = ShadeLevel(w.scene, c.polygon);
        EXPECT_GE(level, 0) << c.name;
        EXPECT_LE(level, 31) << c.name;
        // A level of -1 in the table means that no exact value is expected, only one within 0 to
        // 31.
        if (c.level >= 0) {
            EXPECT_EQ(level, c.level) << c.name;
        }
    }
}

TEST(Lights, SceneWithoutLightsDrawsInLevelZero) {
    World w;
    // Each table sends colour 9 to its own value, 100 plus the level, so the pixel reveals which
    // table was used. 100 means level 0.
    for (int l = 0; l < 32; ++l)
        w.scene.ShadeTables[size_t(l)][9] = uint8_t(100 + l);
    DrawModel(MakeModel(FacingCorners, {FlatFace(0, 1, 2, 9)}), 0, 0, 0, 0, 0, 0, 1, w.scene);
    RenderScene(w.scene, w.fb);
    EXPECT_EQ(w.Listed(0).Shade, 0);
    // The triangle spans x from 96 to 224 on row 120, so pixel 150 lies well inside it.
    EXPECT_EQ(w.fb.Row(120)[150], 100);
}

// Farthest comes first, and equal depths do not keep their order: two become 1, 0 and three become
// 1, 2, 0. Replacing the sort with a stable one, or with another partition, would change which of
// two equally far faces is drawn last and so stays visible.
TEST(DepthSort, EqualDepthsEndInThePartitionsOrder) {
    struct Case {
        std::vector<int32_t> depths;
        std::vector<int32_t> order;
    } cases[] = {
        {{5, 5}, {1, 0}}, {{5, 5, 5}, {1, 2, 0}}, {{1, 2, 3}, {2, 1, 0}}, {{3, 2, 1}, {0, 1, 2}},
        {{7}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<SortKey> keys;
        for (size_t i = 0; i < c.depths.size(); ++i)
            keys.push_back({int32_t(i), c.depths[i]});
        SortDepthKeys(keys.data(), 0, int32_t(keys.size()) - 1);
        std::vector<int32_t> order;
        for (const SortKey& k : keys)
            order.push_back(k.Index);
        EXPECT_EQ(order, c.order);
    }
}

TEST(DepthSort, AnyListComesOutFarthestFirstAndWhole) {
    // A fixed seed makes each run sort the same lists. Only 50 different depths are used, so the
    // long lists are full of ties.
    std::mt19937 random(7);
    for (int size : {2, 3, 10, 1000, 5000}) {
        std::vector<SortKey> keys;
        for (int i = 0; i < size; ++i)
            keys.push_back({i, int32_t(random() % 50)});
        // Already sorted and reversed lists too.
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<SortKey> k = keys;
            if (pass == 1)
                std::sort(k.begin(), k.end(), [](auto a, auto b) { return a.Depth > b.Depth; });
            if (pass == 2)
                std::sort(k.begin(), k.end(), [](auto a, auto b) { return a.Depth < b.Depth; });
            // Remembers which depth belongs to which index, to catch a sort that orders the depths
            // but separates them from their polygons.
            std::vector<int32_t> depthOf(static_cast<size_t>(size));
            for (const SortKey& key : k)
                depthOf[size_t(key.Index)] = key.Depth;
            SortDepthKeys(k.data(), 0, size - 1);
            for (int i = 1; i < size; ++i)
                ASSERT_GE(k[size_t(i - 1)].Depth, k[size_t(i)].Depth);
            for (const SortKey& key : k)
                ASSERT_EQ(depthOf[size_t(key.Index)], key.Depth);
            // There are as many keys as indices, so finding each index at least once also proves
            // that none appears twice.
            std::vector<bool> seen(static_cast<size_t>(size), false);
            for (const SortKey& key : k)
                seen[size_t(key.Index)] = true;
            EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
        }
    }
}

// Two equal depths sort as 1, 0, so face 0 is drawn last and its colour 11 covers the 22.
TEST(DepthSort, OfTwoEquallyFarFacesTheFirstListedEndsOnTop) {
    World w;
    DrawModel(MakeModel(FacingCorners, {FlatFace(0, 1, 2, 11), FlatFace(0, 1, 2, 22)}), 0, 0, 0, 0,
              0, 0, 1, w.scene);
    RenderScene(w.scene, w.fb);
    EXPECT_EQ(w.fb.Row(120)[150], 11);
}

TEST(Rendering, HugeFacesAroundTheEyeAtTheHighestResolution) {
    // Ground a few units under the eye, stretching far in every direction,
    // and a wall through the camera: near clipping, edges thousands of
    // pixels long and samples at grazing angles, all at 1280 x 1024.
    auto scene = std::make_unique<Scene>();
    SetRenderResolution(320, 240,
                        DisplayPalette); // the rays' precision once the game has a picture size
    // The scales grow with the picture: 128 * 1280 / 320 = 512 across and 128 * 1024 / 240, about
    // 546, down.
    SetViewport(*scene, 640, 512, 512, 546, 16, 10, 5, 100);
    for (auto& table : scene->ShadeTables)
        for (int c = 0; c < 256; ++c)
            table[size_t(c)] = uint8_t(c);
    scene->Textures[1] = std::make_unique<TextureImage>();
    // Texture values run from 1 to 200 and never hit 0, so any pixel still 0 at the end was not
    // drawn.
    for (int i = 0; i < TextureBytes; ++i)
        (*scene->Textures[1])[size_t(i)] = uint8_t(1 + i % 200);
    scene->Animations[1] = {1, 1, 1};
    FrameBuffer fb;
    fb.Width = 1280;
    fb.Height = 1024;
    fb.Pixels().assign(1280 * 1024, 0);
    // Corners at plus and minus 2^19 make each side of the ground and the wall 2^20 units long.
    const int32_t far = 1 << 19;
    Model3D world = MakeModel({{-far, -3, -far},
                               {-far, -3, far},
                               {far, -3, far},
                               {far, -3, -far},
                               {-2, -far, -far},
                               {-2, far, -far},
                               {-2, far, far},
                               {-2, -far, far}},
                              {Face{0, 1, 2, 1, 0, 1, 0}, Face{0, 2, 3, 1, 1, 1, 0},
                               Face{4, 5, 6, 1, 0, 1, 1}, Face{4, 6, 7, 1, 1, 1, 3}});
    // Twenty views, all with some roll. SetCamera opens each frame anew, and the light is added
    // again because rendering empties the list.
    for (int32_t yaw : {0, 3000, 8192, 20000})
        for (int32_t pitch : {-8192, -3000, -100, 0, 2000}) {
            SetCamera(0, 0, 0, yaw, pitch, 700, *scene);
            AddLight(0, 0, 0, 1 << 20, *scene);
            DrawModel(world, 0, 0, 0, 0, 0, 0, 1, *scene);
            RenderScene(*scene, fb);
        }
    size_t written = 0;
    for (uint8_t p : fb.Pixels())
        written += p != 0;
    // The buffer is not cleared between views, so this counts pixels drawn in any of them.
    EXPECT_GT(written, fb.Pixels().size() / 2);
}

TEST(Rendering, TexturesComeFromTheAnimationsCurrentImage) {
    struct Case {
        const char* name;
        bool loaded;
        uint8_t expected;
    } cases[] = {{"loaded", true, 50}, {"never loaded", false, MissingTextureColour}};
    for (const Case& c : cases) {
        World w;
        // The current image is 4 while the first is 3, which is never loaded. Drawing from the
        // first image would therefore give the missing-texture colour in both cases.
        w.scene.Animations[7] = {3, 4, 4};
        if (c.loaded) {
            w.scene.Textures[4] = std::make_unique<TextureImage>();
            w.scene.Textures[4]->fill(50);
        }
        DrawModel(MakeModel(FacingCorners, {Face{0, 1, 2, 7, 0, 0, 0}}), 0, 0, 0, 0, 0, 0, 1,
                  w.scene);
        RenderScene(w.scene, w.fb);
        EXPECT_EQ(w.fb.Row(120)[150], c.expected) << c.name;
    }
}

// A large polygon is drawn from a shaded copy of its image that the scene
// keeps from frame to frame. Whatever changes between frames (the image's
// bytes in place, a shade table, a table that turns a colour into the 0 of
// a hole), each frame must come out as the reference path draws it from the
// image and the table as they are now, on one thread or several, the copies
// replaced mid-frame while an earlier list still draws from the old ones.
TEST(Rendering, ShadedCopiesFollowTheirImageAndTable) {
    const std::vector<Point3> big = {{-100, -100, 100}, {-100, 100, 100}, {100, 0, 100}};
    struct Step {
        const char* name;
        std::function<void(Scene&)> change;
        uint16_t kind;
    } steps[] = {
        {"first frame", [](Scene&) {}, 0},
        {"image changed in place",
         [](Scene& s) {
             // Values stay within 1 to 250, so this step changes colours without opening holes.
             for (size_t i = 0; i < TextureBytes; ++i)
                 (*s.Textures[2])[i] = uint8_t(1 + (i * 7) % 250);
         },
         0},
        {"shade table changed",
         [](Scene& s) {
             // Only table 0 needs changing, as a scene without lights draws at level 0. The
             // results run from 255 down to 128, so none becomes 0.
             for (int c = 1; c < 256; ++c)
                 s.ShadeTables[0][size_t(c)] = uint8_t(255 - c / 2);
         },
         0},
        {"holes, a colour shaded to 0",
         [](Scene& s) {
             for (size_t i = 0; i < TextureBytes; i += 3)
                 (*s.Textures[2])[i] = 0;
             // Zeros now come from two sources: every third image byte is 0, and colour 9 turns
             // into 0 only through the table.
             s.ShadeTables[0][9] = 0;
         },
         1},
    };
    for (int threads : {1, 4}) {
        SetRenderThreads(threads);
        // The steps build on one another's changes, so each thread count starts again with a new
        // world.
        World w;
        w.scene.Textures[2] = std::make_unique<TextureImage>();
        for (size_t i = 0; i < TextureBytes; ++i)
            (*w.scene.Textures[2])[i] = uint8_t(1 + i % 200);
        w.scene.Animations[2] = {2, 2, 2};
        // Gives 1 to 255 for every colour but 0, which World's table left as 0. Colour 51, for
        // example, becomes 1 + 255 % 255 = 1.
        for (auto& table : w.scene.ShadeTables)
            for (int c = 1; c < 256; ++c)
                table[size_t(c)] = uint8_t(1 + (c * 5) % 255);
        FrameBuffer reference = w.fb;
        // Declared after the world, so it is destroyed first, while the frame buffer it was opened
        // on still exists.
        FrameDrawing frame;
        frame.Open(w.fb);
        for (const Step& step : steps) {
            std::fill(w.fb.Pixels().begin(), w.fb.Pixels().end(), uint8_t(99));
            std::fill(reference.Pixels().begin(), reference.Pixels().end(), uint8_t(99));
            // The first pass draws with the old image and table, the second with the new. In the
            // solid steps the second covers the first; in the last step the first shows through
            // the holes, so a queued pass that picked up the change too early would be seen.
            for (int pass = 0; pass < 2; ++pass) {
                DrawModel(MakeModel(big, {Face{0, 1, 2, 2, 0, 0, step.kind}}), 0, 0, 0, 0, 0, 0, 1,
                          w.scene);
                RenderScene(w.scene, w.fb);
                // Draws entry 0 of the same list at once from the current image and table, which
                // makes it the reference. It depends on each pass listing its single polygon at
                // index 0.
                DrawPolygon(0, w.scene.Textures[2]->data(), reference, w.scene);
                // The change comes with the first pass still queued.
                if (pass == 0)
                    step.change(w.scene);
            }
            EXPECT_TRUE(w.fb.Pixels() == reference.Pixels()) << step.name << ", " << threads;
            EXPECT_GT(std::count(reference.Pixels().begin(), reference.Pixels().end(), 99), 0);
        }
    }
    // The thread count is not part of the world, so it is set back for later tests.
    SetRenderThreads(1);
}

} // namespace
