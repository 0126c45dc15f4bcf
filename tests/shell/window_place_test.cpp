/*
 * Checks where a saved window position ends up on the screens present now. ReachableBounds keeps
 * the position while enough of the title bar can be grabbed, and otherwise moves the window onto a
 * screen without changing its size. Each row of the table names a screen layout, the saved bounds
 * and the expected ones.
 */
#include "shell/window_place.h"

#include <gtest/gtest.h>

namespace {
bool Same(const WindowBounds& a, const WindowBounds& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
}
} // namespace

// With 80 pixels of title bar showing, at left 1200, the window stays; with 20, at 1260, it moves
// to 1280 - 395 = 885. Off the far right of two screens it lands at 1920 + 1280 - 395 = 2805.
TEST(ReachableBounds, BringsBackOnlyATitleBarNoScreenShows) {
    const std::vector<ScreenArea> one{{0, 0, 1280, 1024}};
    // Two screens side by side, the right one lower and smaller.
    const std::vector<ScreenArea> two{{0, 0, 1920, 1080}, {1920, 200, 1280, 800}};
    struct Case {
        const char* name;
        const std::vector<ScreenArea>* screens;
        WindowBounds saved, placed;
    } cases[] = {
        {"on screen: as it was", &one, {150, 78, 395, 332}, {150, 78, 395, 332}},
        {"partly off, title bar reachable", &one, {1200, 900, 395, 332}, {1200, 900, 395, 332}},
        {"a little above the top, still grabbed", &one, {10, -10, 395, 332}, {10, -10, 395, 332}},
        {"far right and below", &one, {3000, 2000, 395, 332}, {885, 692, 395, 332}},
        {"title bar above the screen", &one, {-500, -300, 395, 332}, {0, 0, 395, 332}},
        {"only a sliver of the title bar", &one, {1260, 100, 395, 332}, {885, 100, 395, 332}},
        {"larger than the screen", &one, {-3000, 50, 2000, 1500}, {0, 0, 2000, 1500}},
        {"on the second screen", &two, {2000, 300, 395, 332}, {2000, 300, 395, 332}},
        {"in the gap above the second screen", &two, {2500, 50, 395, 332}, {2500, 200, 395, 332}},
        {"off the far right: onto the second", &two, {5000, 500, 395, 332}, {2805, 500, 395, 332}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowBounds got = ReachableBounds(c.saved, *c.screens);
        EXPECT_TRUE(Same(got, c.placed))
            << got.Left << "," << got.Top << " " << got.Width << "x" << got.Height;
    }
    // No screen known: nothing to go by.
    EXPECT_TRUE(Same(ReachableBounds({-500, -300, 395, 332}, {}), {-500, -300, 395, 332}));
}
