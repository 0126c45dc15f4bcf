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
// New frame buffers of the given size, in the colours the caller's screen
// shows (the shell's StatePalette), and the scenes' viewports to match.
void SetRenderResolution(int width, int height, const PlanarPalette& colours);
