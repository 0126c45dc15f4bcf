#pragma once
// Pixels and nothing else of the engine: the 8-bit frame buffer, its rows and
// the bands of rows the drawing threads own, clearing and copying rows, and
// palettes. Everything that draws sits above this header, and so does the
// drawing queue; a frame buffer knows of the queue only as the pending
// drawing it must let finish before its pixels are touched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// 768 bytes: 256 reds, then 256 greens, then 256 blues.
using PlanarPalette = std::array<uint8_t, 768>;
using ShadeTableSet = std::array<std::array<uint8_t, 256>, 32>;

class FrameBuffer;

// Drawing that may still be writing into a frame buffer, or reading from it,
// on other threads: the frame drawing a frame buffer is open in.
class PendingDrawing {
  public:
    // Returns once everything queued so far is drawn.
    virtual void Finish() = 0;
    // The frame buffer goes away; its drawing is finished already.
    virtual void Forget(const FrameBuffer& fb) = 0;

  protected:
    PendingDrawing() = default;
    ~PendingDrawing() = default;
    PendingDrawing(const PendingDrawing&) = default;
    PendingDrawing& operator=(const PendingDrawing&) = default;
};

// A frame buffer's pixels as a drawing thread sees them: no vector, so the
// window thread may go on using the frame buffer's other fields.
struct PixelRows {
    uint8_t* Pixels = nullptr;
    size_t Size = 0;
    int32_t Width = 0, Height = 0;
};
// The same, only read: the picture a blit copies from.
struct SourceRows {
    const uint8_t* Pixels = nullptr;
    size_t Size = 0;
    int32_t Width = 0, Height = 0;
};

// One 8-bit drawing surface. Rows are bottom-up as in a Windows DIB: screen
// row y lives at memory row Height - 1 - y. Its pixels are reached through
// Pixels(), which first lets whatever is still drawing into the frame buffer
// finish; the drawing operations themselves take Rows(), which does not wait.
class FrameBuffer {
  public:
    std::vector<uint8_t> Info; // 40-byte bitmap header + 256 x (blue, green, red, 0)
    int32_t Width = 0;
    int32_t Height = 0;

    FrameBuffer() = default;
    // A copy is of finished pixels and open in no drawing; an assignment
    // keeps the target open where it was.
    FrameBuffer(const FrameBuffer& other);
    FrameBuffer(FrameBuffer&& other) noexcept;
    FrameBuffer& operator=(const FrameBuffer& other);
    FrameBuffer& operator=(FrameBuffer&& other) noexcept;
    ~FrameBuffer();

    // Width x Height colour indices, finished.
    std::vector<uint8_t>& Pixels() {
        Settle();
        return Block;
    }
    const std::vector<uint8_t>& Pixels() const {
        Settle();
        return Block;
    }
    uint8_t* Row(int screenRow) { return Pixels().data() + (Height - 1 - screenRow) * Width; }
    const uint8_t* Row(int screenRow) const {
        return Pixels().data() + (Height - 1 - screenRow) * Width;
    }
    const uint8_t* ColourTable() const { return Info.empty() ? nullptr : Info.data() + 40; }

    // The rows as they stand, for the drawing operations (which queue in the
    // drawing the frame buffer is open in, or draw at once).
    PixelRows Rows() { return {Block.data(), Block.size(), Width, Height}; }
    SourceRows Source() const { return {Block.data(), Block.size(), Width, Height}; }

    // The frame drawing this frame buffer is open in, or null: set and
    // cleared by that drawing alone (window thread).
    PendingDrawing* Drawing() const { return Open; }
    void SetDrawing(PendingDrawing* drawing) { Open = drawing; }

  private:
    void Settle() const {
        if (Open)
            Open->Finish();
    }
    std::vector<uint8_t> Block;
    PendingDrawing* Open = nullptr;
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

// The rows of the band cleared to one colour.
void ClearRows(uint8_t colour, const PixelRows& fb, const RowBand& band);
// A picture scaled into the rectangle at (x, y) of width x height, on the
// rows of the band; transparent skips texel 0, colourMap (or none) maps
// every texel.
void BlitRows(const SourceRows& src, int x, int y, int width, int height, const PixelRows& dst,
              bool transparent, const uint8_t* colourMap, const RowBand& band);

// The colour table of the bitmap header from a palette.
void SetFrameBufferPalette(FrameBuffer& fb, const PlanarPalette& palette);
// The index in first..last nearest to the colour; of equally near ones the
// highest.
uint8_t NearestColour(const PlanarPalette& palette, uint8_t r, uint8_t g, uint8_t b, int first,
                      int last);
