#include "engine/raster.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VANTOR_WIDE_LANES 1
#endif

namespace {

// The triangle's plane and the texture-coordinate formula of its mode. All
// products are formed in 64 bits: at 1280 x 1024 a triangle close to the
// camera takes them past 32.
struct Plane {
    int64_t Nx = 0, Ny = 0, Nz = 0;
    int64_t D = 0;
    int64_t Divisor = 1;
    // By Divisor, made only for a polygon that takes the general samples
    // (MakeExactCoordinates): the faster paths divide their own way.
    InvariantDivisor Coordinates;
    bool CoordinatesMade = false;
    // u = ((P[I] - A[I]) U1 - (P[J] - A[J]) U2) / Divisor,
    // v = ((P[J] - A[J]) V1 - (P[I] - A[I]) V2) / Divisor.
    int Mode = 1;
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

// byScale: the target's plane scale as a divisor (PlaneScaleDivisor).
Plane SetUpPlane(const ScreenPolygon& poly, int32_t planeScale, const InvariantDivisor& byScale,
                 int32_t shift) {
    const Point3 A = BoundCorner(poly.A), B = BoundCorner(poly.B), C = BoundCorner(poly.C);
    int64_t Nx = int64_t{B.Y - A.Y} * (C.Z - B.Z) - int64_t{C.Y - B.Y} * (B.Z - A.Z);
    int64_t Ny = int64_t{B.Z - A.Z} * (C.X - B.X) - int64_t{C.Z - B.Z} * (B.X - A.X);
    int64_t Nz = int64_t{B.X - A.X} * (C.Y - B.Y) - int64_t{C.X - B.X} * (B.Y - A.Y);
    Plane p;
    p.Nx = Bound(byScale.Divide(Nx), WordLimit);
    p.Ny = Bound(byScale.Divide(Ny), WordLimit);
    p.Nz = Bound(byScale.Divide(Nz), WordLimit);
    p.D = (A.X * p.Nx + A.Y * p.Ny + A.Z * p.Nz) * (int64_t{1} << shift);
    p.Mirror = poly.Mirror == 1; // only the word 1 mirrors; other values are plain
    int64_t ax = std::abs(p.Nx), ay = std::abs(p.Ny), az = std::abs(p.Nz);
    p.Mode = (az >= ax && az >= ay) ? 1 : (ay > ax && ay > az) ? 2 : 3;
    static constexpr int Minor[4][2] = {{0, 1}, {0, 1}, {2, 0}, {1, 2}};
    p.I = Minor[p.Mode][0];
    p.J = Minor[p.Mode][1];
    p.Divisor = planeScale * (p.Mode == 1 ? p.Nz : p.Mode == 2 ? p.Ny : p.Nx);
    p.AI = Axis(A, p.I);
    p.AJ = Axis(A, p.J);
    p.U1 = Axis(C, p.J) - Axis(B, p.J);
    p.U2 = Axis(C, p.I) - Axis(B, p.I);
    p.V1 = Axis(B, p.I) - Axis(A, p.I);
    p.V2 = Axis(B, p.J) - Axis(A, p.J);
    return p;
}

void MakeExactCoordinates(Plane& p) {
    if (p.Divisor != 0 && !p.CoordinatesMade) {
        p.Coordinates = InvariantDivisor(p.Divisor);
        p.CoordinatesMade = true;
    }
}

struct Texel {
    int32_t U = 0, V = 0;
};

// The exact texture coordinates where the ray through column x (ray rx) of
// a row meets the plane; rowTerm is the row's part of the denominator. False
// when the ray runs parallel to the plane.
inline bool ExactSample(const Plane& p, int64_t rx, int64_t ry, int64_t rowTerm, int32_t shift,
                        Texel& out) {
    int64_t den = rowTerm + rx * p.Nx;
    if (den == 0 || p.Divisor == 0)
        return false;
    int64_t t = Bound(TruncDiv(p.D, den), WordLimit);
    int64_t P[3] = {Bound((t * rx) >> shift, WordLimit), Bound((t * ry) >> shift, WordLimit), t};
    int64_t di = P[p.I] - p.AI, dj = P[p.J] - p.AJ;
    int64_t nu = di * p.U1 - dj * p.U2, nv = dj * p.V1 - di * p.V2;
    int64_t u = p.CoordinatesMade ? p.Coordinates.Divide(nu) : nu / p.Divisor;
    int64_t v = p.CoordinatesMade ? p.Coordinates.Divide(nv) : nv / p.Divisor;
    if (p.Mirror) {
        u = 127 - u;
        v = 127 - v;
    }
    out.U = static_cast<int32_t>(std::clamp<int64_t>(u, 0, 127));
    out.V = static_cast<int32_t>(std::clamp<int64_t>(v, 0, 127));
    return true;
}

// The same samples for a polygon whose bounds are proven once (SetUpLean):
// the denominator keeps one sign and never reaches 0, the ray parameter and
// the sample point stay inside the bounds above, so none of the checks can
// change a result and each is left out.
//  - t: |D| <= 2^52, so the double quotient, truncated, is the exact one
//    (its rounding error stays below the distance to the next whole number).
//  - u, v: a negative quotient and any of 128 or more clamp to the same
//    texel, so the dividend is clamped to 0..128 |divisor| first; a divisor
//    below 2^24 then divides exactly by one 64-bit multiplication
//    (n x d < 2^56 for every such n).
// A mirrored coordinate 127 - u, for u in 0..127, is u xor 127.
struct Lean {
    static constexpr int Shift = 56;
    static constexpr int64_t DivisorLimit = int64_t{1} << 24;
    bool Usable = false;
    double D = 0;
    int64_t AI = 0, AJ = 0;
    int64_t U1 = 0, U2 = 0, V1 = 0, V2 = 0; // of the sign that makes the divisor positive
    int64_t Limit = 0;                      // 128 |divisor|
    uint64_t Magic = 0;
    int32_t Mask = 0;
    int32_t Quotient(int64_t n) const {
        auto q = int32_t((uint64_t(std::clamp<int64_t>(n, 0, Limit)) * Magic) >> Shift);
        return std::min(q, 127) ^ Mask;
    }
};

// The range of a x over x in [lo, hi].
void ProductRange(int64_t a, int64_t lo, int64_t hi, int64_t& outLo, int64_t& outHi) {
    int64_t p = a * lo, q = a * hi;
    outLo = std::min(p, q);
    outHi = std::max(p, q);
}

Lean SetUpLean(const Plane& p, int64_t denLo, int64_t denHi, int64_t rxMax, int64_t ryMax,
               int32_t shift) {
    Lean l;
    if (p.Divisor == 0 || p.Divisor <= -Lean::DivisorLimit || p.Divisor >= Lean::DivisorLimit)
        return l;
    if (denLo <= 0 && denHi >= 0)
        return l;
    int64_t nearest = denLo > 0 ? denLo : -denHi, farthest = denLo > 0 ? denHi : -denLo;
    int64_t d = std::abs(p.D);
    if (farthest > (int64_t{1} << 53) || d > (int64_t{1} << 52))
        return l;
    int64_t tMax = d / nearest;
    if (tMax > WordLimit || tMax * rxMax > (WordLimit << shift) ||
        tMax * ryMax > (WordLimit << shift))
        return l;
    int64_t sign = p.Divisor < 0 ? -1 : 1, divisor = sign * p.Divisor;
    l.Usable = true;
    l.D = double(p.D);
    l.AI = p.AI;
    l.AJ = p.AJ;
    l.U1 = sign * p.U1;
    l.U2 = sign * p.U2;
    l.V1 = sign * p.V1;
    l.V2 = sign * p.V2;
    l.Limit = 128 * divisor;
    l.Magic = (uint64_t{1} << Lean::Shift) / uint64_t(divisor) + 1;
    l.Mask = p.Mirror ? 127 : 0;
    return l;
}

template <int Mode>
inline Texel LeanSample(const Plane& p, const Lean& l, int64_t rx, int64_t ry, int64_t rowTerm,
                        int32_t shift) {
    int64_t den = rowTerm + rx * p.Nx;
    auto t = static_cast<int64_t>(l.D / static_cast<double>(den));
    int64_t di, dj;
    if constexpr (Mode == 1) {
        di = ((t * rx) >> shift) - l.AI;
        dj = ((t * ry) >> shift) - l.AJ;
    } else if constexpr (Mode == 2) {
        di = t - l.AI;
        dj = ((t * rx) >> shift) - l.AJ;
    } else {
        di = ((t * ry) >> shift) - l.AI;
        dj = t - l.AJ;
    }
    return {l.Quotient(di * l.U1 - dj * l.U2), l.Quotient(dj * l.V1 - di * l.V2)};
}

// The lean samples two at a time in double precision, where the set-up also
// proves every intermediate a whole number of at most 53 bits (so exact in
// a double) and the ray parameter and the sample point within 31 bits (for
// the conversions to whole numbers):
//  - floor(t rx / 2^shift) is the floor of the exact product scaled by a
//    power of two;
//  - n div d, for 0 <= n < 128 d and 1 <= d < 2^24, is the truncation of
//    n times 1/d made larger by a factor 1 + 2^-40: never below n / d, and
//    less than 2^-32 above it, where the next whole number is at least 1/d
//    away.
struct Lanes {
    static constexpr int64_t Exact = int64_t{1} << 53;
    static constexpr int64_t Word = (int64_t{1} << 31) - 2;
    bool Usable = false;
    double Nx = 0, D = 0, AI = 0, AJ = 0, U1 = 0, U2 = 0, V1 = 0, V2 = 0;
    double Limit = 0, Reciprocal = 0, Scale = 1;
    int32_t Mask = 0;
};

// Every bound of the lane samples for a polygon whose lean ones hold; the
// products' factors at their largest.
Lanes SetUpLanes(const Plane& p, const Lean& l, int64_t nearest, int64_t rxMax, int64_t ryMax,
                 int32_t shift) {
    Lanes k;
#if defined(__SSE2__)
    if (!l.Usable)
        return k;
    using W = __int128;
    const int64_t tMax = std::abs(p.D) / nearest + 1;
    const W rowTerm = W(std::abs(p.Nz)) * (int64_t{1} << shift) + W(ryMax) * std::abs(p.Ny);
    if (tMax > Lanes::Word || W(rxMax) * std::abs(p.Nx) >= Lanes::Exact || rowTerm >= Lanes::Exact)
        return k;
    const int64_t pxMax = ((tMax * rxMax) >> shift) + 1, pyMax = ((tMax * ryMax) >> shift) + 1;
    if (pxMax > Lanes::Word || pyMax > Lanes::Word)
        return k;
    // The coordinates that u and v are made of, by mode, as in LeanSample.
    const int64_t iMax = p.Mode == 1 ? pxMax : p.Mode == 2 ? tMax : pyMax;
    const int64_t jMax = p.Mode == 1 ? pyMax : p.Mode == 2 ? pxMax : tMax;
    const W di = W(iMax) + std::abs(l.AI), dj = W(jMax) + std::abs(l.AJ);
    if (di * std::abs(l.U1) + dj * std::abs(l.U2) >= Lanes::Exact ||
        dj * std::abs(l.V1) + di * std::abs(l.V2) >= Lanes::Exact)
        return k;
    const int64_t divisor = l.Limit / 128;
    k.Usable = true;
    k.Nx = double(p.Nx);
    k.D = double(p.D);
    k.AI = double(l.AI);
    k.AJ = double(l.AJ);
    k.U1 = double(l.U1);
    k.U2 = double(l.U2);
    k.V1 = double(l.V1);
    k.V2 = double(l.V2);
    k.Limit = double(l.Limit - 1);
    k.Reciprocal = (1.0 / double(divisor)) * (1.0 + 0x1p-40);
    k.Scale = 1.0 / double(int64_t{1} << shift);
    k.Mask = l.Mask;
#else
    (void)p, (void)l, (void)nearest, (void)rxMax, (void)ryMax, (void)shift;
#endif
    return k;
}

#if defined(__SSE2__)
inline __m128d FloorLanes(__m128d x) {
    __m128d t = _mm_cvtepi32_pd(_mm_cvttpd_epi32(x));
    return _mm_sub_pd(t, _mm_and_pd(_mm_cmplt_pd(x, t), _mm_set1_pd(1.0)));
}

// The lane constants of a polygon, made once for all its spans.
struct LaneSet {
    __m128d Nx, D, AI, AJ, U1, U2, V1, V2, Limit, Reciprocal, Scale;
    __m128i Mask;
    LaneSet() = default;
    explicit LaneSet(const Lanes& k)
        : Nx(_mm_set1_pd(k.Nx)), D(_mm_set1_pd(k.D)), AI(_mm_set1_pd(k.AI)), AJ(_mm_set1_pd(k.AJ)),
          U1(_mm_set1_pd(k.U1)), U2(_mm_set1_pd(k.U2)), V1(_mm_set1_pd(k.V1)),
          V2(_mm_set1_pd(k.V2)), Limit(_mm_set1_pd(k.Limit)), Reciprocal(_mm_set1_pd(k.Reciprocal)),
          Scale(_mm_set1_pd(k.Scale)), Mask(_mm_set1_epi32(k.Mask)) {}
};

// The samples at columns at[0..count) of a row, two at a time; at[] holds
// one column more than count when count is odd.
template <int Mode>
inline void LaneSamples(const LaneSet& k, const double* rays, const int32_t* at, int count,
                        int64_t rowTerm, int64_t ry, int32_t* us, int32_t* vs) {
    const __m128d row = _mm_set1_pd(double(rowTerm));
    const __m128d rowRay = _mm_mul_pd(_mm_set1_pd(double(ry)), k.Scale);
    for (int i = 0; i < count; i += 2) {
        __m128d rx = _mm_loadh_pd(_mm_load_sd(rays + at[i]), rays + at[i + 1]);
        __m128d den = _mm_add_pd(row, _mm_mul_pd(rx, k.Nx));
        __m128d t = _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_div_pd(k.D, den)));
        __m128d di, dj;
        if constexpr (Mode == 1) {
            di = FloorLanes(_mm_mul_pd(_mm_mul_pd(t, rx), k.Scale));
            dj = FloorLanes(_mm_mul_pd(t, rowRay));
        } else if constexpr (Mode == 2) {
            di = t;
            dj = FloorLanes(_mm_mul_pd(_mm_mul_pd(t, rx), k.Scale));
        } else {
            di = FloorLanes(_mm_mul_pd(t, rowRay));
            dj = t;
        }
        di = _mm_sub_pd(di, k.AI);
        dj = _mm_sub_pd(dj, k.AJ);
        __m128d nu = _mm_sub_pd(_mm_mul_pd(di, k.U1), _mm_mul_pd(dj, k.U2));
        __m128d nv = _mm_sub_pd(_mm_mul_pd(dj, k.V1), _mm_mul_pd(di, k.V2));
        nu = _mm_min_pd(_mm_max_pd(nu, _mm_setzero_pd()), k.Limit);
        nv = _mm_min_pd(_mm_max_pd(nv, _mm_setzero_pd()), k.Limit);
        __m128i qu = _mm_xor_si128(_mm_cvttpd_epi32(_mm_mul_pd(nu, k.Reciprocal)), k.Mask);
        __m128i qv = _mm_xor_si128(_mm_cvttpd_epi32(_mm_mul_pd(nv, k.Reciprocal)), k.Mask);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(us + i), qu);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(vs + i), qv);
    }
}
#endif

