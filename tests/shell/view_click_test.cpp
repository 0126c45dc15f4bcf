// Clicks on the real view of a landscape, drawn by the engine from the
// forge's data: what the player sees under the pointer is what gets selected.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <utility>

#include "audio/audio.h"
#include "engine/frame_buffer.h"
#include "engine/pick.h"
#include "headless/headless_host.h"
#include "platform/host.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/situations.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/steps.h"

namespace fs = std::filesystem;

namespace {
struct Pixel {
    int X = -1, Y = -1;
};

class ViewClickTest : public ::testing::Test {
  protected:
    HeadlessHost* Host = nullptr;

    void SetUp() override {
        if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
            GTEST_SKIP() << "no data folder";
        fs::path old = fs::current_path();
        fs::current_path(VANTOR_DATA_DIR);
        Host = &UseHeadlessHost();
        UseOfflineAudioDevice();
        ResetMenus();
        bool loaded = true;
        try {
            RunStartupLoading();
        } catch (const ProgramEnded&) {
            loaded = false;
        }
        fs::current_path(old);
        if (!loaded)
            GTEST_SKIP() << "the data folder is incomplete";
        // The client is exactly the frame: window and frame pixels agree.
        SetMenuChecked(MenuId::Stretch, false);
        Host->Width = 320;
        Host->Height = 240;
        SetStereoOn(0);
        SetIconBarShown(true);
        SetActionKeys(SettingsValues{}.ActionKeys);
        GenerateLandscape(0, true);
        EnterPlaying();
        SetPitch(-1500); // a little down, at the ground near the player
        RunToEnd(PaintFrame());
    }

    // A pixel of every square that shows its own ground, away from the icon
    // bar and not the player's own square. The squares are made flat: only
    // flat squares can be chosen, and the hills around the start are steep.
    std::map<std::pair<int, int>, Pixel> FlatGround() {
        std::map<std::pair<int, int>, Pixel> found;
        for (int y = 0; y < 240; y += 3) {
            for (int x = 0; x < 320; x += 3) {
                int32_t id, face;
                PickPolygon(x, y, id, face, IconScene);
                if (id >= 0)
                    continue;
                PickPolygon(x, y, id, face, WorldScene);
                if (id != TerrainPickId || face < 0 || face >= 2 * 961)
                    continue;
                int sx = face / 2 % 31, sz = face / 2 / 31;
                if (sx == PlayerSquareX() && sz == PlayerSquareZ())
                    continue;
                ChangeCell(sx, sz).Flat = true;
                found.emplace(std::make_pair(sx, sz), Pixel{x, y});
            }
        }
        return found;
    }

    Pixel Find(int32_t wanted) {
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                int32_t id, face;
                PickPolygon(x, y, id, face, IconScene);
                if (id >= 0)
                    continue;
                PickPolygon(x, y, id, face, WorldScene);
                if (id == wanted)
                    return Pixel{x, y};
            }
        }
        return Pixel{};
    }

    static void Click(Pixel p) {
        PostEvent(InputEvent::Move(0, p.X, p.Y));
        PostEvent(InputEvent::Press(MouseButton::Left, ssLeft, p.X, p.Y));
        PostEvent(InputEvent::Release(MouseButton::Left, 0, p.X, p.Y));
    }
};
} // namespace

TEST_F(ViewClickTest, TheSquareUnderThePointerIsSelected) {
    auto ground = FlatGround();
    ASSERT_GE(ground.size(), 3u) << "the start view shows flat ground";
    auto it = ground.begin();
    auto [square, pixel] = *it;
    Click(pixel);
    EXPECT_EQ(Input.SelectedSquare.X, square.first);
    EXPECT_EQ(Input.SelectedSquare.Z, square.second);
    RunToEnd(PaintFrame());
    Click(pixel); // the same square again: deselected
    EXPECT_TRUE(Input.SelectedSquare.None());
}

// The same square under the pointer however the picture is placed: centred,
// stretched, kept to its shape or scaled by a whole factor, in windows of
// several shapes.
TEST_F(ViewClickTest, EveryScalingModeSelectsTheSquareUnderThePointer) {
    auto ground = FlatGround();
    ASSERT_GE(ground.size(), 3u);
    auto [square, pixel] = *ground.begin();
    struct Case {
        bool stretched;
        ScalingMode mode;
        int w, h;
    } cases[] = {
        {false, ScalingMode::Fill, 500, 400},
        {true, ScalingMode::Fill, 1000, 500},
        {true, ScalingMode::KeepAspect, 1000, 500},
        {true, ScalingMode::KeepAspect, 400, 700},
        {true, ScalingMode::WholeMultiple, 1000, 800},
        {true, ScalingMode::WholeMultiple, 1920, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stretched << " " << static_cast<int>(c.mode) << " " << c.w << "x" << c.h);
        SetMenuChecked(MenuId::Stretch, c.stretched);
        SetScalingMode(c.mode);
        Host->Width = c.w;
        Host->Height = c.h;
        // A client point inside the frame pixel, found as the window shows it.
        PictureRect r = CurrentPicturePlace(c.w, c.h);
        int cx = r.Left + (2 * pixel.X + 1) * r.Width / (2 * 320);
        int cy = r.Top + (2 * pixel.Y + 1) * r.Height / (2 * 240);
        SelectSquare(SquareRef{});
        RunToEnd(PaintFrame());
        Click(Pixel{cx, cy});
        EXPECT_EQ(Input.PointerX, pixel.X);
        EXPECT_EQ(Input.PointerY, pixel.Y);
        EXPECT_EQ(Input.SelectedSquare.X, square.first);
        EXPECT_EQ(Input.SelectedSquare.Z, square.second);
    }
    SetMenuChecked(MenuId::Stretch, false);
    SetScalingMode(ScalingMode::Fill);
}

TEST_F(ViewClickTest, ABlockSelectsItsSquareATreeNothing) {
    auto ground = FlatGround();
    ASSERT_GE(ground.size(), 3u);
    auto it = ground.begin();
    auto blockSquare = it->first;
    auto treeSquare = (++it)->first;
    ChangeCell(blockSquare.first, blockSquare.second).Blocks = 1;
    ChangeCell(treeSquare.first, treeSquare.second).Trees = 1;
    RunToEnd(PaintFrame());

    Pixel block = Find(BlockPickId(blockSquare.first, blockSquare.second));
    ASSERT_GE(block.X, 0) << "the new block is in view";
    Click(block);
    EXPECT_EQ(Input.SelectedSquare.X, blockSquare.first);
    EXPECT_EQ(Input.SelectedSquare.Z, blockSquare.second);

    // With the block's square selected, the icon bar offers its actions and
    // a key asks for one of them.
    RunToEnd(PaintFrame());
    EXPECT_TRUE(Input.ActionAvailable[ActAbsorb]);
    PostEvent(InputEvent::Typed('q'));
    EXPECT_TRUE(Input.ActionRequest[ActAbsorb]);
    ClearActionRequests();

    SelectSquare(SquareRef{});
    RunToEnd(PaintFrame());
    Pixel tree = Find(TreePickId(treeSquare.first, treeSquare.second));
    ASSERT_GE(tree.X, 0) << "the new tree is in view";
    Click(tree);
    EXPECT_TRUE(Input.SelectedSquare.None());
}
