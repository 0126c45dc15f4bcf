#include "engine/frame_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/raster_threads.h"
#include "engine/scene.h"
#include "platform/host.h"

FrameBuffer FrameBuffers[2];
FrameBuffer IntroPicture;

std::array<PlanarPalette, 4> PaletteBank{};
PlanarPalette& BasePalette = PaletteBank[BasePaletteIndex];
PlanarPalette& DisplayPalette = PaletteBank[DisplayPaletteIndex];
PlanarPalette& AmberPalette = PaletteBank[AmberPaletteIndex];
PlanarPalette& BrightGreyPalette = PaletteBank[BrightGreyPaletteIndex];

size_t FrameBufferMemoryLimit = size_t{256} << 20;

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

FrameImage ImageOf(const FrameBuffer& fb) {
    return {fb.Pixels.data(), fb.Width, fb.Height, fb.ColourTable()};
}

// Holds every pixel its size says it has.
bool Whole(const FrameBuffer& fb) {
    return fb.Width > 0 && fb.Height > 0 &&
           fb.Pixels.size() >= static_cast<size_t>(fb.Width) * static_cast<size_t>(fb.Height);
}

// The host reads the whole picture and the whole colour table.
bool Showable(const FrameBuffer& fb) {
    return Whole(fb) && fb.Info.size() >= size_t{InfoHeaderBytes + ColourTableBytes};
}
} // namespace

bool CreateFrameBuffer(FrameBuffer& fb, int width, int height) {
    FinishDrawing(); // nothing may still be drawing into the old block
    fb.Info.clear();
    fb.Pixels.clear();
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
        fb.Pixels.assign(pixels, 0);
    } catch (const std::bad_alloc&) {
        FreeFrameBuffer(fb);
        return false;
    }
    FillInfoHeader(fb.Info, width, height);
    return true;
}

void FreeFrameBuffer(FrameBuffer& fb) {
    FinishDrawing();
    std::vector<uint8_t>().swap(fb.Info);
    std::vector<uint8_t>().swap(fb.Pixels);
}

void SetFrameBufferPalette(FrameBuffer& fb, const PlanarPalette& palette) {
    if (fb.Info.empty())
        return;
    uint8_t* table = fb.Info.data() + InfoHeaderBytes;
    for (int i = 0; i < 256; ++i) {
        table[4 * i + 0] = palette[512 + i];
        table[4 * i + 1] = palette[256 + i];
        table[4 * i + 2] = palette[i];
        table[4 * i + 3] = 0;
    }
}

// On a true-colour desktop there is no system palette to claim: the colour
// table travels with every frame shown, so realising it changes nothing.
void RealizeFrameBufferPalette(FrameBuffer&) {}

void ClearFrameBuffer(uint8_t colour, FrameBuffer& fb) {
    if (DrawingDeferred())
        QueueClear(colour, fb);
    else
        ClearRows(colour, RowsOf(fb), RowBand{});
}

void ClearRows(uint8_t colour, const PixelRows& fb, const RowBand& band) {
    if (band.Count == 1 || fb.Width <= 0) {
        if (band.Index == 0) // a buffer without rows belongs to the first
            std::fill(fb.Pixels, fb.Pixels + fb.Size, colour);
        return;
    }
    auto width = size_t(fb.Width);
    for (size_t row = 0; row * width < fb.Size; ++row) {
        if (band.Owns(int32_t(row)))
            std::fill_n(fb.Pixels + row * width, std::min(width, fb.Size - row * width), colour);
    }
}

void ShowFrameBuffer(const FrameBuffer& fb, int x, int y) {
    FinishDrawing();
    if (Showable(fb))
        TheHost().ShowFrame(ImageOf(fb), x, y);
}

void ShowFrameBufferStretched(const FrameBuffer& fb, int srcLeft, int srcTop, int srcRight,
                              int srcBottom, int dstLeft, int dstTop, int dstRight, int dstBottom) {
    FinishDrawing();
    if (!Showable(fb))
        return;
    TheHost().ShowFrameStretched(ImageOf(fb), srcLeft, srcTop, srcRight, srcBottom, dstLeft, dstTop,
                                 dstRight, dstBottom);
}

void BlitScaled(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
                bool transparent, const uint8_t* colourMap) {
    if (DrawingDeferred())
        QueueBlit(src, x, y, width, height, dst, transparent, colourMap);
    else
        BlitRows(src, x, y, width, height, RowsOf(dst), transparent, colourMap, RowBand{});
}