#if defined(VANTOR_WIDE_LANES)
// The same samples four at a time, where the processor has AVX2 (asked for
// once). Each lane does the operations of the pairs above in the same order,
// so the same bits come out: only floor is another instruction, and a floor
// is exact either way; no multiply is fused with an add (no FMA is asked
// for). The samples may come from several rows: each has its row's term of
// the denominator and its row's ray times the scale, as the pairs make them.
// count is a multiple of four.
bool HasWideLanes() {
    // A test of a word the C library fills in before main: cheap enough to
    // ask for every polygon.
    return __builtin_cpu_supports("avx2");
}

template <int Mode>
[[gnu::target("avx2")]] void WideLaneSamples(const Lanes& k, const double* rays, const int32_t* at,
                                             int count, const double* rowTerms,
                                             const double* rowRays, int32_t* us, int32_t* vs) {
    const __m256d nx = _mm256_set1_pd(k.Nx), d = _mm256_set1_pd(k.D), ai = _mm256_set1_pd(k.AI),
                  aj = _mm256_set1_pd(k.AJ), u1 = _mm256_set1_pd(k.U1), u2 = _mm256_set1_pd(k.U2),
                  v1 = _mm256_set1_pd(k.V1), v2 = _mm256_set1_pd(k.V2),
                  limit = _mm256_set1_pd(k.Limit), reciprocal = _mm256_set1_pd(k.Reciprocal),
                  scale = _mm256_set1_pd(k.Scale), zero = _mm256_setzero_pd();
    const __m128i mask = _mm_set1_epi32(k.Mask);
    for (int i = 0; i < count; i += 4) {
        __m256d rx = _mm256_setr_pd(rays[at[i]], rays[at[i + 1]], rays[at[i + 2]], rays[at[i + 3]]);
        __m256d den = _mm256_add_pd(_mm256_loadu_pd(rowTerms + i), _mm256_mul_pd(rx, nx));
        __m256d t = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(_mm256_div_pd(d, den)));
        __m256d di, dj;
        if constexpr (Mode == 1) {
            di = _mm256_floor_pd(_mm256_mul_pd(_mm256_mul_pd(t, rx), scale));
            dj = _mm256_floor_pd(_mm256_mul_pd(t, _mm256_loadu_pd(rowRays + i)));
        } else if constexpr (Mode == 2) {
            di = t;
            dj = _mm256_floor_pd(_mm256_mul_pd(_mm256_mul_pd(t, rx), scale));
        } else {
            di = _mm256_floor_pd(_mm256_mul_pd(t, _mm256_loadu_pd(rowRays + i)));
            dj = t;
        }
        di = _mm256_sub_pd(di, ai);
        dj = _mm256_sub_pd(dj, aj);
        __m256d nu = _mm256_sub_pd(_mm256_mul_pd(di, u1), _mm256_mul_pd(dj, u2));
        __m256d nv = _mm256_sub_pd(_mm256_mul_pd(dj, v1), _mm256_mul_pd(di, v2));
        nu = _mm256_min_pd(_mm256_max_pd(nu, zero), limit);
        nv = _mm256_min_pd(_mm256_max_pd(nv, zero), limit);
        __m128i qu = _mm_xor_si128(_mm256_cvttpd_epi32(_mm256_mul_pd(nu, reciprocal)), mask);
        __m128i qv = _mm_xor_si128(_mm256_cvttpd_epi32(_mm256_mul_pd(nv, reciprocal)), mask);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(us + i), qu);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(vs + i), qv);
    }
}
#endif

