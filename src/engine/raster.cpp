#include "engine/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The triangle's plane and the texture-coordinate formula of its mode. All
// products are formed in 64 bits: at 1280 x 1024 a triangle close to the
// camera takes them past 32.
struct Plane {
    int64_t Nx = 0, Ny = 0, Nz = 0;
    int64_t D = 0;
    int64_t Divisor = 1;
    InvariantDivisor Coordinates; // by Divisor
    // u = ((P[I] - A[I]) U1 - (P[J] - A[J]) U2) / Divisor,
    // v = ((P[J] - A[J]) V1 - (P[I] - A[I]) V2) / Divisor.
    int I = 0, J = 1;
    int64_t AI = 0, AJ = 0;
    int64_t U1 = 0, U2 = 0, V1 = 0, V2 = 0;
    bool Mirror = false;
};

int64_t Axis(const Point3& p, int axis) {
    return axis == 0 ? p.X : axis == 1 ? p.Y : p.Z;
}

// Bounds that no geometry of the game comes near; they keep every product of
// the set-up and the samples inside 64 bits whatever a polygon holds. The
// plane normal, the ray parameter and the sample point are kept to the 32
// bits they always fit in for real scenes.
constexpr int64_t CornerLimit = int64_t{1} << 20;
constexpr int64_t WordLimit = int64_t{1} << 31;
constexpr int32_t ScreenLimit = int32_t{1} << 28;

int64_t Bound(int64_t v, int64_t limit) {
    return std::clamp(v, -limit, limit);
}

Point3 BoundCorner(const Point3& p) {
    return {static_cast<int32_t>(Bound(p.X, CornerLimit)),
            static_cast<int32_t>(Bound(p.Y, CornerLimit)),
            static_cast<int32_t>(Bound(p.Z, CornerLimit))};
}

Plane SetUpPlane(const ScreenPolygon& poly, const Scene& scene) {
    const Point3 A = BoundCorner(poly.A), B = BoundCorner(poly.B), C = BoundCorner(poly.C);
    int64_t Nx = int64_t{B.Y - A.Y} * (C.Z - B.Z) - int64_t{C.Y - B.Y} * (B.Z - A.Z);
    int64_t Ny = int64_t{B.Z - A.Z} * (C.X - B.X) - int64_t{C.Z - B.Z} * (B.X - A.X);
    int64_t Nz = int64_t{B.X - A.X} * (C.Y - B.Y) - int64_t{C.X - B.X} * (B.Y - A.Y);
    // The scale is a 16-bit value; a plane scale that makes it 0 would divide
    // by zero, so it counts as 1.
    int64_t s = static_cast<uint16_t>(scene.PlaneScale * 128);
    if (s == 0)
        s = 1;
    Plane p;
    InvariantDivisor byScale(s);
    p.Nx = Bound(byScale.Divide(Nx), WordLimit);
    p.Ny = Bound(byScale.Divide(Ny), WordLimit);
    p.Nz = Bound(byScale.Divide(Nz), WordLimit);
    p.D = (A.X * p.Nx + A.Y * p.Ny + A.Z * p.Nz) * (int64_t{1} << PerspectiveShift);
    p.Mirror = poly.Mirror == 1; // only the word 1 mirrors; other values are plain
    int64_t ax = std::abs(p.Nx), ay = std::abs(p.Ny), az = std::abs(p.Nz);
    int mode = (az >= ax && az >= ay) ? 1 : (ay > ax && ay > az) ? 2 : 3;
    static constexpr int Minor[4][2] = {{0, 1}, {0, 1}, {2, 0}, {1, 2}};
    p.I = Minor[mode][0];
    p.J = Minor[mode][1];
    p.Divisor = scene.PlaneScale * (mode == 1 ? p.Nz : mode == 2 ? p.Ny : p.Nx);
    if (p.Divisor != 0)
        p.Coordinates = InvariantDivisor(p.Divisor);
    p.AI = Axis(A, p.I);
    p.AJ = Axis(A, p.J);
    p.U1 = Axis(C, p.J) - Axis(B, p.J);
    p.U2 = Axis(C, p.I) - Axis(B, p.I);
    p.V1 = Axis(B, p.I) - Axis(A, p.I);
    p.V2 = Axis(B, p.J) - Axis(A, p.J);
    return p;
}

struct Texel {
    int32_t U = 0, V = 0;
};

