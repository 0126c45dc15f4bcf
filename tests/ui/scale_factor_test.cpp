// On a screen with a scale factor the window counts in the screen's own
// pixels: a frame pixel shown in whole multiples is a whole number of them
// wide and tall, a fitted frame has exactly the window's, and the pointer
// over a device pixel names the frame pixel shown there. Each scale factor
// needs an application of its own, so each runs in a process of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/frame_buffer.h"
#include "frontend/frame_view.h"
#include "headless/headless_host.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/window_fit.h"
#include "support/run_program.h"
#include "support/test_application.h"
#include "world/game_input.h"

namespace {
constexpr const char* ChildFlag = "VANTOR_SCALE_CHILD";

// A frame whose every pixel tells its column and row apart from its
// neighbours', and a colour table whose blue is the colour's index.
struct Pattern {
    int W, H;
    std::vector<uint8_t> Pixels, Table;
    Pattern(int w, int h)
        : W(w), H(h), Pixels(static_cast<size_t>(w) * static_cast<size_t>(h)), Table(1024) {
        for (int row = 0; row < H; ++row)
            for (int x = 0; x < W; ++x)
                Pixels[static_cast<size_t>(row) * W + x] =
                    static_cast<uint8_t>((x % 16) + 16 * (row % 16));
        for (int i = 0; i < 256; ++i)
            Table[4 * i] = static_cast<uint8_t>(i);
    }
    FrameImage Image() const { return {Pixels.data(), W, H, Table.data()}; }
    uint8_t At(int x, int screenRow) const {
        return Pixels[static_cast<size_t>(H - 1 - screenRow) * W + x];
    }
};

// Every device pixel of the picture (a step of them) against the frame
// pixel the pointer there is mapped to; the number that disagree.
int Mismatches(const FrameView& view, const QImage& shown, QPoint shownAt, const PictureRect& r,
               const Pattern& frame) {
    const qreal ratio = view.devicePixelRatioF();
    int wrong = 0;
    for (int y = r.Top; y < r.Top + r.Height; y += 3) {
        for (int x = r.Left; x < r.Left + r.Width; x += 5) {
            // Where the desktop reports a pointer over device pixel (x, y).
            const QPoint device = view.DevicePoint(QPointF(x / ratio, y / ratio));
            wrong += device != QPoint(x, y);
            PostEvent(InputEvent::Move(0, device.x(), device.y()));
            const QPoint at = shownAt + QPoint(x, y);
            if (!shown.rect().contains(at)) {
                ++wrong;
                continue;
            }
            wrong += qBlue(shown.pixel(at)) != frame.At(Input.PointerX, Input.PointerY);
        }
    }
    return wrong;
}
// The window's own pixels, as the desktop is given them.
QImage WindowPixels(const FrameView& view) {
    QPaintDevice* device = view.backingStore() ? view.backingStore()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return {};
    return static_cast<QImage*>(device)->copy();
}
} // namespace

TEST(ScaleFactor, EveryFactorShowsAndMapsTheScreensOwnPixels) {
    if (std::getenv(ChildFlag))
        GTEST_SKIP() << "the child's own run";
    struct Case {
        const char* variable;
        const char* value;
        const char* ratio;
    } cases[] = {{"QT_SCALE_FACTOR", "1", "1"},
                 {"QT_SCALE_FACTOR", "1.25", "1.25"},
                 {"QT_SCALE_FACTOR", "1.5", "1.5"},
                 {"QT_SCALE_FACTOR", "2", "2"},
                 {"QT_SCREEN_SCALE_FACTORS", "1.5", "1.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        ScratchFolder folder;
        ProgramRun run =
            RunProgram({"/proc/self/exe", "--gtest_filter=ScaleFactorChild.*"},
                       {std::string(ChildFlag) + "=" + c.ratio,
                        std::string(c.variable) + "=" + c.value, "QT_QPA_PLATFORM=offscreen",
                        "XDG_RUNTIME_DIR=" + folder.Path.string(), "ASAN_OPTIONS=detect_leaks=0"},
                       folder.Path, 120);
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
        EXPECT_NE(run.Out.find("[  PASSED  ] 1 test"), std::string::npos) << run.Out;
    }
}

TEST(ScaleFactorChild, ThePictureAndThePointerAreInDevicePixels) {
    const char* expected = std::getenv(ChildFlag);
    if (!expected)
        GTEST_SKIP() << "run by ScaleFactor.EveryFactorShowsAndMapsTheScreensOwnPixels";
    TestApplication();
    HeadlessHost& host = UseHeadlessHost();
    ResetMenus();
    FrameView view(nullptr);
    view.resize(501, 403);
    view.show();
    QCoreApplication::processEvents();
    const qreal ratio = view.devicePixelRatioF();
    ASSERT_DOUBLE_EQ(ratio, std::strtod(expected, nullptr));
    const QSize device = view.DeviceSize();
    EXPECT_EQ(device, QSize(qRound(501 * ratio), qRound(403 * ratio)));
    host.Width = device.width();
    host.Height = device.height();

    // Whole multiples: each frame pixel a square of whole device pixels.
    const Pattern small(160, 120);
    SetRenderResolution(small.W, small.H, DisplayPalette);
    SetMenuChecked(MenuId::Stretch, true);
    SetScalingMode(ScalingMode::WholeMultiple);
    PictureRect r = CurrentPicturePlace(device.width(), device.height());
    EXPECT_EQ(r.Width, (device.width() / 160 < device.height() / 120 ? device.width() / 160
                                                                     : device.height() / 120) *
                           160);
    view.ShowFrame(small.Image(), QRect(0, 0, small.W, small.H),
                   QRect(r.Left, r.Top, r.Width, r.Height));
    // What the window shows, straight in its own pixels, and what a picture
    // taken of the widget shows (Qt's own copy at the scale).
    QImage window = WindowPixels(view);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(Mismatches(view, window, QPoint(0, 0), r, small), 0);
    QImage grabbed = view.grab().toImage();
    EXPECT_EQ(grabbed.size(), device);
    EXPECT_EQ(Mismatches(view, grabbed, QPoint(0, 0), r, small), 0);

    // Fitted: the frame buffers have the window's device pixels, shown one
    // to one.
    RunMenuCommand(MenuId::ResWindow);
    EXPECT_EQ(FrameBuffers[0].Width, FittedSize(device.width(), device.height()).Width);
    EXPECT_EQ(FrameBuffers[0].Height, FittedSize(device.width(), device.height()).Height);
    const Pattern fitted(FrameBuffers[0].Width, FrameBuffers[0].Height);
    r = CurrentPicturePlace(device.width(), device.height());
    EXPECT_EQ(r.Width, fitted.W);
    view.ShowFrame(fitted.Image(), QRect(0, 0, fitted.W, fitted.H),
                   QRect(r.Left, r.Top, r.Width, r.Height));
    window = WindowPixels(view);
    EXPECT_EQ(Mismatches(view, window, QPoint(0, 0), r, fitted), 0);
    SetScalingMode(ScalingMode::Fill);
}
