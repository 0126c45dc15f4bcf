#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// 768 bytes: 256 reds, then 256 greens, then 256 blues.
using PlanarPalette = std::array<uint8_t, 768>;

// One 8-bit drawing surface. Rows are bottom-up as in a Windows DIB: screen
// row y lives at memory row Height - 1 - y.
struct FrameBuffer {
    std::vector<uint8_t> Info;   // 40-byte bitmap header + 256 x (blue, green, red, 0)
    std::vector<uint8_t> Pixels; // Width x Height colour indices
    int32_t Width = 0;
    int32_t Height = 0;
    const uint8_t* ColourTable() const { return Info.empty() ? nullptr : Info.data() + 40; }
    uint8_t* Row(int screenRow) { return Pixels.data() + (Height - 1 - screenRow) * Width; }
};

// The memory rows one of Count drawing threads owns: chunks of Chunk rows
// dealt out in turn, so that each thread gets some sky and some ground. A
// pixel belongs to one thread for the whole frame, whatever draws it.
struct RowBand {
    int32_t Chunk = 1, Index = 0, Count = 1;
    bool Owns(int32_t memoryRow) const {
        return Count == 1 || (memoryRow / Chunk) % Count == Index;
    }
};

// A frame buffer's pixels as a drawing thread sees them: no vector, so the
// window thread may go on using the frame buffer's other fields.
struct PixelRows {
    uint8_t* Pixels = nullptr;
    size_t Size = 0;
    int32_t Width = 0, Height = 0;
};
inline PixelRows RowsOf(FrameBuffer& fb) {
    return {fb.Pixels.data(), fb.Pixels.size(), fb.Width, fb.Height};
}

extern FrameBuffer FrameBuffers[2];
extern FrameBuffer IntroPicture;

enum PaletteIndex {
    BasePaletteIndex,
    DisplayPaletteIndex,
    AmberPaletteIndex,
    BrightGreyPaletteIndex
};
extern std::array<PlanarPalette, 4> PaletteBank;
extern PlanarPalette& BasePalette;
extern PlanarPalette& DisplayPalette;
extern PlanarPalette& AmberPalette;
extern PlanarPalette& BrightGreyPalette;

using ShadeTableSet = std::array<std::array<uint8_t, 256>, 32>;

struct Scene;

// Blocks larger than this many bytes are refused as an allocation that failed
// would be; far above the largest render resolution, and lowered by tests.
extern size_t FrameBufferMemoryLimit;

// False, with the frame buffer left empty, when a block cannot be had.
bool CreateFrameBuffer(FrameBuffer& fb, int width, int height);
void FreeFrameBuffer(FrameBuffer& fb);
void SetFrameBufferPalette(FrameBuffer& fb, const PlanarPalette& palette);
void RealizeFrameBufferPalette(FrameBuffer& fb);
void ClearFrameBuffer(uint8_t colour, FrameBuffer& fb);
void ShowFrameBuffer(const FrameBuffer& fb, int x, int y);
void ShowFrameBufferStretched(const FrameBuffer& fb, int srcLeft, int srcTop, int srcRight,
                              int srcBottom, int dstLeft, int dstTop, int dstRight, int dstBottom);
void BlitScaled(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
                bool transparent, const uint8_t* colourMap);
// The same two, only on the rows the band owns.
void ClearRows(uint8_t colour, const PixelRows& fb, const RowBand& band);
void BlitRows(const FrameBuffer& src, int x, int y, int width, int height, const PixelRows& dst,
              bool transparent, const uint8_t* colourMap, const RowBand& band);
uint8_t NearestColour(const PlanarPalette& palette, uint8_t r, uint8_t g, uint8_t b, int first,
                      int last);
void BuildShadeTables(Scene& scene, uint8_t fogR, uint8_t fogG, uint8_t fogB);
// Rebuilds the bank and both scenes' shade tables from WorldScene's palette.
void DerivePaletteBank();
// How a picture's focal lengths follow its size. The six sizes of the menu
// take each from its own side, so 1280 x 1024 has pixels a little wider than
// tall. A picture made to fit the window has square pixels: both lengths come
// from the height, so a wider window sees more to the sides and the same up
// and down (FocalY = h x 128 div 240, FocalX = FocalY).
enum class ViewShape { FromBothSides, SquarePixels };
// The shape the frame buffers were last made with.
extern ViewShape RenderShape;

// The overlay of a square-pixel picture (crosshair, map, icon bar) keeps the
// size it has at the nearest of the six sizes' heights, 120, 240, 480, 600,
// 768 and 1024, or on a taller screen at a whole multiple of 1024's:
// Height x Factor is that height.
struct HudReference {
    int Height = 240, Factor = 1;
    bool operator==(const HudReference&) const = default;
};
HudReference HudReferenceFor(int height);

// New frame buffers of the given size, in the colours the caller's screen
// shows (the shell's StatePalette), and the scenes' viewports to match.
void SetRenderResolution(int width, int height, const PlanarPalette& colours,
                         ViewShape shape = ViewShape::FromBothSides);
