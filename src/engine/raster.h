#pragma once
// Scan conversion of one listed triangle into a frame buffer. DrawPolygon
// (declared with the scene) is the one reference path; the span walk lives
// here so the positions of the exact texture samples can be checked alone.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/exact_math.h"
#include "engine/scene.h"

// ((delta x 256) div n) for the 8.8 step of a texture piece, |delta| <= 127
// and 1 <= n <= 65536: a multiplication by a rounded-up reciprocal gives
// the exact quotient for dividends this small (delta x 256 x n < 2^32).
struct PieceSteps {
    std::vector<uint64_t> Reciprocals{0};
    void Reserve(int32_t n) {
        for (auto k = int64_t(Reciprocals.size()); k <= n; ++k)
            Reciprocals.push_back((uint64_t{1} << 32) / uint64_t(k) + 1);
    }
    int32_t Step(int32_t delta, int32_t n) const {
        auto magnitude = uint64_t(delta < 0 ? -delta : delta) * 256;
        auto q = int32_t((magnitude * Reciprocals[size_t(n)]) >> 32);
        return delta < 0 ? -q : q;
    }
};

// The same for many dividends over one divisor: a multiplication by a
// rounded-up reciprocal 2^s / d + 1 and a shift (Granlund and Montgomery),
// exact for every dividend below 2^50, so no correction is needed.
struct InvariantDivisor {
    static constexpr int DividendBits = 50;
    int64_t Divisor = 1, Magnitude = 1;
    uint64_t Magic = 0; // 0: the magnitude is 1, or too large for the method
    int Shift = 0;      // applied to the high half of the product
    InvariantDivisor() = default;
    explicit InvariantDivisor(int64_t d) : Divisor(d), Magnitude(d < 0 ? -d : d) {
        if (Magnitude <= 1 || Magnitude >= int64_t{1} << DividendBits)
            return;
        int log = 0; // ceil(log2 Magnitude), at least 1
        while ((int64_t{1} << log) < Magnitude)
            ++log;
        // More dividend bits than needed keep the shift past the low half.
        int bits = std::max(DividendBits, 64 - log);
        using U = unsigned __int128;
        Magic = uint64_t((U{1} << (bits + log)) / U(uint64_t(Magnitude)) + 1);
        Shift = bits + log - 64;
    }
    int64_t Divide(int64_t a) const {
        constexpr int64_t Exact = int64_t{1} << DividendBits;
        if (Magnitude == 1)
            return Divisor < 0 ? -a : a;
        if (Magic == 0 || a <= -Exact || a >= Exact)
            return a / Divisor;
        auto ua = uint64_t(a < 0 ? -a : a);
        auto q = int64_t(uint64_t((static_cast<unsigned __int128>(ua) * Magic) >> 64) >> Shift);
        return (a < 0) != (Divisor < 0) ? -q : q;
    }
};

// Walks a textured span from column left to right (exclusive): an exact
// sample at left, then every spanLength pixels and at right, with fill(n)
// writing the n pixels between the previous sample and the new one. A span
// of clamped length 0 still gets one pixel. sample(x) returns false when the
// ray misses the plane, which ends the walk; so does WalkSpan's result.
template <class Sample, class Fill>
bool WalkSpan(int32_t left, int32_t right, int32_t spanLength, Sample&& sample, Fill&& fill) {
    if (spanLength < 1)
        spanLength = 1; // a zero step would never reach the end
    int32_t current = left;
    if (!sample(current))
        return false;
    for (;;) {
        int32_t previous = current;
        current += spanLength;
        bool last = false;
        if (current >= right) {
            current = right;
            last = true;
            if (previous > current)
                previous = current - 1;
        }
        if (previous == current)
            previous = current - 1;
        if (!sample(current))
            return false;
        fill(current - previous);
        if (last)
            return true;
    }
}

// The rays through the columns and rows of one viewport, ((x - centre)
// shifted left by the perspective shift) div focal length: the same for
// every polygon drawn through it, so worked out once. Never changed once
// made, so passes still drawing on other threads can keep one.
struct ViewRays {
    int32_t CentreX = 0, CentreY = 0, FocalX = 1, FocalY = 1;
    int32_t Columns = 0, Rows = 0, Shift = 0;
    std::vector<int64_t> Column, Row;
    std::vector<double> ColumnAsDouble; // the same rays, for the samples taken in lanes
};
// The rays of the scene's viewport at the current perspective shift, from a
// small cache of the last viewports used. Window thread only.
std::shared_ptr<const ViewRays> RaysFor(const Scene& scene);

