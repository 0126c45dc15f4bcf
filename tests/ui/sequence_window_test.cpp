/*
 * Plays each sequence in the real window and disturbs it halfway, by a resize and full screen or
 * by closing the window. Each case gets a fresh window brought into play, one tick starts the
 * sequence, and from then on turns of Qt's event loop carry it forward. What is checked is that
 * the window still answers meanwhile, and that closing it ends the sequence and saves the
 * settings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <memory>
#include <optional>

#include "frontend/frame_view.h"
#include "frontend/screen_form.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/door.h"
#include "shell/ini_file.h"
#include "shell/picture_place.h"
#include "shell/shell_state.h"
#include "support/key_events.h"
#include "support/real_window.h"
#include "support/sequence_cases.h"
#include "world/game_input.h"
#include "world/land_grid.h"

namespace fs = std::filesystem;

namespace {

// The real window, offscreen, on a virtual clock, in play on landscape 0.
struct SequenceWindow : RealWindow {
    void StartInPlay() {
        // The order matters: closing saves the settings, so the file is removed after the old
        // window goes and before the new one reads it.
        CloseWindow();
        fs::remove("Vantor.Ini"); // the last case's choices
        MakeWindow();
        Form->resize(640, 520);
        Form->show();
        TickEnabledTimer();
        for (auto [key, text] :
             {std::pair{Qt::Key_X, "x"}, {Qt::Key_Return, "\r"}, {Qt::Key_X, "x"}})
            SendKey(Form->View(), key, text);
        ASSERT_TRUE(IsState(ScreenState::Playing));
        TickEnabledTimer();
    }
    // The tick that starts the sequence; the window's loop steps it.
    void Start(const SequenceCase& c) {
        c.start();
        TickEnabledTimer();
        ASSERT_TRUE(SequenceRunning()) << c.name;
    }
    // One turn of the loop: about one frame of the sequence.
    static void Loop() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    static void LoopToTheEnd() {
        // The limit makes a sequence that never finishes fail the check below instead of hanging
        // the test.
        for (int i = 0; i < 20000 && SequenceRunning(); ++i)
            Loop();
        EXPECT_FALSE(SequenceRunning());
    }
};

TEST_F(SequenceWindow, AResizeAndF11DuringEachSequenceTakeEffectDuringIt) {
    for (const SequenceCase& c : Sequences) {
        StartInPlay();
        Start(c);
        Form->resize(800, 600);
        Loop();
        // The sequence must still be running here, or the resize would be tested only after its
        // end.
        EXPECT_TRUE(SequenceRunning()) << c.name;
        EXPECT_EQ(Form->View()->width(), 800) << c.name << ": the window follows the resize";
        SendKey(Form->View(), Qt::Key_F11, "");
        EXPECT_TRUE(FullScreenOn) << c.name;
        EXPECT_TRUE(SequenceRunning()) << c.name << ": full screen during the sequence";
        LoopToTheEnd();
        EXPECT_TRUE(Form->MessagesShown().empty()) << c.name;
    }
}

TEST_F(SequenceWindow, AClosedWindowEndsTheGameInTheMiddleOfEachSequence) {
    for (const SequenceCase& c : Sequences) {
        StartInPlay();
        PostEvent(InputEvent::Command(MenuId::Map)); // a choice of this run
        Start(c);
        Loop();
        // Closing proves something only if the sequence has not already ended by itself.
        ASSERT_TRUE(SequenceRunning()) << c.name;
        EXPECT_TRUE(Form->close()) << c.name; // what the window's close button asks for
        EXPECT_FALSE(SequenceRunning()) << c.name << ": the sequence goes with the window";
        const IniFile saved = OpenIniFile("Vantor.Ini");
        EXPECT_EQ(ReadIniString(saved, "Config", "ShowMap", ""), "yes") << c.name;
        // Once the window is closed the game refuses further events, so a late tick can't run it
        // again.
        EXPECT_FALSE(PostEvent(InputEvent::Tick(ScreenState::Playing))) << "nothing more is taken";
    }
}
} // namespace
