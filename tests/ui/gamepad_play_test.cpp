// Landscape 0 won with nothing but a controller: SDL's virtual joystick,
// read by the device layer, its readings turned into the game's events. The
// player below looks at the picture as a player would (where a square shows,
// where the pointer is, which way the view faces) and answers with sticks
// and buttons only. The game is recorded as it is played and replayed to the
// same frames.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/pick.h"
#include "frontend/screen_form.h"
#include "frontend/sdl_gamepad.h"
#include "headless/fnv1a.h"
#include "platform/clock.h"
#include "screens/code_entry.h"
#include "shell/door.h"
#include "shell/gamepad_input.h"
#include "shell/gamepad_rumble.h"
#include "shell/menus.h"
#include "shell/recording.h"
#include "shell/screen_state.h"
#include "support/clean_start.h"
#include "support/data_folder.h"
#include "support/test_application.h"
#include "ui/virtual_pad.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {
using B = PadButton;

ScreenState Current() {
    return static_cast<ScreenState>(CurrentStateIndex());
}

// The stick's raw axes for a wanted deflection (each -1..1) past the dead zone.
void StickFor(float dx, float dy, int16_t& x, int16_t& y) {
    float length = std::sqrt(dx * dx + dy * dy);
    x = y = 0;
    if (length <= 0)
        return;
    if (length > 1) {
        dx /= length;
        dy /= length;
        length = 1;
    }
    float dead = Gamepad.DeadZone / 100.0f;
    float raw = (dead + 0.01f + length * (1 - dead - 0.01f)) * 32767 / length;
    x = static_cast<int16_t>(std::clamp(dx * raw, -32767.0f, 32767.0f));
    y = static_cast<int16_t>(std::clamp(dy * raw, -32767.0f, 32767.0f));
}

float Wrap(float a) {
    a = std::fmod(a, 32768.0f);
    if (a >= 16384)
        a -= 32768;
    if (a < -16384)
        a += 32768;
    return a;
}

class PadPlayer {
  public:
    explicit PadPlayer(VirtualPad& pad) : Pad(pad) {}
    int Ticks = 0;
    // How the controller is read: by the device layer straight into the
    // game, or by the window, whose menus and dialogs may take it.
    std::function<void()> Read = [] { GamepadReading(ReadGamepadDevice()); };

