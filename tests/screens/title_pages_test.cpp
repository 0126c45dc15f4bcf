#include "screens/title_pages.h"
#include "shell/door.h"

#include <cmath>

#include "audio/music.h"
#include "engine/frame_buffer.h"
#include "platform/clock.h"
#include "screens/code_entry.h"
#include "screens/screens.h"
#include "screens/screens_support.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "support/test_pictures.h"
#include "support/writable.h"
#include "world/game_frame.h"
#include "world/land_grid.h"
#include "world/player_eye.h"

namespace {

constexpr uint16_t PageTags[3] = {240, 241, 242};

class TitlePagesTest : public ScreenTest {
  protected:
    SlotSwap Page0{PageSlot(0), PageTags[0]}, Page1{PageSlot(1), PageTags[1]},
        Page2{PageSlot(2), PageTags[2]};
    // The game's own title picture back for the tests after, where there is one.
    static void RestoreIntroPicture() {
        if (DataLoaded())
            LoadIntroPicture("PCX\\INTRO.PCX");
    }
    int ShownPage() {
        for (int p = 0; p < 3; ++p)
            if (!MarkerPolygons(WorldScene, PageTags[p]).empty())
                return p;
        return -1;
    }
    // One paint after the clock has moved on by `ms` (the paint's own read
    // adds its step on top).
    void PaintAfter(uint32_t ms) {
        AdvanceClock(ms);
        TickEnabledTimer();
    }
};

// The heading is the title's clock; the paint that carries it past 32700
// already shows the first page and none of the title.
TEST_F(TitlePagesTest, TitleHandsOverToThePagesWithinOnePaint) {
    struct Case {
        float Heading;
        uint32_t Pause; // ms before the paint, on top of the 30 ms step
        bool Pages;
    } cases[] = {
        {32666, 0, false}, {32667, 0, true}, {30000, 0, false}, {30000, 3000, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Heading);
        EnterDocPages();
        PaintAfter(1000); // pages that moved: entering them again starts them again
        ASSERT_NE(DocPages.DocPageZ, DocPagesState{}.DocPageZ);
        EnterTitle(false);
        TickEnabledTimer(); // settles LastPaintTick
        SetHeading(c.Heading);
        PaintAfter(c.Pause);
        EXPECT_EQ(IsState(ScreenState::DocPages), c.Pages);
        EXPECT_EQ(IsState(ScreenState::Title), !c.Pages);
        if (c.Pages) {
            // The entry reset the page and the first arrival step ran, by the
            // same long frame when there was one.
            EXPECT_EQ(DocPages.DocPageZ, 3000 - int32_t(std::nearbyint(FrameScaled(600))));
            if (c.Pause == 0) {
                EXPECT_EQ(ShownPage(), 0);
            }
        } else {
            EXPECT_FLOAT_EQ(Player.Heading, c.Heading + FrameScaled(100));
            EXPECT_EQ(ShownPage(), -1);
        }
    }
}

TEST_F(TitlePagesTest, EnteringThePagesResetsThem) {
    EnterDocPages();
    PaintAfter(2 * DocPageTime + 11000); // the third page on its way out
    ASSERT_TRUE(IsState(ScreenState::DocPages));
    ASSERT_NE(DocPages.DocPageY, 0);
    ASSERT_NE(DocPages.DocPageRoll, 0);
    ASSERT_NE(DocPages.DocItemX, -5000);
    EnterDocPages();
    const uint32_t now = TickCount();
    EXPECT_LE(now - DocPages.DocStart, 30u);
    EXPECT_EQ(DocPages.DocPageX, 0);
    EXPECT_EQ(DocPages.DocPageY, 0);
    EXPECT_EQ(DocPages.DocPageZ, 3000);
    EXPECT_EQ(DocPages.DocPageYaw, 98304);
    EXPECT_EQ(DocPages.DocPageRoll, 0);
    EXPECT_EQ(DocPages.DocItemX, -5000);
}

// Arriving, standing and leaving by the time into the page, and a long pause
// that jumps pages or ends them.
TEST_F(TitlePagesTest, PagesFollowTheClock) {
    struct Case {
        const char* Name;
        int32_t Elapsed; // ms from the pages' start to the paint
        int32_t Frame;   // the paint's frame time: a pause makes one long frame
        ScreenState State;
        int Page;
    } cases[] = {
        {"arriving", 1000, 30, ScreenState::DocPages, 0},
        {"standing", 5000, 30, ScreenState::DocPages, 0},
        {"leaving", 11000, 30, ScreenState::DocPages, 0},
        {"second page", 13000, 30, ScreenState::DocPages, 1},
        {"a 20 s pause", 20000, 20000, ScreenState::DocPages, 1},
        {"third page leaving", 38999, 30, ScreenState::DocPages, 2},
        {"done", 39000, 30, ScreenState::Title, -1},
        {"a very long pause", 600000, 600000, ScreenState::Title, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OnePaint().World().PolygonCount = -1; // nothing listed from the case before
        EnterDocPages();
        const uint32_t paint = DocPages.DocStart + uint32_t(c.Elapsed);
        StartFrameClock(paint - uint32_t(c.Frame));
        UseVirtualClock(paint, 0);
        TickEnabledTimer();
        EXPECT_EQ(CurrentStateIndex(), static_cast<int>(c.State));
        EXPECT_EQ(ShownPage(), c.Page);
        UseVirtualClock(TickCount(), 30);
    }
}

TEST_F(TitlePagesTest, PageMotionByPhase) {
    struct Case {
        const char* Name;
        int32_t Phase;
        int Page;
        // The six values after one 90 ms step from (100, 100, 100, 100, 100, 100).
        int32_t X, Y, Z, Yaw, Roll, Item;
    } cases[] = {
        {"arriving", 100, 0, 80, 80, 80, 80, 80, 80},
        {"arriving at 3000", 3000, 1, 80, 80, 80, 80, 80, 80},
        {"standing", 3001, 1, 0, 0, 0, 0, 0, 0},
        {"standing until 9999", 9999, 2, 0, 0, 0, 0, 0, 0},
        {"page 0 leaving", 10000, 0, 0, 0, 70, 2100, 0, 122},
        {"page 1 leaving", 10000, 1, 0, 0, 200, 2100, 1100, 122},
        {"page 2 leaving", 12999, 2, 0, 130, 0, 0, 1100, 122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EnterDocPages();
        DocPagesState& pages = Writable(DocPages);
        pages.DocPageX = pages.DocPageY = pages.DocPageZ = pages.DocPageYaw = pages.DocPageRoll =
            pages.DocItemX = 100;
        const uint32_t paint = DocPages.DocStart + uint32_t(c.Page * DocPageTime + c.Phase);
        StartFrameClock(paint - 90);
        UseVirtualClock(paint, 0);
        TickEnabledTimer();
        ASSERT_EQ(Clock.FrameTime, 90);
        EXPECT_EQ(ShownPage(), c.Page);
        EXPECT_EQ(DocPages.DocPageX, c.X);
        EXPECT_EQ(DocPages.DocPageY, c.Y);
        EXPECT_EQ(DocPages.DocPageZ, c.Z);
        EXPECT_EQ(DocPages.DocPageYaw, c.Yaw);
        EXPECT_EQ(DocPages.DocPageRoll, c.Roll);
        EXPECT_EQ(DocPages.DocItemX, c.Item);
        UseVirtualClock(TickCount(), 30);
    }
}

// After the third page the title comes back with a new landscape, and the
// module is not started again: a stopped module stays stopped, unlike the
// title entries that restart it.
TEST_F(TitlePagesTest, PagesReturnToTheTitleWithoutRestartingTheMusic) {
    REQUIRE_FORGED_DATA();
    PlayMusicModule("MUSIC/INTRO.MOD", 63, true);
    if (!MusicPlaying())
        GTEST_SKIP() << "no music module";
    EnterDocPages();
    ASSERT_TRUE(MusicPlaying());
    StopMusicModule();
    StartFrameClock(DocPages.DocStart);
    UseVirtualClock(DocPages.DocStart + 39000, 30);
    TickEnabledTimer();
    ASSERT_TRUE(IsState(ScreenState::Title));
    EXPECT_FALSE(MusicPlaying());
    EXPECT_FLOAT_EQ(Player.Heading, 0);
    EXPECT_EQ(Player.EyeX, 2688);

    EnterCodeEntry();
    EntryEscape(); // the code entry's Escape leads to the title with the music
    EnterPostedState();
    EXPECT_TRUE(MusicPlaying());
    EnterDocPages();
    StartFrameClock(DocPages.DocStart);
    UseVirtualClock(DocPages.DocStart + 39000, 30);
    TickEnabledTimer();
    EXPECT_TRUE(MusicPlaying()); // playing on through the return
}

TEST_F(TitlePagesTest, SecondEyeOfThePages) {
    EnterDocPages();
    SetStereoOn(1);
    const uint32_t paint = DocPages.DocStart + 5000; // standing: the page rests at its place
    StartFrameClock(paint - 30);
    UseVirtualClock(paint, 0);
    TickEnabledTimer();
    EXPECT_EQ(WorldScene.CameraX, 40);
    auto page = MarkerPolygons(WorldScene, PageTags[0]);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].A.X, -270 - 40);
    EXPECT_EQ(page[0].A.Z, 470);
    UseVirtualClock(TickCount(), 30);
}

// The title's sky and landscape: both cameras turn with the heading, only the
// landscape's moves with the second eye, and the title picture lies over both
// eyes identically.
TEST_F(TitlePagesTest, TitleDrawsPanoramaAndPicture) {
    EnterTitle(false);
    SetHeading(1000);
    PaintClockFrameTime(30); // the second eye beside the first, for that heading
    ASSERT_NE(Clock.EyeOffsetZ, 0);
    SetStereoOn(1);
    std::vector<uint8_t> picture(size_t(640) * 480, 0);
    std::fill_n(picture.begin(), 640, uint8_t{9}); // the top row
    LoadIntroPictureOf(picture);
    RenderTitle(OnePaint());
    EXPECT_EQ(WorldScene.CameraX, int32_t(std::nearbyint(Player.EyeX)) + Clock.EyeOffsetX);
    EXPECT_EQ(WorldScene.CameraZ, int32_t(std::nearbyint(Player.EyeZ)) + Clock.EyeOffsetZ);
    const uint8_t mapped = WorldScene.ShadeTables[31][IntroPicture.Pixels()[0]];
    ASSERT_NE(mapped, WorldScene.ShadeTables[31][0]); // the row stands out from the rest
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(FrameBuffers[e].Row(0)[0], mapped);
        EXPECT_EQ(FrameBuffers[e].Row(0)[318], mapped);
    }
    RestoreIntroPicture();
}

