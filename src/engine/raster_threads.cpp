#include "engine/raster_threads.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

constexpr int MostThreads = 8;
// Commands queued and not yet known to be drawn; a frame queues a few dozen
// (a polygon list per pass, the crosshair and map lines), so running out
// means a fence, not a failure.
constexpr uint64_t RingSize = 4096;
constexpr uint64_t Stopping = UINT64_MAX;
// The rows of a picture are drawn in chunks, about four a thread: small
// enough to share the sky and the ground out evenly and for a thread that
// is done (or woke late) to take another's share, large enough that most
// polygons fall to one or two chunks and are set up once or twice.
constexpr int ChunksAThread = 4;

// A line is walked whole by whoever draws it, so a chunk its rows miss (the
// chunks cover every row, each its own run of them) is spared the walk.
bool LineMisses(const DrawCommand& d, int32_t chunkRows, int chunk) {
    if (d.What != DrawCommand::Kind::Line)
        return false;
    const int64_t top = int64_t{chunk} * chunkRows, bottom = top + chunkRows;
    return std::max(d.Y0, d.Y1) < top || std::min(d.Y0, d.Y1) >= bottom;
}

// Where a thread sleeps until another has something for it: a count of
// rings. On Linux the sleep is the kernel's straight away; the library's
// wait first spins and gives the processor up a dozen times and more, which
// on a busy machine costs more than the sleep itself.
class Doorbell {
  public:
    uint32_t Rung() const { return Count.load(); }
    void Ring() {
        Count.fetch_add(1);
#if defined(__linux__)
        if (Sleepers.load() > 0)
            Futex(FUTEX_WAKE_PRIVATE, INT32_MAX);
#else
        Count.notify_all();
#endif
    }
    // Asleep unless it has rung since Rung() said rung.
    void Sleep(uint32_t rung) {
#if defined(__linux__)
        Sleepers.fetch_add(1);
        Futex(FUTEX_WAIT_PRIVATE, rung);
        Sleepers.fetch_sub(1);
#else
        Count.wait(rung);
#endif
    }

  private:
#if defined(__linux__)
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
    void Futex(int op, uint32_t value) {
        // The kernel compares the word itself; a wait that returns early
        // (a signal, the count changed) only looks at the chunks once more.
        syscall(SYS_futex, reinterpret_cast<uint32_t*>(&Count), op, value, nullptr, nullptr, 0);
    }
    std::atomic<int> Sleepers{0};
#endif
    std::atomic<uint32_t> Count{0};
};

// The worker threads. A chunk of rows is drawn by one thread at a time, the
// commands in their order, so every row sees them as one thread would draw
// them; which thread draws a chunk changes nothing. A thread takes any chunk
// that has commands still to draw and that no other holds, and draws it up to
// the published count; the window thread, waiting for the end, takes chunks
// too.
class Workers {
  public:
    explicit Workers(int count)
        : Count(count), Chunks(count * ChunksAThread),
          Progress(new ChunkProgress[size_t(count * ChunksAThread)]) {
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
        Published.store(upTo);
        if (wake)
            Bell.Ring();
    }
    // Draws what no worker has taken yet, then waits for the chunks still
    // held: nothing is published meanwhile, so each is drawn through.
    void WaitFor(uint64_t upTo) {
        DrawWhatIsFree(0);
        for (;;) {
            const uint32_t rung = Drawn.Rung();
            if (AllDrawn(upTo))
                return;
            Drawn.Sleep(rung);
        }
    }

    const int Count;
    // What the workers draw: command n at n % RingSize, up to the published count.
    std::vector<DrawCommand> Ring = std::vector<DrawCommand>(RingSize);

  private:
    // Its own cache line each: the chunks are taken and drawn apart.
    struct alignas(64) ChunkProgress {
        std::atomic<uint64_t> Done{0}; // the commands drawn on the chunk
        std::atomic<bool> Held{false};
    };

    // Sequentially consistent with the stores of Done, so of two threads
    // finishing the last two chunks at once one sees both done and rings.
    bool AllDrawn(uint64_t upTo) const {
        for (int k = 0; k < Chunks; ++k) {
            if (Progress[size_t(k)].Done.load() < upTo)
                return false;
        }
        return true;
    }
    void Run(int index) {
        for (;;) {
            const uint32_t rung = Bell.Rung();
            if (Published.load() == Stopping)
                return;
            // Asleep only after a look at every chunk found nothing to draw:
            // a chunk held by another is looked at again by its holder.
            if (!DrawWhatIsFree(index * ChunksAThread))
                Bell.Sleep(rung);
        }
    }
    // Every chunk with commands to draw that no other thread holds, from
    // chunk first on; false when there was none.
    bool DrawWhatIsFree(int first) {
        bool drew = false;
        for (int i = 0; i < Chunks; ++i) {
            const int k = (first + i) % Chunks;
            ChunkProgress& c = Progress[size_t(k)];
            const uint64_t upTo = Published.load();
            if (upTo == Stopping)
                return drew;
            if (c.Done.load(std::memory_order_acquire) >= upTo || c.Held.load() ||
                c.Held.exchange(true))
                continue;
            DrawChunk(k, c);
            c.Held.store(false);
            drew = true;
        }
        return drew;
    }
    // Up to whatever is published by the time it is done.
    void DrawChunk(int k, ChunkProgress& c) {
        uint64_t next = c.Done.load(std::memory_order_relaxed);
        for (uint64_t upTo = Published.load(); next < upTo && upTo != Stopping;
             upTo = Published.load()) {
            for (; next < upTo; ++next) {
                const DrawCommand& d = Ring[next % RingSize];
                const int32_t rows = BandChunkRows(d.Target.Height, Chunks);
                if (!LineMisses(d, rows, k))
                    RunDrawCommand(d, RowBand{rows, k, Chunks});
            }
            c.Done.store(next);
        }
        // Only the chunk that finishes what is published wakes the window
        // thread, not every chunk on the way.
        if (AllDrawn(next))
            Drawn.Ring();
    }
    void Stop() {
        Publish(Stopping, true);
        for (std::thread& t : Threads)
            t.join();
        Threads.clear();
    }