    // One 30 ms tick: the controller is read and its events handled, then
    // the state's timer fires.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Read();
            AdvanceClock(30);
            TickEnabledTimer();
            ++Ticks;
        }
    }
    void Press(PadButton b) {
        Pad.Button(b, true);
        Tick();
        Pad.Button(b, false);
        Tick();
    }

    // Turns with the right stick (the shoulder held for speed) until the
    // view faces the square.
    bool LookAt(int x, int z) {
        for (int tick = 0; tick < 400; ++tick) {
            float cx = 256.0f * x + 128, cz = 256.0f * z + 128;
            float heading =
                static_cast<float>(BearingAngle(Player.EyeZ - cz, cx - Player.EyeX) + 8192);
            float d = std::hypot(Player.EyeX - cx, Player.EyeZ - cz);
            float pitch = static_cast<float>(
                BearingAngle(static_cast<float>(StackTop(x, z)) - Player.EyeY, d));
            pitch = std::clamp(Wrap(pitch), -8000.0f, 8000.0f);
            float turn = Wrap(heading - Player.Heading), look = pitch - Player.Pitch;
            if (std::fabs(turn) < 150 && std::fabs(look) < 150) {
                Pad.Sticks(0, 0, 0, 0);
                Pad.Button(B::LeftShoulder, false);
                Tick();
                return true;
            }
            // 500 units a tick at full deflection with the shoulder held.
            int16_t rx, ry;
            StickFor(turn / 500, -look / 500, rx, ry);
            Pad.Button(B::LeftShoulder, true);
            Pad.Sticks(0, 0, rx, ry);
            Tick();
        }
        return false;
    }

    // Steers the pointer with the left stick onto frame pixel (px, py).
    bool PointAt(int px, int py) {
        for (int tick = 0; tick < 400; ++tick) {
            float ex = px - Input.PointerX, ey = py - Input.PointerY;
            if (ex == 0 && ey == 0) {
                Pad.Sticks(0, 0);
                Tick();
                if (Input.PointerX == px && Input.PointerY == py)
                    return true;
                continue;
            }
            // Never more than the distance left, at the slowest speed the
            // stick may have: no overshoot.
            int16_t lx, ly;
            const float slowest = Gamepad.PointerSpeed * 0.5f * FrameBuffers[0].Width / 320;
            StickFor(ex / slowest / 2, ey / slowest / 2, lx, ly);
            Pad.Sticks(lx, ly);
            Tick();
        }
        return false;
    }

    // Where the square can be clicked on the last frame: its ground, or a
    // block or robot on it; the middle of what shows of it.
    static bool FindSquare(int sx, int sz, int& px, int& py, int stride = 2) {
        long sumX = 0, sumY = 0, count = 0;
        std::vector<std::pair<int, int>> hits;
        for (int y = 0; y < FrameBuffers[0].Height; y += stride) {
            for (int x = 0; x < FrameBuffers[0].Width; x += stride) {
                if (IsSquare(x, y, sx, sz)) {
                    hits.push_back({x, y});
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        }
        if (count == 0)
            return stride > 1 && FindSquare(sx, sz, px, py, 1); // a far square may be tiny
        // The hit nearest the middle of them all (a square seen past a
        // block may show in two pieces).
        float mx = float(sumX) / count, my = float(sumY) / count;
        auto best = hits.front();
        for (auto h : hits)
            if (std::hypot(h.first - mx, h.second - my) <
                std::hypot(best.first - mx, best.second - my))
                best = h;
        px = best.first;
        py = best.second;
        return true;
    }

    bool Select(int x, int z) {
        if (!LookAt(x, z)) {
            ADD_FAILURE() << "cannot turn to " << x << "," << z << ": heading " << Player.Heading
                          << " pitch " << Player.Pitch;
            return false;
        }
        int px, py;
        if (!FindSquare(x, z, px, py)) {
            ADD_FAILURE() << "square " << x << "," << z << " not in view";
            return false;
        }
        if (!PointAt(px, py)) {
            ADD_FAILURE() << "pointer stays at " << Input.PointerX << "," << Input.PointerY
                          << " short of " << px << "," << py;
            return false;
        }
        if (Input.SelectedSquare.X != x || Input.SelectedSquare.Z != z)
            Press(B::A);
        return Input.SelectedSquare.X == x && Input.SelectedSquare.Z == z;
    }

    // On the code entry: the d-pad walks to button b, A presses it.
    void EntryPress(int b) {
        for (int guard = 0; guard < 20; ++guard) {
            int nearest = 0;
            for (int i = 1; i <= OkButton; ++i)
                if (std::abs(EntryButtonOnFrame(i).X - Input.PointerX) <
                    std::abs(EntryButtonOnFrame(nearest).X - Input.PointerX))
                    nearest = i;
            bool on = std::abs(EntryButtonOnFrame(nearest).X - Input.PointerX) <= 2;
            if (on && nearest == b)
                break;
            Press(on && nearest > b ? B::DpadLeft : B::DpadRight);
        }
        Press(B::A);
    }

  private:
    static bool IsSquare(int x, int y, int sx, int sz) {
        int32_t id = -1, face = -1;
        PickPolygon(x, y, id, face, WorldScene);
        if (id == TerrainPickId && face >= 0) {
            int fx = 0, fz = 0;
            FaceToSquare(face, fx, fz);
            return fx == sx && fz == sz;
        }
        return id == BlockPickId(sx, sz) || id == RobotPickBase + 31 * sz + sx;
    }

    VirtualPad& Pad;
};

// The steps of the win: a square and the buttons pressed on it (X absorb,
// d-pad up a block, d-pad right a robot, Y transfer), as the keyboard's win
// takes them.
struct Step {
    int X, Z;
    std::vector<PadButton> Buttons;
};
const std::vector<Step> Win = {
    {3, 10, {B::DpadUp, B::DpadUp, B::DpadUp, B::DpadRight, B::Y}},
    {1, 10, {B::X}},
    {3, 12, {B::X}},
    {3, 14, {B::X}},
    {1, 14, {B::X}},
    {3, 6, {B::X}},
    {8, 16, {B::X}},
    {1, 18, {B::X}},
    {3, 6, {B::DpadUp, B::DpadUp, B::DpadUp, B::DpadRight, B::Y}},
    {3, 10, {B::X}},
    {3, 10, {B::X}},
    {3, 10, {B::X}},
    {3, 10, {B::X}},
    {11, 4, {B::X}},
    {12, 2, {B::X}},
    {11, 20, {B::X}},
    {12, 20, {B::X}},
    {0, 25, {B::X}},
    {14, 22, {B::X}},
    {5, 26, {B::X}},
    {0, 27, {B::X}},
    {1, 6, {B::DpadUp, B::DpadUp, B::DpadUp, B::DpadUp, B::DpadUp, B::DpadUp, B::DpadRight, B::Y}},
    {3, 6, {B::X}},
    {0, 2, {B::X}},
    {0, 2, {B::DpadRight, B::Y}},
};

// From the title, landscape 0 with the controller alone: the code entry
// (landscape 0 needs no code), the preview, play by the steps of Win, and
// from the pedestal hyperspace, which clears the landscape.
void WinLandscapeZero(PadPlayer& player) {
    ASSERT_EQ(Current(), ScreenState::Title);
    player.Press(B::A);
    ASSERT_EQ(Current(), ScreenState::CodeEntry);
    player.Press(B::Start);
    ASSERT_EQ(Current(), ScreenState::LevelPreview);
    player.Tick(5);
    player.Press(B::A);
    ASSERT_EQ(Current(), ScreenState::Playing);
    player.Tick(2);
    for (const Step& step : Win) {
        SCOPED_TRACE(std::to_string(step.X) + "," + std::to_string(step.Z));
        ASSERT_TRUE(player.Select(step.X, step.Z)) << "energy " << Player.Energy;
        for (PadButton b : step.Buttons)
            player.Press(b);
        player.Tick(3);
        ASSERT_EQ(Current(), ScreenState::Playing);
    }
    player.Press(B::RightShoulder);
    player.Tick(100);
    ASSERT_EQ(Current(), ScreenState::LevelCleared);
}

struct GamepadPlayTest : ::testing::Test {
    std::optional<DataFolderCopy> Data;
    fs::path Run;
    std::vector<uint64_t> Frames;
    HeadlessHost* Host = nullptr;

    void SetUp() override {
        if (!ForgedDataPresent())
            GTEST_SKIP() << "no data folder";
        Data.emplace();
        Run = Data->Path();
        // The player's saved choice of Easy, as the keyboard's win plays it.
        std::ofstream("Vantor.Ini") << "[Config]\nMode=1\n";
    }
    void TearDown() override {
        StopRecording();
        StopGamepadDevice();
        StartClean();
        Data.reset();
    }
    // record: a recording to write; replay: one to play instead.
    void StartGame(const std::string& record, const std::string& replay) {
        Host = &StartClean();
        std::string error;
        if (!record.empty()) {
            ASSERT_TRUE(StartRecording(record, error)) << error;
        }
        if (!replay.empty()) {
            ASSERT_TRUE(StartReplay(replay, error)) << error;
        }
        SetClockStep(0);
        Frames.clear();
        Host->FrameShown = [this] {
            Frames.push_back(Fnv1a(Host->LastPixels.data(), Host->LastPixels.size()));
        };
        RunStartup();
        OnFirstShow();
    }
};
} // namespace