void BlitRows(const FrameBuffer& src, int x, int y, int width, int height, const PixelRows& dst,
              bool transparent, const uint8_t* colourMap, const RowBand& band) {
    const int W = dst.Width, H = dst.Height;
    if (!Whole(src) || W <= 0 || H <= 0 || dst.Size < size_t(W) * size_t(H))
        return;
    if (x >= W || int64_t{x} + width < 0 || y >= H || int64_t{y} + height < 0)
        return;
    // A picture reaching the right or bottom edge stops one short of it.
    const int colStart = std::max(x, 0);
    const int colEnd = int64_t{x} + width >= W ? W - 1 : x + width;
    const int rowStart = std::max(y, 0);
    const int rowEnd = int64_t{y} + height >= H ? H - 1 : y + height;
    if (colStart >= colEnd || rowStart >= rowEnd)
        return;

    // 8.8 fixed point through the source. Every row samples the same
    // columns, so they are worked out once.
    const int64_t rowStep = int64_t{src.Height} * 256 / height;
    const int64_t colStep = int64_t{src.Width} * 256 / width;
    int64_t v = ((int64_t{rowStart} - y) * src.Height / height) << 8;
    int64_t u = ((int64_t{colStart} - x) * src.Width / width) << 8;
    std::vector<uint32_t> columns(static_cast<size_t>(colEnd - colStart));
    for (uint32_t& c : columns) {
        c = static_cast<uint32_t>(u >> 8);
        u += colStep;
    }
    uint8_t identity[256];
    if (!colourMap) {
        for (int i = 0; i < 256; ++i)
            identity[i] = static_cast<uint8_t>(i);
        colourMap = identity;
    }
    for (int row = rowStart; row < rowEnd; ++row, v += rowStep) {
        if (!band.Owns(H - 1 - row))
            continue;
        const uint8_t* from = src.Pixels.data() + (v >> 8) * src.Width;
        uint8_t* to = dst.Pixels + static_cast<size_t>(H - 1 - row) * W + colStart;
        if (transparent) {
            for (size_t i = 0; i < columns.size(); ++i) {
                const uint8_t texel = from[columns[i]];
                if (texel)
                    to[i] = colourMap[texel];
            }
        } else {
            for (size_t i = 0; i < columns.size(); ++i)
                to[i] = colourMap[from[columns[i]]];
        }
    }
}

uint8_t NearestColour(const PlanarPalette& palette, uint8_t r, uint8_t g, uint8_t b, int first,
                      int last) {
    if (last < first)
        return static_cast<uint8_t>(first);
    first = std::max(first, 0);
    last = std::min(last, 255);
    int best = first;
    int bestScore = -1;
    for (int i = first; i <= last; ++i) {
        int dr = r - palette[i], dg = g - palette[256 + i], db = b - palette[512 + i];
        int score = dr * dr + dg * dg + db * db;
        // <= so that the highest of equally near colours wins.
        if (bestScore < 0 || score <= bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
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

void DerivePaletteBank() {
    const PlanarPalette& world = WorldScene.Palette;
    BasePalette = world;
    DisplayPalette = world;
    IconScene.Palette = world;
    BuildShadeTables(WorldScene, 0, 0, 0);
    IconScene.ShadeTables = WorldScene.ShadeTables;
    for (int i = 0; i < 256; ++i) {
        int average = (world[i] + world[256 + i] + world[512 + i]) / 3;
        AmberPalette[i] = AmberPalette[256 + i] = static_cast<uint8_t>(average);
        AmberPalette[512 + i] = 0;
        // Half-way values round to even: an average of 169 gives 254.
        long bright = std::min(255L, std::lrint(average * 1.5));
        BrightGreyPalette[i] = BrightGreyPalette[256 + i] = BrightGreyPalette[512 + i] =
            static_cast<uint8_t>(bright);
    }
}

ViewShape RenderShape = ViewShape::FromBothSides;

HudReference HudReferenceFor(int height) {
    static constexpr int Heights[6] = {120, 240, 480, 600, 768, 1024};
    HudReference best{Heights[0], 1};
    int bestDistance = -1;
    // The smaller height wins a tie; multiples past twice the height cannot
    // come nearer.
    auto consider = [&](int h, int factor) {
        const int distance = std::abs(h * factor - height);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = {h, factor};
        }
    };
    for (int h : Heights)
        consider(h, 1);
    for (int factor = 2; Heights[5] * factor <= 2 * height; ++factor)
        consider(Heights[5], factor);
    return best;
}

void SetRenderResolution(int width, int height, const PlanarPalette& colours, ViewShape shape) {
    FrameBuffer fresh[2];
    if (!CreateFrameBuffer(fresh[0], width, height) ||
        !CreateFrameBuffer(fresh[1], width, height)) {
        // Drawing into an empty block would crash the next frame: stay where
        // we are and say why.
        TheHost().ShowMessage("D3E: Not enough memory for a " + std::to_string(width) + " x " +
                              std::to_string(height) + " picture; staying at " +
                              std::to_string(FrameBuffers[0].Width) + " x " +
                              std::to_string(FrameBuffers[0].Height));
        return;
    }
    for (int i = 0; i < 2; ++i) {
        FreeFrameBuffer(FrameBuffers[i]);
        FrameBuffers[i] = std::move(fresh[i]);
        SetFrameBufferPalette(FrameBuffers[i], colours);
    }
    PerspectiveShift = 7;
    RenderShape = shape;
    const int cx = width / 2, cy = height / 2;
    if (shape == ViewShape::SquarePixels) {
        const int f = height * 128 / 240;
        SetViewport(WorldScene, cx, cy, f, f, 16, 10, 5, 10000);
        // The icons at the size of the reference height's, sampled as often
        // as there (its span is the 4:3 width of that height div 40).
        const HudReference hud = HudReferenceFor(height);
        const int iconFocal = hud.Factor * (hud.Height * 128 / 240);
        SetViewport(IconScene, cx, cy, iconFocal, iconFocal, hud.Factor * (hud.Height * 4 / 3) / 40,
                    10, 5, 5000);
        return;
    }
    const int fx = width * 128 / 320, fy = height * 128 / 240;
    SetViewport(WorldScene, cx, cy, fx, fy, 16, 10, 5, 10000);
    SetViewport(IconScene, cx, cy, fx, fy, width / 40, 10, 5, 5000);
}
