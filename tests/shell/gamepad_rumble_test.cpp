// What the controller feels, frame by frame: the rumble read from what the
// frames show.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/gamepad_rumble.h"
#include "world/world_state.h"

namespace {
// Builds short runs of game snapshots and feeds them one by one, in order, to a watcher that may
// answer each with a rumble request. The first test turns each answer into a letter and compares
// whole strings, so a request that is missing, extra or a frame late shows up by its position. The
// second looks at the strength of the requests through one long hyperspace, which the letters
// cannot show.
constexpr int Play = static_cast<int>(ScreenState::Playing);
constexpr int Preview = static_cast<int>(ScreenState::LevelPreview);

// Frames 30 ms apart, each from the one before with a change.
struct Film {
    std::vector<RumbleScene> Frames;
    // The frame being built; it is never reset, so a flag set in one step stays set until a later
    // step clears it.
    RumbleScene Next;
    Film() {
        Next.State = Play;
        Next.Energy = 10;
        Next.EyeX = Next.EyeZ = 1000;
        Next.EyeY = 300;
    }
    // The change runs before each frame is stored, once per frame: subtracting 1 over three frames
    // takes 3, while assigning a value repeats it. It returns the film itself so that steps chain,
    // and the chain is copied into its case before the temporary film ends.
    template <typename F> Film& Then(int frames, F change) {
        for (int i = 0; i < frames; ++i) {
            change(Next);
            Frames.push_back(Next);
            Next.Tick += 30;
        }
        return *this;
    }
    Film& Still(int frames) {
        return Then(frames, [](RumbleScene&) {});
    }
};

// One letter a frame: '.' nothing asked, 'A' the short one of an action,
// 'D' the drain's hum, 'H' the hyperspace's, 'G' the long one, 'S' a stop.
char Letter(const std::optional<RumbleRequest>& r) {
    if (!r)
        return '.';
    if (r->Stop())
        return 'S';
    if (*r == Rumbles::Action)
        return 'A';
    if (*r == Rumbles::Drain)
        return 'D';
    if (*r == Rumbles::GameOver)
        return 'G';
    // A hyperspace's strength varies from frame to frame, so there is no one constant to compare
    // with; whatever matched nothing above lands here.
    return 'H';
}
} // namespace

TEST(GamepadRumble, EachEventOfTheGameIsFeltAsItsOwn) {
    struct Case {
        const char* name;
        Film film;
        std::string felt;
    } cases[] = {
        {"an absorb", Film().Still(2).Then(1, [](RumbleScene& s) { s.Energy += 3; }).Still(4),
         "..A...."},
        {"a creation", Film().Still(1).Then(1, [](RumbleScene& s) { s.Energy -= 2; }).Still(1),
         ".A."},
        {"two actions, the second while the first plays out",
         Film()
             .Still(1)
             .Then(1, [](RumbleScene& s) { s.Energy -= 1; })
             .Then(1, [](RumbleScene& s) { s.Energy -= 1; })
             .Still(3)
             .Then(1, [](RumbleScene& s) { s.Energy -= 1; }),
         ".A....A"},
        {"a new landscape's energy is no action",
         Film()
             .Then(2, [](RumbleScene& s) { s.State = Preview; })
             .Then(1,
                   [](RumbleScene& s) {
                       // Energy goes from 10 to 17 in the very frame play begins, a rise that
                       // would otherwise read as an absorb.
                       s.State = Play;
                       s.Energy = 17;
                   })
             .Still(1),
         "...."},
        // Seen: a hum kept up every 100 ms, drained or not, stopped when
        // the enemy looks away; the unit drained is no action.
        {"drained by an enemy",
         Film()
             .Still(1)
             .Then(3, [](RumbleScene& s) { s.PlayerSeen = true; })
             .Then(1,
                   [](RumbleScene& s) {
                       // This frame is 90 ms after the first hum, too early for the next; the one
                       // after it, at 120 ms, is the first past 100 ms and carries the second D.
                       s.DrainTick = true;
                       s.Energy -= 1;
                   })
             .Then(2, [](RumbleScene& s) { s.DrainTick = false; })
             .Then(2, [](RumbleScene& s) { s.PlayerSeen = false; }),
         ".D...D.S."},
        {"a transfer is no hyperspace",
         Film()
             .Then(1, [](RumbleScene& s) { s.InTransit = true; })
             .Then(5, [](RumbleScene& s) { s.EyeX += 40; })
             .Then(1, [](RumbleScene& s) { s.InTransit = false; }),
         "......."},
        {"a hyperspace, paying for itself as it lands",
         Film()
             .Then(1, [](RumbleScene& s) { s.InTransit = true; })
             .Then(3, [](RumbleScene& s) { s.EyeY += 5; })
             .Then(1,
                   [](RumbleScene& s) {
                       // Still in transit, so the 3 units paid give another H and no A; the stop
                       // comes one frame later, when the transit ends.
                       s.EyeX = 5000;
                       s.Energy -= 3;
                   })
             .Then(1, [](RumbleScene& s) { s.InTransit = false; })
             .Still(1),
         ".HHHHS."},
        {"the end of the game, once",
         Film()
             .Still(1)
             .Then(3, [](RumbleScene& s) { s.Energy = -2; })
             .Then(60, [](RumbleScene& s) { s.State = static_cast<int>(ScreenState::GameOver); }),
         ".G" + std::string(62, '.')},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh watcher for each case, since what it answers depends on the frames it saw
        // before.
        RumbleWatcher w;
        std::string felt;
        for (const RumbleScene& s : c.film.Frames)
            felt += Letter(w.Frame(s));
        EXPECT_EQ(felt, c.felt);
    }
}

TEST(GamepadRumble, TheHyperspaceRisesAsItClimbsAndDiesAwayAsItSinks) {
    RumbleWatcher w;
    RumbleScene s;
    s.State = Play;
    s.Energy = 10;
    // A frame at rest first, so that the transit and the climb below are changes from something.
    w.Frame(s);
    s.InTransit = true;
    std::vector<uint16_t> low;
    for (uint32_t t = 0; t <= 2 * Rumbles::Climb; t += 30) {
        s.Tick = t;
        // The eye climbs for the first half and then stays level while the transit goes on, which
        // is the sinking half.
        if (t <= Rumbles::Climb)
            s.EyeY += 5;
        if (std::optional<RumbleRequest> r = w.Frame(s)) {
            low.push_back(r->Low);
            EXPECT_GT(r->Milliseconds, Rumbles::Refresh); // never a gap between two
            EXPECT_GT(r->LeftTrigger, 0);
        }
    }
    // Stops the test here if there are too few requests, as front() and back() below need a list
    // that is not empty.
    ASSERT_GT(low.size(), 40u);
    const size_t top = low.size() / 2;
    for (size_t i = 1; i < low.size(); ++i) {
        // The two comparisons around the middle are left out, as the peak may fall a request to
        // either side: with 41 requests top is 20, so 1 to 19 must not fall and 22 to 40 must not
        // rise.
        if (i <= top - 1) {
            EXPECT_GE(low[i], low[i - 1]) << i;
        } else if (i > top + 1) {
            EXPECT_LE(low[i], low[i - 1]) << i;
        }
    }
    EXPECT_GT(low[top], 4 * low.front());
    EXPECT_GT(low[top], 4 * low.back());
}