TEST_F(GamepadPlayTest, LandscapeZeroIsWonAndTheNextEnteredByItsCodeWithAControllerAlone) {
    const std::string recording = (Run / "pad.rec").string();
    StartGame(recording, "");
    ASSERT_TRUE(StartGamepadDevice(""));
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    PadPlayer player(pad);
    player.Tick(3);

    ASSERT_NO_FATAL_FAILURE(WinLandscapeZero(player));
    const int32_t earned = Settings.SelectedLevel;
    EXPECT_GT(earned, 0);

    // The next landscape by its code: the entry offers the code already;
    // it is typed again anyway, digit by digit, with the d-pad and A.
    player.Press(B::A);
    ASSERT_EQ(Current(), ScreenState::CodeEntry);
    player.Press(B::DpadUp); // OK: a landscape beyond the highest asks for its code
    player.Tick(20);
    ASSERT_EQ(CodeEntry.LabelTarget, CodeStage);
    for (int i = 0; i < 9; ++i)
        player.Press(B::DpadDown);
    ASSERT_EQ(CodeEntry.EntryNumber, 0);
    const std::string code = std::to_string(LevelCode(earned));
    for (char c : code)
        player.EntryPress(c - '0');
    EXPECT_EQ(CodeEntry.EntryNumber, LevelCode(earned));
    player.Press(B::Start);
    EXPECT_EQ(Current(), ScreenState::LevelPreview);
    EXPECT_EQ(Land.CurrentLevel, earned);
    pad.Unplug();
    player.Tick();
    StopRecording();
    std::printf("gamepad win: %d ticks, %zu frames\n", player.Ticks, Frames.size());

    // The recording replays the same frames without the controller.
    std::vector<uint64_t> played = Frames;
    StopGamepadDevice();
    StartGame("", recording);
    while (ReplayStep()) {
    }
    EXPECT_EQ(ReplayFailure(), "");
    EXPECT_EQ(Frames.size(), played.size());
    EXPECT_TRUE(Frames == played);
    EXPECT_EQ(Current(), ScreenState::LevelPreview);
    EXPECT_EQ(Land.CurrentLevel, earned);
}

