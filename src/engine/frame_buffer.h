#pragma once
// The frame buffers and palettes the program draws with, and what the game
// does with a frame buffer above its pixels: making one, clearing and
// copying pictures into it (queued in the frame's drawing, raster_threads.h),
// showing it, and the render resolution.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/pixels.h"

extern std::array<FrameBuffer, 2>& FrameBuffers;
extern FrameBuffer& IntroPicture;

enum PaletteIndex {
    BasePaletteIndex,
    DisplayPaletteIndex,
    AmberPaletteIndex,
    BrightGreyPaletteIndex
};
extern std::array<PlanarPalette, 4>& PaletteBank;
extern PlanarPalette& BasePalette;
extern PlanarPalette& DisplayPalette;
extern PlanarPalette& AmberPalette;
extern PlanarPalette& BrightGreyPalette;

struct Scene;

// Blocks larger than this many bytes are refused as an allocation that failed
// would be; far above the largest render resolution, and lowered by tests.
extern size_t& FrameBufferMemoryLimit;

// False, with the frame buffer left empty, when a block cannot be had.
bool CreateFrameBuffer(FrameBuffer& fb, int width, int height);
void FreeFrameBuffer(FrameBuffer& fb);
void RealizeFrameBufferPalette(FrameBuffer& fb);
void ClearFrameBuffer(uint8_t colour, FrameBuffer& fb);
void ShowFrameBuffer(const FrameBuffer& fb, int x, int y);
void ShowFrameBufferStretched(const FrameBuffer& fb, int srcLeft, int srcTop, int srcRight,
                              int srcBottom, int dstLeft, int dstTop, int dstRight, int dstBottom);
void BlitScaled(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
                bool transparent, const uint8_t* colourMap);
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
extern ViewShape& RenderShape;

// The overlay of a square-pixel picture (crosshair, map, icon bar) keeps the
// size it has at the nearest of the six sizes' heights, 120, 240, 480, 600,
// 768 and 1024, or on a taller screen at a whole multiple of 1024's:
// Height x Factor is that height.
struct HudReference {
    int Height = 240, Factor = 1;
    bool operator==(const HudReference&) const = default;
};
HudReference HudReferenceFor(int height);
// Whether the overlay of a square-pixel picture follows its width instead:
// where the 4:3 picture of its reference height would be wider than it (a
// window taller than 4:3, or one a little narrower than a reference), the
// overlay is laid out as a 4:3 picture of its own width has it, so that the
// row of icons never reaches past its sides.
bool HudFollowsWidth(int width, int height);

// New frame buffers of the given size, in the colours the caller's screen
// shows (the shell's StatePalette), and the scenes' viewports to match.
void SetRenderResolution(int width, int height, const PlanarPalette& colours,
                         ViewShape shape = ViewShape::FromBothSides);
