// Each screen drawn once at 320 x 240 with the forged data, in both display
// modes, written out as a PNG to look at; the checks catch a screen that comes
// out black, leaves old pixels behind or breaks the anaglyph's nibbles.
#include <set>
#include <string>

#include "engine/frame_buffer.h"
#include "platform/clock.h"
#include "screens/code_entry.h"
#include "screens/play_screens.h"
#include "screens/screens.h"
#include "screens/screens_support.h"
#include "screens/stereo.h"
#include "screens/title_pages.h"
#include "shell/door.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/situations.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/player_eye.h"

namespace {

struct Shot {
    const char* Name;
    void (*Enter)();
    uint32_t Wait; // ms of screen time before the picture
};

void EnterTitleScreen() {
    EnterTitle(false);
    SetHeading(4000); // a view with the Ostrel's side of the landscape
}
void EnterPreviewScreen() {
    GenerateLandscape(0, true);
    EnterLevelPreview();
}
void EnterCodeScreen() {
    SetSelectedLevel(1234);
    EnterCodeEntry();
}
void EnterCodeStage() {
    SetSelectedLevel(7);
    SetHighestLevel(0);
    SetSavedCode(55);
    EnterCodeEntry();
    EntryValidate();
}
void EnterGameOverScreen() {
    SetGameOverCause(0);
    EnterGameOver();
}
void EnterOwnHyperspaceOver() {
    SetGameOverCause(1);
    EnterGameOver();
}
void EnterMeanieOver() {
    SetGameOverCause(2);
    EnterGameOver();
}
void EnterClearedScreen() {
    SeedSoTheNextDrawIs(2, 1); // the words stand still
    EnterLevelCleared();
    EXPECT_EQ(PlayScreens.ClearedFlyIn, -3);
}
void EnterPage1() {
    EnterDocPages();
}
void EnterPage2() {
    EnterDocPages();
    AdvanceClock(DocPageTime); // the first page's time gone by
}
void EnterPage3() {
    EnterDocPages();
    AdvanceClock(2 * DocPageTime);
}

const Shot Shots[] = {
    {"title", EnterTitleScreen, 0},
    {"preview", EnterPreviewScreen, 4000},
    {"code_entry", EnterCodeScreen, 300},
    {"code_stage", EnterCodeStage, 1500},
    {"pause", EnterPaused, 600},
    {"game_over_drained", EnterGameOverScreen, 600},
    {"game_over_hyperspace", EnterOwnHyperspaceOver, 600},
    {"game_over_meanie", EnterMeanieOver, 600},
    {"level_cleared", EnterClearedScreen, 600},
    {"doc_page_1", EnterPage1, 5000},
    {"doc_page_2", EnterPage2, 5000},
    {"doc_page_3", EnterPage3, 5000},
};

class RenderScreensTest : public ScreenTest {
  protected:
    void Run(const Shot& shot) {
        shot.Enter();
        for (uint32_t t = 0; t <= shot.Wait; t += 30)
            TickEnabledTimer();
    }
};

TEST_F(RenderScreensTest, EveryScreenOnceInEachMode) {
    REQUIRE_FORGED_DATA();
    for (int stereo = 0; stereo <= 1; ++stereo) {
        for (const Shot& shot : Shots) {
            SCOPED_TRACE(std::string(shot.Name) + (stereo ? " anaglyph" : ""));
            if (stereo)
                SelectStereo(StereoMode::RedGreen);
            ClearFrame(0, 0);
            Run(shot);
            const std::vector<uint8_t>& px = FrameBuffers[0].Pixels();
            std::set<uint8_t> colours(px.begin(), px.end());
            EXPECT_GE(colours.size(), 3u) << "a screen with next to nothing on it";
            size_t lit = 0;
            for (uint8_t p : px)
                lit += p != 0;
            EXPECT_GT(lit, px.size() / 100) << "a screen that is almost all black";
            if (stereo) {
                // Both eyes drew: some pixel has a second-eye level.
                bool second = false;
                for (uint8_t p : px)
                    second |= p >= 16;
                EXPECT_TRUE(second);
                // The second eye's own image keeps to the brightness levels.
                for (uint8_t p : FrameBuffers[1].Pixels())
                    ASSERT_LE(p, 15);
            }
            WriteFramePng(std::string(shot.Name) + (stereo ? "_anaglyph" : ""));
            if (stereo)
                SelectStereo(StereoMode::Off);
        }
    }
}

// The picture of the title is a brightened grey, the game's screens use the
// display palette.
TEST_F(RenderScreensTest, TitleShowsInGreyAndOthersInColour) {
    REQUIRE_FORGED_DATA();
    EnterTitle(false);
    TickEnabledTimer();
    const uint8_t* t = FrameBuffers[0].ColourTable();
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(t[4 * i], t[4 * i + 1]);
        ASSERT_EQ(t[4 * i + 1], t[4 * i + 2]);
    }
    EnterPaused();
    TickEnabledTimer();
    t = FrameBuffers[0].ColourTable();
    bool coloured = false;
    for (int i = 0; i < 256; ++i)
        coloured |= t[4 * i] != t[4 * i + 2];
    EXPECT_TRUE(coloured);
}

} // namespace
