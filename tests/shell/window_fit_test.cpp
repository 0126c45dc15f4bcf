#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/clock.h"
#include "shell/door.h"
#include "shell/ini_file.h"
#include "shell/shell_fixture.h"
#include "shell/window_fit.h"

namespace {
class WindowFitTest : public ShellTest {
  protected:
    IniFile Saved() { return OpenIniFile((Dir / "Vantor.Ini").string()); }
    // The fallback "<missing>" equals no expected value, so a key that was not written fails the
    // comparison instead of passing unnoticed.
    std::string Value(const char* section, const char* key) {
        return ReadIniString(Saved(), section, key, "<missing>");
    }
    // The size goes into Host first because the event carries none.
    void Client(int w, int h) {
        Host->Width = w;
        Host->Height = h;
        PostEvent(InputEvent::Resized());
    }
    // One state timer tick, 30 ms after the last.
    void Tick() {
        AdvanceClock(30);
        TickEnabledTimer();
    }
};

constexpr MenuId Sizes[] = {MenuId::Res160, MenuId::Res320,  MenuId::Res640,
                            MenuId::Res800, MenuId::Res1024, MenuId::Res1280};

// ResWindow is not among Sizes, so the sum is 0 while the window is followed and 1 when a single
// fixed size is chosen.
int CheckedSizes() {
    int n = 0;
    for (MenuId id : Sizes)
        n += Menu(id).Checked;
    return n;
}
} // namespace

TEST(FittedSize, RoundsToWhatTheEngineTakesWithinItsLimits) {
    struct Case {
        int cw, ch, w, h;
    } cases[] = {
        {1920, 1080, 1920, 1080}, {1921, 1081, 1924, 1082}, {1923, 1079, 1924, 1080},
        {1283, 700, 1284, 700},   {1282, 699, 1284, 700},   {2560, 1080, 2560, 1080},
        {3840, 2160, 3840, 2160}, {387, 286, 388, 286},     {100, 50, 160, 120},
        {0, 0, 160, 120},         {-5, 99999, 160, 4320},   {20000, 300, 7680, 300},
        {7679, 4319, 7680, 4320},
    };
    for (const Case& c : cases) {
        FitSize s = FittedSize(c.cw, c.ch);
        EXPECT_EQ(s, (FitSize{c.w, c.h})) << c.cw << " x " << c.ch;
        EXPECT_EQ(s.Width % 4, 0);
    }
}

TEST_F(WindowFitTest, TheItemMakesTheFrameBuffersOfTheClientWithSquarePixels) {
    Host->Width = 1918; // rounded up to what the engine takes
    Host->Height = 1079;
    PostEvent(InputEvent::Command(MenuId::Res1024));
    int fills = Host->BlackFills;
    PostEvent(InputEvent::Command(MenuId::ResWindow));
    EXPECT_EQ(FrameBuffers[0].Width, 1920);
    EXPECT_EQ(FrameBuffers[0].Height, 1080);
    EXPECT_EQ(FrameBuffers[1].Width, 1920);
    EXPECT_EQ(RenderShape, ViewShape::SquarePixels);
    EXPECT_EQ(WorldScene.FocalX, 576);
    EXPECT_EQ(WorldScene.FocalY, 576);
    EXPECT_TRUE(Menu(MenuId::ResWindow).Checked);
    EXPECT_EQ(CheckedSizes(), 0);
    EXPECT_GT(Host->BlackFills, fills);
    // One of the six again: its own size and focal rule, the window no
    // longer followed.
    PostEvent(InputEvent::Command(MenuId::Res800));
    EXPECT_EQ(FrameBuffers[0].Width, 800);
    EXPECT_EQ(RenderShape, ViewShape::FromBothSides);
    EXPECT_FALSE(Menu(MenuId::ResWindow).Checked);
    EXPECT_TRUE(Menu(MenuId::Res800).Checked);
    Client(1000, 700);
    for (int i = 0; i < 20; ++i)
        Tick();
    EXPECT_EQ(FrameBuffers[0].Width, 800);
}