// A frame buffer seen through a scene's viewport: everything DrawPolygon
// needs of the two, so a pass can be drawn without the scene.
struct RasterTarget {
    uint8_t* Pixels = nullptr;
    int32_t Width = 0;
    int32_t MaxX = 0, MaxY = 0;
    int32_t SpanLength = 16;
    int32_t PlaneScale = 5;
    // PlaneScaleDivisor(PlaneScale): the same for every polygon, so made once.
    InvariantDivisor ScaleDivisor{640};
    std::shared_ptr<const ViewRays> Rays;
};
// What a plane's normal is divided by at a plane scale.
InvariantDivisor PlaneScaleDivisor(int32_t planeScale);
// False when the frame buffer cannot take the scene's viewport (spans
// address rows 0..MaxY and columns 0..MaxX) or the viewport has no focal
// length: nothing is drawn then.
bool MakeRasterTarget(const Scene& scene, FrameBuffer& fb, RasterTarget& target);

// One listed polygon ready to draw: its record, its image (null: flat) and
// the shade table of its level.
struct RasterPolygon {
    ScreenPolygon Poly;
    const uint8_t* Image = nullptr;
    const uint8_t* Shade = nullptr;
    // The image already through the shade table, or null: one load less a
    // pixel. The same pixels either way.
    const uint8_t* Shaded = nullptr;
};
RasterPolygon PreparePolygon(const ScreenPolygon& poly, const uint8_t* image,
                             const ShadeTableSet& shades);

// Shaded copies of the images a scene draws, one for each light level in
// use, kept from frame to frame. Every polygon list begins by handing over
// its shade tables (a level whose table changed loses its copies); an image
// whose bytes changed since the last list is copied afresh. A list keeps
// the copies it uses alive until it is drawn. Window thread only.
class ShadedImages {
  public:
    using Keep = std::vector<std::shared_ptr<const TextureImage>>;
    void Begin(const ShadeTableSet& shades);
    // The image through the level's table; null for a polygon with holes
    // when the table would turn some texel into the 0 of a hole.
    const uint8_t* Get(const uint8_t* image, int32_t level, bool holes, Keep& keep);
    // The same polygon with its shaded copy.
    RasterPolygon Prepare(const ScreenPolygon& poly, const uint8_t* image,
                          const ShadeTableSet& shades, Keep& keep);

  private:
    struct Entry {
        TextureImage Source{};
        uint64_t Checked = 0;
        std::array<std::shared_ptr<const TextureImage>, 32> Levels;
        std::array<uint64_t, 32> Kept{};
    };
    std::unordered_map<const uint8_t*, std::unique_ptr<Entry>> Entries;
    ShadeTableSet Tables{};
    std::array<bool, 32> Known{}, HolesKept{};
    uint64_t Stamp = 0;
    size_t Copies = 0;
};

// The exact samples of a textured polygon go one of three ways: the general
// one holds every intermediate within bounds whatever the polygon; the lean
// one, taken when the polygon's plane, screen extent and viewport prove
// those bounds can never bite, skips the checks; the lane one, taken where
// the bounds also keep every intermediate exact in a double, takes the lean
// samples of a span several at a time: four where the processor can, else
// two. All give the same texels; Pairs keeps to two lanes, Lean stops short
// of the lanes.
enum class SamplePath { Fastest, Pairs, Lean, General };

// Draws the rows of the polygon that the band owns, exactly as drawing the
// whole polygon would leave them.
void DrawRasterPolygon(const RasterPolygon& polygon, const RasterTarget& target,
                       const RowBand& band, SamplePath path = SamplePath::Fastest);

// Every exact sample the polygon's rows could take, at every column of
// every row, by the general path and each faster one that applies (the
// lanes in pairs and, where the processor has them, fours of neighbouring
// columns); Lean false and nothing compared where none does.
struct SamplePathCheck {
    bool Lean = false, Lanes = false, Wide = false;
    int64_t Compared = 0, Differing = 0;
};
SamplePathCheck CompareSamplePaths(const ScreenPolygon& poly, const RasterTarget& target);

// One row of a polygon as the fill walks it: columns [Left, Right) of
// screen row Row and, for a textured polygon, the texel coordinates of the
// span's first and last exact samples.
struct RasterSpan {
    int32_t Row = 0, Left = 0, Right = 0;
    int32_t U0 = 0, V0 = 0, U1 = 0, V1 = 0;
};
// Every span the polygon fills, top row first: what a fill of the same
// pixels without the perspective would have to write (for measuring).
std::vector<RasterSpan> PolygonSpans(const RasterPolygon& polygon, const RasterTarget& target);
