// The soak: a random player that presses what a player can press (keys,
// held arrows, clicks and right-button drags anywhere, menu commands,
// landscapes typed by number and code, and half of the time a game
// controller: sticks, buttons, the d-pad on the code entry, plugged in and
// out) on the virtual clock, for as many frames as asked. After every frame the energy of the
// landscape must be what it was and every square must hold what the rules allow; at the end the
// memory in use must be what it was after the first frames.
#include "soak.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "shell/door.h"
#include "shell/gamepad_input.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "world/generation.h"
#include "world/land_grid.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
// The sanitizer's own count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {
size_t BytesInUse() {
#ifdef SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

int64_t LandscapeEnergy() {
    int64_t total = Player.Energy;
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            const LandCell& c = Land.LandGrid[x][z];
            total += c.Trees + 2 * c.Blocks + 3 * c.Robots + c.EnemyEnergy + (c.HasMeanie ? 1 : 0);
        }
    }
    return total;
}

// What no square may ever hold; empty when every square is sound.
std::string SquareFault() {
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            const LandCell& c = Land.LandGrid[x][z];
            const char* fault = nullptr;
            if (c.Trees < 0 || c.Trees > 1)
                fault = "a tree count other than 0 or 1";
            else if (c.Robots < 0 || c.Robots > 1)
                fault = "a robot count other than 0 or 1";
            else if (c.Trees && c.Robots)
                fault = "a tree and a robot";
            else if (c.Blocks < 0 || c.Blocks > 41) // 41: a drained robot on 40 blocks
                fault = "a block count outside 0..41";
            else if (c.HasEnemy && (c.Blocks || c.Trees || c.Robots))
                fault = "an enemy with something else";
            if (fault)
                return "square " + std::to_string(x) + "," + std::to_string(z) + " holds " + fault;
        }
    }
    return {};
}

struct RandomPlayer {
    std::mt19937 Random;
    HeadlessHost& Host;
    // Told after every event, so the rules see each screen the game passes
    // through, even one left again before it drew a frame.
    std::function<void()> Observed;

    int Below(int n) { return static_cast<int>(Random() % static_cast<uint32_t>(n)); }
    int X() { return Below(Host.Width); }
    int Y() { return Below(Host.Height); }

    void Tick(int n) {
        for (int i = 0; i < n; ++i) {
            AdvanceClock(30);
            TickEnabledTimer();
        }
    }
    void Key(char c) {
        // Escape on the title leaves the program: a player who does is done.
        if (c == 27 && (IsState(ScreenState::Title) || IsState(ScreenState::DocPages)))
            return;
        PostEvent(InputEvent::Typed(c));
        Observed();
    }
    void Type(const std::string& text) {
        for (char c : text)
            Key(c);
    }
    void Click(int shift) {
        int x = X(), y = Y();
        const MouseButton button = shift == ssRight ? MouseButton::Right : MouseButton::Left;
        PostEvent(InputEvent::Move(0, x, y));
        PostEvent(InputEvent::Press(button, shift, x, y));
        Observed();
        if (shift == ssRight) {
            for (int i = Below(8); i > 0; --i) {
                PostEvent(InputEvent::Move(ssRight, X(), Y()));
                Tick(1);
            }
        }
        PostEvent(InputEvent::Release(button, 0, x, y));
    }
    void Menu() {
        static const char* const items[] = {
            "new",       "main-menu", "res160",    "res320",     "res640", "res800",
            "res1024",   "res1280",   "stretch",   "textures",   "sky",    "sound-on",
            "sound-off", "red-blue",  "red-green", "stereo-off", "easy",   "normal",
            "pro",       "iconbar",   "map",       "pause",      "keys",   "about"};
        MenuId id;
        if (MenuCommandByName(items[Below(std::size(items))], id))
            PostEvent(InputEvent::Command(id));
        Observed();
    }
    void Landscape() {
        // Mostly the first landscapes, sometimes any number a player can type.
        // The entry starts from the last number (or the saved code): clear it.
        const std::string clear(9, '\b');
        int32_t n = Below(4) ? Below(40) : Below(99999999);
        Type(clear + std::to_string(n) + "\r");
        if (Below(4))
            Type(clear + std::to_string(LevelCode(n)) + "\r");
    }
    void Hold(int vk) {
        PostEvent(InputEvent::PolledKey(vk, true));
        Tick(1 + Below(10));
        PostEvent(InputEvent::PolledKey(vk, false));
    }
    // The controller in the player's hands, read as the window reads one:
    // once a tick, through the translator and the door.
    PadState Pad;
    long PadReadings = 0;
    void Read(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            GamepadReading(Pad);
            ++PadReadings;
            Observed();
            Tick(1);
        }
    }
    void Button(PadButton b, bool down) { Pad.Buttons[static_cast<size_t>(b)] = down; }
    void PadPress(PadButton b) {
        // Back is Escape: on the title it leaves the program.
        if (b == PadButton::Back && (IsState(ScreenState::Title) || IsState(ScreenState::DocPages)))
            return;
        Button(b, true);
        Read(1);
        Button(b, false);
        Read(1);
    }
    int16_t Axis() { return static_cast<int16_t>(Below(65536) - 32768); }
    void PadAct() {
        static const PadButton buttons[] = {PadButton::A,
                                            PadButton::B,
                                            PadButton::X,
                                            PadButton::Y,
                                            PadButton::Start,
                                            PadButton::Back,
                                            PadButton::DpadUp,
                                            PadButton::DpadDown,
                                            PadButton::DpadLeft,
                                            PadButton::DpadRight,
                                            PadButton::RightShoulder,
                                            PadButton::Guide,
                                            PadButton::LeftTrigger,
                                            PadButton::RightTrigger};
        int roll = Below(100);
        if (roll < 3 || !Pad.Connected) { // out, and mostly in again
            const bool plug = !Pad.Connected && Below(3);
            Pad = PadState{};
            Pad.Connected = plug;
            return Read(1);
        }
        if (roll < 30) { // a stick pushed for a while, or let go
            const bool left = Below(2), centre = Below(3) == 0;
            (left ? Pad.LeftX : Pad.RightX) = centre ? int16_t{0} : Axis();
            (left ? Pad.LeftY : Pad.RightY) = centre ? int16_t{0} : Axis();
            return Read(1 + Below(10));
        }
        if (roll < 40) { // the shoulder held: faster turning
            Button(PadButton::LeftShoulder, !Pad.Held(PadButton::LeftShoulder));
            return Read(1);
        }
        if (roll < 50 && IsState(ScreenState::CodeEntry)) { // walk the buttons, press one
            for (int i = Below(6); i > 0; --i)
                PadPress(Below(2) ? PadButton::DpadLeft : PadButton::DpadRight);
            return PadPress(PadButton::A);
        }
        if (roll < 85)
            return PadPress(buttons[Below(std::size(buttons))]);
        Read(1 + Below(4));
    }

    void Act() {
        // Half of the time the player plays with the controller.
        if (Below(2))
            return PadAct();
        static const char actions[] = {'Q', 'B', 'T', 'R', 'A', 'H', 'L', 'U', 'q', 'b', 't'};
        static const int polled[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_CONTROL, VK_PAUSE};
        int roll = Below(100);
        // On the code entry screen, mostly go on to a landscape.
        if (IsState(ScreenState::CodeEntry) && roll < 50)
            return Landscape();
        if (roll < 30)
            return Tick(1 + Below(4));
        if (roll < 50)
            return Key(static_cast<char>(Settings.ActionKeys[Below(8)] | (Below(2) ? 0 : 0x20)));
        if (roll < 55)
            return Key(actions[Below(std::size(actions))]);
        if (roll < 65)
            return Click(ssLeft);
        if (roll < 70)
            return Click(ssRight);
        if (roll < 76)
            return Hold(polled[Below(std::size(polled))]);
        if (roll < 80)
            return Key("\x1b\b\r"[Below(3)]);
        if (roll < 84)
            return Key(static_cast<char>('0' + Below(10)));
        if (roll < 88 && IsState(ScreenState::CodeEntry))
            return Landscape();
        if (roll < 91)
            return Menu();
        // Otherwise get into play: from any screen a key, then a landscape.
        if (!IsState(ScreenState::Playing))
            Key(' ');
    }
};
} // namespace

