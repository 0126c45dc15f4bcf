#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "headless/fnv1a.h"
#include "headless/headless_host.h"
#include "rules/rules_fixture.h"
#include "shell/door.h"
#include "shell/frame_loop.h"
#include "shell/gamepad.h"
#include "shell/gamepad_input.h"
#include "shell/recording.h"
#include "shell/screen_state.h"
#include "support/bare_program.h"
#include "support/sequence_cases.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/state_dump.h"

namespace {

// What a run shows: every frame's hash, then the state it ends in.
struct Shown {
    std::vector<uint64_t> Frames;
    std::string End;
};
Shown* Watching = nullptr;

class SequenceSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        host = &StartBareProgram();
        SetDifficulty(2);
        GenerateLandscape(0, true);
        ChangeCell(12, 12).Flat = true;
        EnterPlaying();
        Tick();
        host->FrameShown = [this] {
            if (Watching)
                Watching->Frames.push_back(
                    Fnv1a(host->LastPixels.data(), host->LastPixels.size()) ^
                    Fnv1a(host->LastColourTable.data(), host->LastColourTable.size()));
        };
    }
    void TearDown() override {
        Watching = nullptr;
        StartClean();
    }
    static void Tick() { PostEvent(InputEvent::Tick(ScreenState::Playing)); }

    // The sequence's tick and two more, the frames watched: run as the
    // sequences always ran, nested inside their tick, or through the door
    // and stepped by hand between turns of a loop that posts what a player
    // does meanwhile.
    Shown Run(const SequenceCase& c, bool byHand, const std::vector<InputEvent>& meanwhile = {}) {
        Shown shown;
        Watching = &shown;
        host->StepsByHand = byHand;
        c.start();
        size_t posted = 0;
        for (int tick = 0; tick < 3; ++tick) {
            if (!byHand) {
                // As the sequences always ran: inside the tick, each frame a
                // whole nested paint.
                RunToEnd(StateTimerTick(ScreenState::Playing), PaintSequenceFrame);
                continue;
            }
            Tick();
            while (SequenceRunning()) {
                if (posted < meanwhile.size()) {
                    EXPECT_TRUE(PostEvent(meanwhile[posted++]));
                }
                EXPECT_FALSE(PostEvent(InputEvent::Tick(ScreenState::Playing)))
                    << "ticks are dropped";
                StepSequence();
            }
        }
        shown.End = DumpLandscapeState();
        Watching = nullptr;
        return shown;
    }

    HeadlessHost* host = nullptr;
};

// The same frames, in the same order, at the same times, and the same game
// afterwards, whether the sequence runs nested inside its tick or the loop
// steps it one frame at a time.
TEST_F(SequenceSteps, EachSequenceSteppedFromTheLoopShowsTheFramesOfOneGo) {
    for (const SequenceCase& c : Sequences) {
        SetUp();
        const Shown inOneGo = Run(c, false);
        SetUp();
        const Shown stepped = Run(c, true);
        EXPECT_GT(inOneGo.Frames.size(), 12u) << c.name << ": the sequence ran";
        EXPECT_EQ(stepped.Frames, inOneGo.Frames) << c.name;
        EXPECT_EQ(stepped.End, inOneGo.End) << c.name;
        EXPECT_FALSE(Player.ActionBusy) << c.name;
    }
}

// A key and a controller's press during a sequence do nothing until it is
// over, and are then handled in the order they came.
TEST_F(SequenceSteps, AKeyAndAPadPressDuringASequenceAreHandledAfterIt) {
    host->StepsByHand = true;
    SetActionRequest(ActTurn, true);
    Tick();
    ASSERT_TRUE(SequenceRunning());
    const float during = Player.Heading;
    PostEvent(InputEvent::Typed(Settings.ActionKeys[ActHyperSpace]));
    PadState pad;
    pad.Connected = true;
    pad.Buttons[static_cast<int>(PadButton::Back)] = true; // Escape
    GamepadReading(pad);
    StepSequence();
    EXPECT_TRUE(SequenceRunning());
    EXPECT_FALSE(Input.ActionRequest[ActHyperSpace]) << "the key waits";
    EXPECT_TRUE(IsState(ScreenState::Playing)) << "the pad's Escape waits";
    int frames = 1;
    while (SequenceRunning()) {
        EXPECT_TRUE(IsState(ScreenState::Playing));
        StepSequence();
        ++frames;
    }
    EXPECT_GT(frames, 5);
    EXPECT_NE(Player.Heading, during);
    // Both came after the U-turn, in order: the key asked for a hyperspace,
    // then Escape left play for the code entry before any tick carried it out.
    EXPECT_TRUE(Input.ActionRequest[ActHyperSpace]);
    EXPECT_TRUE(IsState(ScreenState::CodeEntry));
}

// A game recorded while the loop stepped a sequence, with a key pressed in
// the middle of it, replays to the same frames.
TEST_F(SequenceSteps, ARecordingMadeAcrossASequenceReplaysToTheSameFrames) {
    const std::string file = ::testing::TempDir() + "sequence_" + std::to_string(getpid()) + ".rec";
    std::string error;
    ASSERT_TRUE(StartRecording(file, error)) << error;
    const Shown recorded =
        Run(Sequences[3], true, {InputEvent::Move(0, 100, 80), InputEvent::Typed('u')});
    StopRecording();
    ASSERT_GT(recorded.Frames.size(), 12u);

    SetUp();
    Shown replayed;
    ASSERT_TRUE(StartReplay(file, error)) << error;
    Watching = &replayed;
    Sequences[3].start();
    while (ReplayStep()) {
    }
    Watching = nullptr;
    EXPECT_EQ(ReplayFailure(), "");
    EXPECT_EQ(replayed.Frames, recorded.Frames);
    std::remove(file.c_str());
}

// A sequence's tick is done only when the sequence ends, seconds later; a
// run that dies meanwhile, or a reader following the file, must still find
// every frame drawn so far in it.
TEST_F(SequenceSteps, TheRecordingHoldsASequencesFramesWhileItRuns) {
    const std::string file = ::testing::TempDir() + "running_" + std::to_string(getpid()) + ".rec";
    std::string error;
    ASSERT_TRUE(StartRecording(file, error)) << error;
    host->StepsByHand = true;
    Sequences[3].start();
    Tick();
    ASSERT_TRUE(SequenceRunning());
    for (int step = 0; step < 5 && SequenceRunning(); ++step)
        StepSequence();
    ASSERT_TRUE(SequenceRunning());
    std::ifstream in(file);
    int frames = 0;
    for (std::string line; std::getline(in, line);)
        frames += line.rfind("f ", 0) == 0 ? 1 : 0;
    EXPECT_GE(frames, 5);
    while (SequenceRunning())
        StepSequence();
    StopRecording();
    std::remove(file.c_str());
}

} // namespace
