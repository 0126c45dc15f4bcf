/*
 * Checks the arithmetic under the renderer: sines and headings, the viewport's derived values, the
 * camera rotation and the projection to the screen. Most tests are tables of inputs with results
 * worked out by hand. The camera tests follow the order a frame needs: SetViewport first, then
 * SetCamera, then ToCameraSpace, whose result goes to ProjectPoint.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene.h"

namespace {

// A scene aimed the way the program aims WorldScene for a w x h frame.
void AimForResolution(Scene& scene, int w, int h) {
    // The divisions drop the fraction: a height of 1024 gives a focal length of 546, not 546.13.
    // The last argument is the polygon capacity.
    SetViewport(scene, w / 2, h / 2, w * 128 / 320, h * 128 / 240, 16, 10, 5, 100);
}

TEST(Trigonometry, UsesTheEnginesPiAndSinglePrecision) {
    struct Case {
        int32_t angle;
        double cosine, sine;
    } cases[] = {
        {0, 1.0, 0.0},
        // 3.1415 instead of pi: a quarter turn is 1.57075 radians.
        {8192, std::cos(double(float(1.57075))), std::sin(double(float(1.57075)))},
        {16384, std::cos(double(float(3.1415))), std::sin(double(float(3.1415)))},
        {-8192, std::cos(double(float(-1.57075))), std::sin(double(float(-1.57075)))},
    };
    for (const Case& c : cases) {
        // Exact equality is meant: the angle is rounded to single precision before the cosine is
        // taken, and the result is rounded again, as in the table.
        EXPECT_EQ(CosAngle(c.angle), float(c.cosine)) << c.angle;
        EXPECT_EQ(SinAngle(c.angle), float(c.sine)) << c.angle;
    }
    EXPECT_NE(CosAngle(8192), 0.0f);
    // The short pi leaves a quarter turn 0.0000463 radians too small, and near there the cosine
    // equals that gap. For the sine of a half turn the gap is twice as large.
    EXPECT_NEAR(CosAngle(8192), 0.0000463, 0.000001);
    EXPECT_NEAR(SinAngle(16384), 0.0000927, 0.000001);
}

TEST(Trigonometry, HeadingDegreesOfTheAxesAndBetween) {
    // Degrees count from +x towards +z. Two results need care in callers: no direction at all
    // gives 90, and (100000, -1), at about 359.9994 degrees, gives 360, so the range includes both
    // 0 and 360.
    struct Case {
        int32_t dx, dz, degrees;
    } cases[] = {
        {5, 0, 0},
        {0, 5, 90},
        {-5, 0, 180},
        {0, -5, 270},
        {5, 5, 45},
        {-5, -5, 225},
        {5, -5, 315},
        {0, 0, 90},
        // Just below a whole turn rounds up to 360.
        {100000, -1, 360},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeadingDegrees(c.dx, c.dz), c.degrees) << c.dx << "," << c.dz;
}

TEST(Viewport, ProgramValuesForEachResolution) {
    struct Case {
        int w, h;
        int centreX, centreY, focalX, focalY, maxX, maxY;
    } cases[] = {
        {160, 120, 80, 60, 64, 64, 159, 119},
        {320, 240, 160, 120, 128, 128, 319, 239},
        {1280, 1024, 640, 512, 512, 546, 1279, 1023},
    };
    for (const Case& c : cases) {
        Scene scene;
        AimForResolution(scene, c.w, c.h);
        EXPECT_EQ(scene.CentreX, c.centreX);
        EXPECT_EQ(scene.CentreY, c.centreY);
        EXPECT_EQ(scene.FocalX, c.focalX);
        EXPECT_EQ(scene.FocalY, c.focalY);
        EXPECT_EQ(scene.MaxX, c.maxX);
        EXPECT_EQ(scene.MaxY, c.maxY);
        // -1 means that no frame is open yet; SetCamera turns it into 0.
        EXPECT_EQ(scene.PolygonCount, -1);
        EXPECT_EQ(scene.PolygonCapacity, 100);
        EXPECT_EQ(scene.Polygons.size(), 100u);
        EXPECT_EQ(scene.SortKeys.size(), 100u);
    }
}

TEST(Camera, OpensAFrameAndEmptiesTheLights) {
    Scene scene;
    AimForResolution(scene, 320, 240);
    scene.LastLight = 7;
    SetCamera(1, 2, 3, 0, 0, 0, scene);
    EXPECT_EQ(scene.PolygonCount, 0);
    EXPECT_EQ(scene.LastLight, -1);
    EXPECT_EQ(scene.CameraX, 1);
    EXPECT_EQ(scene.CameraY, 2);
    EXPECT_EQ(scene.CameraZ, 3);
}

TEST(Camera, TransformsAndProjectsPoints) {
    // Y points up in camera space and down on the screen. For (100, 50, 200) with focal length
    // 128, x is 160 + 100 * 128 / 200 = 224 and y is 120 - 50 * 128 / 200 = 88.
    struct Case {
        const char* name;
        int32_t yaw, pitch, roll;
        Point3 world;  // relative to a camera at (1000, 500, -300)
        Point3 camera; // expected camera-space point
        bool checkScreen;
        Point2 screen;
    } cases[] = {
        {"identity", 0, 0, 0, {0, 0, 100}, {0, 0, 100}, true, {160, 120}},
        {"projection", 0, 0, 0, {100, 50, 200}, {100, 50, 200}, true, {224, 88}},
        {"left and below", 0, 0, 0, {-100, -50, 200}, {-100, -50, 200}, true, {96, 152}},
        // Yaw a quarter turn looks along +x: the point comes out ahead.
        {"yaw 8192", 8192, 0, 0, {100, 0, 0}, {0, 0, 100}, false, {}},
        // Pitching up a quarter turn looks along +y.
        {"pitch 8192", 0, 8192, 0, {0, 100, 0}, {0, 0, 100}, false, {}},
    };
    for (const Case& c : cases) {
        Scene scene;
        AimForResolution(scene, 320, 240);
        SetCamera(1000, 500, -300, c.yaw, c.pitch, c.roll, scene);
        Point3 q = ToCameraSpace(scene, 1000 + c.world.X, 500 + c.world.Y, -300 + c.world.Z);
        EXPECT_EQ(q.X, c.camera.X) << c.name;
        EXPECT_EQ(q.Y, c.camera.Y) << c.name;
        EXPECT_EQ(q.Z, c.camera.Z) << c.name;
        if (c.checkScreen) {
            Point2 s = ProjectPoint(scene, q);
            EXPECT_EQ(s.X, c.screen.X) << c.name;
            EXPECT_EQ(s.Y, c.screen.Y) << c.name;
        }
    }
}

TEST(Camera, RotationHasTheDocumentedRows) {
    // Yaw, pitch and roll all non-zero: every term of the product matters.
    int32_t yaw = 3000, pitch = -1200, roll = 700;
    double cY = CosAngle(yaw), sY = SinAngle(yaw), cP = CosAngle(pitch), sP = SinAngle(pitch);
    double cR = CosAngle(roll), sR = SinAngle(roll);
    double expected[3][3] = {
        {cY * cR + sY * sP * sR, -cP * sR, -sY * cR + cY * sP * sR},
        {cY * sR - sY * sP * cR, cP * cR, -sY * sR - cY * sP * cR},
        {sY * cP, sP, cY * cP},
    };
    Matrix3 m = RotationFromAngles(yaw, pitch, roll);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(m[r][c], float(expected[r][c]));
    // Rotated points round half to even.
    Matrix3 half{{{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f}}};
    // Halving gives 2.5, 1.5 and -2.5, which go to the even neighbours 2, 2 and -2; rounding
    // halves up would give 3 for the first.
    Point3 p = RotatePoint(half, 5, 3, -5);
    EXPECT_EQ(p.X, 2);
    EXPECT_EQ(p.Y, 2);
    EXPECT_EQ(p.Z, -2);
}

TEST(Camera, ProjectionSurvivesPointsFarOffToTheSide) {
    Scene scene;
    SetViewport(scene, 640, 512, 512, 546, 16, 10, 5, 10);
    // 546 x 2^30 does not fit in 32 bits; the result must still be sane.
    Point2 s = ProjectPoint(scene, {1 << 30, -(1 << 30), 10});
    // Even after division by the depth of 10, the x offset is about 55 billion, beyond 32 bits, so
    // the test asks only that the point stays off the right and bottom edges.
    EXPECT_GT(s.X, 1279);
    EXPECT_GT(s.Y, 1023);
}

} // namespace