TEST_F(GamepadPlayTest, AVirtualStickMovesThePointerByFramePixelsPerTickAtEverySize) {
    StartGame("", "");
    ASSERT_TRUE(StartGamepadDevice(""));
    VirtualPad pad;
    PadPlayer player(pad);
    struct Case {
        MenuId resolution;
        int width, height, step; // pixels a tick, up to speed, pushed all the way
    } cases[] = {{MenuId::Res320, 320, 240, 8}, {MenuId::Res1280, 1280, 1024, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PostEvent(InputEvent::Command(c.resolution));
        Host->Width = c.width; // the picture fills the client
        Host->Height = c.height;
        PostEvent(InputEvent::Move(0, 0, c.height / 2));
        pad.Sticks(0, 0);
        player.Tick();
        pad.Sticks(32767, 0);
        player.Tick(9); // up to speed
        int before = Input.PointerX;
        player.Tick();
        EXPECT_EQ(Input.PointerX - before, c.step);
        EXPECT_EQ(Input.PointerY, c.height / 2);
    }
}

TEST_F(GamepadPlayTest, UnpluggedInTheMiddleOfATurnTheViewStops) {
    StartGame("", "");
    ASSERT_TRUE(StartGamepadDevice(""));
    VirtualPad pad, spare("Spare pad");
    PadPlayer player(pad);
    player.Tick();          // plugged in
    player.Press(B::A);     // the code entry
    player.Press(B::Start); // landscape 0's preview
    player.Press(B::A);
    ASSERT_EQ(Current(), ScreenState::Playing);
    const float still = Player.Heading;
    pad.Sticks(0, 0, 32767, 0);
    player.Tick(3);
    ASSERT_TRUE(Input.RightDragging);
    EXPECT_GT(Player.Heading, still);
    pad.Unplug();
    player.Tick();
    EXPECT_FALSE(Input.RightDragging);
    const float stopped = Player.Heading;
    player.Tick(5);
    EXPECT_EQ(Player.Heading, stopped); // no stuck turn
    // The other controller plays once used, from a clean start.
    spare.Sticks(0, 0, -32767, 0);
    player.Tick(2);
    EXPECT_TRUE(Input.RightDragging);
    EXPECT_LT(Player.Heading, stopped);
}

TEST_F(GamepadPlayTest, EveryBlowOfTheGameReachesTheControllersMotors) {
    StartGame("", "");
    ASSERT_TRUE(StartGamepadDevice(""));
    VirtualPad pad;
    PadPlayer player(pad);
    auto felt = [&pad](const RumbleRequest& r) {
        for (const VirtualPad::Felt& f : pad.Rumbles)
            if (!f.Triggers && f.First == r.Low && f.Second == r.High)
                return true;
        return false;
    };
    player.Tick();
    player.Press(B::A);
    player.Press(B::Start);
    player.Press(B::A);
    ASSERT_EQ(Current(), ScreenState::Playing);
    EXPECT_TRUE(pad.Rumbles.empty()); // nothing has hit the player yet

    // A block: a short one.
    ASSERT_TRUE(player.Select(3, 10));
    player.Press(B::DpadUp);
    player.Tick(3);
    EXPECT_TRUE(felt(Rumbles::Action));
    EXPECT_FALSE(felt(Rumbles::Drain));

    // Up on a tower the Ostrel sees: its drain hums.
    for (PadButton b : {B::DpadUp, B::DpadUp, B::DpadRight, B::Y})
        player.Press(b);
    for (int i = 0; i < 4000 && !felt(Rumbles::Drain); ++i)
        player.Tick();
    EXPECT_TRUE(felt(Rumbles::Drain));
    ASSERT_EQ(Current(), ScreenState::Playing);
    ASSERT_LT(Player.Energy, 3);

    // A hyperspace the energy cannot pay for: it rises, and the game ends.
    pad.Rumbles.clear();
    player.Press(B::RightShoulder);
    std::vector<uint16_t> rise;
    for (const VirtualPad::Felt& f : pad.Rumbles) {
        if (f.First == Rumbles::GameOver.Low && f.Second == Rumbles::GameOver.High)
            break;
        if (!f.Triggers && f.First != 0)
            rise.push_back(f.First);
    }
    ASSERT_GT(rise.size(), 20u);
    EXPECT_GT(*std::max_element(rise.begin(), rise.end()), 3 * rise.front());
    EXPECT_TRUE(felt(Rumbles::GameOver));
    player.Tick(200);
    EXPECT_EQ(Current(), ScreenState::GameOver);

    // Rumble turned off in the dialog: the motors stop and stay still.
    // (SDL may have stopped the long one by itself already, on the real
    // clock: the device is asked to stop either way.)
    pad.Rumbles.clear();
    GamepadSettings still = Gamepad;
    still.Rumble = false;
    UseGamepadSettings(still);
    player.Tick();
    EXPECT_TRUE(GamepadDeviceState().LastRumble.Stop());
    for (const VirtualPad::Felt& f : pad.Rumbles)
        EXPECT_EQ(f.First, 0);
    pad.Rumbles.clear();
    player.Press(B::A); // the title
    player.Press(B::A);
    player.Press(B::Start);
    player.Press(B::A);
    ASSERT_TRUE(player.Select(3, 10));
    player.Press(B::X);
    player.Tick(3);
    for (const VirtualPad::Felt& f : pad.Rumbles)
        EXPECT_EQ(f.First, 0);
}

namespace {
// Hashes every frame the window shows and hands everything on to it.
class FrameTap : public Host {
  public:
    FrameTap(Host& window, std::vector<uint64_t>& frames) : Window(window), Frames(frames) {}
    int ClientWidth() const override { return Window.ClientWidth(); }
    int ClientHeight() const override { return Window.ClientHeight(); }
    void FillClientBlack() override { Window.FillClientBlack(); }
    void ShowFrame(const FrameImage& f, int x, int y) override {
        Tap(f);
        Window.ShowFrame(f, x, y);
    }
    void ShowFrameStretched(const FrameImage& f, int sl, int st, int sr, int sb, int dl, int dt,
                            int dr, int db) override {
        Tap(f);
        Window.ShowFrameStretched(f, sl, st, sr, sb, dl, dt, dr, db);
    }
    void ShowMessage(const std::string& text) override { Window.ShowMessage(text); }
    [[noreturn]] void EndProgram(int code) override {
        Window.EndProgram(code);
        std::abort(); // never reached: the window's end does not return
    }
    // The sequences' time passes as the headless host lets it: 10 ms a
    // frame on the virtual clock; and as there, the door steps a sequence
    // whole before the event that started it returns (no ScheduleSequenceStep).
    void AfterSequenceFrame() override {
        AdvanceClock(10);
        Window.AfterSequenceFrame();
    }
    void StateTimersChanged() override { Window.StateTimersChanged(); }
    void MenuChanged() override { Window.MenuChanged(); }
    WindowBounds GetWindowBounds() const override { return Window.GetWindowBounds(); }
    void SetWindowBounds(const WindowBounds& b) override { Window.SetWindowBounds(b); }
    void OpenDocument(const std::string& path) override { Window.OpenDocument(path); }
    void ShowAboutDialog() override { Window.ShowAboutDialog(); }
    void ShowKeyDialog() override { Window.ShowKeyDialog(); }
    void SetFullScreen(bool on) override { Window.SetFullScreen(on); }
    void SetClientSize(int w, int h) override { Window.SetClientSize(w, h); }
    void ShowGamepadDialog() override { Window.ShowGamepadDialog(); }

  private:
    void Tap(const FrameImage& f) {
        Frames.push_back(Fnv1a(f.Pixels, static_cast<size_t>(f.Width) * f.Height));
    }
    Host& Window;
    std::vector<uint64_t>& Frames;
};

QMenu* OpenMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}
} // namespace

