// The picture the window paints and the pixel a click is mapped to agree in
// every scaling mode and window size: what is under the pointer is what the
// game is told was clicked.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame_buffer.h"
#include "frontend/frame_presenter.h"
#include "headless/headless_host.h"
#include "platform/host.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "world/game_input.h"

TEST(PresentTest, ThePixelShownUnderThePointerIsThePixelClicked) {
    HeadlessHost& host = UseHeadlessHost();
    ResetMenus();
    constexpr int W = 320, H = 240;
    SetRenderResolution(W, H, DisplayPalette);
    // Every pixel tells its column and row apart from its neighbours'.
    std::vector<uint8_t> pixels(W * H), table(1024);
    for (int row = 0; row < H; ++row)
        for (int x = 0; x < W; ++x)
            pixels[static_cast<size_t>(row) * W + x] =
                static_cast<uint8_t>((x % 16) + 16 * (row % 16));
    for (int i = 0; i < 256; ++i)
        table[4 * i] = static_cast<uint8_t>(i); // blue carries the index
    FrameImage frame{pixels.data(), W, H, table.data()};
    struct Case {
        bool stretched;
        ScalingMode mode;
        int w, h;
    } cases[] = {
        {false, ScalingMode::Fill, 500, 300},
        {true, ScalingMode::Fill, 1280, 1024},
        {true, ScalingMode::KeepAspect, 1280, 1024},
        {true, ScalingMode::KeepAspect, 1917, 1080},
        {true, ScalingMode::WholeMultiple, 1920, 1080},
        {true, ScalingMode::WholeMultiple, 333, 251},
    };
    FramePresenter presenter;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stretched << " " << static_cast<int>(c.mode) << " " << c.w << "x" << c.h);
        SetMenuChecked(MenuId::Stretch, c.stretched);
        SetScalingMode(c.mode);
        host.Width = c.w;
        host.Height = c.h;
        PictureRect r = CurrentPicturePlace(c.w, c.h);
        // The scaled modes show the whole frame, the centred one too.
        const QImage& shown = presenter.Present(frame, QRect(0, 0, W, H), QSize(r.Width, r.Height));
        ASSERT_FALSE(shown.isNull());
        int mismatches = 0;
        for (int y = r.Top; y < r.Top + r.Height; y += 7) {
            for (int x = r.Left; x < r.Left + r.Width; x += 5) {
                if (x < 0 || y < 0 || x >= c.w || y >= c.h)
                    continue;
                PostEvent(InputEvent::Move(0, x, y));
                uint8_t seen = static_cast<uint8_t>(qBlue(shown.pixel(x - r.Left, y - r.Top)));
                uint8_t clicked =
                    pixels[static_cast<size_t>(H - 1 - Input.PointerY) * W + Input.PointerX];
                mismatches += seen != clicked;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    SetScalingMode(ScalingMode::Fill);
}
