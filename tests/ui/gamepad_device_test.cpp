#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/sdl_gamepad.h"
#include "ui/virtual_pad.h"

namespace fs = std::filesystem;

namespace {
using B = PadButton;

struct GamepadDeviceTest : ::testing::Test {
    fs::path Dir;
    void SetUp() override {
        // The process id keeps test programs running side by side apart; a folder left by an
        // earlier process with the same id is cleared first.
        Dir = fs::temp_directory_path() / ("vantor_pads_" + std::to_string(getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override {
        // The mapping test has already stopped the device by now, so a second stop in a row must
        // do no harm.
        StopGamepadDevice();
        fs::remove_all(Dir);
    }
    // Only a path: there is no file unless a test makes one.
    std::string Mappings() const { return (Dir / GamepadMappingsFileName).string(); }
    void Start() { ASSERT_TRUE(StartGamepadDevice(Mappings())) << GamepadDeviceState().Failure; }
};

// SDL's own example of a mapping line: a controller no one has, so the
// count shows the file was read.
const char* const MappingLine =
    "03000000aaaa0000bbbb000000000000,Made-up pad,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,"
    "leftx:a0,lefty:a1,platform:Linux,\n";
} // namespace

TEST_F(GamepadDeviceTest, APluggedControllerPlaysOnceUsedAndGoesWhenUnplugged) {
    Start();
    EXPECT_FALSE(ReadGamepadDevice().Connected);
    VirtualPad pad("First pad");
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    // Plugged, but nothing pressed yet: it does not play.
    EXPECT_FALSE(ReadGamepadDevice().Connected);
    GamepadDeviceStatus s = GamepadDeviceState();
    ASSERT_EQ(s.Names.size(), 1u);
    // Playing is an index into Names, or -1 while no controller plays.
    EXPECT_EQ(s.Playing, -1);

    pad.Button(B::X, true);
    // The press that makes the controller the playing one is itself reported in the same reading.
    PadState r = ReadGamepadDevice();
    EXPECT_TRUE(r.Connected);
    EXPECT_TRUE(r.Held(B::X));
    EXPECT_FALSE(r.Held(B::A));
    EXPECT_EQ(GamepadDeviceState().Playing, 0);

    // Both ends of the axis range and a value as small as 100 come through unchanged, so readings
    // have no dead zone applied.
    pad.Sticks(12000, -32768, 32767, 100);
    r = ReadGamepadDevice();
    EXPECT_EQ(r.LeftX, 12000);
    EXPECT_EQ(r.LeftY, -32768);
    EXPECT_EQ(r.RightX, 32767);
    EXPECT_EQ(r.RightY, 100);

    pad.Unplug();
    r = ReadGamepadDevice();
    EXPECT_FALSE(r.Connected);
    // X was never let go, yet a controller that is gone holds nothing.
    EXPECT_FALSE(r.Held(B::X));
    EXPECT_TRUE(GamepadDeviceState().Names.empty());
}

TEST_F(GamepadDeviceTest, AQuickTapBetweenTwoReadingsCountsOnce) {
    Start();
    VirtualPad pad;
    // Pressing and releasing Start first makes this pad the playing one, so the tap below is
    // judged on its own.
    pad.Button(B::Start, true);
    ReadGamepadDevice();
    pad.Button(B::Start, false);
    ReadGamepadDevice();
    // Down and up again before the next reading.
    pad.Button(B::B, true);
    // Pumping after each change lets SDL see the press before the release replaces it.
    SDL_PumpEvents();
    pad.Button(B::B, false);
    SDL_PumpEvents();
    // The button is already up, but the press is still reported, for this one reading.
    EXPECT_TRUE(ReadGamepadDevice().Held(B::B));
    EXPECT_FALSE(ReadGamepadDevice().Held(B::B));
}

TEST_F(GamepadDeviceTest, TriggersArePressedPastHalfTheirTravelFromWhereTheyRest) {
    Start();
    struct Press {
        int16_t raw; // the right trigger's axis
        bool held;
    };
    struct Case {
        const char* name;
        TriggerRest rest;
        std::vector<Press> presses;
    } cases[] = {
        {"resting at the bottom",
         TriggerRest::Bottom,
         {{-32768, false}, {-10000, false}, {5000, true}, {32767, true}}},
        // SDL reports 16384 for this one at rest: not held.
        {"resting half way up",
         TriggerRest::Middle,
         {{0, false}, {12000, false}, {20000, true}, {32767, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualPad pad("Trigger pad", c.rest);
        ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
        const int16_t rest = c.rest == TriggerRest::Bottom ? -32768 : 0;
        // Left alone, the trigger does not make the controller play.
        for (int i = 0; i < 12; ++i)
            EXPECT_FALSE(ReadGamepadDevice().Connected);
        pad.Button(B::A, true);
        ASSERT_TRUE(ReadGamepadDevice().Connected);
        // A first press and a while at rest, as a hand gives it: SDL tells
        // where a trigger rests only once it has moved.
        pad.Trigger(B::RightTrigger, 32767);
        EXPECT_TRUE(ReadGamepadDevice().Held(B::RightTrigger));
        pad.Trigger(B::RightTrigger, rest);
        for (int i = 0; i < 12; ++i)
            EXPECT_FALSE(ReadGamepadDevice().Held(B::RightTrigger)) << "reading " << i;
        for (const Press& p : c.presses) {
            SCOPED_TRACE(p.raw);
            pad.Trigger(B::RightTrigger, p.raw);
            PadState r = ReadGamepadDevice();
            EXPECT_EQ(r.Held(B::RightTrigger), p.held);
            EXPECT_FALSE(r.Held(B::LeftTrigger));
            pad.Trigger(B::RightTrigger, rest);
            EXPECT_FALSE(ReadGamepadDevice().Held(B::RightTrigger));
        }
    }
}

TEST_F(GamepadDeviceTest, TheLastControllerUsedIsTheOneThatPlays) {
    Start();
    VirtualPad one("One"), two("Two");
    ASSERT_TRUE(one.Plugged() && two.Plugged());
    ASSERT_EQ(GamepadDeviceState().Names.size(), 0u); // not read yet
    ReadGamepadDevice();
    ASSERT_EQ(GamepadDeviceState().Names.size(), 2u);
    one.Button(B::Y, true);
    EXPECT_TRUE(ReadGamepadDevice().Held(B::Y));
    // The other one's stick, pushed well over: it plays now, and one's
    // held button is not its.
    two.Sticks(-30000, 0);
    PadState r = ReadGamepadDevice();
    EXPECT_TRUE(r.Connected);
    EXPECT_FALSE(r.Held(B::Y));
    EXPECT_EQ(r.LeftX, -30000);
    EXPECT_EQ(GamepadDeviceState().Names[GamepadDeviceState().Playing], "Two");
    // A small drift of the first one's stick takes nothing back.
    one.Sticks(3000, 0);
    // A push of 30000 took over, 3000 does not; had it done so, LeftX would be 3000 here.
    EXPECT_EQ(ReadGamepadDevice().LeftX, -30000);
    // The one that plays goes: nothing plays until the other is used.
    two.Unplug();
    // The first controller still holds Y, but a button held from before is not a new use.
    EXPECT_FALSE(ReadGamepadDevice().Connected);
    one.Button(B::B, true);
    r = ReadGamepadDevice();
    EXPECT_TRUE(r.Connected);
    // Y was down all along and counts again, since a reading gives the full state of the
    // controller that plays.
    EXPECT_TRUE(r.Held(B::Y));
}

TEST_F(GamepadDeviceTest, TheMappingFileIsReadOnlyWhenItIsAPlainFileOfReasonableSize) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* note; // what the dialog will say
    } cases[] = {
        {"none", [](const fs::path&) {}, ""},
        {"one mapping", [](const fs::path& p) { std::ofstream(p) << "# mine\n"
                                                                 << MappingLine; },
         "gamecontrollerdb.txt: 1 mapping, 0 used"},
        {"nonsense", [](const fs::path& p) { std::ofstream(p) << "\x01\x02garbage,,,\n"; },
         "gamecontrollerdb.txt: 0 mappings, 0 used"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); },
         "gamecontrollerdb.txt: it is not a plain file, not read"},
        {"too large",
         [](const fs::path& p) {
             std::ofstream out(p);
             std::string line(1000, '#');
             for (int i = 0; i < 2200; ++i)
                 out << line << "\n";
         },
         "gamecontrollerdb.txt is larger than 2 MB: not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Mappings());
        c.make(Mappings());
        Start();
        std::string note = GamepadDeviceState().MappingsNote;
        EXPECT_EQ(note.substr(0, std::string(c.note).size()), c.note);
        if (!*c.note) {
            EXPECT_TRUE(note.empty());
        }
        StopGamepadDevice();
    }
}

TEST_F(GamepadDeviceTest, TheRumbleShakesTheControllerThatPlaysAndOneWithoutMotorsIsNoError) {
    Start();
    VirtualPad one("One"), still("No motors", TriggerRest::Bottom, false);
    ASSERT_TRUE(one.Plugged() && still.Plugged());
    ReadGamepadDevice();
    RumbleGamepadDevice(Rumbles::Action); // nobody plays yet: nothing
    EXPECT_TRUE(one.Rumbles.empty());
    one.Button(B::X, true);
    ReadGamepadDevice();
    RumbleGamepadDevice(Rumbles::GameOver);
    ASSERT_EQ(one.Rumbles.size(), 2u);
    EXPECT_FALSE(one.Rumbles[0].Triggers);
    EXPECT_EQ(one.Rumbles[0].First, Rumbles::GameOver.Low);
    EXPECT_EQ(one.Rumbles[0].Second, Rumbles::GameOver.High);
    EXPECT_TRUE(one.Rumbles[1].Triggers);
    EXPECT_EQ(one.Rumbles[1].First, Rumbles::GameOver.LeftTrigger);
    EXPECT_EQ(one.Rumbles[1].Second, Rumbles::GameOver.RightTrigger);
    EXPECT_EQ(GamepadDeviceState().LastRumble, Rumbles::GameOver);
    // The one without motors plays now: it is asked, and nothing fails.
    still.Button(B::B, true);
    ReadGamepadDevice();
    RumbleGamepadDevice(Rumbles::Drain);
    EXPECT_EQ(one.Rumbles.size(), 2u);
    EXPECT_EQ(GamepadDeviceState().LastRumble, Rumbles::Drain);
}

namespace {
std::string GuidOf(int index) {
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    return guid;
}
} // namespace

// A mapping file as large as one may be, of made-up controllers, with a
// line for a pad plugged in before the start and one for a pad plugged in
// later: SDL is handed those two lines alone, each when its pad comes.
TEST_F(GamepadDeviceTest, OnlyTheMappingsOfTheControllersPluggedInAreHandedToSdl) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    auto late = std::make_unique<VirtualPad>("Late pad");
    ASSERT_TRUE(late->Plugged()) << SDL_GetError();
    const std::string lateGuid = GuidOf(0);
    late.reset();
    auto early = std::make_unique<VirtualPad>("Early pad");
    const std::string earlyGuid = GuidOf(0);
    ASSERT_NE(earlyGuid, lateGuid);
    {
        std::ofstream out(Mappings());
        out << "# made-up controllers\n";
        size_t bytes = 0;
        for (int i = 0; bytes < GamepadMappingsLimit - 4096; ++i) {
            char made[96];
            int n = std::snprintf(made, sizeof made,
                                  "03000000%08x0000%012x,Pad %d,a:b0,platform:Linux,\n", i, i, i);
            out << made;
            bytes += static_cast<size_t>(n);
        }
        for (const std::string& guid : {earlyGuid, lateGuid})
            out << guid << ",Swapped pad,a:b1,b:b0,leftx:a0,lefty:a1,platform:Linux,\r\n";
        out << lateGuid << ",Windows pad,a:b3,platform:Windows,\n";
    }
    Start();
    auto used = [] {
        const std::string note = GamepadDeviceState().MappingsNote;
        size_t at = note.find(" mappings, ");
        return at == std::string::npos ? std::string("no note: ") + note : note.substr(at + 11);
    };
    EXPECT_EQ(used(), "1 used");
    late = std::make_unique<VirtualPad>("Late pad");
    ReadGamepadDevice();
    EXPECT_EQ(used(), "2 used");
    early.reset();
    late.reset();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
