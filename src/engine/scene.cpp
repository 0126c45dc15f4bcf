#include "engine/scene.h"

#include "engine/exact_math.h"

#include <cmath>
#include <limits>

namespace {
// The engine's radians: 3.1415 rather than pi, rounded to single precision
// before the sine or cosine is taken.
float AngleRadians(int32_t angle) {
    return static_cast<float>(static_cast<double>(angle) * 3.1415 / 16384.0);
}
} // namespace

float CosAngle(int32_t angle) {
    return static_cast<float>(std::cos(static_cast<double>(AngleRadians(angle))));
}

float SinAngle(int32_t angle) {
    return static_cast<float>(std::sin(static_cast<double>(AngleRadians(angle))));
}

int32_t HeadingDegrees(int32_t dx, int32_t dz) {
    constexpr double Pi = 3.14159265358979323846;
    double a;
    if (dx != 0) {
        float quotient = static_cast<float>(static_cast<double>(dz) / dx);
        a = std::atan(static_cast<double>(quotient));
        if (dx < 0)
            a += Pi;
    } else {
        a = dz >= 0 ? Pi / 2 : -Pi / 2;
    }
    // Rounded to single precision once; the turn is added in full precision
    // before the whole degrees are taken.
    double degrees = static_cast<float>(a * 180.0 / Pi);
    if (degrees < 0)
        degrees += 360.0;
    return static_cast<int32_t>(std::nearbyint(degrees));
}

Matrix3 RotationFromAngles(int32_t yaw, int32_t pitch, int32_t roll) {
    // The elements are formed in extended precision from the single-precision
    // sines and cosines, then stored as singles.
    using X = long double;
    X cY = CosAngle(yaw), sY = SinAngle(yaw);
    X cP = CosAngle(pitch), sP = SinAngle(pitch);
    X cR = CosAngle(roll), sR = SinAngle(roll);
    auto f = [](X v) { return static_cast<float>(v); };
    return Matrix3{{
        {f(cY * cR + sY * sP * sR), f(-cP * sR), f(-sY * cR + cY * sP * sR)},
        {f(cY * sR - sY * sP * cR), f(cP * cR), f(-sY * sR - cY * sP * cR)},
        {f(sY * cP), f(sP), f(cY * cP)},
    }};
}

namespace {
// Far outside any scene; saturate rather than convert out of range.
int32_t RoundToInt32(double v) {
    return static_cast<int32_t>(RoundClamped(v, 2147483520.0));
}

int32_t Row(const std::array<float, 3>& row, double x, double y, double z) {
    return RoundToInt32(row[0] * x + row[1] * y + row[2] * z);
}
} // namespace

Point3 RotatePoint(const Matrix3& m, int32_t x, int32_t y, int32_t z) {
    return {Row(m[0], x, y, z), Row(m[1], x, y, z), Row(m[2], x, y, z)};
}

Point3 ToCameraSpace(const Scene& scene, int32_t x, int32_t y, int32_t z) {
    return RotatePoint(scene.View, static_cast<int32_t>(int64_t{x} - scene.CameraX),
                       static_cast<int32_t>(int64_t{y} - scene.CameraY),
                       static_cast<int32_t>(int64_t{z} - scene.CameraZ));
}

namespace {
// Screen coordinates stay well inside 32 bits so that the edge arithmetic,
// widened as it is, cannot overflow either.
constexpr int64_t ScreenLimit = int64_t{1} << 28;
int32_t ClampScreen(int64_t v) {
    return static_cast<int32_t>(v < -ScreenLimit  ? -ScreenLimit
                                : v > ScreenLimit ? ScreenLimit
                                                  : v);
}
} // namespace

Point2 ProjectPoint(const Scene& scene, const Point3& p) {
    if (p.Z <= 0)
        return {scene.CentreX, scene.CentreY};
    double reciprocal = 1.0 / p.Z;
    return {ClampScreen(scene.CentreX +
                        TruncDivReciprocal(int64_t{scene.FocalX} * p.X, p.Z, reciprocal)),
            ClampScreen(scene.CentreY -
                        TruncDivReciprocal(int64_t{scene.FocalY} * p.Y, p.Z, reciprocal))};
}

void SetViewport(Scene& scene, int centreX, int centreY, int focalX, int focalY, int spanLength,
                 int nearZ, int planeScale, int maxPolygons) {
    scene.CentreX = static_cast<uint16_t>(centreX);
    scene.CentreY = static_cast<uint16_t>(centreY);
    scene.FocalX = static_cast<uint16_t>(focalX);
    scene.FocalY = static_cast<uint16_t>(focalY);
    scene.SpanLength = spanLength;
    scene.NearZ = nearZ;
    scene.PlaneScale = planeScale;
    scene.MaxX = static_cast<uint16_t>(2 * centreX - 1);
    scene.MaxY = static_cast<uint16_t>(2 * centreY - 1);
    scene.PolygonCount = -1;
    int capacity = maxPolygons > 0 ? maxPolygons : 0;
    scene.Polygons.assign(static_cast<size_t>(capacity), ScreenPolygon{});
    scene.SortKeys.assign(static_cast<size_t>(capacity), SortKey{});
    scene.PolygonCapacity = capacity;
}

void SetCamera(int32_t x, int32_t y, int32_t z, int32_t yaw, int32_t pitch, int32_t roll,
               Scene& scene) {
    scene.CameraX = x;
    scene.CameraY = y;
    scene.CameraZ = z;
    scene.View = RotationFromAngles(yaw, pitch, roll);
    scene.CosRoll = CosAngle(roll);
    scene.SinRoll = SinAngle(roll);
    scene.LastLight = -1;
    scene.PolygonCount = 0;
}
