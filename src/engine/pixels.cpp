/*
 * Guards a frame buffer's memory while drawing may be pending on it, and clears, scales and
 * colours pixels. Copying, moving and destroying first let that drawing finish, because drawing
 * operations hold raw pointers into the block. ClearRows and BlitRows work on such raw rows
 * without waiting, and write only memory rows their band owns, so different bands can share one
 * buffer.
 */
#include "engine/pixels.h"

#include <algorithm>
#include <utility>

FrameBuffer::FrameBuffer(const FrameBuffer& other)
    : Info(other.Info), Width(other.Width), Height(other.Height), Block(other.Pixels()) {}

// Info is declared before Block and so initialised first; settling inside its initialiser
// therefore comes before the pixels are moved away.
FrameBuffer::FrameBuffer(FrameBuffer&& other) noexcept
    : Info((other.Settle(), std::move(other.Info))), Width(other.Width), Height(other.Height),
      Block(std::move(other.Block)) {}

FrameBuffer& FrameBuffer::operator=(const FrameBuffer& other) {
    if (this != &other) {
        // The target must settle too: replacing Block may free the memory its own pending drawing
        // still writes to.
        Settle();
        Block = other.Pixels();
        Info = other.Info;
        Width = other.Width;
        Height = other.Height;
    }
    return *this;
}

FrameBuffer& FrameBuffer::operator=(FrameBuffer&& other) noexcept {
    if (this != &other) {
        Settle();
        other.Settle();
        Block = std::move(other.Block);
        Info = std::move(other.Info);
        Width = other.Width;
        Height = other.Height;
    }
    return *this;
}

FrameBuffer::~FrameBuffer() {
    // Whatever still draws into this block, or copies from it, is done
    // before the block goes.
    if (Open) {
        Open->Finish();
        Open->Forget(*this);
    }
}

void ClearRows(uint8_t colour, const PixelRows& fb, const RowBand& band) {
    if (band.Count == 1 || fb.Width <= 0) {
        if (band.Index == 0) // a buffer without rows belongs to the first
            std::fill(fb.Pixels, fb.Pixels + fb.Size, colour);
        return;
    }
    auto width = size_t(fb.Width);
    // Counts by Size rather than Height, so a partial last row is cleared as well: 10 bytes at
    // width 4 give rows of 4, 4 and 2.
    for (size_t row = 0; row * width < fb.Size; ++row) {
        if (band.Owns(int32_t(row)))
            std::fill_n(fb.Pixels + row * width, std::min(width, fb.Size - row * width), colour);
    }
}

void BlitRows(const SourceRows& src, int x, int y, int width, int height, const PixelRows& dst,
              bool transparent, const uint8_t* colourMap, const RowBand& band) {
    const int W = dst.Width, H = dst.Height;
    // Holds every pixel its size says it has.
    const bool whole = src.Width > 0 && src.Height > 0 &&
                       src.Size >= static_cast<size_t>(src.Width) * static_cast<size_t>(src.Height);
    if (!whole || W <= 0 || H <= 0 || dst.Size < size_t(W) * size_t(H))
        return;
    if (x >= W || int64_t{x} + width < 0 || y >= H || int64_t{y} + height < 0)
        return;
    // A picture reaching the right or bottom edge stops one short of it.
    const int colStart = std::max(x, 0);
    const int colEnd = int64_t{x} + width >= W ? W - 1 : x + width;
    const int rowStart = std::max(y, 0);
    const int rowEnd = int64_t{y} + height >= H ? H - 1 : y + height;
    // A width or height of zero or less also ends here, before the divisions below.
    if (colStart >= colEnd || rowStart >= rowEnd)
        return;

    // 8.8 fixed point through the source. Every row samples the same
    // columns, so they are worked out once.
    const int64_t rowStep = int64_t{src.Height} * 256 / height;
    // A 64-texel picture drawn 128 wide steps by 128, half a texel, and reads columns 0, 0, 1, 1.
    // Rounding the step down keeps the last column inside the source.
    const int64_t colStep = int64_t{src.Width} * 256 / width;
    // A picture cut off at the top starts further down its source: with y -10, height 20 and 40
    // source rows, v starts at row 20.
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
    // v advances in the loop header so that rows skipped for other bands still count; otherwise
    // each thread would sample different source rows.
    for (int row = rowStart; row < rowEnd; ++row, v += rowStep) {
        if (!band.Owns(H - 1 - row))
            continue;
        const uint8_t* from = src.Pixels + (v >> 8) * src.Width;
        uint8_t* to = dst.Pixels + static_cast<size_t>(H - 1 - row) * W + colStart;
        if (transparent) {
            for (size_t i = 0; i < columns.size(); ++i) {
                // The hole test looks at the texel before mapping, so a non-zero texel that maps
                // to colour 0 is still written.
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

void SetFrameBufferPalette(FrameBuffer& fb, const PlanarPalette& palette) {
    constexpr int InfoHeaderBytes = 40;
    // Info that is not empty must hold at least 1064 bytes, the header and 256 four-byte entries;
    // only emptiness is checked.
    if (fb.Info.empty())
        return;
    uint8_t* table = fb.Info.data() + InfoHeaderBytes;
    for (int i = 0; i < 256; ++i) {
        // Turns the planar palette into blue, green, red order: entry 1 takes palette bytes 513,
        // 257 and 1.
        table[4 * i + 0] = palette[512 + i];
        table[4 * i + 1] = palette[256 + i];
        table[4 * i + 2] = palette[i];
        table[4 * i + 3] = 0;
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
        // Squared distance, at most 195075, so it fits an int; a difference of (3, 4, 0) scores
        // 25.
        int score = dr * dr + dg * dg + db * db;
        // <= so that the highest of equally near colours wins.
        if (bestScore < 0 || score <= bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}