// The piece steps of every piece length a span can ask for in practice;
// longer pieces divide.
// longer pieces divide. The same reciprocals as PieceSteps, made by the
// compiler.
constexpr int32_t TabledPiece = 4096;
constexpr auto PieceReciprocals = [] {
    std::array<uint64_t, TabledPiece + 1> r{};
    for (size_t k = 1; k < r.size(); ++k)
        r[k] = (uint64_t{1} << 32) / uint64_t(k) + 1;
    return r;
}();

inline int32_t PieceStep(int32_t delta, int32_t n) {
    if (n > TabledPiece)
        return (delta * 256) / n;
    auto magnitude = uint64_t(delta < 0 ? -delta : delta) * 256;
    auto q = int32_t((magnitude * PieceReciprocals[size_t(n)]) >> 32);
    return delta < 0 ? -q : q;
}

// How a pixel comes from its texel address: through the polygon's shade
// table, or straight from an image already shaded (whose 0 is still the
// texel 0 of a hole, ShadedImages::Get).
struct ThroughShade {
    const uint8_t* Image;
    const uint8_t* Shade;
    uint8_t Texel(uint32_t at) const { return Image[at]; }
    uint8_t Pixel(uint8_t texel) const { return Shade[texel]; }
};
struct PreShaded {
    const uint8_t* Image;
    uint8_t Texel(uint32_t at) const { return Image[at]; }
    static uint8_t Pixel(uint8_t texel) { return texel; }
};

// Interpolates n texels from s to e in 8.8 steps. The steps are at most 127
// x 256 / n and an accumulator never passes (n - 1) steps, so the 16-bit
// accumulators of the format never wrap and wider ones give the same texels;
// counting from s x 256 keeps them within 0..32767, so the row of the texel
// is a mask away.
template <bool Holes, class Look>
void FillPieceBy(uint8_t* dst, int32_t n, Texel s, Texel e, const Look& look) {
    auto du = uint32_t(PieceStep(e.U - s.U, n)), dv = uint32_t(PieceStep(e.V - s.V, n));
    auto u = uint32_t(s.U * 256), v = uint32_t(s.V * 256);
    uint8_t* end = dst + n;
#if defined(__SSE2__)
    // Eight texel addresses at a time in 16-bit lanes: the accumulators stay
    // within 0..32767, so lanes that wrap in between come out the same.
    if (n >= 8) {
        const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
        __m128i us = _mm_add_epi16(_mm_set1_epi16(short(u)),
                                   _mm_mullo_epi16(lane, _mm_set1_epi16(short(du))));
        __m128i vs = _mm_add_epi16(_mm_set1_epi16(short(v)),
                                   _mm_mullo_epi16(lane, _mm_set1_epi16(short(dv))));
        const __m128i stepU = _mm_set1_epi16(short(du * 8)), stepV = _mm_set1_epi16(short(dv * 8));
        const __m128i rows = _mm_set1_epi16(0x3F80);
        alignas(16) uint16_t at[8];
        for (; end - dst >= 8; dst += 8) {
            __m128i index =
                _mm_or_si128(_mm_and_si128(_mm_srli_epi16(vs, 1), rows), _mm_srli_epi16(us, 8));
            _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
            for (int i = 0; i < 8; ++i) {
                uint8_t texel = look.Texel(at[i]);
                if (!Holes || texel != 0)
                    dst[i] = look.Pixel(texel);
            }
            us = _mm_add_epi16(us, stepU);
            vs = _mm_add_epi16(vs, stepV);
        }
        u = uint16_t(_mm_cvtsi128_si32(us));
        v = uint16_t(_mm_cvtsi128_si32(vs));
    }
#endif
    for (; dst != end; ++dst) {
        uint8_t texel = look.Texel(((v >> 1) & 0x3F80u) | (u >> 8));
        if (!Holes || texel != 0)
            *dst = look.Pixel(texel);
        u += du;
        v += dv;
    }
}

// A null shade: the image is shaded already.
template <bool Holes>
void FillPiece(uint8_t* dst, int32_t n, Texel s, Texel e, const uint8_t* image,
               const uint8_t* shade) {
    if (shade)
        FillPieceBy<Holes>(dst, n, s, e, ThroughShade{image, shade});
    else
        FillPieceBy<Holes>(dst, n, s, e, PreShaded{image});
}

#if defined(__SSE2__)
// n pixels from their texel addresses.
template <bool Holes, class Look>
inline void WritePixelsBy(uint8_t* dst, const uint16_t* at, int32_t n, const Look& look) {
    int32_t i = 0;
    if constexpr (!Holes && std::endian::native == std::endian::little) {
        // Eight pixels to a store.
        for (; i + 8 <= n; i += 8) {
            uint64_t eight = 0;
            for (int k = 0; k < 8; ++k)
                eight |= uint64_t(look.Pixel(look.Texel(at[i + k]))) << (8 * k);
            std::memcpy(dst + i, &eight, 8);
        }
    }
    for (; i < n; ++i) {
        uint8_t texel = look.Texel(at[i]);
        if (!Holes || texel != 0)
            dst[i] = look.Pixel(texel);
    }
}

template <bool Holes>
inline void WritePixels(uint8_t* dst, const uint16_t* at, int32_t n, const uint8_t* image,
                        const uint8_t* shade) {
    if (shade)
        WritePixelsBy<Holes>(dst, at, n, ThroughShade{image, shade});
    else
        WritePixelsBy<Holes>(dst, at, n, PreShaded{image});
}

// Both halves of every 32-bit lane: two moves where set1_epi16 takes three.
inline __m128i EveryLane(int32_t x) {
    return _mm_set1_epi32(int32_t(uint32_t(uint16_t(x)) * 0x10001u));
}

// The 8.8 step of a piece of len pixels from a to b; a piece of the usual
// length, when 2^usualShift of them make 256, steps by a shift.
inline int32_t PieceStepOf(int32_t len, int32_t a, int32_t b, int32_t usual, int usualShift) {
    if (len == usual && usualShift >= 0)
        return (b - a) * (int32_t{1} << usualShift);
    return PieceStep(b - a, len);
}

