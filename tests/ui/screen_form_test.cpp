/*
 * Runs the real main window on a virtual clock and checks its menus and timers, how Qt's keys,
 * clicks and closing reach the game, and what ends up in the settings file or a recording. Most
 * tests use a fixture that makes the window first; the start-up tests build the form themselves,
 * since the data folder and Vantor.Ini must be prepared before it. The tests share the current
 * folder, the clock, the host and the game's state. A recording or replay is therefore started,
 * and the clock set, before the form is made, and the form is destroyed before the recording
 * stops.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/frame_view.h"
#include "frontend/screen_form.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/door.h"
#include "shell/ini_file.h"
#include "shell/menus.h"
#include "shell/recording.h"
#include "shell/screen_state.h"
#include "shell/shell_state.h"
#include "support/key_events.h"
#include "support/real_window.h"
#include "world/land_grid.h"
#include "world/state_dump.h"

namespace fs = std::filesystem;

namespace {
// The real main window, started in the forge's data folder on a virtual clock.
struct FormFixture : RealWindow {
    // A skip in the base SetUp returns only from that function, so it has to be asked about here;
    // otherwise the window would be made in a test already given up.
    void SetUp() override {
        RealWindow::SetUp();
        if (!IsSkipped())
            MakeWindow();
    }
};
} // namespace

TEST_F(FormFixture, StartsOnTheTitleWithItsCaptionMenusAndOneTimer) {
    EXPECT_EQ(Form->windowTitle().toStdString(), "Vantor v1.09");
    EXPECT_TRUE(IsState(ScreenState::Title));
    // Counting over all the states catches a second timer left running, which looking at the
    // title's timer alone would miss.
    int running = 0;
    for (int i = 0; i < ScreenStateCount; ++i) {
        QTimer* t = Form->StateTimer(static_cast<ScreenState>(i));
        EXPECT_EQ(t->interval(), 30);
        running += t->isActive();
    }
    EXPECT_EQ(running, 1);
    EXPECT_TRUE(Form->StateTimer(ScreenState::Title)->isActive());

    QStringList bar;
    // Joining the titles compares their order and number as well as their text; "&" marks the
    // letter used with Alt.
    for (QAction* a : Form->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar.join("|").toStdString(), "&Game|&Settings|&Pause|&Help");
    EXPECT_TRUE(Form->MenuAction(MenuId::GameNew)->isEnabled());
    EXPECT_FALSE(Form->MenuAction(MenuId::Pause)->isEnabled());
}

TEST_F(FormFixture, TicksPaintTheFrameIntoTheWindow) {
    Form->resize(640, 520);
    Form->show();
    for (int i = 0; i < 5; ++i)
        TickEnabledTimer();
    // Stretched, the picture is scaled to the whole client before painting.
    EXPECT_FALSE(Form->View()->LastImage().isNull());
    EXPECT_EQ(Form->View()->LastImage().size(), Form->View()->size());
    EXPECT_EQ(Form->View()->LastTarget(), Form->View()->rect());
}

TEST_F(FormFixture, MenuStateFollowsTheGame) {
    EnterCodeEntry();
    EXPECT_FALSE(Form->MenuAction(MenuId::GameNew)->isEnabled());
    EXPECT_TRUE(Form->StateTimer(ScreenState::CodeEntry)->isActive());
    EXPECT_FALSE(Form->StateTimer(ScreenState::Title)->isActive());
    EnterPlaying();
    EXPECT_TRUE(Form->MenuAction(MenuId::Pause)->isEnabled());
    EXPECT_TRUE(Form->StateTimer(ScreenState::Playing)->isActive());
}

namespace {
// Qt reports the buttons still held after an event, so the press carries the button and the
// release carries none. sendEvent delivers at once, so the click has taken effect when this
// returns.
void SendClick(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), b, b, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), b, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}
} // namespace

// Walks from the title by a click to code entry, by Return to the level preview, by X into play
// and by Escape back to code entry. The states on the way are asserted because the same key does
// something else on another screen.
TEST_F(FormFixture, KeysAndClicksReachTheGameAsTheWindowSystemSendsThem) {
    Form->resize(640, 520);
    Form->show();
    TickEnabledTimer();
    SendClick(Form->View(), QPoint(100, 100)); // any button leaves the title
    ASSERT_TRUE(IsState(ScreenState::CodeEntry));
    SendKey(Form->View(), Qt::Key_Return, "\r");
    ASSERT_TRUE(IsState(ScreenState::LevelPreview));
    TickEnabledTimer();
    SendKey(Form->View(), Qt::Key_X, "x");
    ASSERT_TRUE(IsState(ScreenState::Playing));
    for (int i = 0; i < 3; ++i)
        TickEnabledTimer();
    SendKey(Form->View(), Qt::Key_Escape, QString(QChar(27)));
    EXPECT_TRUE(IsState(ScreenState::CodeEntry));
    EXPECT_TRUE(Form->MessagesShown().empty());
}

TEST_F(FormFixture, ClosingTheWindowSavesTheSettingsHere) {
    Form->show();
    TickEnabledTimer();
    // With the old file gone, whatever is read below was written by the close.
    fs::remove("Vantor.Ini");
    // Two choices made in this run, away from their defaults.
    PostEvent(InputEvent::Command(MenuId::DiffPro));
    PostEvent(InputEvent::Command(MenuId::Map));
    EXPECT_TRUE(Form->close()); // what the window's close button asks for
    const IniFile saved = OpenIniFile("Vantor.Ini");
    // The fallbacks 0 and "" differ from the expected values, so a key missing from the file fails
    // too. Texture was not chosen in this run, which shows that settings left alone are also
    // written.
    EXPECT_EQ(ReadIniInteger(saved, "Config", "Mode", 0), 3);
    EXPECT_EQ(ReadIniString(saved, "Config", "ShowMap", ""), "yes");
    EXPECT_EQ(ReadIniString(saved, "Config", "Texture", ""), "no");
    EXPECT_TRUE(Form->MessagesShown().empty());
}

// A start-up that fails after the loading (the settings ask for a sky file
// that is gone) ends once, with the splash picture already taken away only
// once.
TEST(FormStart, FailingAfterTheLoadingEndsTheStartCleanly) {
    TestApplication();
    if (!ForgedDataPresent())
        GTEST_SKIP() << "no data folder";
    DataFolderCopy data(DataCopy::Entered, {"3DO/SkyT.3do"});
    std::ofstream("Vantor.Ini") << "[Config]\nSkyTexture=yes\n";
    UseVirtualClock(5000, 30);
    // When a constructor throws, the object's destructor doesn't run, so the constructor itself
    // has to leave no host installed behind it.
    EXPECT_THROW(TScreenForm form(Unattended), ProgramEnded);
    EXPECT_FALSE(HostInstalled());
    // Later tests in this process need a host again.
    UseHeadlessHost();
}

// A saved place whose title bar no screen shows (a screen unplugged since)
// is brought back onto the screen; the file keeps it until the next save.
TEST(FormStart, ASavedPlaceOffEveryScreenComesBack) {
    TestApplication();
    if (!ForgedDataPresent())
        GTEST_SKIP() << "no data folder";
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // At -500, -300 a window of 300 by 250 ends at -200, -50, so on a screen starting at 0, 0 no
    // part of it shows. The last case guards the other side: a place that can be seen must not be
    // moved.
    struct Case {
        const char* name;
        int left, top;
        bool moves;
    } cases[] = {
        {"title bar above the screen", -500, -300, true},
        {"beyond the bottom right", screen.right() + 2000, screen.bottom() + 1000, true},
        {"on the screen", screen.left() + 40, screen.top() + 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolderCopy data;
        std::string saved = "[Config]\nLeft=" + std::to_string(c.left) +
                            "\nTop=" + std::to_string(c.top) + "\nWidth=300\nHeight=250\n";
        std::ofstream("Vantor.Ini") << saved;
        UseVirtualClock(5000, 30);
        {
            // The inner block destroys the form before the host and the shell state are reset for
            // the next case.
            TScreenForm form(Unattended);
            form.ShowAsSaved();
            // Showing and moving a window can queue further events, so several rounds are run
            // before its place is read.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            WindowBounds b = form.GetWindowBounds();
            if (c.moves) {
                EXPECT_GE(b.Left, screen.left());
                EXPECT_GE(b.Top, screen.top());
                // The edge is left plus width because QRect's right() is one less: a screen at 0
                // that is 800 wide has right() 799, yet a window may end at 800.
                EXPECT_LE(b.Left + b.Width, screen.left() + screen.width());
                EXPECT_LE(b.Top + b.Height, screen.top() + screen.height());
            } else {
                EXPECT_EQ(b.Left, c.left);
                EXPECT_EQ(b.Top, c.top);
            }
            EXPECT_EQ(b.Width, 300);
            EXPECT_EQ(b.Height, 250);
            std::ifstream in("Vantor.Ini");
            // Compared byte for byte, and before close(), which saves the settings and would
            // rewrite the file.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
            form.close();
        }
        UseHeadlessHost();
        ResetShellState();
    }
}

namespace {
// The events of a recording, without the clock, the size and the settings.
std::vector<std::string> RecordedEvents(const fs::path& file) {
    std::vector<std::string> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // An event line is one letter and a space. Anything else, such as the heading
        // "vantor-recording 2", becomes '#', which is not among the kinds kept.
        const char kind = line.size() < 2 || line[1] != ' ' ? '#' : line[0];
        if (kind == 'k' || kind == 'v' || kind == 't' || kind == 'd' || kind == 'u')
            events.push_back(line);
    }
    return events;
}
} // namespace

// The window's Qt events and the runner's script reach the game through the
// same door: the same keys typed and held give the same recorded events.
TEST_F(FormFixture, KeysInTheWindowAndInAScriptRecordAlike) {
    const fs::path window = fs::current_path() / "window.rec";
    // The fixture's window was made before the recording began, so it is replaced by one whose
    // whole life is recorded.
    Form.reset();
    std::string error;
    ASSERT_TRUE(StartRecording(window.string(), error)) << error;
    UseVirtualClock(5000, 30);
    Form = std::make_unique<TScreenForm>(Unattended);
    SendKey(Form->View(), Qt::Key_X, "x");
    TickEnabledTimer();
    SendKey(Form->View(), Qt::Key_Return, "\r");
    TickEnabledTimer();
    // Press and release are sent apart so that three ticks fall between them, giving "v 39 1",
    // three "t 5" and "v 39 0".
    QKeyEvent hold(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(Form->View(), &hold);
    for (int i = 0; i < 3; ++i)
        TickEnabledTimer();
    QKeyEvent let(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(Form->View(), &let);
    Form.reset();
    StopRecording();

    const fs::path script = fs::current_path() / "script.rec";
    // The script runs in the same folder and must not start from settings that the window's run
    // left there.
    fs::remove("Vantor.Ini");
    // Holding key 39 for 90 ms at 30 ms a tick makes the same three ticks as the loop above. The
    // single quotes keep paths with spaces whole.
    const std::string command = std::string("'") + VANTOR_RUN + "' --data '" +
                                fs::current_path().string() + "' --record '" + script.string() +
                                "' --key x --key '\\n' --hold 39,90 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::string> fromWindow = RecordedEvents(window);
    // Checking against a written list first means that two recordings that are both empty can't
    // pass as alike.
    EXPECT_EQ(fromWindow, (std::vector<std::string>{"k 120", "t 6", "k 13", "t 5", "v 39 1", "t 5",
                                                    "t 5", "t 5", "v 39 0"}));
    EXPECT_EQ(RecordedEvents(script), fromWindow);
}

// What the window hands the game (typed keys, keys held down, clicks, timer
// ticks) is recorded, and a replay on another clock ends in the same state.
TEST_F(FormFixture, AGamePlayedInTheWindowReplaysToTheSameState) {
    const fs::path recording = fs::current_path() / "window.rec";
    Form.reset();
    std::string error;
    ASSERT_TRUE(StartRecording(recording.string(), error)) << error;
    UseVirtualClock(5000, 30);
    Form = std::make_unique<TScreenForm>(Unattended);
    Form->resize(640, 520);
    Form->show();
    TickEnabledTimer();
    SendClick(Form->View(), QPoint(100, 100));
    SendKey(Form->View(), Qt::Key_Return, "\r");
    TickEnabledTimer();
    SendKey(Form->View(), Qt::Key_X, "x");
    QKeyEvent hold(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(Form->View(), &hold);
    for (int i = 0; i < 12; ++i)
        TickEnabledTimer();
    QKeyEvent let(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(Form->View(), &let);
    SendClick(Form->View(), QPoint(300, 300));
    SendKey(Form->View(), Qt::Key_T, "t");
    for (int i = 0; i < 5; ++i)
        TickEnabledTimer();
    ASSERT_TRUE(IsState(ScreenState::Playing));
    // The state and the heading are taken while the game is still in play, before the form goes
    // and the replay starts the game afresh.
    const std::string played = DumpLandscapeState();
    const float heading = Player.Heading;
    Form.reset();
    StopRecording();

    ASSERT_TRUE(StartReplay(recording.string(), error)) << error;
    UseVirtualClock(123456, 7); // the recording's clock, not this one, must count
    Form = std::make_unique<TScreenForm>(Unattended);
    Form->resize(640, 520);
    // The replay supplies the events itself, so nothing is typed or ticked here; the loop runs
    // until no step is left.
    while (ReplayStep()) {
    }
    EXPECT_EQ(ReplayFailure(), "");
    EXPECT_EQ(Player.Heading, heading);
    // Equal headings would prove little if both were 0; the Right key held for twelve ticks must
    // really have turned the player.
    EXPECT_NE(Player.Heading, 0.0f);
    EXPECT_EQ(DumpLandscapeState(), played);
}
