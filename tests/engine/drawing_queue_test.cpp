// The drawing threads' queue, seen from outside: whatever is drawn inside a
// deferred frame comes out the same bytes as drawn at once on one thread,
// however much is queued and whatever reads what.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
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

// The frame's drawing, once on the window thread alone and once deferred on
// each count of threads: the bytes must be the same.
void ExpectSameOnEveryCount(const std::function<std::vector<uint8_t>()>& draw) {
    SetRenderThreads(1);
    const std::vector<uint8_t> one = draw();
    for (int threads : {2, 4, 8}) {
        SetRenderThreads(threads);
        ASSERT_EQ(RenderThreads(), threads);
        for (int run = 0; run < 5; ++run) // a race shows in one run or another
            EXPECT_TRUE(draw() == one) << threads << " threads, run " << run;
    }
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
    ExpectSameOnEveryCount([&picture] {
        FrameBuffer fb = Made(320, 240);
        {
            FrameDrawing frame;
            frame.Open(fb);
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
}

// A picture blitted while the lines into it are still queued must be copied
// as those lines leave it. The lines are many and all in a few rows, so the
// thread that draws them is still at it when the others reach the copy; the
// copy is shifted, so that the rows of the copy a thread draws are read from
// rows another thread draws into.
TEST_F(DrawingQueue, ABlitReadsItsSourceAsDrawnSoFar) {
    ExpectSameOnEveryCount([] {
        FrameBuffer source = Made(1280, 1024);
        const int shifts[] = {-8, 0, 8, 60};
        std::vector<FrameBuffer> targets;
        for (size_t i = 0; i < std::size(shifts); ++i)
            targets.push_back(Made(160, 120));
        {
            FrameDrawing frame;
            frame.Open(source);
            for (FrameBuffer& t : targets)
                frame.Open(t);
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
    ExpectSameOnEveryCount([&] {
        FrameBuffer fb = Made(1280, 1024);
        std::vector<uint8_t> seen;
        FrameDrawing frame;
        frame.Open(fb);
        drawSome(fb);
        seen = fb.Pixels(); // read
        drawSome(fb);
        const FrameBuffer copy = fb; // copied
        seen.insert(seen.end(), copy.Pixels().begin(), copy.Pixels().end());
        EXPECT_EQ(copy.Drawing(), nullptr);
        {
            FrameBuffer early = Made(1280, 1024);
            frame.Open(early);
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