// The texel addresses of len pixels from (u0, v0) by (du, dv), eight lanes
// at a time: up to seven more than len are written, each an address inside
// the image, whatever it holds. Counting from u0 x 256 keeps the
// accumulators of the pixels asked for within 0..32767.
struct TexelAddresses {
    static constexpr int32_t Spill = 8;
    void operator()(uint16_t* at, int32_t len, int32_t u0, int32_t v0, int32_t stepU,
                    int32_t stepV) const {
        const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
        const __m128i rows = _mm_set1_epi16(0x3F80);
        const __m128i du = EveryLane(stepU), dv = EveryLane(stepV);
        __m128i u = _mm_add_epi16(EveryLane(u0 * 256), _mm_mullo_epi16(lane, du));
        __m128i v = _mm_add_epi16(EveryLane(v0 * 256), _mm_mullo_epi16(lane, dv));
        const __m128i eightU = _mm_slli_epi16(du, 3), eightV = _mm_slli_epi16(dv, 3);
        for (int32_t k = 0; k < len; k += 8) {
            __m128i index =
                _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 1), rows), _mm_srli_epi16(u, 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + k), index);
            u = _mm_add_epi16(u, eightU);
            v = _mm_add_epi16(v, eightV);
        }
    }
};

// The pixels of a span from its count exact samples (us, vs) at columns
// at[]: the texel addresses of a run of pieces first, then the pixels in
// one plain loop, so a piece costs no more than its steps. The addresses
// past the end of a piece are overwritten by the next piece or left unread.
// A span of no length is still one pixel wide. Inlined into each caller, so
// the addresses are made with its instructions.
template <bool Holes, class Addresses>
[[gnu::always_inline]] inline void
FillSamplesBy(uint8_t* dst, const int32_t* at, int count, const int32_t* us, const int32_t* vs,
              const uint8_t* image, const uint8_t* shade, int32_t usual, int usualShift,
              const Addresses& addresses) {
    constexpr int32_t Room = 512;
    alignas(32) uint16_t texels[Room + Addresses::Spill];
    int32_t held = 0;
    for (int k = 0; k + 1 < count; ++k) {
        const int32_t len = std::max(at[k + 1] - at[k], 1);
        if (held + len > Room) {
            WritePixels<Holes>(dst, texels, held, image, shade);
            dst += held;
            held = 0;
            if (len > Room) {
                FillPiece<Holes>(dst, len, {us[k], vs[k]}, {us[k + 1], vs[k + 1]}, image, shade);
                dst += len;
                continue;
            }
        }
        addresses(texels + held, len, us[k], vs[k],
                  PieceStepOf(len, us[k], us[k + 1], usual, usualShift),
                  PieceStepOf(len, vs[k], vs[k + 1], usual, usualShift));
        held += len;
    }
    WritePixels<Holes>(dst, texels, held, image, shade);
}
#endif

template <bool Holes>
void FillSamples(uint8_t* dst, const int32_t* at, int count, const int32_t* us, const int32_t* vs,
                 const uint8_t* image, const uint8_t* shade, int32_t usual, int usualShift) {
#if defined(__SSE2__)
    FillSamplesBy<Holes>(dst, at, count, us, vs, image, shade, usual, usualShift, TexelAddresses{});
#else
    (void)usual, (void)usualShift;
    for (int k = 0; k + 1 < count; ++k) {
        const int32_t len = std::max(at[k + 1] - at[k], 1);
        FillPiece<Holes>(dst, len, {us[k], vs[k]}, {us[k + 1], vs[k + 1]}, image, shade);
        dst += len;
    }
#endif
}

#if defined(VANTOR_WIDE_LANES)
// The texel addresses of a piece sixteen lanes at a time, where the
// processor has AVX2: the same 16-bit sums in each lane as TexelAddresses
// makes eight at a time, so the same addresses. Up to fifteen more than len
// are written.
struct WideTexelAddresses {
    static constexpr int32_t Spill = 16;
    [[gnu::target("avx2")]] void operator()(uint16_t* at, int32_t len, int32_t u0, int32_t v0,
                                            int32_t du, int32_t dv) const {
        const __m256i lane =
            _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m256i rows = _mm256_set1_epi16(0x3F80);
        const __m256i stepU = _mm256_set1_epi16(short(du)), stepV = _mm256_set1_epi16(short(dv));
        __m256i u =
            _mm256_add_epi16(_mm256_set1_epi16(short(u0 * 256)), _mm256_mullo_epi16(lane, stepU));
        __m256i v =
            _mm256_add_epi16(_mm256_set1_epi16(short(v0 * 256)), _mm256_mullo_epi16(lane, stepV));
        const __m256i sixteenU = _mm256_slli_epi16(stepU, 4),
                      sixteenV = _mm256_slli_epi16(stepV, 4);
        for (int32_t k = 0; k < len; k += 16) {
            __m256i index = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(v, 1), rows),
                                            _mm256_srli_epi16(u, 8));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + k), index);
            u = _mm256_add_epi16(u, sixteenU);
            v = _mm256_add_epi16(v, sixteenV);
        }
    }
};

// FillSamples with the addresses sixteen at a time; flattened, so the
// addresses (of this target only) are inlined too.
template <bool Holes>
[[gnu::target("avx2"), gnu::flatten]] void
WideFillSamples(uint8_t* dst, const int32_t* at, int count, const int32_t* us, const int32_t* vs,
                const uint8_t* image, const uint8_t* shade, int32_t usual, int usualShift) {
    FillSamplesBy<Holes>(dst, at, count, us, vs, image, shade, usual, usualShift,
                         WideTexelAddresses{});
}
#endif

struct Edge {
    int64_t X0, Y0, Slope; // x on row r is ((r - Y0) * Slope) div 65536 + X0
    int64_t At(int32_t r) const { return ((r - Y0) * Slope) / 65536 + X0; }
};

Edge MakeEdge(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t xOrigin, int32_t yOrigin) {
    return {xOrigin, yOrigin, (int64_t{xb - xa} * 65536) / (yb - ya)};
}

void SortByY(Point2 v[3]) {
    if (v[1].Y < v[0].Y)
        std::swap(v[0], v[1]);
    if (v[2].Y < v[0].Y)
        std::swap(v[0], v[2]);
    if (v[2].Y < v[1].Y)
        std::swap(v[1], v[2]);
}

// The screen outline of a polygon, sorted top first, with the extents its
// spans can reach; Empty when it draws nothing at all.
struct Outline {
    Point2 V[3];
    int32_t MinX = 0, MaxX = 0;
    bool Empty = true;
    Outline(const ScreenPolygon& poly, const RasterTarget& t)
        : V{poly.Screen0, poly.Screen1, poly.Screen2} {
        for (Point2& q : V) {
            q.X = std::clamp(q.X, -ScreenLimit, ScreenLimit);
            q.Y = std::clamp(q.Y, -ScreenLimit, ScreenLimit);
        }
        SortByY(V);
        MinX = std::min({V[0].X, V[1].X, V[2].X});
        MaxX = std::max({V[0].X, V[1].X, V[2].X});
        Empty = MaxX < 0 || MinX > t.MaxX || V[0].Y > t.MaxY || V[2].Y < 0 || V[2].Y == V[0].Y;
    }
    // Each half with its two edges and its rows [from, to); the bottom row
    // of the triangle and the frame's last row are never filled.
    template <class Half> void Halves(const RasterTarget& t, Half&& half) const {
        Edge longEdge = MakeEdge(V[0].X, V[0].Y, V[2].X, V[2].Y, V[0].X, V[0].Y);
        if (V[1].Y != V[0].Y && V[1].Y >= 0) {
            Edge upper = MakeEdge(V[1].X, V[1].Y, V[0].X, V[0].Y, V[1].X, V[1].Y);
            half(longEdge, upper, std::max(V[0].Y, 0), std::min<int32_t>(V[1].Y, t.MaxY));
        }
        if (V[2].Y != V[1].Y && V[1].Y <= t.MaxY) {
            Edge lower = MakeEdge(V[1].X, V[1].Y, V[2].X, V[2].Y, V[1].X, V[1].Y);
            half(longEdge, lower, std::max(V[1].Y, 0), std::min<int32_t>(V[2].Y, t.MaxY));
        }
    }
};

