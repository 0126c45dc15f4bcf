#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/clock.h"
#include "screens/code_entry.h"
#include "shell/gamepad.h"
#include "shell/gamepad_input.h"
#include "shell/ini_file.h"
#include "shell/input_rules.h"
#include "shell/picture_place.h"
#include "shell/recording.h"
#include "shell/shell_fixture.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "world/game_frame.h"
#include "world/player_eye.h"

namespace {
using B = PadButton;

PadState Pad(std::initializer_list<PadButton> held = {}, int16_t lx = 0, int16_t ly = 0,
             int16_t rx = 0, int16_t ry = 0) {
    PadState s;
    s.Connected = true;
    for (PadButton b : held)
        s.Buttons[static_cast<size_t>(b)] = true;
    s.LeftX = lx;
    s.LeftY = ly;
    s.RightX = rx;
    s.RightY = ry;
    return s;
}

ScreenState Current() {
    return static_cast<ScreenState>(CurrentStateIndex());
}

// A button pressed in one reading and let go in the next.
void Tap(PadButton b) {
    GamepadReading(Pad({b}));
    GamepadReading(Pad());
}

constexpr int16_t Full = 32767;

class GamepadTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetGamepadInput();
    }
    // The picture exactly fills the client, so client and frame pixels agree.
    void Size(int w, int h) {
        SetRenderResolution(w, h, StatePalette());
        Host->Width = w;
        Host->Height = h;
    }
};
} // namespace

TEST(GamepadNames, AreSdlsAndReadBackWhateverTheCase) {
    for (int i = 0; i < PadButtonCount; ++i) {
        PadButton b = static_cast<PadButton>(i);
        std::string name = PadButtonName(b);
        PadButton back;
        ASSERT_TRUE(PadButtonByName(name, back)) << name;
        EXPECT_EQ(back, b);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ASSERT_TRUE(PadButtonByName(name, back)) << name;
        EXPECT_EQ(back, b);
    }
    EXPECT_STREQ(PadButtonName(B::DpadUp), "dpup");
    EXPECT_STREQ(PadButtonName(B::RightTrigger), "righttrigger");
    PadButton none;
    for (const char* bad : {"", "aa", "dpu", "dpupx", "button1"})
        EXPECT_FALSE(PadButtonByName(bad, none)) << bad;
}

TEST(GamepadSticks, HaveADeadZoneAndReachFullDeflection) {
    struct Case {
        int16_t x, y;
        int dead;
        float wantX, wantY;
    } cases[] = {
        {0, 0, 20, 0, 0},
        {6000, 0, 20, 0, 0},                // inside the dead zone
        {-5000, 3000, 20, 0, 0},            // inside it, diagonally
        {Full, 0, 20, 1, 0},                // full right
        {-32768, 0, 20, -1, 0},             // full left, the axis's one extra step
        {0, Full, 0, 0, 1},                 // no dead zone at all
        {16384, 0, 0, 0.5f, 0},             // half, with none
        {19660, 0, 20, 0.5f, 0},            // 60 % past a 20 % dead zone is half way
        {Full, Full, 20, 0.7071f, 0.7071f}, // a corner is no faster than an edge
    };
    for (const Case& c : cases) {
        StickDeflection d = Deflect(c.x, c.y, c.dead);
        EXPECT_NEAR(d.X, c.wantX, 0.002) << c.x << "," << c.y;
        EXPECT_NEAR(d.Y, c.wantY, 0.002) << c.x << "," << c.y;
    }
}

