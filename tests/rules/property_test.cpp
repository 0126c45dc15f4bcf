/*
 * Plays random games on generated landscapes and checks after every frame that the energy total is
 * unchanged and the object rules hold. Each run is played either with the fixture's RulesFrame or
 * with the real GameFrame, chosen through the global Frame. Actions that take several frames call
 * SequenceFrame for each of them, which here points to CheckedNestedFrame, so the frames inside an
 * action are checked as well. The checks meet in one Watchdog, reached through the global Dog,
 * which must be set before the first frame.
 */
#include "rules_fixture.h"

#include <algorithm>
#include <random>
#include <sstream>

#include "platform/clock.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "world/actions.h"
#include "world/game_frame.h"
#include "world/generation.h"
#include "world/steps.h"

namespace {

// Random play: selections and requests of every kind, whether the action is
// possible or not, the enemies awake from the start and drain ticks forced
// often. After every frame, nested ones included, the energy total must not
// have moved and the object rules must hold.
struct Watchdog {
    int64_t total = 0;
    int frames = 0;
    // Holds the first fault alone, since later ones may just follow from it; frames are still
    // counted after that.
    std::string firstFault;

    void Check(const char* where) {
        ++frames;
        if (!firstFault.empty())
            return;
        std::ostringstream out;
        if (TotalEnergy() != total)
            out << "energy total " << TotalEnergy() << " instead of " << total << "\n";
        out << ObjectRuleFaults();
        if (!out.str().empty())
            firstFault =
                std::string(where) + " frame " + std::to_string(frames) + ":\n" + out.str();
    }
};
// SequenceFrame is a plain function pointer and can carry no data, so nested frames find the
// watchdog here.
Watchdog* Dog = nullptr;

// The real game frame without drawing, timed as the paint routine times it.
void GameFrameNoDraw() {
    const uint32_t now = TickCount();
    AdvanceFrameClock(now, Player.Heading);
    RunToEnd(GameFrame(OnePaint(), false), SequenceFrame);
}

using FrameFunction = void (*)();
// Global so that nested frames are of the same kind as the frame that started them.
FrameFunction Frame = RulesFrame;

void CheckedNestedFrame() {
    Frame();
    Dog->Check("nested");
}

struct PlayRun {
    const char* frameName;
    FrameFunction frame;
    int32_t landscape;
    int32_t difficulty;
    uint32_t seed;
};

class PropertyTest : public RulesTest, public ::testing::WithParamInterface<PlayRun> {};

TEST_P(PropertyTest, EnergyIsNeverMadeOrLostAndTheObjectRulesHold) {
    const PlayRun& run = GetParam();
    SetDifficulty(run.difficulty);
    GenerateLandscape(run.landscape, true);
    ASSERT_EQ(ObjectRuleFaults(), "") << "as generated";
    // Generated land does not pass through BuildLand, so the state a run starts from is set here.
    SetInTransit(false);
    SetActionBusy(false);
    ClearActionRequests();
    SelectSquare(SquareRef{});
    SetEnemiesAwake(true);
    StartFrameClock(TickCount());
    // Reads the frame clock restarted just above, so the first unforced drain is a full period
    // away.
    SetDrainClock(Clock.LastPaintTick, Counters.DrainTick);
    Frame = run.frame;
    SequenceFrame = CheckedNestedFrame;
    Watchdog dog;
    // The baseline for the whole run, so nothing after this may change energy except the frames
    // themselves.
    dog.total = TotalEnergy();
    Dog = &dog;
    std::mt19937 rng(run.seed);
    // Gives 0 to n - 1, for n above zero. The standard fixes the output of mt19937 but not that of
    // its distributions, so the plain remainder keeps a seed's game the same with every library.
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    int actions = 0, hyperspaces = 0;
    // A run ends early when the player's energy falls below zero or the level is cleared.
    for (int step = 0; step < 400 && Player.Energy >= 0 && !IsState(ScreenState::LevelCleared);
         ++step) {
        // Out of 100: 30 select a square, 55 ask for an action on it, 5 look or turn, 2 ask for a
        // hyperspace, and 8 ask for nothing.
        const int roll = below(100);
        if (roll < 30) {
            // Mostly squares near the player, where the stacks grow.
            const int px = PlayerSquareX(), pz = PlayerSquareZ();
            // Up to four squares either way, held inside the land: from px = 2 a draw of 0 gives
            // -2, which becomes 0.
            const int x =
                roll < 20 ? std::clamp(px + below(9) - 4, 0, GridSize - 1) : below(GridSize);
            const int z =
                roll < 20 ? std::clamp(pz + below(9) - 4, 0, GridSize - 1) : below(GridSize);
            // On sloping ground the earlier selection stays.
            if (Land.LandGrid[x][z].Flat)
                SelectSquare(SquareRef{x, z});
        } else if (roll < 85) {
            // Absorbing, blocks and robots are listed twice, so each comes up in two draws out of
            // eight, trees and teleports in one.
            static constexpr Action Square[] = {ActAbsorb,   ActBlock,  ActTree,  ActRobot,
                                                ActTeleport, ActAbsorb, ActBlock, ActRobot};
            SetActionRequest(Square[below(8)], true);
            ++actions;
        } else if (roll < 90) {
            SetActionRequest(below(2) ? ActLookEnemy : ActTurn, true);
        } else if (roll < 92) {
            SetActionRequest(ActHyperSpace, true);
            ++hyperspaces;
        }
        if (below(8) == 0)
            ArmDrainTick();
        Frame();
        // Comes after the nested checks of the same step, so a fault inside an action is reported
        // as nested, where it first showed.
        dog.Check("top");
        ASSERT_EQ(dog.firstFault, "") << run.frameName << " landscape " << run.landscape
                                      << " difficulty " << run.difficulty << " step " << step;
    }
    Dog = nullptr;
    EXPECT_GT(actions, 0);
    RecordProperty("frames", dog.frames);
    RecordProperty("hyperspaces", hyperspaces);
    // Leaves the cleared screen, so the state does not carry over into the next test.
    if (IsState(ScreenState::LevelCleared))
        EnterPlaying();
}

void PrintTo(const PlayRun& r, std::ostream* out) {
    *out << r.frameName << " frame, landscape " << r.landscape << ", difficulty " << r.difficulty;
}

// Six landscapes, three difficulties and two kinds of frame give 36 runs with seeds 1 to 36. The
// two kinds get different seeds and so play different games.
std::vector<PlayRun> Runs() {
    std::vector<PlayRun> runs;
    const int32_t landscapes[] = {0, 1, 77, 420, 1234, 9999};
    uint32_t seed = 1;
    for (int32_t l : landscapes) {
        for (int32_t d = 1; d <= 3; ++d) {
            runs.push_back({"rules", RulesFrame, l, d, seed++});
            runs.push_back({"game", GameFrameNoDraw, l, d, seed++});
        }
    }
    return runs;
}

// GoogleTest needs unique names of letters, digits and underscores, such as rules_l77_d3.
std::string RunName(const ::testing::TestParamInfo<PlayRun>& info) {
    return std::string(info.param.frameName) + "_l" + std::to_string(info.param.landscape) + "_d" +
           std::to_string(info.param.difficulty);
}

INSTANTIATE_TEST_SUITE_P(RandomPlay, PropertyTest, ::testing::ValuesIn(Runs()), RunName);

} // namespace
