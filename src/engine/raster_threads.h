#pragma once
// Drawing on several threads. Only the pixel work runs there: the window
// thread lists, lights and sorts as before, then every worker draws the whole
// sorted list (and every line, clear and picture after it) clipped to its own
// rows, in the same order, so a frame is the same bytes whatever the count.
// Workers read only what a command carries (a copy of the list and its shade
// tables, images and the intro picture that nothing changes while drawing)
// and write only their own rows.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/raster.h"

// As many as the machine has cores, at most 8.
int DefaultRenderThreads();
// 1 draws on the calling thread as ever; 2 to 8 start that many workers,
// once, and keep them until the count changes. Counts outside are clamped.
void SetRenderThreads(int count);
int RenderThreads();

// While one of these lives (and there are workers), drawing into frame
// buffers is queued and the calling thread goes straight on: the second
// eye's listing overlaps the first eye's drawing. Leaving the last one waits
// for all of it. Nothing but the engine's own drawing operations may touch a
// frame buffer's pixels meanwhile; whatever reads them calls FinishDrawing.
class DeferredDrawing {
  public:
    DeferredDrawing();
    ~DeferredDrawing();
    DeferredDrawing(const DeferredDrawing&) = delete;
    DeferredDrawing& operator=(const DeferredDrawing&) = delete;
};
bool DrawingDeferred();
// Waits until everything queued so far is drawn.
void FinishDrawing();

// One sorted polygon list with all it needs: the target, a copy of the
// scene's shade tables (the polygons point into it) and the polygons.
struct PolygonBatch {
    RasterTarget Target;
    ShadeTableSet Shades{};
    std::vector<RasterPolygon> Polygons;
};

struct BlitJob {
    const FrameBuffer* Source = nullptr;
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

// The engine's queueing side: a batch to fill (reused after the frame), and
// the commands. Each draws at once when drawing is not deferred.
std::shared_ptr<PolygonBatch> StartBatch();
void QueuePolygons(std::shared_ptr<const PolygonBatch> batch, FrameBuffer& fb);
void QueueLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, FrameBuffer& fb);
void QueueClear(uint8_t colour, FrameBuffer& fb);
void QueueBlit(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
               bool transparent, const uint8_t* colourMap);

// Draws one command's rows of the band.
void RunDrawCommand(const DrawCommand& command, const RowBand& band);
// How many rows a chunk of a band has in a picture of this height.
int32_t BandChunkRows(int32_t height, int32_t count);

// The drawing of whatever runs inside, kept to be drawn again (benchmarks
// and tests): every command it queued, in order, with any thread count.
std::vector<DrawCommand> RecordDrawing(const std::function<void()>& frame);
void ReplayDrawing(const std::vector<DrawCommand>& commands);