TEST_F(GamepadTest, TheLeftStickMovesThePointerByFramePixelsPerTick) {
    // Half speed at first, full after eight readings, scaled to the frame's
    // width so the pointer crosses any picture in the same time.
    struct Case {
        int w, h;
        float fullStep; // pixels per tick at full deflection once up to speed
    } cases[] = {{320, 240, 8}, {1280, 1024, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        Size(c.w, c.h);
        ResetGamepadInput();
        EnterPlaying();
        PostEvent(InputEvent::Move(0, 10, 20)); // where the mouse left it
        GamepadReading(Pad());
        float expected = 10.5f;
        for (int tick = 0; tick < 12; ++tick) {
            GamepadReading(Pad({}, Full, 0));
            expected += c.fullStep * (0.5f + 0.5f * std::min(1.0f, tick / 8.0f));
            EXPECT_EQ(Input.PointerX, static_cast<int>(expected)) << tick;
            EXPECT_EQ(Input.PointerY, 20);
        }
        // Up to speed, one tick is the full step.
        int before = Input.PointerX;
        GamepadReading(Pad({}, Full, 0));
        EXPECT_EQ(Input.PointerX - before, static_cast<int>(c.fullStep));
        // The edge stops it.
        for (int tick = 0; tick < 200; ++tick)
            GamepadReading(Pad({}, Full, Full));
        EXPECT_EQ(Input.PointerX, c.w - 1);
        EXPECT_EQ(Input.PointerY, c.h - 1);
    }
}

TEST_F(GamepadTest, ThePointerLandsOnItsPixelInAStretchedOrCentredPicture) {
    struct Case {
        bool stretched;
        int clientW, clientH;
    } cases[] = {{true, 640, 480}, {true, 1000, 700}, {false, 500, 400}, {true, 200, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientW);
        ResetGamepadInput();
        SetMenuChecked(MenuId::Stretch, c.stretched);
        Host->Width = c.clientW;
        Host->Height = c.clientH;
        EnterPlaying();
        PostEvent(InputEvent::Move(0, 0, 0));
        GamepadReading(Pad());
        for (int tick = 0; tick < 30; ++tick) {
            GamepadReading(Pad({}, 20000, 9000));
            float x = 0, y = 0;
            ASSERT_TRUE(GamepadPointer(x, y));
            // The marker is drawn over the pixel the game now points at.
            PictureRect r = CurrentPicturePlace(c.clientW, c.clientH);
            int frameX = static_cast<int>((x - r.Left) * 320 / r.Width);
            int frameY = static_cast<int>((y - r.Top) * 240 / r.Height);
            if (r.Width >= 320) { // a client smaller than the frame cannot show every pixel
                EXPECT_EQ(frameX, Input.PointerX) << tick;
                EXPECT_EQ(frameY, Input.PointerY) << tick;
            }
        }
        EXPECT_GT(Input.PointerX, 100);
    }
}

TEST_F(GamepadTest, TheDeadZoneAndTheSpeedComeFromTheSettings) {
    Size(320, 240);
    EnterPlaying();
    PostEvent(InputEvent::Move(0, 100, 100));
    GamepadReading(Pad());
    GamepadReading(Pad({}, 8000, 0)); // inside the usual 20 %
    EXPECT_EQ(Input.PointerX, 100);
    GamepadSettings looser = Gamepad;
    looser.DeadZone = 10;
    looser.PointerSpeed = 20;
    UseGamepadSettings(looser);
    for (int tick = 0; tick < 9; ++tick)
        GamepadReading(Pad({}, Full, 0));
    int before = Input.PointerX;
    GamepadReading(Pad({}, Full, 0));
    EXPECT_EQ(Input.PointerX - before, 20);
}

TEST_F(GamepadTest, ButtonAClicksWhereThePointerIs) {
    Size(320, 240);
    // Two squares side by side on the screen: the left half and the right.
    ScreenPolygon left, right;
    left.Screen0 = {0, 0};
    left.Screen1 = {160, 0};
    left.Screen2 = {0, 9000};
    left.Id = TerrainPickId;
    left.FaceIndex = 2 * (31 * 5 + 4);
    left.Depth = 100;
    right = left;
    right.Screen0 = {160, -9000};
    right.Screen1 = {9000, -9000};
    right.Screen2 = {160, 9000};
    right.FaceIndex = 2 * (31 * 5 + 9);
    ChangeCell(4, 5).Flat = ChangeCell(9, 5).Flat = true;
    EnterPlaying();
    {
        OnePaint paint; // the two polygons as the landscape's render lists them
        Scene& world = paint.World();
        world.Polygons = {left, right};
        world.PolygonCapacity = 2;
        world.PolygonCount = 1;
    }
    PostEvent(InputEvent::Move(0, 20, 120));
    GamepadReading(Pad());
    Tap(B::A);
    EXPECT_EQ(Input.SelectedSquare.X, 4);
    EXPECT_EQ(Input.SelectedSquare.Z, 5);
    while (Input.PointerX < 200)
        GamepadReading(Pad({}, Full, 0));
    GamepadReading(Pad({B::A}));
    EXPECT_EQ(Input.SelectedSquare.X, 9); // pressed, not yet let go: the click is done
    EXPECT_FALSE(Mouse.LeftClickPending);
    GamepadReading(Pad());
    EXPECT_EQ(Input.SelectedSquare.X, 9);
    // The window grows: the click still lands on the pixel the pointer is on.
    SetMenuChecked(MenuId::Stretch, true);
    Host->Width = 640;
    Host->Height = 480;
    Tap(B::A);
    EXPECT_GE(Input.PointerX, 200);
    // The same square again, so let go; at the old coordinates it would
    // have been the left one.
    EXPECT_EQ(Input.SelectedSquare.X, -1);
    Host->Width = 320;
    Host->Height = 240;
    // A mouse that moves meanwhile takes the pointer; the stick goes on from there.
    PostEvent(InputEvent::Move(0, 30, 30));
    GamepadReading(Pad({}, 0, 0));
    Tap(B::A);
    EXPECT_EQ(Input.SelectedSquare.X, 4);
}

TEST_F(GamepadTest, EachDefaultButtonGivesItsAction) {
    struct Case {
        PadButton button;
        Action action;
    } cases[] = {
        {B::X, ActAbsorb},        {B::DpadUp, ActBlock},  {B::DpadLeft, ActTree},
        {B::DpadRight, ActRobot}, {B::Y, ActTeleport},    {B::RightShoulder, ActHyperSpace},
        {B::B, ActLookEnemy},     {B::DpadDown, ActTurn},
    };
    // The letter of each action decides, so a key dialog's choice is kept.
    for (auto keys : {std::array<char, 8>{'Q', 'B', 'T', 'R', 'A', 'H', 'L', 'U'},
                      std::array<char, 8>{'1', '2', '3', '4', '5', '6', '7', '8'}}) {
        SetActionKeys(keys);
        for (const Case& c : cases) {
            SCOPED_TRACE(PadButtonName(c.button));
            EnterPlaying();
            SelectSquare(SquareRef{3, 3});
            OfferEveryAction(true);
            Tap(c.button);
            for (int a = 0; a < ActionCount; ++a)
                EXPECT_EQ(Input.ActionRequest[a], a == c.action) << a;
        }
    }
    // A remapped button, and the old one no longer acts.
    GamepadSettings remapped = Gamepad;
    remapped.ActionButtons[ActAbsorb] = B::LeftTrigger;
    UseGamepadSettings(remapped);
    EnterPlaying();
    SelectSquare(SquareRef{3, 3});
    OfferEveryAction(true);
    Tap(B::X);
    EXPECT_FALSE(Input.ActionRequest[ActAbsorb]);
    Tap(B::LeftTrigger);
    EXPECT_TRUE(Input.ActionRequest[ActAbsorb]);
}

TEST_F(GamepadTest, StartPausesAndResumesAndGoesOnElsewhere) {
    EnterPlaying();
    Tap(B::Start);
    EXPECT_EQ(Current(), ScreenState::Paused);
    Tap(B::Start);
    EXPECT_EQ(Current(), ScreenState::Playing);
    // Off the game, Start is Enter: on the title it goes to the code entry.
    EnterTitle(false);
    Tap(B::Start);
    EXPECT_EQ(Current(), ScreenState::CodeEntry);
}

TEST_F(GamepadTest, BackLeavesEachScreenAsEscapeDoes) {
    struct Case {
        ScreenState from, to;
    } cases[] = {
        {ScreenState::Playing, ScreenState::CodeEntry},
        {ScreenState::Paused, ScreenState::Playing},
        {ScreenState::CodeEntry, ScreenState::Title},
        {ScreenState::LevelPreview, ScreenState::Title},
        {ScreenState::GameOver, ScreenState::Title},
        {ScreenState::LevelCleared, ScreenState::Title},
    };
    for (const Case& c : cases) {
        switch (c.from) {
        case ScreenState::Playing:
            EnterPlaying();
            break;
        case ScreenState::Paused:
            EnterPaused();
            break;
        case ScreenState::CodeEntry:
            EnterCodeEntry();
            break;
        case ScreenState::LevelPreview:
            EnterLevelPreview();
            break;
        case ScreenState::GameOver:
            EnterGameOver();
            break;
        default:
            EnterLevelCleared();
            break;
        }
        Tap(B::Back);
        EXPECT_EQ(Current(), c.to) << static_cast<int>(c.from);
    }
    // On the title Escape ends the game, and so does Back.
    EnterTitle(false);
    EXPECT_THROW(Tap(B::Back), ProgramEnded);
}

TEST_F(GamepadTest, TheRightStickTurnsAsTheRightButtonDragDoes) {
    struct Case {
        int16_t x, y;
        bool faster;
        float turn, pitch; // per 90 ms
    } cases[] = {
        {Full, 0, false, 750, 0},    // the drag at the window's right edge
        {0, -Full, false, 0, 750},   // stick up looks up
        {-19660, 0, false, -375, 0}, // half way past the dead zone
        {Full, 0, true, 1500, 0},    // the left shoulder doubles it, as Control does
        {4000, 4000, false, 0, 0},   // resting in the dead zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EnterPlaying();
        SetHeading(0);
        SetPitch(0);
        PadState pad = c.faster ? Pad({B::LeftShoulder}, 0, 0, c.x, c.y) : Pad({}, 0, 0, c.x, c.y);
        GamepadReading(pad);
        PlayingTickInput();
        // The client's pixels round the drag by under 1500 / 387 per 90 ms.
        EXPECT_NEAR(Player.Heading, c.turn, 8);
        EXPECT_NEAR(Player.Pitch, c.pitch, 8);
        // The pointer stays where the left stick put it.
        float x = 0, y = 0;
        ASSERT_TRUE(GamepadPointer(x, y));
        GamepadReading(Pad());
        EXPECT_FALSE(Input.RightDragging);
    }
}

TEST_F(GamepadTest, UnpluggingLetsGoOfEverythingHeld) {
    EnterPlaying();
    GamepadReading(Pad({}, 0, 0, Full, 0));
    ASSERT_TRUE(Input.RightDragging);
    PadState gone; // Connected false: the controller went away with the stick held
    GamepadReading(gone);
    EXPECT_FALSE(Input.RightDragging);
    SetHeading(0);
    PlayingTickInput();
    EXPECT_EQ(Player.Heading, 0); // no stuck turn
    // Plugged again with the stick still over: it turns again, and only then.
    GamepadReading(Pad({}, 0, 0, Full, 0));
    EXPECT_TRUE(Input.RightDragging);
    GamepadReading(Pad());

    // A held A: the button goes up.
    PadView v = CurrentPadView();
    PadTranslator t;
    t.Step(Pad(), v, Gamepad);
    ASSERT_EQ(t.Step(Pad({B::A}), v, Gamepad).size(), 1u);
    std::vector<PadEvent> out = t.Step(gone, v, Gamepad);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Type, PadEvent::Kind::ButtonUp);
    EXPECT_EQ(out[0].Button, 0);
    EXPECT_TRUE(t.Step(gone, v, Gamepad).empty());
}

