#include "engine/raster_threads.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

namespace {

constexpr int MostThreads = 8;
// Commands queued and not yet known to be drawn; a frame queues a few dozen
// (a polygon list per pass, the crosshair and map lines), so running out
// means a fence, not a failure.
constexpr uint64_t RingSize = 4096;
constexpr uint64_t Stopping = UINT64_MAX;

std::vector<DrawCommand> Ring(RingSize);

// The worker threads. Each follows the published count of the ring and
// draws every command up to it on its own rows, then says how far it got.
class Workers {
  public:
    explicit Workers(int count) : Count(count), Done(new std::atomic<uint64_t>[size_t(count)]) {
        for (int i = 0; i < count; ++i)
            Done[size_t(i)].store(0);
        try {
            for (int i = 0; i < count; ++i)
                Threads.emplace_back([this, i] { Run(i); });
        } catch (...) {
            Stop();
            throw;
        }
    }
    ~Workers() { Stop(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void Publish(uint64_t upTo, bool wake) {
        Published.store(upTo, std::memory_order_release);
        if (wake)
            Published.notify_all();
    }
    void WaitFor(uint64_t upTo) {
        for (int i = 0; i < Count; ++i) {
            std::atomic<uint64_t>& done = Done[size_t(i)];
            for (uint64_t d = done.load(std::memory_order_acquire); d < upTo;
                 d = done.load(std::memory_order_acquire))
                done.wait(d, std::memory_order_acquire);
        }
    }

    const int Count;

  private:
    void Run(int index) {
        uint64_t next = 0;
        for (;;) {
            uint64_t upTo = Published.load(std::memory_order_acquire);
            if (upTo == Stopping)
                return;
            if (upTo == next) {
                Published.wait(next, std::memory_order_acquire);
                continue;
            }
            for (; next < upTo; ++next) {
                const DrawCommand& c = Ring[next % RingSize];
                RunDrawCommand(c, RowBand{BandChunkRows(c.Target.Height, Count), index, Count});
            }
            Done[size_t(index)].store(next, std::memory_order_release);
            Done[size_t(index)].notify_all();
        }
    }
    void Stop() {
        Publish(Stopping, true);
        for (std::thread& t : Threads)
            t.join();
        Threads.clear();
    }

    std::atomic<uint64_t> Published{0};
    std::unique_ptr<std::atomic<uint64_t>[]> Done;
    std::vector<std::thread> Threads;
};

// Made at the first use, after the frame buffers, so that at exit the
// workers stop before anything they draw into goes away.
std::unique_ptr<Workers>& Pool() {
    static std::unique_ptr<Workers> pool;
    return pool;
}

// Window thread only, like everything below.
uint64_t Queued = 0, Fenced = 0;
int Depth = 0;
std::vector<DrawCommand>* Recording = nullptr;
std::vector<std::shared_ptr<PolygonBatch>> Batches;
size_t BatchesUsed = 0;
// The pictures queued blits read from, until they are drawn: few a frame.
std::vector<const uint8_t*> BlitSources;

void Queue(DrawCommand&& c, bool wake) {
    if (Recording)
        Recording->push_back(c);
    std::unique_ptr<Workers>& pool = Pool();
    if (!pool) {
        RunDrawCommand(c, RowBand{});
        return;
    }
    // The ring is full, or this draws into a picture a queued blit still
    // copies from (a thread ahead would change rows another has yet to copy).
    if (Queued - Fenced == RingSize ||
        std::find(BlitSources.begin(), BlitSources.end(), c.Target.Pixels) != BlitSources.end())
        FinishDrawing();
    Ring[Queued % RingSize] = std::move(c);
    ++Queued;
    pool->Publish(Queued, wake);
    if (Depth == 0)
        FinishDrawing();
}

bool Pending(const uint8_t* pixels) {
    for (uint64_t i = Fenced; i < Queued; ++i) {
        if (Ring[i % RingSize].Target.Pixels == pixels)
            return true;
    }
    return false;
}

} // namespace

int DefaultRenderThreads() {
    return std::clamp(int(std::thread::hardware_concurrency()), 1, MostThreads);
}

int RenderThreads() {
    return Pool() ? Pool()->Count : 1;
}

void SetRenderThreads(int count) {
    count = std::clamp(count, 1, MostThreads);
    if (count == RenderThreads())
        return;
    FinishDrawing();
    Pool().reset();
    Queued = Fenced = 0;
    if (count == 1)
        return;
    try {
        Pool() = std::make_unique<Workers>(count);
    } catch (const std::system_error&) {
        // No threads to be had: the window thread draws, as with one.
    }
}

DeferredDrawing::DeferredDrawing() {
    ++Depth;
}

DeferredDrawing::~DeferredDrawing() {
    FinishDrawing();
    --Depth;
}

bool DrawingDeferred() {
    return Recording || (Pool() && Depth > 0);
}

void FinishDrawing() {
    std::unique_ptr<Workers>& pool = Pool();
    if (pool && Fenced != Queued) {
        pool->Publish(Queued, true);
        pool->WaitFor(Queued);
        // Drop the commands' hold on their batches, so they can be reused.
        for (uint64_t i = Fenced; i < Queued; ++i)
            Ring[i % RingSize] = DrawCommand{};
        Fenced = Queued;
    }
    BlitSources.clear();
    BatchesUsed = 0;
}

std::shared_ptr<PolygonBatch> StartBatch() {
    if (BatchesUsed == Batches.size())
        Batches.push_back(std::make_shared<PolygonBatch>());
    std::shared_ptr<PolygonBatch>& batch = Batches[BatchesUsed++];
    if (batch.use_count() > 1)
        batch = std::make_shared<PolygonBatch>(); // a recording keeps the old one
    batch->Polygons.clear();
    return batch;
}

void QueuePolygons(std::shared_ptr<const PolygonBatch> batch, FrameBuffer& fb) {
    DrawCommand c;
    c.What = DrawCommand::Kind::Polygons;
    c.Target = RowsOf(fb);
    c.Batch = std::move(batch);
    Queue(std::move(c), true);
}

void QueueLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, FrameBuffer& fb) {
    DrawCommand c;
    c.What = DrawCommand::Kind::Line;
    c.Target = RowsOf(fb);
    c.X0 = x0, c.Y0 = y0, c.X1 = x1, c.Y1 = y1;
    c.Colour = colour;
    // A line is a few hundred pixels at most: it waits for the next
    // polygon list or the end of the frame to wake the workers.
    Queue(std::move(c), false);
}

void QueueClear(uint8_t colour, FrameBuffer& fb) {
    DrawCommand c;
    c.What = DrawCommand::Kind::Clear;
    c.Target = RowsOf(fb);
    c.Colour = colour;
    Queue(std::move(c), true);
}

void QueueBlit(const FrameBuffer& src, int x, int y, int width, int height, FrameBuffer& dst,
               bool transparent, const uint8_t* colourMap) {
    // A picture still being drawn into is finished before it is copied.
    if (Pending(src.Pixels.data()))
        FinishDrawing();
    auto job = std::make_shared<BlitJob>();
    job->Source = &src;
    job->X = x, job->Y = y, job->Width = width, job->Height = height;
    job->Transparent = transparent;
    job->Mapped = colourMap != nullptr;
    if (colourMap)
        std::copy_n(colourMap, 256, job->Map.begin());
    DrawCommand c;
    c.What = DrawCommand::Kind::Blit;
    c.Target = RowsOf(dst);
    c.Blit = std::move(job);
    Queue(std::move(c), true);
    if (Fenced != Queued) // still to be drawn
        BlitSources.push_back(src.Pixels.data());
}

void RunDrawCommand(const DrawCommand& c, const RowBand& band) {
    switch (c.What) {
    case DrawCommand::Kind::Polygons:
        for (const RasterPolygon& p : c.Batch->Polygons)
            DrawRasterPolygon(p, c.Batch->Target, band);
        break;
    case DrawCommand::Kind::Line:
        DrawLineRows(c.X0, c.Y0, c.X1, c.Y1, c.Colour, c.Target, band);
        break;
    case DrawCommand::Kind::Clear:
        ClearRows(c.Colour, c.Target, band);
        break;
    case DrawCommand::Kind::Blit: {
        const BlitJob& b = *c.Blit;
        BlitRows(*b.Source, b.X, b.Y, b.Width, b.Height, c.Target, b.Transparent,
                 b.Mapped ? b.Map.data() : nullptr, band);
        break;
    }
    }
}

int32_t BandChunkRows(int32_t height, int32_t count) {
    // About four chunks a thread: small enough to share the sky and the
    // ground out evenly, large enough that most polygons fall to one or two
    // threads and are set up once or twice.
    return count <= 1 ? std::max(height, 1) : std::max(4, height / (4 * count));
}

std::vector<DrawCommand> RecordDrawing(const std::function<void()>& frame) {
    std::vector<DrawCommand> record;
    struct Keep {
        std::vector<DrawCommand>* Saved = Recording;
        ~Keep() { Recording = Saved; }
    } keep;
    Recording = &record;
    {
        DeferredDrawing drawing;
        frame();
    }
    return record;
}

void ReplayDrawing(const std::vector<DrawCommand>& commands) {
    DeferredDrawing drawing;
    for (const DrawCommand& c : commands)
        Queue(DrawCommand(c), true);
}
