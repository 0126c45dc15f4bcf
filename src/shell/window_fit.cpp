#include "shell/window_fit.h"

#include <algorithm>

#include "engine/frame_buffer.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "world/world_state.h"

namespace {
// "Fit the window", read through WindowFit().
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit WindowFitState Fit;

bool HasSize(FitSize s) {
    return FrameBuffers[0].Width == s.Width && FrameBuffers[0].Height == s.Height &&
           RenderShape == ViewShape::SquarePixels;
}

void MakeFrameBuffers(FitSize s) {
    Fit.Waiting = false;
    SetRenderResolution(s.Width, s.Height, StatePalette(), ViewShape::SquarePixels);
    ++Fit.Recreations;
}

FitSize ClientFit() {
    const Host& host = TheHost();
    return FittedSize(host.ClientWidth(), host.ClientHeight());
}
} // namespace

const WindowFitState& WindowFit() {
    return Fit;
}

FitSize FittedSize(int cw, int ch) {
    const int w = std::clamp(cw, SmallestFitWidth, LargestFitWidth);
    const int h = std::clamp(ch, SmallestFitHeight, LargestFitHeight);
    // Up, not down: the picture covers the client whole, the few columns and
    // the row of the rounding lying past its right and bottom edges.
    return {w + (4 - w % 4) % 4, h + h % 2};
}

void ChooseWindowFit() {
    Fit.On = true;
    for (MenuId id : {MenuId::Res160, MenuId::Res320, MenuId::Res640, MenuId::Res800,
                      MenuId::Res1024, MenuId::Res1280})
        SetMenuChecked(id, false);
    SetMenuChecked(MenuId::ResWindow, true);
    TheHost().FillClientBlack(); // the old picture's margins must not stay
    MakeFrameBuffers(ClientFit());
}

void NoteFixedSize(MenuId item) {
    Fit.On = false;
    Fit.Waiting = false;
    Fit.LastFixedSize = item;
    SetMenuChecked(MenuId::ResWindow, false);
}

void FollowWindowFit() {
    if (!Fit.On)
        return;
    const FitSize want = ClientFit();
    if (HasSize(want)) {
        Fit.Waiting = false;
        return;
    }
    const uint32_t now = TickCount();
    if (!Fit.Waiting || want.Width != Fit.WantedWidth || want.Height != Fit.WantedHeight) {
        Fit.Waiting = true;
        Fit.WantedWidth = want.Width;
        Fit.WantedHeight = want.Height;
        Fit.WantedSince = now;
        return;
    }
    if (now - Fit.WantedSince >= FitSettleMs)
        MakeFrameBuffers(want);
}

void ResetWindowFit() {
    Fit = {};
}