// The span of row r between two edges, clamped to the viewport; false when
// the row lies wholly beside it.
bool ClipSpan(const Edge& longEdge, const Edge& shortEdge, int32_t r, int32_t maxX, int32_t& left,
              int32_t& right) {
    int64_t a = longEdge.At(r), b = shortEdge.At(r);
    int64_t l = std::min(a, b), h = std::max(a, b) + 1;
    if (l > maxX || h < 0)
        return false;
    left = static_cast<int32_t>(std::max<int64_t>(l, 0));
    right = static_cast<int32_t>(std::min<int64_t>(h, maxX));
    return true;
}

struct Filler {
    const RasterTarget& T;
    const RowBand& Band;
    const uint8_t* Shade; // null: Image is shaded already
    const uint8_t* Image; // null: flat
    uint8_t Colour;
    bool Holes;
    Plane P;
    Lean L;
    Lanes K;
#if defined(__SSE2__)
    LaneSet KSet{};
#endif
    int32_t Step = 1;       // the span length, at least 1
    int32_t StepShift = -1; // a piece of Step pixels steps by this shift, if any
    int32_t StepLog = -1;   // Step is 2 to this power, if it is one
    // Whether some ray of the polygon's rows may run parallel to its plane:
    // only then can a row above the band end the half the band is in.
    bool MayMiss = false;
    bool Wide = false;                  // the lane samples four at a time
    const int64_t* ColumnRay = nullptr; // ray of each column 0..MaxX
    const double* ColumnRayAsDouble = nullptr;
    const int64_t* RowRay = nullptr; // ray of each row 0..MaxY
    int32_t Shift = 7;

    int64_t RowTerm(int32_t r) const {
        return P.Nz * (int64_t{1} << Shift) + RowRay[r] * P.Ny;
    }

    // The first row below r whose memory row the band owns, or to.
    int32_t NextOwnedRow(int32_t r, int32_t to) const {
        int32_t m = T.MaxY - r, chunk = m / Band.Chunk, k = chunk % Band.Count;
        chunk -= (k - Band.Index + Band.Count) % Band.Count;
        if (chunk < 0)
            return to;
        return std::min(to, T.MaxY - (chunk * Band.Chunk + Band.Chunk - 1));
    }

    // Fills the band's rows of [from, to) between the two edges; false when
    // a ray missed the plane, which abandons the rest of this half, on any
    // row of it, drawn here or not.
    bool Rows(const Edge& longEdge, const Edge& shortEdge, int32_t from, int32_t to) const {
#if defined(__SSE2__)
        if (Image && K.Usable) {
            switch (P.Mode * 2 + Holes) {
            case 2:
                return LaneRows<1, false>(longEdge, shortEdge, from, to);
            case 3:
                return LaneRows<1, true>(longEdge, shortEdge, from, to);
            case 4:
                return LaneRows<2, false>(longEdge, shortEdge, from, to);
            case 5:
                return LaneRows<2, true>(longEdge, shortEdge, from, to);
            case 6:
                return LaneRows<3, false>(longEdge, shortEdge, from, to);
            default:
                return LaneRows<3, true>(longEdge, shortEdge, from, to);
            }
        }
#endif
        for (int32_t r = from; r < to;) {
            int32_t left = 0, right = 0;
            if (!Band.Owns(T.MaxY - r)) {
                if (!MayMiss) {
                    r = NextOwnedRow(r, to);
                    continue;
                }
                if (ClipSpan(longEdge, shortEdge, r, T.MaxX, left, right) && Misses(left, right, r))
                    return false;
            } else if (ClipSpan(longEdge, shortEdge, r, T.MaxX, left, right)) {
                uint8_t* row = T.Pixels + int64_t{T.MaxY - r} * T.Width;
                if (!Span(row, left, right, r))
                    return false;
            }
            ++r;
        }
        return true;
    }

    // The last row of the run of rows the band owns from row r on, which r
    // starts; r must be owned.
    int32_t OwnedThrough(int32_t r) const {
        if (Band.Count == 1)
            return T.MaxY;
        return T.MaxY - ((T.MaxY - r) / Band.Chunk) * Band.Chunk;
    }

#if defined(__SSE2__)
    // The band's rows of [from, to) for a polygon whose samples go in lanes,
    // a batch of rows at a time: first where every span's samples fall,
    // then all the samples, then all the pixels. A span's pixels wait on
    // its divisions; rows taken together keep the divider busy meanwhile.
    template <int Mode, bool HasHoles>
    bool LaneRows(const Edge& longEdge, const Edge& shortEdge, int32_t from, int32_t to) const {
        constexpr int MostRows = 32, MostSamples = 512;
        struct RowJob {
            uint8_t* Dst;
            int32_t First, Count;
        };
        RowJob jobs[MostRows];
        alignas(16) int32_t at[MostSamples + MostRows], us[MostSamples + MostRows],
            vs[MostSamples + MostRows];
        int64_t rowTerms[MostRows], rowRays[MostRows];
        // For the lanes four at a time, which run on through the batch
        // whatever row a sample is of: the row of each sample.
        double sampleRows[MostSamples + 4], sampleRays[MostSamples + 4];
        const double rayScale = K.Scale;
        const int32_t step = Step;
        int32_t r = from, ownedTo = -1;
        while (r < to) {
            int count = 0, taken = 0;
            for (; r < to && count < MostRows; ++r) {
                if (r > ownedTo) {
                    if (!Band.Owns(T.MaxY - r)) {
                        r = NextOwnedRow(r, to) - 1;
                        continue;
                    }
                    ownedTo = OwnedThrough(r);
                }
                int32_t left = 0, right = 0;
                if (!ClipSpan(longEdge, shortEdge, r, T.MaxX, left, right))
                    continue;
                uint8_t* row = T.Pixels + int64_t{T.MaxY - r} * T.Width;
                const int32_t need =
                    (StepLog >= 0 ? (right - left) >> StepLog : (right - left) / step) + 3;
                if (need > MostSamples) {
                    Span(row, left, right, r); // a span length near 1: in turn
                    continue;
                }
                if (taken + need > MostSamples)
                    break; // this row starts the next batch
                // As WalkSpan walks: a sample every step from left and one at
                // right; the count is made even for the pairs.
                RowJob& job = jobs[count];
                job.Dst = row + left;
                job.First = taken;
                at[taken++] = left;
                for (int32_t x = left + step; x < right; x += step)
                    at[taken++] = x;
                at[taken++] = right;
                job.Count = taken - job.First;
                rowTerms[count] = RowTerm(r);
                rowRays[count] = RowRay[r];
                if (Wide) {
                    std::fill(sampleRows + job.First, sampleRows + taken, double(rowTerms[count]));
                    std::fill(sampleRays + job.First, sampleRays + taken,
                              double(rowRays[count]) * rayScale);
                } else if (job.Count % 2) {
                    at[taken] = right, ++taken;
                }
                ++count;
            }
            LaneSamplesOf<Mode>(jobs, count, taken, at, sampleRows, sampleRays, rowTerms, rowRays,
                                us, vs);
            for (int j = 0; j < count; ++j) {
                const RowJob& job = jobs[j];
#if defined(VANTOR_WIDE_LANES)
                if (Wide) {
                    WideFillSamples<HasHoles>(job.Dst, at + job.First, job.Count, us + job.First,
                                              vs + job.First, Image, Shade, Step, StepShift);
                    continue;
                }
#endif
                FillSamples<HasHoles>(job.Dst, at + job.First, job.Count, us + job.First,
                                      vs + job.First, Image, Shade, Step, StepShift);
            }
        }
        return true;
    }

#endif

#if defined(__SSE2__)
    // The samples of a batch of rows: four at a time through the whole
    // batch, its end made up to a multiple of four with its last sample
    // again, or two at a time row by row.
    template <int Mode, class Job>
    void LaneSamplesOf(const Job* jobs, int count, int taken, int32_t* at, double* sampleRows,
                       double* sampleRays, const int64_t* rowTerms, const int64_t* rowRays,
                       int32_t* us, int32_t* vs) const {
#if defined(VANTOR_WIDE_LANES)
        if (Wide) {
            if (taken == 0)
                return;
            for (; taken % 4; ++taken) {
                at[taken] = at[taken - 1];
                sampleRows[taken] = sampleRows[taken - 1];
                sampleRays[taken] = sampleRays[taken - 1];
            }
            WideLaneSamples<Mode>(K, ColumnRayAsDouble, at, taken, sampleRows, sampleRays, us, vs);
            return;
        }
#else
        (void)taken, (void)sampleRows, (void)sampleRays;
#endif
        for (int j = 0; j < count; ++j) {
            const int32_t first = jobs[j].First;
            LaneSamples<Mode>(KSet, ColumnRayAsDouble, at + first, jobs[j].Count, rowTerms[j],
                              rowRays[j], us + first, vs + first);
        }
    }
#endif

