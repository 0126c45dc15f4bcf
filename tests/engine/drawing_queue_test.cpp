// The drawing threads' queue, seen from outside: whatever is drawn inside a
// frame, on any count of threads, comes out the same bytes as the same calls
// drawn at once with no frame open, however much is queued and whatever
// reads what.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/pick.h"
#include "engine/raster_threads.h"
#include "support/clean_start.h"

namespace {

class DrawingQueue : public ::testing::Test {
  protected:
    void SetUp() override { StartClean(); }
    void TearDown() override { SetRenderThreads(1); }
};

FrameBuffer Made(int w, int h) {
    FrameBuffer fb;
    EXPECT_TRUE(CreateFrameBuffer(fb, w, h));
    return fb;
}

// The drawing, once by the plain path (one thread, no frame open: every
// call drawn as it is made) and then inside a frame on each count of
// threads: the bytes must be the same. Returns the plain path's.
std::vector<uint8_t>
ExpectSameOnEveryCount(const std::function<std::vector<uint8_t>(bool framed)>& draw) {
    SetRenderThreads(1);
    const std::vector<uint8_t> plain = draw(false);
    for (int threads : {1, 2, 4, 8}) {
        SetRenderThreads(threads);
        EXPECT_EQ(RenderThreads(), threads);
        for (int run = 0; run < 5; ++run) // a race shows in one run or another
            EXPECT_TRUE(draw(true) == plain) << threads << " threads, run " << run;
    }
    return plain;
}

// Opens fb in the frame when there is one.
void OpenIn(std::optional<FrameDrawing>& frame, FrameBuffer& fb) {
    if (frame)
        frame->Open(fb);
}

// Far more commands than the queue holds, queued while the threads are busy
// with a few big copies and none of which wakes them (a line waits for the
// next big command): the queue must wait for room, not write over commands
// not yet drawn. Every point lands on a pixel of its own, so a command lost
// or drawn twice shows.
TEST_F(DrawingQueue, MoreCommandsThanItHoldsAreAllDrawnInOrder) {
    FrameBuffer picture = Made(1280, 1024);
    ClearFrameBuffer(7, picture);
    for (int y = 0; y < 1024; y += 3)
        DrawLine(0, y, 1279, 1023 - y, uint8_t(20 + y % 200), picture);
    const std::vector<uint8_t> plain = ExpectSameOnEveryCount([&picture](bool framed) {
        FrameBuffer fb = Made(320, 240);
        {
            std::optional<FrameDrawing> frame;
            if (framed)
                frame.emplace();
            OpenIn(frame, fb);
            for (int i = 0; i < 12; ++i)
                BlitScaled(picture, -i, i, 320 + 2 * i, 240 + i, fb, i % 2 == 1, nullptr);
            for (int i = 0; i < 20000; ++i)
                PlotPixel(i % 320, i / 320, uint8_t(1 + i % 250), fb);
            // Later points over earlier ones: the order counts too.
            for (int i = 0; i < 5000; ++i)
                PlotPixel(i * 7 % 320, i * 7 / 320, uint8_t(251 - i % 250), fb);
        }
        return fb.Pixels();
    });
    // Every point where it was put, the later over the earlier.
    ASSERT_EQ(plain.size(), size_t{320} * 240);
    auto at = [&plain](int i) { return plain[size_t(i)]; }; // row by row from the first
    for (int i = 0; i < 20000; ++i) {
        const uint8_t expected = i % 7 == 0 ? uint8_t(251 - i / 7 % 250) : uint8_t(1 + i % 250);
        ASSERT_EQ(at(i), expected) << i;
    }
    for (int k = 20000 / 7 + 1; k < 5000; ++k)
        ASSERT_EQ(at(7 * k), uint8_t(251 - k % 250)) << 7 * k;
}

// A picture blitted while the lines into it are still queued must be copied
// as those lines leave it. The lines are many and all in a few rows, so the
// thread that draws them is still at it when the others reach the copy; the
// copy is shifted, so that the rows of the copy a thread draws are read from
// rows another thread draws into.
TEST_F(DrawingQueue, ABlitReadsItsSourceAsDrawnSoFar) {
    const std::vector<uint8_t> plain = ExpectSameOnEveryCount([](bool framed) {
        FrameBuffer source = Made(1280, 1024);
        const int shifts[] = {-8, 0, 8, 60};
        std::vector<FrameBuffer> targets;
        for (size_t i = 0; i < std::size(shifts); ++i)
            targets.push_back(Made(160, 120));
        {
            std::optional<FrameDrawing> frame;
            if (framed)
                frame.emplace();
            OpenIn(frame, source);
            for (FrameBuffer& t : targets)
                OpenIn(frame, t);
            ClearFrameBuffer(9, source);
            for (int i = 0; i < 3000; ++i) {
                const int y = 64 + i % 64;
                DrawLine(0, y, 1279, y, uint8_t(10 + i % 200), source);
            }
            for (size_t i = 0; i < std::size(shifts); ++i) {
                ClearFrameBuffer(1, targets[i]);
                BlitScaled(source, 0, shifts[i], 160, 120, targets[i], false, nullptr);
            }
            // Drawing into the source after the copies does not reach them.
            ClearFrameBuffer(2, source);
        }
        std::vector<uint8_t> all;
        for (const FrameBuffer& t : targets)
            all.insert(all.end(), t.Pixels().begin(), t.Pixels().end());
        return all;
    });
    // The copies show the source's ground and its lines, and nothing of what
    // was drawn into it after them.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), 2), 0);
    EXPECT_GT(std::count(plain.begin(), plain.end(), 9), 0);
    EXPECT_GT(std::count_if(plain.begin(), plain.end(), [](uint8_t v) { return v >= 10; }), 0);
}

// The pixels of a frame buffer whose drawing is still open, read in the
// middle of the frame (and copied, and the buffer let go before the frame
// ends): each sees the drawing queued so far finished, never a worker's
// rows half done, and a buffer gone early takes nothing of the frame with it.
TEST_F(DrawingQueue, PixelsReadWhileTheFrameIsOpenAreFinished) {
    auto drawSome = [](FrameBuffer& fb) {
        ClearFrameBuffer(5, fb);
        for (int y = 0; y < 1024; y += 2)
            DrawLine(0, y, 1279, 1023 - y, uint8_t(30 + y % 100), fb);
    };
    ExpectSameOnEveryCount([&](bool framed) {
        FrameBuffer fb = Made(1280, 1024);
        std::vector<uint8_t> seen;
        std::optional<FrameDrawing> frame;
        if (framed)
            frame.emplace();
        OpenIn(frame, fb);
        drawSome(fb);
        seen = fb.Pixels(); // read
        drawSome(fb);
        const FrameBuffer copy = fb; // copied
        seen.insert(seen.end(), copy.Pixels().begin(), copy.Pixels().end());
        EXPECT_EQ(copy.Drawing(), nullptr);
        {
            FrameBuffer early = Made(1280, 1024);
            OpenIn(frame, early);
            drawSome(early); // and gone with its drawing still queued
        }
        ClearFrameBuffer(9, fb);
        seen.push_back(fb.Pixels()[0]);
        return seen;
    });
}

// Left open, the count follows the picture each paint opens its drawing
// on: a small one stays on the window thread, a large one takes a thread
// for every 350 000 pixels up to what the process may run on; a count
// given stays whatever the picture.
TEST_F(DrawingQueue, TheCountFollowsThePictureWhenLeftOpen) {
    const int most = DefaultRenderThreads();
    struct Case {
        int w, h, wanted;
    } cases[] = {{320, 240, 1},   {640, 480, 1},   {800, 600, 2},   {1280, 1024, 4},
                 {1920, 1080, 6}, {2560, 1440, 8}, {3840, 2160, 8}, {1280, 1024, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(RenderThreadsFor(int64_t{c.w} * c.h), std::min(c.wanted, most)) << c.w;
        std::array<FrameBuffer, 2> buffers{Made(c.w, c.h), Made(c.w, c.h)};
        SetRenderThreads(FollowThePicture);
        {
            FrameDrawing frame(buffers);
            EXPECT_EQ(RenderThreads(), std::min(c.wanted, most)) << c.w << " x " << c.h;
            ClearFrameBuffer(3, buffers[1]);
        }
        EXPECT_EQ(buffers[1].Pixels()[0], 3);
        SetRenderThreads(3);
        {
            FrameDrawing frame(buffers);
            EXPECT_EQ(RenderThreads(), 3) << c.w << " x " << c.h;
        }
    }
}

} // namespace
