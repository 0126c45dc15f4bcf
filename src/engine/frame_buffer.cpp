#include "engine/frame_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/raster_threads.h"
#include "engine/scene.h"
#include "platform/host.h"

namespace {
constexpr int InfoHeaderBytes = 40;
constexpr int ColourTableBytes = 256 * 4;

void PutLe(std::vector<uint8_t>& block, int at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The Windows bitmap information header of a bottom-up 8-bit DIB; kept
// because the front end and the tests read the frame as such a bitmap.
void FillInfoHeader(std::vector<uint8_t>& info, int width, int height) {
    PutLe(info, 0, InfoHeaderBytes, 4);
    PutLe(info, 4, static_cast<uint32_t>(width), 4);
    PutLe(info, 8, static_cast<uint32_t>(height), 4);
    PutLe(info, 12, 1, 2); // planes
    PutLe(info, 14, 8, 2); // bits per pixel
    PutLe(info, 16, 0, 4); // uncompressed
    PutLe(info, 20, static_cast<uint32_t>(width) * static_cast<uint32_t>(height), 4);
    // Resolution and colour counts stay 0: the table always has 256 entries.
}

// The finished pixels.
FrameImage ImageOf(const FrameBuffer& fb) {
    return {fb.Pixels().data(), fb.Width, fb.Height, fb.ColourTable()};
}

// Holds every pixel its size says it has.
bool Whole(const FrameBuffer& fb) {
    return fb.Width > 0 && fb.Height > 0 &&
           fb.Pixels().size() >= static_cast<size_t>(fb.Width) * static_cast<size_t>(fb.Height);
}

// The host reads the whole picture and the whole colour table.
bool Showable(const FrameBuffer& fb) {
    return Whole(fb) && fb.Info.size() >= size_t{InfoHeaderBytes + ColourTableBytes};
}
} // namespace

bool CreateFrameBuffer(FrameBuffer& fb, int width, int height) {
    fb.Info.clear();
    fb.Pixels().clear(); // nothing may still be drawing into the old block
    fb.Width = width;
    fb.Height = height;
    // The scenes keep centres and edges in 16 bits.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return false;
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels > FrameBufferMemoryLimit)
        return false;
    try {
        fb.Info.assign(InfoHeaderBytes + ColourTableBytes, 0);
        fb.Pixels().assign(pixels, 0);
    } catch (const std::bad_alloc&) {
        FreeFrameBuffer(fb);
        return false;
    }
    FillInfoHeader(fb.Info, width, height);
    return true;
}

void FreeFrameBuffer(FrameBuffer& fb) {
    std::vector<uint8_t>().swap(fb.Info);
    std::vector<uint8_t>().swap(fb.Pixels());
}

// On a true-colour desktop there is no system palette to claim: the colour
// table travels with every frame shown, so realising it changes nothing.
void RealizeFrameBufferPalette(FrameBuffer&) {}

namespace {
void ClearInto(uint8_t colour, FrameBuffer& fb, FrameDrawing* into) {
    if (!DrawingQueues(fb)) {
        ClearRows(colour, fb.Rows(), RowBand{});
        return;
    }
    DrawInto(fb, into, [&](FrameDrawing& drawing) { drawing.Clear(colour, fb); });
}

void BlitInto(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
              bool transparent, const uint8_t* colourMap, FrameDrawing* into) {
    if (!DrawingQueues(dst) && !DrawingQueues(src)) {
        BlitRows(src.Source(), x, y, width, height, dst.Rows(), transparent, colourMap, RowBand{});
        return;
    }
    DrawInto(dst, into, [&](FrameDrawing& drawing) {
        drawing.Blit(src, x, y, width, height, dst, transparent, colourMap);
    });
}
} // namespace

void ClearFrameBuffer(uint8_t colour, FrameBuffer& fb) {
    ClearInto(colour, fb, nullptr);
}

void ClearFrameBuffer(uint8_t colour, FrameBuffer& fb, FrameDrawing& drawing) {
    ClearInto(colour, fb, &drawing);
}

void ShowFrameBuffer(const FrameBuffer& fb, int x, int y) {
    if (Showable(fb))
        TheHost().ShowFrame(ImageOf(fb), x, y);
}

void ShowFrameBufferStretched(const FrameBuffer& fb, int srcLeft, int srcTop, int srcRight,
                              int srcBottom, int dstLeft, int dstTop, int dstRight, int dstBottom) {
    if (!Showable(fb))
        return;
    TheHost().ShowFrameStretched(ImageOf(fb), srcLeft, srcTop, srcRight, srcBottom, dstLeft, dstTop,
                                 dstRight, dstBottom);
}

void BlitScaled(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
                bool transparent, const uint8_t* colourMap) {
    BlitInto(src, x, y, width, height, dst, transparent, colourMap, nullptr);
}

void BlitScaled(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
                bool transparent, const uint8_t* colourMap, FrameDrawing& drawing) {
    BlitInto(src, x, y, width, height, dst, transparent, colourMap, &drawing);
}

void BuildShadeTables(Scene& scene, uint8_t fogR, uint8_t fogG, uint8_t fogB) {
    const PlanarPalette& p = scene.Palette;
    auto toward = [](int fog, int colour, int level) { return fog + (colour - fog) * level / 32; };
    for (int level = 0; level < 32; ++level) {
        auto& table = scene.ShadeTables[level];
        table[0] = 0;
        for (int c = 1; c < 256; ++c) {
            table[c] = NearestColour(p, static_cast<uint8_t>(toward(fogR, p[c], level)),
                                     static_cast<uint8_t>(toward(fogG, p[256 + c], level)),
                                     static_cast<uint8_t>(toward(fogB, p[512 + c], level)), 1, 255);
        }
    }
}

NearestSize NearestOfSixSizes(int size, const std::array<int, 6>& sizes) {
    NearestSize best{sizes[0], 1};
    int bestDistance = -1;
    // The smaller size wins a tie; multiples past twice the size cannot
    // come nearer.
    auto consider = [&](int s, int factor) {
        const int distance = std::abs(s * factor - size);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = {s, factor};
        }
    };
    for (int s : sizes)
        consider(s, 1);
    for (int factor = 2; sizes[5] * factor <= 2 * size; ++factor)
        consider(sizes[5], factor);
    return best;
}

HudReference HudReferenceFor(int height) {
    const NearestSize n = NearestOfSixSizes(height, {120, 240, 480, 600, 768, 1024});
    return {n.Size, n.Factor};
}

bool NarrowerThanFourByThree(int width, int height) {
    return int64_t{width} * 3 < int64_t{height} * 4;
}

bool HudFollowsWidth(int width, int height) {
    // A frame taller than 4:3 is the 4:3 picture of its width with more above
    // and below; its height says nothing about how large the icons may be.
    if (NarrowerThanFourByThree(width, height))
        return true;
    const HudReference r = HudReferenceFor(height);
    return r.Factor * (r.Height * 4 / 3) > width;
}