TEST_F(GamepadTest, NoControllerSendsNothing) {
    // The same recording with readings of no controller and without any.
    EnterPlaying();
    for (int readings : {0, 5}) {
        std::string file = (Dir / ("quiet" + std::to_string(readings))).string(), error;
        UseVirtualClock(1000, 30);
        ASSERT_TRUE(StartRecording(file, error)) << error;
        for (int i = 0; i < readings; ++i) {
            GamepadReading(PadState{});
            PostEvent(InputEvent::Tick(ScreenState::Playing));
        }
        if (readings == 0) {
            for (int i = 0; i < 5; ++i)
                PostEvent(InputEvent::Tick(ScreenState::Playing));
        }
        StopRecording();
    }
    EXPECT_EQ(ReadFile("quiet0"), ReadFile("quiet5"));
    EXPECT_NE(ReadFile("quiet0").find("t 0"), std::string::npos);
}

TEST(GamepadCodeEntry, TheDpadWalksTheButtonsAndTypes) {
    PadView v;
    v.State = static_cast<int>(ScreenState::CodeEntry);
    v.FrameWidth = v.ClientWidth = v.Picture.Width = 320;
    v.FrameHeight = v.ClientHeight = v.Picture.Height = 240;
    v.PointerX = 5;
    v.PointerY = 5;
    for (int b = 0; b < 12; ++b)
        v.EntryButtons.push_back({20 + 25 * b, 180});
    GamepadSettings s;
    PadTranslator t;
    auto press = [&](PadButton b) {
        std::vector<PadEvent> out = t.Step(Pad({b}), v, s);
        t.Settle(v.PointerX, v.PointerY, 320, 240);
        t.Step(Pad(), v, s);
        return out;
    };
    t.Step(Pad(), v, s);
    t.Settle(5, 5, 320, 240);
    // From off the row, right goes to the first button, then one by one.
    for (int want : {0, 1, 2}) {
        std::vector<PadEvent> out = press(B::DpadRight);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].Type, PadEvent::Kind::PointerMove);
        EXPECT_EQ(out[0].X, 20 + 25 * want);
        EXPECT_EQ(out[0].Y, 180);
        v.PointerX = out[0].X;
        v.PointerY = out[0].Y;
        t.Settle(v.PointerX, v.PointerY, 320, 240);
    }
    std::vector<PadEvent> back = press(B::DpadLeft);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].X, 45);
    // A on the button the d-pad chose types it rather than clicking.
    std::vector<PadEvent> typed = press(B::A);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].Type, PadEvent::Kind::Character);
    EXPECT_EQ(typed[0].Character, '1');
    // Up is OK (Enter) and down DEL (Backspace); the ends of the row hold.
    struct Case {
        PadButton button;
        char character;
    } keys[] = {{B::DpadUp, 13}, {B::DpadDown, 8}, {B::Start, 13}, {B::Back, 27}};
    for (const Case& c : keys) {
        std::vector<PadEvent> out = press(c.button);
        ASSERT_EQ(out.size(), 1u) << PadButtonName(c.button);
        EXPECT_EQ(out[0].Type, PadEvent::Kind::Character);
        EXPECT_EQ(out[0].Character, c.character);
    }
    for (int i = 0; i < 3; ++i)
        back = press(B::DpadLeft);
    EXPECT_EQ(back[0].X, 20);
    // Off the row's end there is nothing further: it stays on the last.
    v.PointerX = 310;
    t.Step(Pad(), v, s);
    t.Settle(310, 5, 320, 240);
    back = press(B::DpadRight);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].X, 20 + 25 * 11);
    // Once the stick moves the pointer, A is a click again.
    t.Step(Pad({}, Full, 0), v, s);
    std::vector<PadEvent> click = press(B::A);
    ASSERT_FALSE(click.empty());
    EXPECT_EQ(click.back().Type, PadEvent::Kind::ButtonDown);
}

