/*
 * Checks what entering each screen state leaves behind, how a paint places, times and offsets the
 * picture, and how the game-over fade runs. The tests work on shared program state (Player, Input,
 * Clock, FrameBuffers, the menu), so they call StartBareProgram before touching any of it. They
 * then enter a state, paint through RunToEnd or tick the enabled timer, and read the results back
 * from those globals or from the headless host.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/door.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/bare_program.h"
#include "support/situations.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/steps.h"

namespace {
// The table holds four bytes per colour, the palette three planes of 256. Byte 0 comes from the
// plane at 512, byte 1 from 256 and byte 2 from 0; byte 3 is not compared.
bool ColourTableIs(const FrameBuffer& fb, const PlanarPalette& p) {
    const uint8_t* t = fb.ColourTable();
    for (int i = 0; i < 256; ++i) {
        if (t[4 * i] != p[512 + i] || t[4 * i + 1] != p[256 + i] || t[4 * i + 2] != p[i])
            return false;
    }
    return true;
}

// Counts over all states rather than asking about the current one, so a timer left running by an
// earlier state shows up as 2.
int EnabledTimers() {
    int n = 0;
    for (int i = 0; i < ScreenStateCount; ++i)
        n += StateTimerEnabled(static_cast<ScreenState>(i));
    return n;
}
} // namespace

TEST(StateEntries, SetTimerMenuAndPaletteOfTheirState) {
    struct Case {
        const char* name;
        std::function<void()> enter;
        ScreenState state;
        bool newEnabled, pauseEnabled, greyPalette;
    } cases[] = {
        {"Title", [] { EnterTitle(false); }, ScreenState::Title, true, false, true},
        {"LevelCleared", EnterLevelCleared, ScreenState::LevelCleared, true, false, false},
        {"GameOver", EnterGameOver, ScreenState::GameOver, false, false, false},
        {"Paused", EnterPaused, ScreenState::Paused, false, true, false},
        {"Playing", EnterPlaying, ScreenState::Playing, false, true, false},
        {"LevelPreview", EnterLevelPreview, ScreenState::LevelPreview, false, false, false},
        {"CodeEntry", EnterCodeEntry, ScreenState::CodeEntry, false, false, false},
        {"DocPages", EnterDocPages, ScreenState::DocPages, true, false, false},
    };
    StartBareProgram();
    // Runs every ordered pair, a state into itself included, without restarting between them: an
    // entry has to set everything itself, whatever the state before it left.
    for (const Case& c : cases) {
        for (const Case& from : cases) {
            from.enter();
            c.enter();
            SCOPED_TRACE(std::string(from.name) + " -> " + c.name);
            EXPECT_TRUE(IsState(c.state));
            EXPECT_EQ(EnabledTimers(), 1);
            EXPECT_EQ(CurrentStateIndex(), static_cast<int>(c.state));
            EXPECT_EQ(Menu(MenuId::GameNew).Enabled, c.newEnabled);
            EXPECT_EQ(Menu(MenuId::Pause).Enabled, c.pauseEnabled);
            EXPECT_TRUE(Menu(MenuId::Settings).Enabled);
            EXPECT_TRUE(
                ColourTableIs(FrameBuffers[0], c.greyPalette ? BrightGreyPalette : DisplayPalette));
        }
    }
}

TEST(StateEntries, PlayingClearsSelectionAndCause) {
    StartBareProgram();
    SetGameOverCause(2);
    SelectSquare({4, 5}); // a square chosen before the pause
    EnterPlaying();
    EXPECT_EQ(Player.GameOverCause, 0);
    EXPECT_EQ(Input.SelectedSquare.X, -1);
    EXPECT_EQ(Input.SelectedSquare.Z, -1);
}

// The offset is half of client size minus picture size, cut toward zero. With a 320 wide picture,
// 315 gives -5 / 2 = -2, where rounding down would give -3.
TEST(PaintFrame, CentresWithOffsetsRoundedTowardZero) {
    struct Case {
        int clientW, clientH, x, y;
    } cases[] = {
        {320, 240, 0, 0}, {330, 250, 5, 5},     {315, 235, -2, -2},
        {321, 241, 0, 0}, {100, 50, -110, -95},
    };
    HeadlessHost& host = StartBareProgram();
    SetMenuChecked(MenuId::Stretch, false);
    EnterCodeEntry();
    for (const Case& c : cases) {
        host.Width = c.clientW;
        host.Height = c.clientH;
        RunToEnd(PaintFrame());
        EXPECT_FALSE(host.LastStretched);
        EXPECT_EQ(host.LastX, c.x) << c.clientW;
        EXPECT_EQ(host.LastY, c.y) << c.clientH;
    }
    SetMenuChecked(MenuId::Stretch, true);
    RunToEnd(PaintFrame());
    EXPECT_TRUE(host.LastStretched);
}

TEST(PaintFrame, MeasuresFrameTimeBetweenPaints) {
    StartBareProgram();
    EnterCodeEntry();
    // With no step of its own the clock moves only by AdvanceClock, which makes the gap between
    // the paints exactly 45.
    SetClockStep(0);
    // This paint only sets the mark the next one is measured from.
    RunToEnd(PaintFrame());
    AdvanceClock(45);
    RunToEnd(PaintFrame());
    EXPECT_EQ(Clock.FrameTime, 45);
    EXPECT_FLOAT_EQ(FrameScaled(90), 45);
    AdvanceClock(0);
    RunToEnd(PaintFrame());
    EXPECT_EQ(Clock.FrameTime, 0);
}

// The expected angle is the heading plus 8192, a quarter of the 32768 units in a full turn.
// Heading 24576 therefore reaches 32768 and wraps to 0, which puts the whole offset of 40 on Z.
TEST(PaintFrame, EyeOffsetStandsAQuarterTurnToTheSide) {
    struct Case {
        float heading;
        int angle;
    } cases[] = {
        {0, 8192},
        {-9000, -808},
        {24576, 0},
        {8192, 16384},
    };
    StartBareProgram();
    EnterCodeEntry();
    for (const Case& c : cases) {
        SetHeading(c.heading);
        RunToEnd(PaintFrame());
        EXPECT_EQ(Clock.EyeOffsetX, static_cast<int>(std::nearbyint(SinAngle(c.angle) * 40)))
            << c.heading;
        EXPECT_EQ(Clock.EyeOffsetZ, static_cast<int>(std::nearbyint(CosAngle(c.angle) * 40)))
            << c.heading;
    }
    SetHeading(24576);
    RunToEnd(PaintFrame());
    EXPECT_EQ(Clock.EyeOffsetX, 0);
    EXPECT_EQ(Clock.EyeOffsetZ, 40);
}

// 250 is 0xFA and the expected 10 is its low four bits; the 1 in the second buffer leaves the high
// bits zero.
TEST(PaintFrame, StereoFoldsTheSecondEyeIntoTheHighBits) {
    StartBareProgram();
    EnterCodeEntry();
    ClearFrame(0, 250);
    ClearFrame(1, 1);
    CombineStereoImages();
    EXPECT_EQ(FrameBuffers[0].Pixels().front(), 10);
    EXPECT_EQ(FrameBuffers[0].Pixels().back(), 10);
}

TEST(GameOver, FadesForMoreThanFourSecondsWithTheLightNeverOut) {
    StartBareProgram();
    EnterPlaying();
    SetEnergy(-1);
    SetLampRange(5000);
    // The whole fade runs inside the single tick below, so the clock has to move on by itself for
    // it to end.
    SetClockStep(7);
    uint32_t start = TickCount();
    TickEnabledTimer();
    uint32_t end = TickCount();
    EXPECT_TRUE(IsState(ScreenState::GameOver));
    EXPECT_GE(Player.LampRange, 1);
    EXPECT_GT(end - start, 4000u);
    // Player outlives this test, so the negative energy is not left in it.
    SetEnergy(10);
}