// A fitted picture of any shape shows the title picture in a 4:3 area in the
// middle: black at the sides of a wide frame, above and below in a tall one,
// nothing of the panorama around it, and the picture itself unstretched.
TEST_F(TitlePagesTest, TheTitlePictureStandsInACentredFourByThreeArea) {
    EnterTitle(false);
    PaintClockFrameTime(30);
    SetHeading(1000);
    // An opaque picture: a colour wherever the area is, the panorama nowhere.
    LoadIntroPictureOf(std::vector<uint8_t>(size_t(640) * 480, 9));
    const uint8_t mapped = WorldScene.ShadeTables[31][IntroPicture.Pixels()[0]];
    ASSERT_NE(mapped, 0);
    struct Case {
        int w, h;
        int left, top, right, bottom; // the area, right and bottom exclusive
    } cases[] = {
        {1000, 1000, 0, 125, 1000, 875}, {480, 1000, 0, 320, 480, 680},
        {160, 1000, 0, 440, 160, 560},   {1920, 1080, 240, 0, 1680, 1080},
        {640, 480, 0, 0, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        SetRenderResolution(c.w, c.h, StatePalette(), ViewShape::SquarePixels);
        RenderTitle(OnePaint());
        int wrong = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // Where the area meets the frame's last column or row, the
                // copy leaves it to the panorama, as it always did.
                if (inside && (x == c.w - 1 || y == c.h - 1))
                    continue;
                const uint8_t expected = inside ? mapped : 0;
                if (FrameBuffers[0].Row(y)[x] != expected && wrong++ < 3)
                    ADD_FAILURE() << "(" << x << ", " << y << ") is "
                                  << int(FrameBuffers[0].Row(y)[x]) << ", not " << int(expected);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    RestoreIntroPicture();
    SetRenderResolution(320, 240, StatePalette());
}

} // namespace