// Two keys share the name "Resolution": the number in [Config] holds a fixed size, and the word in
// [Linux] says whether the window is followed. The number is saved even while fitted, brought into
// range: 9 becomes 6, and an absent or unreadable one becomes 2.
TEST_F(WindowFitTest, TheSettingRoundTripsBesideAnUnchangedResolutionKey) {
    struct Case {
        const char* name;
        const char* file;
        bool fitted;
        const char* resolution; // [Config] "Resolution" after saving
        const char* linux;      // [Linux] "Resolution" after saving
    } cases[] = {
        {"fitted, the original key at 1024", "[Config]\nResolution=5\n[Linux]\nResolution=window\n",
         true, "5", "window"},
        {"fitted, no original key", "[Linux]\nResolution=window\n", true, "2", "window"},
        {"fitted, an original key out of range",
         "[Config]\nResolution=9\n[Linux]\nResolution=window\n", true, "6", "window"},
        {"the original key alone", "[Config]\nResolution=3\n", false, "3", "fixed"},
        {"fixed", "[Config]\nResolution=4\n[Linux]\nResolution=fixed\n", false, "4", "fixed"},
        {"an unknown word", "[Config]\nResolution=1\n[Linux]\nResolution=Window\n", false, "1",
         "fixed"},
        // In the original section the word is no number: its default size.
        {"the word in the original section", "[Config]\nResolution=window\n", false, "2", "fixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the check marks the previous case left, which CheckedSizes would otherwise count.
        ResetMenus();
        WriteFile("Vantor.Ini", c.file);
        LoadSettings();
        EXPECT_EQ(WindowFit().On, c.fitted);
        EXPECT_EQ(Menu(MenuId::ResWindow).Checked, c.fitted);
        EXPECT_EQ(CheckedSizes(), c.fitted ? 0 : 1);
        if (c.fitted) {
            EXPECT_EQ(FrameBuffers[0].Width, FittedSize(Host->Width, Host->Height).Width);
        }
        SaveSettings();
        EXPECT_EQ(Value("Config", "Resolution"), c.resolution);
        EXPECT_EQ(Value("Linux", "Resolution"), c.linux);
        // Read back, the same again.
        LoadSettings();
        // This load reads what the first save wrote, so a file that began without a [Linux]
        // section now has "fixed" in it and must still give the same result.
        EXPECT_EQ(WindowFit().On, c.fitted);
        SaveSettings();
        EXPECT_EQ(Value("Config", "Resolution"), c.resolution);
        EXPECT_EQ(Value("Linux", "Resolution"), c.linux);
    }
}

// A window dragged through 100 sizes in a second: every tick still shows a
// frame, and the frame buffers are made once, for the size it ends at.
TEST_F(WindowFitTest, AResizeStormMakesTheFrameBuffersOnceAndLosesNoFrame) {
    UseVirtualClock(5000, 0);
    EnterLevelPreview();
    PostEvent(InputEvent::Command(MenuId::ResWindow));
    const int made = WindowFit().Recreations;
    int shown = Host->FramesShown;
    int ticks = 0;
    for (int i = 0; i < 100; ++i) {
        Host->Width = 800 + 7 * i;
        Host->Height = 500 + 3 * i;
        PostEvent(InputEvent::Resized());
        AdvanceClock(10);
        if (i % 3 == 2) {
            TickEnabledTimer();
            ++ticks;
        }
    }
    EXPECT_EQ(WindowFit().Recreations, made);
    EXPECT_EQ(Host->FramesShown - shown, ticks);
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(WindowFit().Recreations, made + 1);
    EXPECT_EQ(FrameBuffers[0].Width, FittedSize(800 + 7 * 99, 500 + 3 * 99).Width);
    EXPECT_EQ(FrameBuffers[0].Height, 798); // 797 rounded up to even
    EXPECT_EQ(Host->FramesShown - shown, ticks + 10);
    // While it settled the frames were shown whole inside the client; now at
    // their own size.
    EXPECT_FALSE(Host->LastStretched);
}

// The pixel under the pointer is the pixel it maps to, whatever the size:
// the frame at its own size from the client's corner, cut by at most the
// rounding at the right and the bottom.
TEST_F(WindowFitTest, ThePointerMapsToThePixelUnderItAtEverySize) {
    struct Case {
        int cw, ch;
    } cases[] = {{1920, 1080}, {2560, 1080}, {3840, 2160}, {1923, 1081}, {161, 121}};
    PostEvent(InputEvent::Command(MenuId::ResWindow));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cw << " x " << c.ch);
        Host->Width = c.cw;
        Host->Height = c.ch;
        PostEvent(InputEvent::Command(MenuId::ResWindow));
        const int w = FrameBuffers[0].Width, h = FrameBuffers[0].Height;
        const int left = 0, top = 0;
        for (auto [x, y] : {std::pair{left, top},
                            {left + w - 1, top + h - 1},
                            {left + w / 2, top + h / 3},
                            {left + 1, top + h - 2}}) {
            PostEvent(InputEvent::Move(0, x, y));
            EXPECT_EQ(Input.PointerX, x - left) << x;
            EXPECT_EQ(Input.PointerY, y - top) << y;
        }
    }
}

// A fitted picture fills the client: no black column at the right, no black
// row at the bottom, whatever the client's size; the pixel under the pointer
// is the one the picture shows there.
TEST_F(WindowFitTest, TheFittedPictureFillsTheClientWithNoBlackEdge) {
    UseVirtualClock(5000, 0);
    EnterLevelPreview();
    struct Case {
        int w, h;
    } cases[] = {{1283, 700}, {1281, 699}, {1282, 701}, {1920, 1080}, {387, 286}, {161, 121}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Client(c.w, c.h);
        PostEvent(InputEvent::Command(MenuId::ResWindow));
        Tick();
        EXPECT_FALSE(Host->LastStretched);
        EXPECT_EQ(Host->LastX, 0);
        EXPECT_EQ(Host->LastY, 0);
        EXPECT_GE(Host->LastFrameWidth, c.w);
        EXPECT_GE(Host->LastFrameHeight, c.h);
        EXPECT_LT(Host->LastFrameWidth - c.w, 4);
        EXPECT_LT(Host->LastFrameHeight - c.h, 2);
        // The client's last pixel is the frame's pixel of the same place.
        PostEvent(InputEvent::Move(0, c.w - 1, c.h - 1));
        EXPECT_EQ(Input.PointerX, c.w - 1);
        EXPECT_EQ(Input.PointerY, c.h - 1);
    }
}
