/*
 * Tests the 8-bit frame buffers and their colours, from single palette lookups up to whole frames
 * handed to the host. The first tests cover the nearest-colour search, the shade tables and the
 * palettes derived from the world's. The next ones build buffers of their own to check the bitmap
 * blocks and the scaled blit. The last group works on the engine's global buffers and scenes, so
 * its fixture resets the engine before and after each test. What reaches the screen is read back
 * from the headless host, which records the last frame, a count of frames and the messages.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "platform/host.h"
#include "support/clean_start.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "support/test_pictures.h"
#include "support/writable.h"

namespace {

// A PlanarPalette keeps its colours in three runs of 256 bytes, reds, then greens, then blues, so
// colour 9 is spread over bytes 9, 265 and 521. The casts keep the low eight bits, so components
// must be 0 to 255.
void SetColour(PlanarPalette& p, int i, int r, int g, int b) {
    p[i] = static_cast<uint8_t>(r);
    p[256 + i] = static_cast<uint8_t>(g);
    p[512 + i] = static_cast<uint8_t>(b);
}

// In this palette the index of a colour is also its grey level, so tests can work out an expected
// index by plain arithmetic on brightness.
PlanarPalette GreyRamp() {
    PlanarPalette p{};
    for (int i = 0; i < 256; ++i)
        SetColour(p, i, i, i, i);
    return p;
}

// Screen row y, column x of a bottom-up frame buffer.
uint8_t At(FrameBuffer& fb, int x, int y) {
    return fb.Row(y)[x];
}

TEST(NearestColour, PicksTheClosestAndTheHighestOfEquals) {
    PlanarPalette p{};
    SetColour(p, 1, 10, 10, 10);
    SetColour(p, 2, 200, 0, 0);
    SetColour(p, 3, 10, 10, 10); // same as 1: the higher index wins
    SetColour(p, 4, 0, 0, 250);
    SetColour(p, 5, 12, 10, 10); // as near to (11,10,10) as 1 and 3
    // Left at zero these entries would be black. White keeps them far from the colours asked for,
    // and makes 6 to 255 one long run of equals for the last case of the table.
    for (int i = 6; i < 256; ++i)
        SetColour(p, i, 255, 255, 255);
    struct Case {
        int R, G, B, First, Last, Expected;
    } cases[] = {
        {10, 10, 10, 1, 2, 1},                             // exact match, no tie inside the range
        {10, 10, 10, 1, 4, 3},                             // two exact matches
        {11, 10, 10, 1, 5, 5},                             // three at distance 1
        {11, 10, 10, 1, 4, 3},     {190, 5, 5, 1, 255, 2}, // plain nearest
        {0, 0, 255, 1, 255, 4},    {10, 10, 10, 4, 4, 4},  // one-entry range gives that entry
        {10, 10, 10, 9, 3, 9},                             // last < first: first, no search
        {10, 10, 10, 200, 0, 200}, {0, 0, 0, 6, 255, 255}, // all equal: the last of the range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestColour(p, c.R, c.G, c.B, c.First, c.Last), c.Expected)
            << c.R << "," << c.G << "," << c.B << " in " << c.First << ".." << c.Last;
    }
}

// The best match often lies outside the range: grey 255 is entry 255, past the end at 200, and
// grey 5 lies below a range that starts at 17. The search must settle for an entry inside.
TEST(NearestColour, NeverLeavesItsRange) {
    PlanarPalette p = GreyRamp();
    for (int first : {1, 17, 128}) {
        for (int v : {0, 5, 100, 255}) {
            int got = NearestColour(p, v, v, v, first, 200);
            EXPECT_GE(got, first);
            EXPECT_LE(got, 200);
        }
    }
}

// Each entry is the fog plus (colour - fog) * level / 32, looked up again in the palette. Level 0
// is therefore all fog, and the top level, 31, still falls short of the full colour: over black,
// 255 becomes 255 * 31 / 32 = 247.
TEST(ShadeTables, DarkenTowardTheFogWithTruncation) {
    Scene scene;
    scene.Palette = GreyRamp();
    BuildShadeTables(scene, 0, 0, 0);
    for (int level = 0; level < 32; ++level) {
        EXPECT_EQ(scene.ShadeTables[level][0], 0) << "level " << level;
        for (int c = 1; c < 256; ++c) {
            // Black is index 0, which the search never returns: 1 stands in.
            int expected = std::max(1, c * level / 32);
            ASSERT_EQ(scene.ShadeTables[level][c], expected)
                << "level " << level << " colour " << c;
        }
    }
    // Toward a white fog the negative steps truncate toward zero:
    // 255 + (1 - 255) * 1 / 32 = 255 - 7, not 255 - 8.
    BuildShadeTables(scene, 255, 255, 255);
    EXPECT_EQ(scene.ShadeTables[1][1], 248);
    EXPECT_EQ(scene.ShadeTables[0][1], 255);
    // Index 0 stays 0 at this level even under a white fog, where colour 1 at level 0 already
    // turns into 255.
    EXPECT_EQ(scene.ShadeTables[5][0], 0);
}

// Amber puts the average of the three components, divided as integers, into red and green and
// leaves blue at 0. Bright grey is that truncated average times 1.5, rounded half to even and
// capped at 255, so the order of the roundings matters: 100, 0, 0 gives 33 and then 50.
TEST(PaletteBank, DerivesAmberAndBrightGreyFromTheWorldPalette) {
    struct Case {
        int R, G, B, Amber, Grey;
    } cases[] = {
        {169, 169, 169, 169, 254},                            // 253.5 rounds to the even 254
        {170, 170, 170, 170, 255}, {171, 171, 171, 171, 255}, // 256.5 is clamped
        {255, 255, 255, 255, 255}, {1, 1, 1, 1, 2},           // 1.5 rounds to 2
        {3, 3, 3, 3, 4},                                      // 4.5 rounds to 4
        {255, 0, 1, 85, 128},                                 // 256 div 3 = 85; 127.5 rounds to 128
        {100, 0, 0, 33, 50},                                  // 33 x 1.5 = 49.5 rounds to 50
        {0, 0, 0, 0, 0},
    };
    PlanarPalette colours{};
    int i = 1;
    for (const Case& c : cases)
        SetColour(colours, i++, c.R, c.G, c.B);
    LoadTexturePalette(colours);
    DerivePaletteBank();
    // The colours were stored from index 1 in the order of the table, so the count starts there
    // again to pair each case with its entry.
    i = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        EXPECT_EQ(AmberPalette[i], c.Amber);
        EXPECT_EQ(AmberPalette[256 + i], c.Amber);
        EXPECT_EQ(AmberPalette[512 + i], 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(BrightGreyPalette[256 * k + i], c.Grey);
        ++i;
    }
    EXPECT_EQ(BasePalette, WorldScene.Palette);
    EXPECT_EQ(DisplayPalette, WorldScene.Palette);
    EXPECT_EQ(IconScene.Palette, WorldScene.Palette);
    EXPECT_EQ(IconScene.ShadeTables, WorldScene.ShadeTables);
    EXPECT_EQ(WorldScene.ShadeTables[31][0], 0);
}

TEST(FrameBufferBlocks, CreateFillsTheBitmapHeaderAndZeroesThePixels) {
    FrameBuffer fb;
    ASSERT_TRUE(CreateFrameBuffer(fb, 160, 120));
    ASSERT_EQ(fb.Info.size(), 40u + 1024u);
    // Reads a little-endian field from its highest byte down, so the result does not depend on the
    // byte order of the machine running the test.
    auto le = [&](int at, int bytes) {
        uint32_t v = 0;
        for (int k = bytes - 1; k >= 0; --k)
            v = v << 8 | fb.Info[at + k];
        return v;
    };
    EXPECT_EQ(le(0, 4), 40u);
    EXPECT_EQ(le(4, 4), 160u);
    EXPECT_EQ(le(8, 4), 120u); // positive: bottom-up rows
    EXPECT_EQ(le(12, 2), 1u);
    EXPECT_EQ(le(14, 2), 8u);
    EXPECT_EQ(le(16, 4), 0u);
    EXPECT_EQ(le(20, 4), 160u * 120u);
    for (int at = 24; at < 40; at += 4)
        EXPECT_EQ(le(at, 4), 0u);
    ASSERT_EQ(fb.Pixels().size(), 160u * 120u);
    for (uint8_t p : fb.Pixels())
        ASSERT_EQ(p, 0);

    PlanarPalette p{};
    SetColour(p, 7, 1, 2, 3);
    SetFrameBufferPalette(fb, p);
    // The colour table follows the 40-byte header with four bytes a colour, 1024 for all 256,
    // which is why Info holds 1064 bytes.
    const uint8_t* entry = fb.ColourTable() + 4 * 7;
    EXPECT_EQ(entry[0], 3); // blue, green, red, spare
    EXPECT_EQ(entry[1], 2);
    EXPECT_EQ(entry[2], 1);
    EXPECT_EQ(entry[3], 0);

    ClearFrameBuffer(0xA5, fb);
    for (uint8_t px : fb.Pixels())
        ASSERT_EQ(px, 0xA5);

    FreeFrameBuffer(fb);
    EXPECT_TRUE(fb.Pixels().empty());
    EXPECT_TRUE(fb.Info.empty());
}

// 40000 x 4 is only 160000 pixels, fewer than the 640 x 480 source made further down, so the
// length of a side must count and not the total alone.
TEST(FrameBufferBlocks, ImpossibleSizesFailAndLeaveNothing) {
    for (auto [w, h] : {std::pair{0, 240}, {320, 0}, {-320, 240}, {40000, 4}}) {
        FrameBuffer fb;
        EXPECT_FALSE(CreateFrameBuffer(fb, w, h)) << w << " x " << h;
        EXPECT_TRUE(fb.Pixels().empty());
        EXPECT_TRUE(fb.Info.empty());
    }
}

// Destinations are filled with 0xEE, a value no blit here produces, so a pixel still holding it
// was not written. Map starts as the identity, and a test that wants to see the mapping changes
// it.
struct BlitFixture : ::testing::Test {
    FrameBuffer Src, Dst;
    uint8_t Map[256];
    void SetUp() override {
        for (int i = 0; i < 256; ++i)
            Map[i] = static_cast<uint8_t>(i);
    }
    void MakeDst(int w, int h) {
        ASSERT_TRUE(CreateFrameBuffer(Dst, w, h));
        ClearFrameBuffer(0xEE, Dst);
    }
    // A source in file order: memory row 0 is the top of the picture.
    void MakeSrc(int w, int h, uint8_t (*value)(int x, int y)) {
        // A fatal failure in a helper leaves only the helper, not the test that called it.
        ASSERT_TRUE(CreateFrameBuffer(Src, w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Src.Pixels()[y * w + x] = value(x, y);
    }
};

// The width of 321 runs past the right edge while the height of 240 just meets the bottom one, and
// both lose the last line. Texel 7 is not transparent, so the pixels left at 0xEE come from
// clipping alone.
TEST_F(BlitFixture, PictureReachingTheEdgesLeavesTheLastColumnAndRow) {
    MakeDst(320, 240);
    MakeSrc(640, 480, [](int, int) -> uint8_t { return 7; });
    BlitScaled(Src, 0, 0, 321, 240, Dst, true, Map);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool written = x <= 318 && y <= 238;
            ASSERT_EQ(At(Dst, x, y), written ? 7 : 0xEE) << x << "," << y;
        }
    }
}

TEST_F(BlitFixture, ScalesThroughTheColourMapAndSkipsTransparentTexels) {
    MakeDst(16, 8);
    // 4 x 2 picture; column 3 of row 1 is transparent.
    MakeSrc(4, 2, [](int x, int y) -> uint8_t { return x == 3 && y == 1 ? 0 : 10 * (y + 1) + x; });
    for (int i = 0; i < 256; ++i)
        Map[i] = static_cast<uint8_t>(i + 100);
    // Each texel covers 2 x 2 pixels. Pixel (4, 3) reads texel (1, 1), which is 21, and shows 121.
    // Transparency goes by the texel before mapping, since the map turns 0 into 100.
    BlitScaled(Src, 2, 1, 8, 4, Dst, true, Map);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            int expected = 0xEE;
            if (x >= 2 && x < 10 && y >= 1 && y < 5) {
                int sx = (x - 2) / 2, sy = (y - 1) / 2;
                if (!(sx == 3 && sy == 1))
                    expected = 100 + 10 * (sy + 1) + sx;
            }
            ASSERT_EQ(At(Dst, x, y), expected) << x << "," << y;
        }
    }
    // Opaque: texel 0 goes through the map too.
    BlitScaled(Src, 2, 1, 8, 4, Dst, false, Map);
    EXPECT_EQ(At(Dst, 8, 3), 100);
}

TEST_F(BlitFixture, ClipsAtTheTopLeftAndDrawsNothingOutside) {
    MakeDst(8, 8);
    MakeSrc(4, 4, [](int x, int y) -> uint8_t { return 1 + 4 * y + x; });
    // Drawn at its own size, with only texels 2 and 3 of each direction on screen: pixel (0, 0)
    // shows 1 + 4 * 2 + 2 = 11. Clipping must skip into the source, not shift the picture.
    BlitScaled(Src, -2, -2, 4, 4, Dst, false, Map);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int expected = x < 2 && y < 2 ? 1 + 4 * (y + 2) + (x + 2) : 0xEE;
            ASSERT_EQ(At(Dst, x, y), expected) << x << "," << y;
        }

    struct Case {
        int X, Y, W, H;
    } outside[] = {
        {8, 0, 4, 4},  {-5, 0, 4, 4}, {0, 8, 4, 4},
        {0, -5, 4, 4}, {-4, 0, 4, 4}, // ends exactly at column 0: empty
        {0, 0, 0, 4},  {0, 0, 4, 0},  {3, 3, -2, 4},
    };
    for (const Case& c : outside) {
        ClearFrameBuffer(0xEE, Dst);
        BlitScaled(Src, c.X, c.Y, c.W, c.H, Dst, false, Map);
        for (uint8_t p : Dst.Pixels())
            ASSERT_EQ(p, 0xEE) << c.X << "," << c.Y << " " << c.W << "x" << c.H;
    }
}

// The palettes must be loaded and derived before SetRenderResolution, which copies the one it is
// given into the buffers. Colour 9 has three different components, so a swapped channel shows.
struct ResolutionFixture : ::testing::Test {
    void SetUp() override {
        StartClean();
        PlanarPalette colours = GreyRamp();
        SetColour(colours, 9, 200, 10, 30);
        LoadTexturePalette(colours);
        DerivePaletteBank();
        SetRenderResolution(320, 240, DisplayPalette);
    }
    void TearDown() override { StartClean(); }
};

TEST_F(ResolutionFixture, AimsBothScenesAndStartsFromBlankBuffers) {
    // FocalX is 2/5 of the width and FocalY 8/15 of the height, both truncated. They agree on 4:3
    // pictures, but 1280 x 1024 gives 512 and 546. IconSpan is the width / 40, so 1024 gives 25.
    struct Case {
        int W, H, FocalX, FocalY, IconSpan;
    } cases[] = {
        {160, 120, 64, 64, 4},    {320, 240, 128, 128, 8},   {640, 480, 256, 256, 16},
        {800, 600, 320, 320, 20}, {1024, 768, 409, 409, 25}, {1280, 1024, 512, 546, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        // Both buffers get a non-zero fill first, so the zero pixels checked below can only come
        // from the change of resolution.
        ClearFrame(0, 3);
        ClearFrame(1, 4);
        // Put back to 8 before each case, so that the 7 below shows this very call set it.
        Writable(PerspectiveShift) = 8;
        SetRenderResolution(c.W, c.H, DisplayPalette);
        EXPECT_EQ(PerspectiveShift, 7);
        for (const FrameBuffer& fb : FrameBuffers) {
            ASSERT_EQ(fb.Width, c.W);
            ASSERT_EQ(fb.Height, c.H);
            ASSERT_EQ(fb.Pixels().size(), size_t(c.W) * c.H);
            for (uint8_t p : fb.Pixels())
                ASSERT_EQ(p, 0);
            EXPECT_EQ(fb.ColourTable()[4 * 9 + 2], 200); // the display palette's red
        }
        for (const Scene* s : {&WorldScene, &IconScene}) {
            EXPECT_EQ(s->CentreX, c.W / 2);
            EXPECT_EQ(s->CentreY, c.H / 2);
            EXPECT_EQ(s->FocalX, c.FocalX);
            EXPECT_EQ(s->FocalY, c.FocalY);
            EXPECT_EQ(s->NearZ, 10);
            EXPECT_EQ(s->PlaneScale, 5);
        }
        EXPECT_EQ(WorldScene.SpanLength, 16);
        EXPECT_EQ(IconScene.SpanLength, c.IconSpan);
        EXPECT_EQ(WorldScene.PolygonCapacity, 10000);
        EXPECT_EQ(IconScene.PolygonCapacity, 5000);
    }
    EXPECT_TRUE(Headless()->Messages.empty());
}

// Had the buffers taken the display palette instead, entry 9 would read 30, 10, 200 in the table's
// order.
TEST_F(ResolutionFixture, BuffersTakeTheCallersColours) {
    SetRenderResolution(640, 480, BrightGreyPalette);
    // Entry 9 averages 80: grey 120.
    for (const FrameBuffer& fb : FrameBuffers) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(fb.ColourTable()[4 * 9 + k], 120);
    }
}

// A change of resolution takes effect whole or not at all: on failure the sizes, the pixels and
// the scenes' aim stay as they were, and one message names both the size refused and the size
// kept.
TEST_F(ResolutionFixture, FailedCreationKeepsThePreviousResolution) {
    ClearFrame(0, 6);
    SetFrameBufferMemoryLimit(320 * 240); // nothing larger can be had
    SetRenderResolution(1280, 1024, DisplayPalette);
    ASSERT_EQ(Headless()->Messages.size(), 1u);
    EXPECT_NE(Headless()->Messages[0].find("1280 x 1024"), std::string::npos);
    EXPECT_NE(Headless()->Messages[0].find("320 x 240"), std::string::npos);
    for (const FrameBuffer& fb : FrameBuffers) {
        EXPECT_EQ(fb.Width, 320);
        EXPECT_EQ(fb.Height, 240);
        EXPECT_EQ(fb.Pixels().size(), 320u * 240u);
    }
    EXPECT_EQ(FrameBuffers[0].Pixels()[100], 6); // still the old picture
    // Half of 320: the scene was not aimed at the 1280 x 1024 picture that could not be made.
    EXPECT_EQ(WorldScene.CentreX, 160);
    EXPECT_EQ(WorldScene.PolygonCapacity, 10000);
}

TEST_F(ResolutionFixture, ShowingHandsTheFrameAndItsColoursToTheHost) {
    HeadlessHost& host = *Headless();
    // OnePaint() is a temporary that ends with this statement, so the write is over before the
    // buffer is shown.
    OnePaint().Target(0).Row(0)[5] = 42; // screen row 0 is the last memory row
    ShowFrameBuffer(FrameBuffers[0], -3, 7);
    ASSERT_EQ(host.FramesShown, 1);
    EXPECT_FALSE(host.LastStretched);
    EXPECT_EQ(host.LastX, -3);
    EXPECT_EQ(host.LastY, 7);
    EXPECT_EQ(host.LastFrameWidth, 320);
    EXPECT_EQ(host.LastFrameHeight, 240);
    ASSERT_EQ(host.LastPixels.size(), 320u * 240u);
    EXPECT_EQ(host.LastPixels[239 * 320 + 5], 42);
    ASSERT_EQ(host.LastColourTable.size(), 1024u);
    EXPECT_EQ(0, std::memcmp(host.LastColourTable.data(), FrameBuffers[0].ColourTable(), 1024));

    ShowFrameBufferStretched(FrameBuffers[0], 0, 0, 319, 239, 0, 0, 600, 400);
    EXPECT_EQ(host.FramesShown, 2);
    EXPECT_TRUE(host.LastStretched);

    // Nothing to show, or less than the size claims: the host never reads
    // past the blocks.
    FrameBuffer empty, shortBlock = FrameBuffers[1];
    // The buffer still claims 320 x 240 but now holds 100 bytes, so the size fields alone cannot
    // decide what may be read.
    shortBlock.Pixels().resize(100);
    // The frame count staying at 2 shows that neither call reached the host. The blits, with such
    // a buffer as source or as target, have only to return.
    for (const FrameBuffer* fb : {&empty, &shortBlock}) {
        ShowFrameBuffer(*fb, 0, 0);
        ShowFrameBufferStretched(*fb, 0, 0, 1, 1, 0, 0, 1, 1);
        BlitScaled(*fb, 0, 0, 320, 240, OnePaint().Target(0), false, nullptr);
        BlitScaled(FrameBuffers[1], 0, 0, 320, 240, shortBlock, false, nullptr);
    }
    EXPECT_EQ(host.FramesShown, 2);
}

} // namespace