namespace {
// The rules a frame must show; checked on every frame shown, those drawn
// inside the animated sequences too.
struct Rules {
    int64_t Energy = LandscapeEnergy();
    bool Playing = false;
    int32_t Level = Land.CurrentLevel;
    std::set<int32_t> Landscapes; // those played in
    long Frame = 0;

    // A landscape left (for any screen but play and pause) may come back
    // made anew, with a total of its own.
    void Observe() {
        if (!IsState(ScreenState::Playing) && !IsState(ScreenState::Paused))
            Playing = false;
    }

    std::string Check() {
        ++Frame;
        const bool playing = IsState(ScreenState::Playing) || IsState(ScreenState::Paused);
        const int64_t now = LandscapeEnergy();
        // The total holds throughout one landscape; a new one starts its own.
        if (Playing && playing && Level == Land.CurrentLevel && now != Energy) {
            return "the landscape's energy went from " + std::to_string(Energy) + " to " +
                   std::to_string(now);
        }
        if (std::string fault = SquareFault(); !fault.empty())
            return fault;
        if (playing)
            Landscapes.insert(Land.CurrentLevel);
        Energy = now;
        Playing = playing;
        Level = Land.CurrentLevel;
        return {};
    }
};

struct RuleBroken : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace

int RunSoak(HeadlessHost& host, long frames, uint32_t seed) {
    Rules rules;
    RandomPlayer player{std::mt19937(seed), host, [&rules] { rules.Observe(); }, {}, 0};
    const std::function<void()> shown = host.FrameShown;
    host.FrameShown = [&] {
        if (shown)
            shown();
        if (std::string fault = rules.Check(); !fault.empty())
            throw RuleBroken(fault); // out of whatever sequence drew it
    };
    size_t baseline = 0;
    const long warmUp = std::min(frames / 10, 5000L);
    try {
        while (rules.Frame < frames) {
            player.Act();
            host.Messages.clear(); // the about box and the key dialog leave nothing to read
            if (baseline == 0 && rules.Frame >= warmUp)
                baseline = BytesInUse();
        }
    } catch (const RuleBroken& broken) {
        host.FrameShown = shown;
        std::fprintf(stderr, "soak: frame %ld: %s\n", rules.Frame, broken.what());
        return 1;
    }
    host.FrameShown = shown;
    const size_t end = BytesInUse();
    std::printf("soak: %ld frames, seed %u, %zu landscapes played, %ld controller readings, "
                "memory %zu KB after warm-up, %zu KB at the end\n",
                rules.Frame, seed, rules.Landscapes.size(), player.PadReadings, baseline / 1024,
                end / 1024);
    // Frame buffers differ with the resolution last chosen; anything beyond
    // that is memory that was never given back.
    constexpr size_t Slack = size_t{16} << 20;
    if (end > baseline + Slack) {
        std::fprintf(stderr, "soak: memory grew from %zu KB to %zu KB\n", baseline / 1024,
                     end / 1024);
        return 1;
    }
    return 0;
}
