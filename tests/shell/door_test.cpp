// The door every event goes through: what it refuses, what it does with
// events posted while another is handled, and who it tells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_state.h"
#include "shell/door.h"
#include "shell/input_rules.h"
#include "shell/polled_keys.h"
#include "shell/recording.h"
#include "shell/shell_fixture.h"

namespace {
struct Watcher final : EventObserver {
    std::vector<std::string> Seen;
    void EventTaken(const InputEvent& e) override {
        Seen.push_back("take " + std::to_string(static_cast<int>(e.Kind)));
    }
    void EventDone() override { Seen.push_back("done"); }
    void SettingsRead(const std::vector<std::string>&) override {}
};

// A runner event whose handler posts what the test asks, as a front end
// would while a sequence of that event keeps the window alive.
std::vector<InputEvent> PostedInside;
std::vector<bool> Taken;
void PostInside(const InputEvent&) {
    for (const InputEvent& e : PostedInside)
        Taken.push_back(PostEvent(e));
}
const RunnerEvents Inside{PostInside, nullptr, nullptr};

class DoorTest : public ShellTest {
  protected:
    Watcher Watch;
    void SetUp() override {
        ShellTest::SetUp();
        SetEventObserver(&Watch);
        PostedInside.clear();
        Taken.clear();
    }
};
} // namespace

TEST_F(DoorTest, RefusesEventsOutOfRange) {
    InstallRunnerEvents(nullptr);
    const InputEvent bad[] = {
        InputEvent::Tick(static_cast<ScreenState>(8)),
        InputEvent::Tick(static_cast<ScreenState>(100000000)),
        InputEvent::Typed(0),
        InputEvent::Typed(static_cast<char>(200)),
        InputEvent::PolledKey(65, true),
        InputEvent::Press(static_cast<MouseButton>(3), ssLeft, 1, 1),
        InputEvent::Move(128, 1, 1),
        InputEvent::Move(0, FarthestPointer + 1, 0),
        InputEvent::Release(MouseButton::Left, 0, 0, -FarthestPointer - 1),
        InputEvent::Command(MenuId::Settings), // a menu, not a command
        InputEvent::Command(static_cast<MenuId>(-1)),
        InputEvent::Size(LargestClientSize + 1, 10),
        InputEvent::Size(10, -1),
        InputEvent::Size(0, 240),      // a window is never empty
        InputEvent::RunnerEvent(1, 5), // the program has no runner shortcuts
    };
    for (const InputEvent& e : bad) {
        std::string why;
        EXPECT_FALSE(CheckEvent(e, &why)) << EventText(e);
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(PostEvent(e));
    }
    EXPECT_TRUE(Watch.Seen.empty()); // nothing refused reaches the recorder
    EXPECT_TRUE(PostEvent(InputEvent::Command(MenuId::Map)));
    EXPECT_TRUE(Settings.MapShown);
}

// As the message queue held them: what comes in while an event is being
// handled waits for it, then each is an event of its own, in order.
TEST_F(DoorTest, InsideAnEventInputWaitsAndTicksAreDropped) {
    InstallRunnerEvents(&Inside);
    PostedInside = {
        InputEvent::PolledKey(VK_LEFT, true), // waits
        InputEvent::Typed('x'),               // waits
        InputEvent::Move(0, 40, 30),          // waits
        InputEvent::Tick(ScreenState::Title), // dropped: ticks never pile up
        InputEvent::Command(MenuId::Map),     // waits
    };
    ASSERT_TRUE(PostEvent(InputEvent::RunnerEvent(1)));
    EXPECT_EQ(Taken, (std::vector<bool>{true, true, true, false, true}));
    EXPECT_TRUE(KeyHeld(VK_LEFT));
    EXPECT_EQ(Mouse.MouseX, 40);
    EXPECT_TRUE(Settings.MapShown);
    auto take = [](EventKind k) { return "take " + std::to_string(static_cast<int>(k)); };
    EXPECT_EQ(Watch.Seen, (std::vector<std::string>{
                              take(EventKind::Runner), "done", take(EventKind::KeyDown), "done",
                              take(EventKind::Typed), "done", take(EventKind::PointerMove), "done",
                              take(EventKind::MenuCommand), "done"}));
}

TEST_F(DoorTest, AHeldDoorTakesOnlyWhatIsDispatched) {
    HoldDoor(true);
    EXPECT_FALSE(PostEvent(InputEvent::Command(MenuId::Map)));
    EXPECT_FALSE(Settings.MapShown);
    EXPECT_TRUE(Dispatch(InputEvent::Command(MenuId::Map)));
    EXPECT_TRUE(Settings.MapShown);
    HoldDoor(false);
    EXPECT_TRUE(PostEvent(InputEvent::Command(MenuId::Map)));
    EXPECT_FALSE(Settings.MapShown);
}