// The rays through the columns and rows of the viewport, ((x - centre)
// shifted left by PerspectiveShift) div focal length: the same for every
// polygon of a frame, so they are worked out once per viewport.
struct RayTable {
    int32_t Centre = -1, Focal = 0, Shift = -1, Count = 0;
    std::vector<int64_t> Rays;
    const int64_t* For(int32_t centre, int32_t focal, int32_t count, int32_t sign) {
        int32_t shift = PerspectiveShift;
        if (centre != Centre || focal != Focal || shift != Shift || count != Count) {
            Rays.resize(size_t(count));
            for (int32_t i = 0; i < count; ++i)
                Rays[size_t(i)] = (int64_t{sign * (i - centre)} * (int64_t{1} << shift)) / focal;
            Centre = centre, Focal = focal, Shift = shift, Count = count;
        }
        return Rays.data();
    }
};
RayTable ColumnRays, RowRays;

// The exact texture coordinates where the ray through column x (ray rx) of
// a row meets the plane; rowTerm is the row's part of the denominator. False
// when the ray runs parallel to the plane.
inline bool ExactSample(const Plane& p, int64_t rx, int64_t ry, int64_t rowTerm, Texel& out) {
    int32_t shift = PerspectiveShift;
    int64_t den = rowTerm + rx * p.Nx;
    if (den == 0 || p.Divisor == 0)
        return false;
    int64_t t = Bound(TruncDiv(p.D, den), WordLimit);
    int64_t P[3] = {Bound((t * rx) >> shift, WordLimit), Bound((t * ry) >> shift, WordLimit), t};
    int64_t di = P[p.I] - p.AI, dj = P[p.J] - p.AJ;
    int64_t u = p.Coordinates.Divide(di * p.U1 - dj * p.U2);
    int64_t v = p.Coordinates.Divide(dj * p.V1 - di * p.V2);
    if (p.Mirror) {
        u = 127 - u;
        v = 127 - v;
    }
    out.U = static_cast<int32_t>(std::clamp<int64_t>(u, 0, 127));
    out.V = static_cast<int32_t>(std::clamp<int64_t>(v, 0, 127));
    return true;
}

PieceSteps Steps;

// Interpolates n texels from s to e in 8.8 steps. The steps are at most 127
// x 256 / n and an accumulator never passes (n - 1) steps, so the 16-bit
// accumulators of the format never wrap and wider ones give the same texels;
// counting from s x 256 keeps them within 0..32767, so the row of the texel
// is a mask away.
template <bool Holes>
void FillPiece(uint8_t* dst, int32_t n, Texel s, Texel e, const uint8_t* image,
               const uint8_t* shade) {
    auto du = uint32_t(Steps.Step(e.U - s.U, n)), dv = uint32_t(Steps.Step(e.V - s.V, n));
    auto u = uint32_t(s.U * 256), v = uint32_t(s.V * 256);
    for (uint8_t* end = dst + n; dst != end; ++dst) {
        uint8_t texel = image[((v >> 1) & 0x3F80u) | (u >> 8)];
        if (!Holes || texel != 0)
            *dst = shade[texel];
        u += du;
        v += dv;
    }
}

struct Target {
    uint8_t* Pixels;
    int32_t Width;
};

struct Edge {
    int64_t X0, Y0, Slope; // x on row r is ((r - Y0) * Slope) div 65536 + X0
    int64_t At(int32_t r) const { return ((r - Y0) * Slope) / 65536 + X0; }
};

Edge MakeEdge(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t xOrigin, int32_t yOrigin) {
    return {xOrigin, yOrigin, (int64_t{xb - xa} * 65536) / (yb - ya)};
}

struct Filler {
    const ScreenPolygon& Poly;
    const Scene& S;
    Target T;
    const uint8_t* Shade;
    const uint8_t* Image; // null: flat
    uint8_t Colour;
    Plane P;
    const int64_t* ColumnRay = nullptr; // ray of each column 0..MaxX
    const int64_t* RowRay = nullptr;    // ray of each row 0..MaxY

    // Fills rows [from, to) between the two edges; false when a ray missed
    // the plane, which abandons the rest of this half.
    bool Rows(const Edge& longEdge, const Edge& shortEdge, int32_t from, int32_t to) const {
        for (int32_t r = from; r < to; ++r) {
            int64_t a = longEdge.At(r), b = shortEdge.At(r);
            int64_t left = std::min(a, b), right = std::max(a, b) + 1;
            if (left > S.MaxX || right < 0)
                continue;
            left = std::max<int64_t>(left, 0);
            right = std::min<int64_t>(right, S.MaxX);
            uint8_t* row = T.Pixels + int64_t{S.MaxY - r} * T.Width;
            if (!Span(row, static_cast<int32_t>(left), static_cast<int32_t>(right), r))
                return false;
        }
        return true;
    }