// No settings file: the difficulty is chosen in the window's menus with the
// controller, landscape 0 is won with it, and the recording of it all
// replays without a window to the same frames.
TEST_F(GamepadPlayTest, AWholeGameFromTheTitleThroughTheMenusToAWinWithAControllerAlone) {
    fs::remove("Vantor.Ini");
    TestApplication();
    const std::string recording = (Run / "window.rec").string();
    StartClean();
    std::string error;
    ASSERT_TRUE(StartRecording(recording, error)) << error;
    UseVirtualClock(5000, 0);
    std::vector<uint64_t> shown;
    auto form = std::make_unique<TScreenForm>(Unattended);
    ::Host& window = TheHost();
    FrameTap tap(window, shown);
    SetHost(&tap);
    struct GiveBack { // should the game stop half way, the window gets its host back
        ::Host& Tap;
        ::Host& To;
        ~GiveBack() {
            if (HostInstalled() && &TheHost() == &Tap)
                SetHost(&To);
        }
    } giveBack{tap, window};
    form->resize(640, 520);
    form->show();
    form->activateWindow();
    QCoreApplication::processEvents();
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    PadPlayer player(pad);
    // The window's loop runs between two readings, as it does for real.
    player.Read = [&form] {
        QCoreApplication::processEvents();
        form->PollGamepad();
    };
    player.Tick(3);
    ASSERT_EQ(Current(), ScreenState::Title);
    ASSERT_EQ(Settings.Difficulty, 2);

    // Settings > Difficulty > Easy, looking at what the menus light.
    auto walk = [&](MenuId id, PadButton step) {
        for (int i = 0; i < 30 && OpenMenu() && OpenMenu()->activeAction() != form->MenuAction(id);
             ++i)
            player.Press(step);
        return OpenMenu() && OpenMenu()->activeAction() == form->MenuAction(id);
    };
    player.Press(B::Guide);
    ASSERT_TRUE(OpenMenu());
    player.Press(B::DpadRight);
    ASSERT_EQ(form->menuBar()->activeAction(), form->MenuAction(MenuId::Settings));
    ASSERT_TRUE(walk(MenuId::DifficultyMenu, B::DpadDown));
    player.Press(B::DpadRight);
    ASSERT_TRUE(walk(MenuId::DiffEasy, B::DpadDown));
    player.Press(B::A);
    EXPECT_EQ(Settings.Difficulty, 1);
    EXPECT_EQ(OpenMenu(), nullptr);

    ASSERT_NO_FATAL_FAILURE(WinLandscapeZero(player));
    const int32_t earned = Settings.SelectedLevel;
    EXPECT_GT(earned, 0);
    EXPECT_EQ(Settings.Difficulty, 1);
    StopRecording();
    SetHost(&window);
    form.reset();

    // The recording replays without a window to the same frames.
    StopGamepadDevice();
    StartGame("", recording);
    // The window's client size, as the recording has it.
    FollowClientSize([this](int w, int h) {
        Host->Width = w;
        Host->Height = h;
    });
    while (ReplayStep()) {
    }
    FollowClientSize(nullptr);
    EXPECT_EQ(ReplayFailure(), "");
    EXPECT_EQ(Settings.Difficulty, 1);
    EXPECT_EQ(Current(), ScreenState::LevelCleared);
    EXPECT_EQ(Settings.SelectedLevel, earned);
    ASSERT_GT(shown.size(), 1000u);
    EXPECT_EQ(Frames.size(), shown.size());
    EXPECT_TRUE(Frames == shown);
}
