#pragma once
// The frame buffers and palettes the program draws with, and what the game
// does with a frame buffer above its pixels: making one, clearing and
// copying pictures into it (queued in the frame's drawing, raster_threads.h),
// showing it, and the render resolution.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/pixels.h"
#include "engine/raster_threads.h"

// The program's frame buffers: 0 is shown, 1 holds the second eye's image in
// stereo mode. Read here; drawn into through a paint's PaintDrawing, changed
// by the operations below.
extern const std::array<FrameBuffer, 2>& FrameBuffers;
// The title picture, 640 x 480, its top row first (LoadIntroPicture).
extern const FrameBuffer& IntroPicture;
// One pixel of colour 0: what a queued copy stretches over an area to paint
// it the shade of black, with no picture of that size to keep alive.
extern const FrameBuffer& BlackPixel;

enum PaletteIndex {
    BasePaletteIndex,
    DisplayPaletteIndex,
    AmberPaletteIndex,
    BrightGreyPaletteIndex
};
// Derived from the textures' palette (DerivePaletteBank), or the stereo
// palette while that is in use.
extern const std::array<PlanarPalette, 4>& PaletteBank;
extern const PlanarPalette& BasePalette;
extern const PlanarPalette& DisplayPalette;
extern const PlanarPalette& AmberPalette;
extern const PlanarPalette& BrightGreyPalette;

struct Scene;

// Blocks larger than this many bytes are refused as an allocation that failed
// would be; far above the largest render resolution, and lowered by tests.
extern const size_t& FrameBufferMemoryLimit;
void SetFrameBufferMemoryLimit(size_t bytes);

// False, with the frame buffer left empty, when a block cannot be had.
bool CreateFrameBuffer(FrameBuffer& fb, int width, int height);
void FreeFrameBuffer(FrameBuffer& fb);
void RealizeFrameBufferPalette(FrameBuffer& fb);
// These two and the scene's drawing (RenderScene, DrawLine) go into the
// frame's drawing when given one, else draw at once.
void ClearFrameBuffer(uint8_t colour, FrameBuffer& fb, FrameDrawing& drawing);
void ClearFrameBuffer(uint8_t colour, FrameBuffer& fb);
void ShowFrameBuffer(const FrameBuffer& fb, int x, int y);
void ShowFrameBufferStretched(const FrameBuffer& fb, int srcLeft, int srcTop, int srcRight,
                              int srcBottom, int dstLeft, int dstTop, int dstRight, int dstBottom);
void BlitScaled(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
                bool transparent, const uint8_t* colourMap, FrameDrawing& drawing);
void BlitScaled(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
                bool transparent, const uint8_t* colourMap);
void BuildShadeTables(Scene& scene, uint8_t fogR, uint8_t fogG, uint8_t fogB);
// Rebuilds the bank and both scenes' shade tables from WorldScene's palette.
void DerivePaletteBank();
// Reads the texture definitions into WorldScene (textures.h), which gives it
// its palette.
void LoadWorldTextures(const std::string& name);
// One step of WorldScene's texture animations.
void AnimateWorldTextures();
// Makes IntroPicture and reads the title picture into it, remapped to
// DisplayPalette.
void LoadIntroPicture(const std::string& name);
// The colour table of the frame buffer shown (0), and its realisation.
void SetShownPalette(const PlanarPalette& colours);
void RealizeShownPalette();

// Stereo mode's colours. The scenes' shade tables take every colour to a
// brightness 0..15 of its grey, and their palette (with the display, amber
// and bright grey ones) shows byte 16j + k as the second eye's colour at
// level j over the first eye's at level k, times gain. Built from the normal
// colours as they stand, so the caller returns to those first.
struct EyeColour {
    int32_t R = 0, G = 0, B = 0;
};
void UseStereoPalettes(const EyeColour& first, const EyeColour& second, float gain);
// Back to the colours of the textures' palette, BasePalette, which stereo
// mode never changes.
void UseNormalPalettes();
// Folds the second eye's image into the first: its brightness in the high
// four bits of each pixel, the first eye's in the low four.
void CombineStereoImages();
// How a picture's focal lengths follow its size. The six sizes of the menu
// take each from its own side, so 1280 x 1024 has pixels a little wider than
// tall. A picture made to fit the window has square pixels: both lengths come
// from the height, so a wider window sees more to the sides and the same up
// and down (FocalY = h x 128 div 240, FocalX = FocalY). A frame narrower than
// 4:3 takes them from the width instead (w x 128 div 320): it sees what the
// 4:3 picture of its width sees, centred, and more above and below.
enum class ViewShape { FromBothSides, SquarePixels };
// Whether width:height is less than 4:3.
bool NarrowerThanFourByThree(int width, int height);
// The shape the frame buffers were last made with.
extern const ViewShape& RenderShape;

// The overlay of a square-pixel picture (crosshair, map, icon bar) keeps the
// size it has at the nearest of the six sizes' heights, 120, 240, 480, 600,
// 768 and 1024, or on a taller screen at a whole multiple of 1024's:
// Height x Factor is that height.
struct HudReference {
    int Height = 240, Factor = 1;
    bool operator==(const HudReference&) const = default;
};
HudReference HudReferenceFor(int height);
// The nearest of six sizes (ascending) or of the largest one's whole
// multiples, the smaller on a tie: how a picture's overlay picks the frame
// whose icons, crosshair and map it takes.
struct NearestSize {
    int Size = 0, Factor = 1;
};
NearestSize NearestOfSixSizes(int size, const std::array<int, 6>& sizes);
// Whether the overlay of a square-pixel picture follows its width instead:
// in a window taller than 4:3 (which sees what the 4:3 picture of its width
// sees), and where the 4:3 picture of its reference height would be wider
// than it (a window a little narrower than a reference), the overlay is laid
// out as a 4:3 picture of its own width has it, so that the row of icons
// never reaches past its sides and is as large as the width allows.
bool HudFollowsWidth(int width, int height);

// New frame buffers of the given size, in the colours the caller's screen
// shows (the shell's StatePalette), and the scenes' viewports to match.
void SetRenderResolution(int width, int height, const PlanarPalette& colours,
                         ViewShape shape = ViewShape::FromBothSides);

// The drawing of one paint: a frame drawing open on both frame buffers, and
// the scenes its renderers aim, light, fill and render. The paint opens it
// and hands it to the renderers; nothing else draws into the program's scenes.
// One may open inside another (a sequence's paints inside a frame's).
class PaintDrawing {
  public:
    PaintDrawing();
    PaintDrawing(const PaintDrawing&) = delete;
    PaintDrawing& operator=(const PaintDrawing&) = delete;
    ~PaintDrawing() = default;

    // FrameBuffers[eye].
    FrameBuffer& Target(int eye);
    Scene& World();
    Scene& Icons();
    FrameDrawing& Drawing() { return Frame; }

  private:
    FrameDrawing Frame;
};