    bool Span(uint8_t* row, int32_t left, int32_t right, int32_t r) const {
        if (!Image) {
            if (right > left)
                std::memset(row + left, Shade[Colour], size_t(right - left));
            return true;
        }
        int64_t ry = RowRay[r];
        int64_t rowTerm = P.Nz * (int64_t{1} << PerspectiveShift) + ry * P.Ny;
        Texel previous, current;
        uint8_t* dst = row + left;
        bool first = true;
        return WalkSpan(
            left, right, S.SpanLength,
            [&](int32_t x) {
                previous = current;
                bool hit = ExactSample(P, ColumnRay[x], ry, rowTerm, current);
                if (first)
                    previous = current, first = false;
                return hit;
            },
            [&](int32_t n) {
                if (Poly.Kind == 1)
                    FillPiece<true>(dst, n, previous, current, Image, Shade);
                else
                    FillPiece<false>(dst, n, previous, current, Image, Shade);
                dst += n;
            });
    }
};

void SortByY(Point2 v[3]) {
    if (v[1].Y < v[0].Y)
        std::swap(v[0], v[1]);
    if (v[2].Y < v[0].Y)
        std::swap(v[0], v[2]);
    if (v[2].Y < v[1].Y)
        std::swap(v[1], v[2]);
}

} // namespace

void DrawPolygon(int index, const uint8_t* image, FrameBuffer& fb, const Scene& scene) {
    if (index < 0 || index >= scene.PolygonCapacity)
        return;
    if (scene.FocalX == 0 || scene.FocalY == 0)
        return;
    // The spans address rows 0..MaxY and columns 0..MaxX of the buffer; one
    // smaller than the viewport gets nothing rather than writes past its end.
    if (fb.Width <= scene.MaxX || fb.Height <= scene.MaxY ||
        fb.Pixels.size() < size_t(fb.Width) * size_t(fb.Height))
        return;
    const ScreenPolygon& poly = scene.Polygons[size_t(index)];
    bool flat = poly.Kind >= 3 || image == nullptr;
    Filler f{poly,
             scene,
             {fb.Pixels.data(), fb.Width},
             scene.ShadeTables[size_t(std::clamp(poly.Shade, 0, 31))].data(),
             flat ? nullptr : image,
             // Flat colours are byte indices into a 256-entry shade table.
             static_cast<uint8_t>(poly.Kind >= 3 ? (poly.Texture & 0xFF) : MissingTextureColour),
             flat ? Plane{} : SetUpPlane(poly, scene)};
    if (!flat) {
        f.ColumnRay = ColumnRays.For(scene.CentreX, scene.FocalX, scene.MaxX + 1, 1);
        f.RowRay = RowRays.For(scene.CentreY, scene.FocalY, scene.MaxY + 1, -1);
        // A piece is never longer than the span step or the screen is wide.
        Steps.Reserve(std::min(std::max(scene.SpanLength, 1), scene.MaxX + 1));
    }

    Point2 v[3] = {poly.Screen0, poly.Screen1, poly.Screen2};
    for (Point2& q : v) {
        q.X = std::clamp(q.X, -ScreenLimit, ScreenLimit);
        q.Y = std::clamp(q.Y, -ScreenLimit, ScreenLimit);
    }
    SortByY(v);
    int32_t minX = std::min({v[0].X, v[1].X, v[2].X});
    int32_t maxX = std::max({v[0].X, v[1].X, v[2].X});
    if (maxX < 0 || minX > scene.MaxX || v[0].Y > scene.MaxY || v[2].Y < 0 || v[2].Y == v[0].Y)
        return;
    int32_t maxY = scene.MaxY;
    Edge longEdge = MakeEdge(v[0].X, v[0].Y, v[2].X, v[2].Y, v[0].X, v[0].Y);
    if (v[1].Y != v[0].Y && v[1].Y >= 0) {
        Edge upper = MakeEdge(v[1].X, v[1].Y, v[0].X, v[0].Y, v[1].X, v[1].Y);
        f.Rows(longEdge, upper, std::max(v[0].Y, 0), std::min(v[1].Y, maxY));
    }
    if (v[2].Y != v[1].Y && v[1].Y <= maxY) {
        Edge lower = MakeEdge(v[1].X, v[1].Y, v[2].X, v[2].Y, v[1].X, v[1].Y);
        f.Rows(longEdge, lower, std::max(v[1].Y, 0), std::min(v[2].Y, maxY));
    }
}