    const int Chunks;
    std::atomic<uint64_t> Published{0};
    Doorbell Bell;  // rung by the window thread: more to draw
    Doorbell Drawn; // rung by a drawing thread: all drawn that is published
    std::unique_ptr<ChunkProgress[]> Progress;
    std::vector<std::thread> Threads;
};

// The queue's state, one for the program: the workers and the commands
// not yet known to be drawn. Window thread only, but for what the workers
// read through the ring.
struct DrawingQueueState {
    std::unique_ptr<Workers> Pool;
    bool Follow = false; // the count follows the picture
    uint64_t Queued = 0, Fenced = 0;
    std::vector<DrawCommand>* Recording = nullptr;
    std::vector<std::shared_ptr<PolygonBatch>> Batches;
    size_t BatchesUsed = 0;
    // The pictures queued blits read from, until they are drawn: few a frame.
    std::vector<const uint8_t*> BlitSources;
};
// Constant-initialised, so it is there before any frame buffer; at exit
// every frame's drawing is long finished and the workers only wait.
// The drawing threads and their queue.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit DrawingQueueState Queue;

void Finish() {
    if (Queue.Pool && Queue.Fenced != Queue.Queued) {
        Queue.Pool->Publish(Queue.Queued, true);
        Queue.Pool->WaitFor(Queue.Queued);
        // Drop the commands' hold on their batches, so they can be reused.
        for (uint64_t i = Queue.Fenced; i < Queue.Queued; ++i)
            Queue.Pool->Ring[i % RingSize] = DrawCommand{};
        Queue.Fenced = Queue.Queued;
    }
    Queue.BlitSources.clear();
    Queue.BatchesUsed = 0;
}

void Enqueue(DrawCommand&& c, bool wake) {
    if (Queue.Recording)
        Queue.Recording->push_back(c);
    if (!Queue.Pool) {
        RunDrawCommand(c, RowBand{});
        return;
    }
    // The ring is full, or this draws into a picture a queued blit still
    // copies from (a thread ahead would change rows another has yet to copy).
    if (Queue.Queued - Queue.Fenced == RingSize ||
        std::find(Queue.BlitSources.begin(), Queue.BlitSources.end(), c.Target.Pixels) !=
            Queue.BlitSources.end())
        Finish();
    Queue.Pool->Ring[Queue.Queued % RingSize] = std::move(c);
    ++Queue.Queued;
    Queue.Pool->Publish(Queue.Queued, wake);
}

bool Pending(const uint8_t* pixels) {
    for (uint64_t i = Queue.Fenced; i < Queue.Queued; ++i) {
        if (Queue.Pool->Ring[i % RingSize].Target.Pixels == pixels)
            return true;
    }
    return false;
}

} // namespace

