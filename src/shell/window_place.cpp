#include "shell/window_place.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
// The strip along the top of the frame that a pointer can grab, and how
// much of it must be on one screen for the player to drag the window home.
constexpr int TitleHeight = 24;
constexpr int GrabWidth = 64, GrabHeight = 10;

struct Span {
    int64_t Begin, End; // [Begin, End)
};
int64_t Overlap(Span a, Span b) {
    return std::max<int64_t>(0, std::min(a.End, b.End) - std::max(a.Begin, b.Begin));
}
Span Horizontal(const ScreenArea& s) {
    return {s.Left, int64_t(s.Left) + s.Width};
}
Span Vertical(const ScreenArea& s) {
    return {s.Top, int64_t(s.Top) + s.Height};
}

bool TitleBarOn(const WindowBounds& b, const ScreenArea& s) {
    Span across{b.Left, int64_t(b.Left) + std::max(1, b.Width)};
    Span down{b.Top, int64_t(b.Top) + TitleHeight};
    return Overlap(across, Horizontal(s)) >= std::min<int64_t>(GrabWidth, std::max(1, b.Width)) &&
           Overlap(down, Vertical(s)) >= GrabHeight;
}

// How far a point is from a span: 0 inside it.
int64_t Distance(int64_t p, Span s) {
    return p < s.Begin ? s.Begin - p : p >= s.End ? p - (s.End - 1) : 0;
}

// The whole window on the screen where it fits; its top left corner there
// where it does not.
int Fit(int start, int length, int64_t begin, int64_t end) {
    int64_t room = end - begin - std::max(0, length);
    return static_cast<int>(room <= 0 ? begin : std::clamp<int64_t>(start, begin, begin + room));
}
} // namespace

WindowBounds ReachableBounds(const WindowBounds& bounds, const std::vector<ScreenArea>& screens) {
    const ScreenArea* nearest = nullptr;
    int64_t best = std::numeric_limits<int64_t>::max();
    // The title bar's middle decides which screen is nearest.
    int64_t x = int64_t(bounds.Left) + std::max(1, bounds.Width) / 2;
    int64_t y = int64_t(bounds.Top) + TitleHeight / 2;
    for (const ScreenArea& s : screens) {
        if (s.Width <= 0 || s.Height <= 0)
            continue;
        if (TitleBarOn(bounds, s))
            return bounds;
        int64_t dx = Distance(x, Horizontal(s)), dy = Distance(y, Vertical(s));
        int64_t d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            nearest = &s;
        }
    }
    if (!nearest)
        return bounds;
    WindowBounds moved = bounds;
    moved.Left = Fit(bounds.Left, bounds.Width, nearest->Left, Horizontal(*nearest).End);
    moved.Top = Fit(bounds.Top, bounds.Height, nearest->Top, Vertical(*nearest).End);
    return moved;
}
