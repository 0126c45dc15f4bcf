#pragma once
// Drawing on several threads. Only the pixel work runs there: the window
// thread lists, lights and sorts as before; the rows of a picture fall into
// chunks, and whichever thread takes a chunk draws the whole sorted list (and
// every line, clear and picture after it) clipped to the chunk's rows, in the
// same order, so a frame is the same bytes whatever the count. The window
// thread, once it waits for the frame, takes chunks too. A drawing thread
// reads only what a command carries (a copy of the list and its shade tables,
// the rows of the pictures it copies from) and writes only the chunk it holds.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/raster.h"

// As many as this process may run at once (the processors it is allowed
// on), at most 8.
int DefaultRenderThreads();
// The count for a picture of this many pixels: one thread for about every
// 350 000 (a 640 x 480 picture stays on the window thread alone, where a
// worker would cost more in waking and waiting than it draws), at most
// DefaultRenderThreads().
int RenderThreadsFor(int64_t pixels);
// 1 draws on the calling thread as ever; 2 to 8 start that many workers,
// once, and keep them until the count changes; FollowThePicture takes
// RenderThreadsFor the frame buffers each paint's drawing opens on. Counts
// outside are clamped.
constexpr int FollowThePicture = 0;
void SetRenderThreads(int count);
int RenderThreads();
bool RenderThreadsFollowThePicture();

// One sorted polygon list with all it needs: the target, a copy of the
// scene's shade tables (the polygons point into it) and the polygons.
struct PolygonBatch {
    RasterTarget Target;
    ShadeTableSet Shades{};
    std::vector<RasterPolygon> Polygons;
    ShadedImages::Keep Kept; // the shaded images the polygons point into
};

struct BlitJob {
    SourceRows Source;
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Transparent = false, Mapped = false;
    std::array<uint8_t, 256> Map{};
};

struct DrawCommand {
    enum class Kind : uint8_t { Polygons, Line, Clear, Blit };
    Kind What = Kind::Clear;
    PixelRows Target;
    std::shared_ptr<const PolygonBatch> Batch;
    std::shared_ptr<const BlitJob> Blit;
    int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    uint8_t Colour = 0;
};

// The drawing of one frame. The paint opens it on the frame buffers it draws
// into and hands it to the renderers, whose drawing operations into them
// (the engine's own: polygon lists, lines, clears, blits) become commands of
// it, drawn by the workers while the window thread goes on: the second eye's
// listing overlaps the first eye's drawing. Reading or writing an open frame
// buffer's pixels (FrameBuffer::Pixels) finishes the drawing first, and so
// does closing it. A picture a blit copies from is read as it stands when the
// workers reach the copy: the program's (the title picture) change only
// between frames. Window thread only.
class FrameDrawing final : public PendingDrawing {
  public:
    FrameDrawing() = default;
    // The paint's drawing, open on its frame buffers; the thread count
    // follows their size if it is to.
    explicit FrameDrawing(std::span<FrameBuffer> targets);
    ~FrameDrawing();
    FrameDrawing(const FrameDrawing&) = delete;
    FrameDrawing& operator=(const FrameDrawing&) = delete;

    // Drawing into fb from now on is this frame's; a frame buffer open in
    // another drawing stays there.
    void Open(FrameBuffer& fb);
    void Finish() override;
    void Forget(const FrameBuffer& fb) override;

    // Queued when there are workers or a recording, else drawn at once.
    bool Defers() const;
    // A batch to fill (reused after the frame) and the commands.
    std::shared_ptr<PolygonBatch> StartBatch();
    void Polygons(std::shared_ptr<const PolygonBatch> batch, FrameBuffer& fb);
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, FrameBuffer& fb);
    void Clear(uint8_t colour, FrameBuffer& fb);
    void Blit(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
              bool transparent, const uint8_t* colourMap);

  private:
    std::vector<FrameBuffer*> Opened;
};

// Into the drawing given; with none, into one of a single operation on fb,
// which finishes before this returns (after whatever was queued before it).
template <class Draw> void DrawInto(FrameBuffer& fb, FrameDrawing* drawing, Draw&& draw) {
    if (drawing) {
        draw(*drawing);
        return;
    }
    FrameDrawing once;
    once.Open(fb);
    draw(once);
}
// Whether a drawing operation goes through DrawInto at all: a recording
// takes the commands, or there are workers (for a frame buffer: and it is
// open in a drawing, so that something may still draw into it or read it).
// Otherwise it draws at once.
bool DrawingQueues();
bool DrawingQueues(const FrameBuffer& fb);

// Waits until everything queued so far, by any frame, is drawn.
void FinishDrawing();

// Draws one command's rows of the band.
void RunDrawCommand(const DrawCommand& command, const RowBand& band);
// How many rows each chunk has when a picture of this height is drawn in
// that many chunks: every row in one of them.
int32_t BandChunkRows(int32_t height, int32_t chunks);

// The drawing of whatever runs inside, kept to be drawn again (benchmarks
// and tests): every command it queued, in order, with any thread count.
std::vector<DrawCommand> RecordDrawing(const std::function<void()>& frame);
// Draws them again into the pictures they name.
void ReplayDrawing(const std::vector<DrawCommand>& commands);
