#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "support/clean_start.h"

namespace {
class ViewShapeTest : public ::testing::Test {
  protected:
    void SetUp() override { StartClean(); }
    void TearDown() override { StartClean(); }
    PlanarPalette Colours{};
};

// The horizontal half-angle of view, in radians.
double HalfAngle(const Scene& s) {
    return std::atan(double(s.CentreX) / double(s.FocalX));
}
} // namespace

// The six sizes keep their own focal lengths, each from its side.
TEST_F(ViewShapeTest, TheSixSizesTakeEachFocalLengthFromItsSide) {
    struct Case {
        int w, h, fx, fy, iconSpan;
    } cases[] = {{160, 120, 64, 64, 4},    {320, 240, 128, 128, 8},   {640, 480, 256, 256, 16},
                 {800, 600, 320, 320, 20}, {1024, 768, 409, 409, 25}, {1280, 1024, 512, 546, 32}};
    for (const Case& c : cases) {
        SetRenderResolution(c.w, c.h, Colours);
        EXPECT_EQ(RenderShape, ViewShape::FromBothSides);
        for (const Scene* s : {&WorldScene, &IconScene}) {
            EXPECT_EQ(s->FocalX, c.fx) << c.w;
            EXPECT_EQ(s->FocalY, c.fy) << c.w;
            EXPECT_EQ(s->CentreX, c.w / 2);
        }
        EXPECT_EQ(IconScene.SpanLength, c.iconSpan) << c.w;
        EXPECT_EQ(WorldScene.SpanLength, 16);
    }
}

// Square pixels: the same height sees the same up and down at any width,
// and a wider picture more to the sides.
TEST_F(ViewShapeTest, SquarePixelsWidenTheViewAndKeepItsHeight) {
    const int heights[] = {120, 480, 1080, 2160};
    for (int h : heights) {
        SCOPED_TRACE(h);
        const int widths[] = {h * 4 / 3 / 4 * 4, h * 16 / 9 / 4 * 4, h * 64 / 27 / 4 * 4};
        int row = -1;
        double angle = 0;
        for (int w : widths) {
            SetRenderResolution(w, h, Colours, ViewShape::SquarePixels);
            EXPECT_EQ(RenderShape, ViewShape::SquarePixels);
            EXPECT_EQ(WorldScene.FocalY, h * 128 / 240);
            EXPECT_EQ(WorldScene.FocalX, WorldScene.FocalY);
            EXPECT_EQ(WorldScene.MaxX, w - 1);
            // A point above the view axis lands on the same row at every width.
            const Point2 p = ProjectPoint(WorldScene, Point3{0, 300, 1000});
            EXPECT_EQ(p.X, w / 2);
            if (row >= 0) {
                EXPECT_EQ(p.Y, row) << w;
                EXPECT_GT(HalfAngle(WorldScene), angle + 0.05) << w;
            }
            row = p.Y;
            angle = HalfAngle(WorldScene);
        }
    }
    // At 4:3 the square rule is the six sizes' own rule.
    SetRenderResolution(640, 480, Colours, ViewShape::SquarePixels);
    EXPECT_EQ(WorldScene.FocalX, 640 * 128 / 320);
}

// Narrower than 4:3: the focal length comes from the width, so the frame
// sees what the 4:3 picture of its width sees, centred, and more above and
// below. From 4:3 on it comes from the height, as before.
TEST_F(ViewShapeTest, ANarrowFrameSeesThe4By3PictureOfItsWidth) {
    struct Case {
        int w, h, focal;
    } cases[] = {
        {160, 1000, 64}, {480, 1000, 192}, {776, 1004, 310}, {600, 800, 240},   {644, 484, 257},
        {640, 480, 256}, {648, 484, 258},  {1000, 750, 400}, {1920, 1080, 576}, {160, 120, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        SetRenderResolution(c.w, c.h, Colours, ViewShape::SquarePixels);
        EXPECT_EQ(WorldScene.FocalX, c.focal);
        EXPECT_EQ(WorldScene.FocalY, c.focal);
        EXPECT_EQ(WorldScene.CentreX, c.w / 2);
        EXPECT_EQ(WorldScene.CentreY, c.h / 2);
        if (c.w * 3 >= c.h * 4)
            continue;
        // A point at the side of the 4:3 picture's view lands at the side
        // of this one, on the row the same way off the middle.
        const int fourByThree = c.w * 3 / 4;
        SetRenderResolution(c.w, fourByThree, Colours);
        const Point3 corner{-1000 * c.w / 2 / c.focal, 1000 * fourByThree / 2 / c.focal, 1000};
        const Point2 there = ProjectPoint(WorldScene, corner);
        SetRenderResolution(c.w, c.h, Colours, ViewShape::SquarePixels);
        const Point2 here = ProjectPoint(WorldScene, corner);
        EXPECT_EQ(here.X, there.X);
        EXPECT_EQ(here.Y - c.h / 2, there.Y - fourByThree / 2);
        EXPECT_LT(there.X, 2);
    }
}

TEST_F(ViewShapeTest, TheOverlayKeepsTheSizeOfTheNearestOfTheSixHeights) {
    struct Case {
        int height;
        HudReference hud;
    } cases[] = {
        {120, {120, 1}},   {240, {240, 1}},   {480, {480, 1}},   {600, {600, 1}},
        {768, {768, 1}},   {1024, {1024, 1}}, {1080, {1024, 1}}, {700, {768, 1}},
        {130, {120, 1}},   {1440, {1024, 1}}, {1600, {1024, 2}}, {2160, {1024, 2}},
        {4320, {1024, 4}}, {1200, {1024, 1}}, {100, {120, 1}},   {180, {120, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HudReferenceFor(c.height), c.hud) << c.height;
    // The icons at that height's size, centred on the picture.
    SetRenderResolution(2560, 1080, Colours, ViewShape::SquarePixels);
    EXPECT_EQ(IconScene.FocalX, 1024 * 128 / 240);
    EXPECT_EQ(IconScene.FocalY, 1024 * 128 / 240);
    EXPECT_EQ(IconScene.CentreX, 1280);
    EXPECT_EQ(IconScene.SpanLength, 1365 / 40);
    SetRenderResolution(3840, 2160, Colours, ViewShape::SquarePixels);
    EXPECT_EQ(IconScene.FocalX, 2 * (1024 * 128 / 240));
}