int DefaultRenderThreads() {
    int cores = int(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = CPU_COUNT(&allowed);
#endif
    return std::clamp(cores, 1, MostThreads);
}

int RenderThreadsFor(int64_t pixels) {
    constexpr int64_t PixelsAThread = 350000;
    const int64_t wanted = (std::max<int64_t>(pixels, 0) + PixelsAThread - 1) / PixelsAThread;
    return int(std::clamp<int64_t>(wanted, 1, DefaultRenderThreads()));
}

int RenderThreads() {
    return Queue.Pool ? Queue.Pool->Count : 1;
}

bool RenderThreadsFollowThePicture() {
    return Queue.Follow;
}

namespace {
void StartThreads(int count) {
    count = std::clamp(count, 1, MostThreads);
    if (count == RenderThreads())
        return;
    Finish();
    Queue.Pool.reset();
    Queue.Queued = Queue.Fenced = 0;
    if (count == 1)
        return;
    try {
        Queue.Pool = std::make_unique<Workers>(count);
    } catch (const std::system_error&) {
        // No threads to be had: the window thread draws, as with one.
    }
}
} // namespace

void SetRenderThreads(int count) {
    Queue.Follow = count == FollowThePicture;
    if (!Queue.Follow)
        StartThreads(count);
}

bool DrawingQueues() {
    return Queue.Pool || Queue.Recording;
}

bool DrawingQueues(const FrameBuffer& fb) {
    return Queue.Recording || (Queue.Pool && fb.Drawing());
}

void FinishDrawing() {
    Finish();
}

FrameDrawing::FrameDrawing(std::span<FrameBuffer> targets) {
    int64_t largest = 0;
    for (FrameBuffer& fb : targets) {
        largest = std::max(largest, int64_t{fb.Width} * fb.Height);
        Open(fb);
    }
    // Between frames, with nothing queued: a change costs the threads'
    // start, once.
    if (Queue.Follow && Queue.Fenced == Queue.Queued)
        StartThreads(RenderThreadsFor(largest));
}

FrameDrawing::~FrameDrawing() {
    Finish();
    for (FrameBuffer* fb : Opened)
        fb->SetDrawing(nullptr);
}

void FrameDrawing::Open(FrameBuffer& fb) {
    if (fb.Drawing())
        return;
    fb.SetDrawing(this);
    Opened.push_back(&fb);
}

void FrameDrawing::Finish() {
    ::Finish();
}

void FrameDrawing::Forget(const FrameBuffer& fb) {
    std::erase(Opened, &fb);
}

bool FrameDrawing::Defers() const {
    return DrawingQueues();
}

std::shared_ptr<PolygonBatch> FrameDrawing::StartBatch() {
    if (Queue.BatchesUsed == Queue.Batches.size())
        Queue.Batches.push_back(std::make_shared<PolygonBatch>());
    std::shared_ptr<PolygonBatch>& batch = Queue.Batches[Queue.BatchesUsed++];
    if (batch.use_count() > 1)
        batch = std::make_shared<PolygonBatch>(); // a recording keeps the old one
    batch->Polygons.clear();
    batch->Kept.clear();
    return batch;
}

void FrameDrawing::Polygons(std::shared_ptr<const PolygonBatch> batch, FrameBuffer& fb) {
    Open(fb);
    DrawCommand c;
    c.What = DrawCommand::Kind::Polygons;
    c.Target = fb.Rows();
    c.Batch = std::move(batch);
    Enqueue(std::move(c), true);
}

void FrameDrawing::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour,
                        FrameBuffer& fb) {
    Open(fb);
    DrawCommand c;
    c.What = DrawCommand::Kind::Line;
    c.Target = fb.Rows();
    c.X0 = x0, c.Y0 = y0, c.X1 = x1, c.Y1 = y1;
    c.Colour = colour;
    // A line is a few hundred pixels at most: it waits for the next
    // polygon list or the end of the frame to wake the workers.
    Enqueue(std::move(c), false);
}

void FrameDrawing::Clear(uint8_t colour, FrameBuffer& fb) {
    Open(fb);
    DrawCommand c;
    c.What = DrawCommand::Kind::Clear;
    c.Target = fb.Rows();
    c.Colour = colour;
    Enqueue(std::move(c), true);
}

void FrameDrawing::Blit(const FrameBuffer& src, int x, int y, int width, int height,
                        FrameBuffer& dst, bool transparent, const uint8_t* colourMap) {
    Open(dst);
    // A picture still being drawn into is finished before it is copied.
    const SourceRows from = src.Source();
    if (Pending(from.Pixels))
        ::Finish();
    auto job = std::make_shared<BlitJob>();
    job->Source = from;
    job->X = x, job->Y = y, job->Width = width, job->Height = height;
    job->Transparent = transparent;
    job->Mapped = colourMap != nullptr;
    if (colourMap)
        std::copy_n(colourMap, 256, job->Map.begin());
    DrawCommand c;
    c.What = DrawCommand::Kind::Blit;
    c.Target = dst.Rows();
    c.Blit = std::move(job);
    Enqueue(std::move(c), true);
    if (Queue.Fenced != Queue.Queued) // still to be drawn
        Queue.BlitSources.push_back(from.Pixels);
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
        BlitRows(b.Source, b.X, b.Y, b.Width, b.Height, c.Target, b.Transparent,
                 b.Mapped ? b.Map.data() : nullptr, band);
        break;
    }
    }
}

int32_t BandChunkRows(int32_t height, int32_t chunks) {
    // At least four rows, or a short picture would be set up for a row or two
    // at a time; the chunks past its last row are then empty.
    return chunks <= 1 ? std::max(height, 1) : std::max(4, (height + chunks - 1) / chunks);
}

std::vector<DrawCommand> RecordDrawing(const std::function<void()>& frame) {
    std::vector<DrawCommand> record;
    struct Keep {
        std::vector<DrawCommand>* Saved = Queue.Recording;
        ~Keep() {
            Finish();
            Queue.Recording = Saved;
        }
    } keep;
    Queue.Recording = &record;
    frame();
    return record;
}

void ReplayDrawing(const std::vector<DrawCommand>& commands) {
    for (const DrawCommand& c : commands)
        Enqueue(DrawCommand(c), true);
    Finish();
}