    // Whether the walk of this span would meet a ray parallel to the plane.
    bool Misses(int32_t left, int32_t right, int32_t r) const {
        int64_t rowTerm = RowTerm(r);
        return !WalkSpan(
            left, right, T.SpanLength,
            [&](int32_t x) { return rowTerm + ColumnRay[x] * P.Nx != 0; }, [](int32_t) {});
    }

    bool Span(uint8_t* row, int32_t left, int32_t right, int32_t r) const {
        if (!Image) {
            if (right > left)
                std::memset(row + left, Shade[Colour], size_t(right - left));
            return true;
        }
        if (!L.Usable)
            return Holes ? GeneralSpan<true>(row, left, right, r)
                         : GeneralSpan<false>(row, left, right, r);
        switch (P.Mode * 2 + Holes) {
        case 2:
            return LeanSpan<1, false>(row, left, right, r);
        case 3:
            return LeanSpan<1, true>(row, left, right, r);
        case 4:
            return LeanSpan<2, false>(row, left, right, r);
        case 5:
            return LeanSpan<2, true>(row, left, right, r);
        case 6:
            return LeanSpan<3, false>(row, left, right, r);
        default:
            return LeanSpan<3, true>(row, left, right, r);
        }
    }

    template <bool HasHoles>
    bool GeneralSpan(uint8_t* row, int32_t left, int32_t right, int32_t r) const {
        int64_t ry = RowRay[r];
        int64_t rowTerm = RowTerm(r);
        Texel previous, current;
        uint8_t* dst = row + left;
        bool first = true;
        return WalkSpan(
            left, right, T.SpanLength,
            [&](int32_t x) {
                previous = current;
                bool hit = ExactSample(P, ColumnRay[x], ry, rowTerm, Shift, current);
                if (first)
                    previous = current, first = false;
                return hit;
            },
            [&](int32_t n) {
                FillPiece<HasHoles>(dst, n, previous, current, Image, Shade);
                dst += n;
            });
    }

    template <int Mode, bool HasHoles>
    bool LeanSpan(uint8_t* row, int32_t left, int32_t right, int32_t r) const {
        // The walk first, then every sample of the span at once (none waits
        // for the division of the one before), then the pieces.
        constexpr int MostSamples = 256;
        const int32_t step = Step;
        if (right - left <= 2 * step || (right - left) / step + 2 > MostSamples)
            return LeanSpanInTurn<Mode, HasHoles>(row, left, right, r); // too few to gain
        // As WalkSpan walks: a sample every step from left and one at right.
        int32_t at[MostSamples];
        int count = 0;
        for (int32_t x = left; x < right; x += step)
            at[count++] = x;
        at[count++] = right;
        int64_t ry = RowRay[r];
        int64_t rowTerm = RowTerm(r);
        // Raw words: a Texel array would be cleared on every span.
        int32_t us[MostSamples], vs[MostSamples];
        for (int k = 0; k < count; ++k) {
            Texel t = LeanSample<Mode>(P, L, ColumnRay[at[k]], ry, rowTerm, Shift);
            us[k] = t.U;
            vs[k] = t.V;
        }
        FillSamples<HasHoles>(row + left, at, count, us, vs, Image, Shade, step, StepShift);
        return true;
    }

    // The same for spans of more samples than that (a span length near 1).
    template <int Mode, bool HasHoles>
    bool LeanSpanInTurn(uint8_t* row, int32_t left, int32_t right, int32_t r) const {
        int64_t ry = RowRay[r];
        int64_t rowTerm = RowTerm(r);
        Texel previous, current;
        uint8_t* dst = row + left;
        return WalkSpan(
            left, right, T.SpanLength,
            [&](int32_t x) {
                previous = current;
                current = LeanSample<Mode>(P, L, ColumnRay[x], ry, rowTerm, Shift);
                if (x == left && dst == row + left)
                    previous = current;
                return true;
            },
            [&](int32_t n) {
                FillPiece<HasHoles>(dst, n, previous, current, Image, Shade);
                dst += n;
            });
    }
};

// The range of the denominators of a polygon's samples and the largest
// rays they are taken on.
struct SampleBounds {
    int64_t DenLo = 0, DenHi = 0, RxMax = 0, RyMax = 0;
};

// The sample paths the bounds allow.
void ChooseSamplePath(Filler& f, SamplePath path, const SampleBounds& b) {
    f.MayMiss = b.DenLo <= 0 && b.DenHi >= 0;
    f.L = {};
    f.K = {};
    f.Wide = false;
    if (path != SamplePath::General && !f.MayMiss)
        f.L = SetUpLean(f.P, b.DenLo, b.DenHi, b.RxMax, b.RyMax, f.Shift);
    if (!f.L.Usable) {
        MakeExactCoordinates(f.P);
        return;
    }
    if (path == SamplePath::Fastest || path == SamplePath::Pairs)
        f.K = SetUpLanes(f.P, f.L, b.DenLo > 0 ? b.DenLo : -b.DenHi, b.RxMax, b.RyMax, f.Shift);
#if defined(VANTOR_WIDE_LANES)
    f.Wide = f.K.Usable && path == SamplePath::Fastest && HasWideLanes();
#endif
#if defined(__SSE2__)
    if (f.K.Usable && !f.Wide)
        f.KSet = LaneSet(f.K);
#endif
}

// The bounds of every sample the polygon's spans take, on all its rows: a
// sample lies between its span's ends, and along a row the rays, and so the
// denominators, are monotonic, so the ends bound them. False when no row
// has a span.
bool BoundsOfSpans(const Filler& f, const Outline& o, SampleBounds& b) {
    bool any = false;
    b = {INT64_MAX, INT64_MIN, 0, 0};
    o.Halves(f.T, [&](const Edge& longEdge, const Edge& shortEdge, int32_t from, int32_t to) {
        for (int32_t r = from; r < to; ++r) {
            int32_t left = 0, right = 0;
            if (!ClipSpan(longEdge, shortEdge, r, f.T.MaxX, left, right))
                continue;
            const int64_t rowTerm = f.RowTerm(r);
            for (int32_t x : {left, right}) {
                const int64_t rx = f.ColumnRay[x], den = rowTerm + rx * f.P.Nx;
                b.DenLo = std::min(b.DenLo, den);
                b.DenHi = std::max(b.DenHi, den);
                b.RxMax = std::max(b.RxMax, std::abs(rx));
            }
            b.RyMax = std::max(b.RyMax, std::abs(f.RowRay[r]));
            any = true;
        }
    });
    return any;
}

// The filler of a polygon, its plane set up and its sample path chosen;
// false when it draws nothing.
bool SetUpFiller(Filler& f, const Outline& o, SamplePath path) {
    if (o.Empty)
        return false;
    if (!f.Image)
        return true;
    const RasterTarget& t = f.T;
    f.Shift = t.Rays->Shift;
    f.ColumnRay = t.Rays->Column.data();
    f.ColumnRayAsDouble = t.Rays->ColumnAsDouble.data();
    f.Step = std::max(t.SpanLength, 1);
    for (int k = 0; k <= 8; ++k)
        if ((int32_t{1} << k) * f.Step == 256)
            f.StepShift = k;
    if ((f.Step & (f.Step - 1)) == 0) // without a popcount instruction to hand
        f.StepLog = std::countr_zero(uint32_t(f.Step));
    f.RowRay = t.Rays->Row.data();
    if (f.P.Divisor == 0)
        return false; // the first sample of every half misses
    // Every sample lies within the rows and columns the spans can reach;
    // the rays are monotonic, so their ends bound them.
    int32_t rowLo = std::max(o.V[0].Y, 0), rowHi = std::min<int32_t>(o.V[2].Y, t.MaxY) - 1;
    int32_t colLo = std::max(o.MinX, 0), colHi = std::min<int32_t>(o.MaxX + 1, t.MaxX);
    if (rowHi < rowLo)
        return false;
    int64_t rx0 = f.ColumnRay[colLo], rx1 = f.ColumnRay[colHi];
    int64_t ry0 = f.RowRay[rowLo], ry1 = f.RowRay[rowHi];
    int64_t xLo, xHi, yLo, yHi;
    ProductRange(f.P.Nx, std::min(rx0, rx1), std::max(rx0, rx1), xLo, xHi);
    ProductRange(f.P.Ny, std::min(ry0, ry1), std::max(ry0, ry1), yLo, yHi);
    int64_t base = f.P.Nz * (int64_t{1} << f.Shift);
    SampleBounds box{base + xLo + yLo, base + xHi + yHi, std::max(std::abs(rx0), std::abs(rx1)),
                     std::max(std::abs(ry0), std::abs(ry1))};
    ChooseSamplePath(f, path, box);
    // A polygon whose screen box reaches where its spans never do (a large
    // one near the eye, whose box runs up to the horizon) can still take the
    // faster paths on the bounds of the samples its spans really take.
    if (path != SamplePath::General && !f.K.Usable) {
        SampleBounds spans;
        if (BoundsOfSpans(f, o, spans))
            ChooseSamplePath(f, path, spans);
    }
    return true;
}

