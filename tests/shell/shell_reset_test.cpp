#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/frame_buffer.h"
#include "shell/door.h"
#include "shell/input_rules.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/polled_keys.h"
#include "shell/recording.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "shell/window_fit.h"
#include "support/clean_start.h"

namespace {

bool NoMenuItems() {
    for (int i = 0; i < MenuCount; ++i)
        if (!Menu(static_cast<MenuId>(i)).Caption.empty())
            return false;
    return true;
}

// Taken while the test program starts, before any test runs: what a fresh
// process holds. The window is constant-initialised, so nothing of the
// program has run before these reads; the door, which holds the mouse, is
// not, but before its initialiser runs it is all zero, which is the mouse's
// defaults. The settings file's place holds a string: a fresh process holds
// it as its type's default says (no folder).
const bool FreshMenus = NoMenuItems();
const MouseState FreshMouse = Mouse;
const bool FreshWelcome = WelcomePending;
const ScalingMode FreshScaling = Scaling;
const bool FreshFullScreen = FullScreenOn;
const WindowFitState FreshFit = WindowFit();

TEST(ShellState, AFreshProcessHoldsEachStructsDefaults) {
    EXPECT_TRUE(FreshMenus);
    EXPECT_EQ(FreshMouse, MouseState{});
    EXPECT_FALSE(FreshWelcome);
    EXPECT_EQ(FreshScaling, ScalingMode::Fill);
    EXPECT_FALSE(FreshFullScreen);
    EXPECT_EQ(FreshFit, WindowFitState{});
}

// The menu bar built, keys held and latched, the pointer moved and pressed,
// the settings file placed and kept, a recording running and a replay held;
// then the floor's reset: as a fresh process, recording and replaying
// nothing.
TEST(ShellState, ResetGivesBackTheStateOfAFreshProcess) {
    StartClean();
    const std::string scratch = (std::filesystem::temp_directory_path() /
                                 ("vantor-shell-reset-" + std::to_string(::getpid()) + ".rec"))
                                    .string();
    ResetMenus();
    PostEvent(InputEvent::Move(0, 40, 50));
    PostEvent(InputEvent::Press(MouseButton::Left, ssLeft, 40, 50));
    PostEvent(InputEvent::PolledKey(VK_LEFT, true));
    PostEvent(InputEvent::PolledKey(VK_UP, true));
    PostEvent(InputEvent::PolledKey(VK_UP, false)); // latched, no longer held
    OweWelcome();
    UseSettingsFolder("/nowhere");
    KeepSettingsFile();
    SetRenderThreadsSetting(3);
    SetScalingMode(ScalingMode::WholeMultiple);
    SetFullScreenOn(true);
    SetRenderResolution(320, 240, StatePalette());
    RunMenuCommand(MenuId::ResWindow);
    ASSERT_TRUE(WindowFit().On);
    std::string error;
    ASSERT_TRUE(StartRecording(scratch, error)) << error;
    StopRecording();
    ASSERT_TRUE(StartReplay(scratch, error)) << error;
    ASSERT_TRUE(Replaying());
    ASSERT_TRUE(StartRecording(scratch + ".2", error)) << error;
    ASSERT_NE(Mouse, FreshMouse);

    ResetShellState();
    for (int vk : PolledKeys) {
        EXPECT_FALSE(KeyHeld(vk)) << vk;
        EXPECT_FALSE(KeyDown(vk)) << vk; // nor latched
    }
    EXPECT_EQ(Mouse, FreshMouse);
    EXPECT_EQ(SettingsFile, SettingsFileState{});
    EXPECT_TRUE(NoMenuItems());
    EXPECT_EQ(WelcomePending, FreshWelcome);
    EXPECT_EQ(Scaling, FreshScaling);
    EXPECT_EQ(FullScreenOn, FreshFullScreen);
    EXPECT_EQ(WindowFit(), FreshFit);
    EXPECT_FALSE(Recording());
    EXPECT_FALSE(Replaying());
    EXPECT_FALSE(DoorHeld());
    EXPECT_EQ(InstalledRunnerEvents(), nullptr);
    std::filesystem::remove(scratch);
    std::filesystem::remove(scratch + ".2");
    StartClean();
}

} // namespace