TEST_F(GamepadTest, TheCodeEntryButtonsAreWhereTheyArePicked) {
    // The screen's camera, as the renderer sets it.
    SetCamera(0, 0, 0, 0, 0, 0, OnePaint().World());
    Point2 first = EntryButtonOnFrame(0), ok = EntryButtonOnFrame(OkButton);
    EXPECT_LT(first.X, ok.X);
    EXPECT_EQ(first.Y, ok.Y);
    EXPECT_GT(first.Y, 120); // the row stands below the middle of the picture
    EXPECT_NEAR(first.X + ok.X, 320, 2);
}

TEST_F(GamepadTest, TheButtonsAndSticksSettingsGoThroughTheFile) {
    // Defaults are written at the first save.
    SaveSettings();
    IniFile saved = OpenIniFile((Dir / "Vantor.Ini").string());
    const char* defaults[][2] = {
        {"GamepadAbsorb", "x"},    {"GamepadBlock", "dpup"},
        {"GamepadTree", "dpleft"}, {"GamepadRobot", "dpright"},
        {"GamepadTeleport", "y"},  {"GamepadHyperSpace", "rightshoulder"},
        {"GamepadLookNME", "b"},   {"GamepadTurn", "dpdown"},
        {"GamepadDeadZone", "20"}, {"GamepadPointerSpeed", "8"},
        {"GamepadRumble", "yes"},
    };
    for (auto& d : defaults)
        EXPECT_EQ(ReadIniString(saved, "Linux", d[0], "<missing>"), d[1]) << d[0];
    EXPECT_EQ(ReadIniString(saved, "Config", "GamepadAbsorb", "<missing>"), "<missing>");

    // A remap comes back as it was saved.
    GamepadSettings remap = Gamepad;
    remap.ActionButtons[ActAbsorb] = B::RightTrigger;
    remap.ActionButtons[ActTurn] = B::Paddle2;
    remap.DeadZone = 35;
    remap.PointerSpeed = 13;
    remap.Rumble = false;
    UseGamepadSettings(remap);
    SaveSettings();
    UseGamepadSettings({});
    LoadSettings();
    EXPECT_EQ(Gamepad.ActionButtons[ActAbsorb], B::RightTrigger);
    EXPECT_EQ(Gamepad.ActionButtons[ActTurn], B::Paddle2);
    EXPECT_EQ(Gamepad.ActionButtons[ActBlock], B::DpadUp);
    EXPECT_EQ(Gamepad.DeadZone, 35);
    EXPECT_EQ(Gamepad.PointerSpeed, 13);
    EXPECT_FALSE(Gamepad.Rumble);

    // A bad value is that one entry's default.
    struct Case {
        const char* line;
        PadButton absorb;
        int dead, speed;
        bool rumble = true;
    } cases[] = {
        {"GamepadAbsorb=Y", B::Y, 20, 8},         {"GamepadAbsorb=nonsense", B::X, 20, 8},
        {"GamepadAbsorb=a", B::X, 20, 8},     // kept for clicking
        {"GamepadAbsorb=start", B::X, 20, 8}, // kept for pause
        {"GamepadAbsorb=", B::X, 20, 8},          {"GamepadDeadZone=91", B::X, 20, 8},
        {"GamepadDeadZone=-1", B::X, 20, 8},      {"GamepadDeadZone=0", B::X, 0, 8},
        {"GamepadDeadZone=lots", B::X, 20, 8},    {"GamepadPointerSpeed=0", B::X, 20, 8},
        {"GamepadPointerSpeed=40", B::X, 20, 40}, {"GamepadPointerSpeed=99999999999", B::X, 20, 8},
        {"GamepadRumble=no", B::X, 20, 8, false}, {"GamepadRumble=No", B::X, 20, 8, false},
        {"GamepadRumble=yes", B::X, 20, 8, true}, {"GamepadRumble=off", B::X, 20, 8, true},
        {"GamepadRumble=", B::X, 20, 8, true},
    };
    for (const Case& c : cases) {
        WriteFile("Vantor.Ini", std::string("[Linux]\n") + c.line + "\n");
        LoadSettings();
        EXPECT_EQ(Gamepad.ActionButtons[ActAbsorb], c.absorb) << c.line;
        EXPECT_EQ(Gamepad.ActionButtons[ActTeleport], B::Y) << c.line;
        EXPECT_EQ(Gamepad.DeadZone, c.dead) << c.line;
        EXPECT_EQ(Gamepad.PointerSpeed, c.speed) << c.line;
        EXPECT_EQ(Gamepad.Rumble, c.rumble) << c.line;
    }
}