Filler MakeFiller(const RasterPolygon& rp, const RasterTarget& t, const RowBand& band) {
    const ScreenPolygon& poly = rp.Poly;
    // A textured polygon with a shaded copy of its image reads that alone.
    const bool shaded = rp.Image && rp.Shaded;
    Filler f{t,
             band,
             shaded ? nullptr : rp.Shade,
             shaded ? rp.Shaded : rp.Image,
             // Flat colours are byte indices into a 256-entry shade table.
             static_cast<uint8_t>(poly.Kind >= 3 ? (poly.Texture & 0xFF) : MissingTextureColour),
             poly.Kind == 1,
             {},
             {},
             {}};
    if (rp.Image)
        f.P = SetUpPlane(poly, t.PlaneScale, t.ScaleDivisor, t.Rays->Shift);
    return f;
}

} // namespace

std::shared_ptr<const ViewRays> RaysFor(const Scene& scene) {
    // Each scene keeps the rays of its viewport until the viewport or the
    // shift changes.
    const int32_t shift = PerspectiveShift, columns = scene.MaxX + 1, rows = scene.MaxY + 1;
    if (const auto& r = scene.Rays; r && r->CentreX == scene.CentreX &&
                                    r->CentreY == scene.CentreY && r->FocalX == scene.FocalX &&
                                    r->FocalY == scene.FocalY && r->Columns == columns &&
                                    r->Rows == rows && r->Shift == shift)
        return r;
    auto rays = std::make_shared<ViewRays>();
    rays->CentreX = scene.CentreX;
    rays->CentreY = scene.CentreY;
    rays->FocalX = std::max<int32_t>(scene.FocalX, 1);
    rays->FocalY = std::max<int32_t>(scene.FocalY, 1);
    rays->Columns = columns;
    rays->Rows = rows;
    rays->Shift = shift;
    rays->Column.resize(size_t(columns));
    for (int32_t i = 0; i < columns; ++i)
        rays->Column[size_t(i)] =
            (int64_t{i - rays->CentreX} * (int64_t{1} << shift)) / rays->FocalX;
    rays->ColumnAsDouble.assign(rays->Column.begin(), rays->Column.end());
    rays->Row.resize(size_t(rows));
    for (int32_t i = 0; i < rows; ++i)
        rays->Row[size_t(i)] =
            (int64_t{-(i - rays->CentreY)} * (int64_t{1} << shift)) / rays->FocalY;
    scene.Rays = rays;
    return rays;
}

InvariantDivisor PlaneScaleDivisor(int32_t planeScale) {
    // The scale is a 16-bit value; a plane scale that makes it 0 would divide
    // by zero, so it counts as 1.
    int64_t s = static_cast<uint16_t>(planeScale * 128);
    return InvariantDivisor(s == 0 ? 1 : s);
}

bool MakeRasterTarget(const Scene& scene, FrameBuffer& fb, RasterTarget& target) {
    if (scene.FocalX == 0 || scene.FocalY == 0)
        return false;
    // The spans address rows 0..MaxY and columns 0..MaxX of the buffer; one
    // smaller than the viewport gets nothing rather than writes past its end.
    if (fb.Width <= scene.MaxX || fb.Height <= scene.MaxY ||
        fb.Rows().Size < size_t(fb.Width) * size_t(fb.Height))
        return false;
    target.Pixels = fb.Rows().Pixels;
    target.Width = fb.Width;
    target.MaxX = scene.MaxX;
    target.MaxY = scene.MaxY;
    target.SpanLength = scene.SpanLength;
    target.PlaneScale = scene.PlaneScale;
    target.ScaleDivisor = PlaneScaleDivisor(scene.PlaneScale);
    target.Rays = RaysFor(scene);
    return true;
}

RasterPolygon PreparePolygon(const ScreenPolygon& poly, const uint8_t* image,
                             const ShadeTableSet& shades) {
    bool flat = poly.Kind >= 3 || image == nullptr;
    return {poly, flat ? nullptr : image, shades[size_t(std::clamp(poly.Shade, 0, 31))].data()};
}

namespace {
// More copies than this (16 KB each) and the store starts again empty: far
// more than the images of a landscape times the levels they are lit at.
constexpr size_t MostShadedCopies = 2048;
constexpr int64_t ShadedFromPixels = 8192;
} // namespace

void ShadedImages::Begin(const ShadeTableSet& shades) {
    ++Stamp;
    if (Copies > MostShadedCopies) {
        Entries.clear(); // the lists still to be drawn keep what they use
        Copies = 0;
    }
    for (size_t level = 0; level < shades.size(); ++level) {
        const auto& table = shades[level];
        if (Known[level] && table == Tables[level])
            continue;
        Tables[level] = table;
        Known[level] = true;
        // A hole is told by its texel 0; through the table it must stay the
        // one 0.
        HolesKept[level] =
            table[0] == 0 && std::find(table.begin() + 1, table.end(), uint8_t{0}) == table.end();
        for (auto& [image, entry] : Entries) {
            if (entry->Levels[level]) {
                entry->Levels[level].reset();
                --Copies;
            }
        }
    }
}

const uint8_t* ShadedImages::Get(const uint8_t* image, int32_t level, bool holes, Keep& keep) {
    const auto l = size_t(std::clamp(level, 0, 31));
    if (holes && !HolesKept[l])
        return nullptr;
    std::unique_ptr<Entry>& entry = Entries[image];
    if (!entry) {
        entry = std::make_unique<Entry>();
        std::memcpy(entry->Source.data(), image, TextureBytes);
        entry->Checked = Stamp;
    } else if (entry->Checked != Stamp) {
        // Changed in place since the last list: the copies are stale.
        if (std::memcmp(entry->Source.data(), image, TextureBytes) != 0) {
            std::memcpy(entry->Source.data(), image, TextureBytes);
            for (size_t k = 0; k < entry->Levels.size(); ++k) {
                if (entry->Levels[k]) {
                    entry->Levels[k].reset();
                    --Copies;
                }
            }
        }
        entry->Checked = Stamp;
    }
    std::shared_ptr<const TextureImage>& copy = entry->Levels[l];
    if (!copy) {
        auto made = std::make_shared<TextureImage>();
        const auto& table = Tables[l];
        for (size_t i = 0; i < made->size(); ++i)
            (*made)[i] = table[image[i]];
        copy = std::move(made);
        ++Copies;
    }
    if (entry->Kept[l] != Stamp) {
        keep.push_back(copy);
        entry->Kept[l] = Stamp;
    }
    return copy->data();
}

RasterPolygon ShadedImages::Prepare(const ScreenPolygon& poly, const uint8_t* image,
                                    const ShadeTableSet& shades, Keep& keep) {
    RasterPolygon rp = PreparePolygon(poly, image, shades);
    // Only a polygon large on screen gains: it reads its copy over many
    // pixels, where small ones would each bring another 16 KB into the
    // caches for a few (a landscape from above has the same image at many
    // levels).
    const int64_t area2 = std::abs(
        (int64_t{poly.Screen1.X} - poly.Screen0.X) * (int64_t{poly.Screen2.Y} - poly.Screen0.Y) -
        (int64_t{poly.Screen2.X} - poly.Screen0.X) * (int64_t{poly.Screen1.Y} - poly.Screen0.Y));
    if (rp.Image && area2 >= 2 * ShadedFromPixels)
        rp.Shaded = Get(rp.Image, poly.Shade, poly.Kind == 1, keep);
    return rp;
}

namespace {
// Whether the band owns a row the polygon's spans can fill (screen rows from
// its top to one above its bottom, within the viewport): a thread whose
// rows it misses need not set it up at all. Asked before anything else of
// the polygon, as most polygons of a list miss most bands.
bool BandMeets(const ScreenPolygon& poly, const RasterTarget& t, const RowBand& band) {
    if (band.Count == 1)
        return true;
    const int32_t top = std::max(std::min({poly.Screen0.Y, poly.Screen1.Y, poly.Screen2.Y}), 0);
    const int32_t bottom =
        std::min<int32_t>(std::max({poly.Screen0.Y, poly.Screen1.Y, poly.Screen2.Y}), t.MaxY) - 1;
    if (bottom < top)
        return false;
    const int32_t first = (t.MaxY - bottom) / band.Chunk, last = (t.MaxY - top) / band.Chunk;
    if (last - first + 1 >= band.Count)
        return true;
    for (int32_t chunk = first; chunk <= last; ++chunk) {
        if (chunk % band.Count == band.Index)
            return true;
    }
    return false;
}
} // namespace

void DrawRasterPolygon(const RasterPolygon& polygon, const RasterTarget& target,
                       const RowBand& band, SamplePath path) {
    if (!BandMeets(polygon.Poly, target, band))
        return;
    Outline o(polygon.Poly, target);
    if (o.Empty)
        return;
    Filler f = MakeFiller(polygon, target, band);
    if (!SetUpFiller(f, o, path))
        return;
    o.Halves(target, [&](const Edge& longEdge, const Edge& shortEdge, int32_t from, int32_t to) {
        f.Rows(longEdge, shortEdge, from, to);
    });
}

SamplePathCheck CompareSamplePaths(const ScreenPolygon& poly, const RasterTarget& target) {
    SamplePathCheck check;
    static const uint8_t Shade[256] = {};
    static const uint8_t Image[TextureBytes] = {};
    RasterPolygon rp{poly, Image, Shade};
    if (poly.Kind >= 3)
        return check;
    Outline o(poly, target);
    RowBand all;
    Filler f = MakeFiller(rp, target, all);
    if (!SetUpFiller(f, o, SamplePath::Fastest) || !f.L.Usable)
        return check;
    check.Lean = true;
    check.Lanes = f.K.Usable;
    MakeExactCoordinates(f.P);
#if defined(__SSE2__)
    if (f.K.Usable)
        f.KSet = LaneSet(f.K); // the pairs, made for the wide lanes too
#endif
    auto lean = [&](int64_t rx, int64_t ry, int64_t rowTerm) {
        switch (f.P.Mode) {
        case 1:
            return LeanSample<1>(f.P, f.L, rx, ry, rowTerm, f.Shift);
        case 2:
            return LeanSample<2>(f.P, f.L, rx, ry, rowTerm, f.Shift);
        default:
            return LeanSample<3>(f.P, f.L, rx, ry, rowTerm, f.Shift);
        }
    };
    // Both lanes of each pair of columns x, x + 1 (the last one twice).
    auto lanes = [&](int32_t x, int32_t right, int64_t ry, int64_t rowTerm, Texel out[2]) {
        int32_t at[2] = {x, std::min(x + 1, right)}, us[2] = {}, vs[2] = {};
#if defined(__SSE2__)
        const double* rays = f.ColumnRayAsDouble;
        switch (f.P.Mode) {
        case 1:
            LaneSamples<1>(f.KSet, rays, at, 2, rowTerm, ry, us, vs);
            break;
        case 2:
            LaneSamples<2>(f.KSet, rays, at, 2, rowTerm, ry, us, vs);
            break;
        default:
            LaneSamples<3>(f.KSet, rays, at, 2, rowTerm, ry, us, vs);
            break;
        }
#endif
        out[0] = {us[0], vs[0]};
        out[1] = {us[1], vs[1]};
    };
    // The four lanes of columns x to x + 3 (the last one again past right).
    check.Wide = f.Wide;
    auto wide = [&](int32_t x, int32_t right, int64_t ry, int64_t rowTerm, Texel out[4]) {
        int32_t at[4], us[4] = {}, vs[4] = {};
        for (int i = 0; i < 4; ++i)
            at[i] = std::min(x + i, right);
#if defined(VANTOR_WIDE_LANES)
        const double* rays = f.ColumnRayAsDouble;
        const double rows[4] = {double(rowTerm), double(rowTerm), double(rowTerm), double(rowTerm)};
        const double ray = double(ry) * f.K.Scale, rowRays[4] = {ray, ray, ray, ray};
        switch (f.P.Mode) {
        case 1:
            WideLaneSamples<1>(f.K, rays, at, 4, rows, rowRays, us, vs);
            break;
        case 2:
            WideLaneSamples<2>(f.K, rays, at, 4, rows, rowRays, us, vs);
            break;
        default:
            WideLaneSamples<3>(f.K, rays, at, 4, rows, rowRays, us, vs);
            break;
        }
#endif
        for (int i = 0; i < 4; ++i)
            out[i] = {us[i], vs[i]};
    };
    o.Halves(target, [&](const Edge& longEdge, const Edge& shortEdge, int32_t from, int32_t to) {
        for (int32_t r = from; r < to; ++r) {
            int32_t left = 0, right = 0;
            if (!ClipSpan(longEdge, shortEdge, r, target.MaxX, left, right))
                continue;
            int64_t ry = f.RowRay[r], rowTerm = f.RowTerm(r);
            Texel pair[2], four[4];
            for (int32_t x = left; x <= right; ++x) {
                Texel general;
                int64_t rx = f.ColumnRay[x];
                bool hit = ExactSample(f.P, rx, ry, rowTerm, f.Shift, general);
                Texel fast = lean(rx, ry, rowTerm);
                ++check.Compared;
                check.Differing += !hit || general.U != fast.U || general.V != fast.V;
                if (!f.K.Usable)
                    continue;
                if ((x - left) % 2 == 0)
                    lanes(x, right, ry, rowTerm, pair);
                const Texel& lane = pair[(x - left) % 2];
                check.Differing += general.U != lane.U || general.V != lane.V;
                if (!f.Wide)
                    continue;
                if ((x - left) % 4 == 0)
                    wide(x, right, ry, rowTerm, four);
                const Texel& quad = four[(x - left) % 4];
                check.Differing += general.U != quad.U || general.V != quad.V;
            }
        }
    });
    return check;
}

std::vector<RasterSpan> PolygonSpans(const RasterPolygon& polygon, const RasterTarget& target) {
    std::vector<RasterSpan> spans;
    Outline o(polygon.Poly, target);
    RowBand all;
    Filler f = MakeFiller(polygon, target, all);
    if (!SetUpFiller(f, o, SamplePath::General))
        return spans;
    o.Halves(target, [&](const Edge& longEdge, const Edge& shortEdge, int32_t from, int32_t to) {
        for (int32_t r = from; r < to; ++r) {
            RasterSpan s{r, 0, 0};
            if (!ClipSpan(longEdge, shortEdge, r, target.MaxX, s.Left, s.Right))
                continue;
            if (f.Image) {
                if (f.Misses(s.Left, s.Right, r))
                    return; // the rest of this half is not drawn
                Texel a, b;
                int64_t ry = f.RowRay[r], rowTerm = f.RowTerm(r);
                ExactSample(f.P, f.ColumnRay[s.Left], ry, rowTerm, f.Shift, a);
                ExactSample(f.P, f.ColumnRay[s.Right], ry, rowTerm, f.Shift, b);
                s.U0 = a.U, s.V0 = a.V, s.U1 = b.U, s.V1 = b.V;
            }
            spans.push_back(s);
        }
    });
    return spans;
}

void DrawPolygon(int index, const uint8_t* image, FrameBuffer& fb, const Scene& scene) {
    if (index < 0 || index >= scene.PolygonCapacity)
        return;
    RasterTarget target;
    if (!MakeRasterTarget(scene, fb, target))
        return;
    DrawRasterPolygon(PreparePolygon(scene.Polygons[size_t(index)], image, scene.ShadeTables),
                      target, RowBand{});
}
