#pragma once
#include <cstdint>

#include "shell/menus.h"

// "Fit the window": the frame buffers follow the client area's own size, with
// square pixels, instead of one of the six sizes of the menu.

// The smallest and largest pictures fitted to a window; a client outside
// them gets the nearest, shown centred or scaled down.
constexpr int SmallestFitWidth = 160, SmallestFitHeight = 120;
constexpr int LargestFitWidth = 7680, LargestFitHeight = 4320;
// How long the client must keep one size before the frame buffers follow it:
// a window dragged to a new size makes them once, at its end, not once a
// pixel. Meanwhile the frames go on, scaled into the client.
constexpr uint32_t FitSettleMs = 150;

// Part of the window as the game keeps it (game_window.h).
struct WindowFitState {
    bool On = false;
    // The last of the six sizes chosen: what the original "Resolution" key
    // keeps, so a program that knows only those still finds one of them.
    MenuId LastFixedSize = MenuId::Res320;
    // The fitted size the client asked for last and since when (TickCount);
    // Waiting false: the frame buffers have the size the client asks for.
    bool Waiting = false;
    int WantedWidth = 0, WantedHeight = 0;
    uint32_t WantedSince = 0;
    // How often the frame buffers were made for the window's size.
    int Recreations = 0;
    bool operator==(const WindowFitState&) const = default;
};
const WindowFitState& WindowFit();

struct FitSize {
    int Width = 0, Height = 0;
    bool operator==(const FitSize&) const = default;
};
// The picture for a client of cw x ch device pixels: the engine wants a
// width that is a multiple of 4 (its rows need no padding) and an even height
// (the optical axis in the middle of a row pair), so the client's size is
// rounded up to those: shown from the client's top-left corner, the picture
// fills it, and at most 3 columns and 1 row of it lie past its edges.
FitSize FittedSize(int cw, int ch);

// The "Fit the window" item: the frame buffers at the client's size now.
// Whoever makes them anew maps the pointer again (MapPointer), so that it
// stays on the pixel under it, in the new frame's pixels.
void ChooseWindowFit();
// One of the six sizes chosen: remembered for the settings file, and the
// window no longer followed.
void NoteFixedSize(MenuId item);
// At each state timer tick, before anything is drawn (never inside a
// sequence, whose frames keep the buffers they started with): the frame
// buffers follow the client once it has kept its size for FitSettleMs.
void FollowWindowFit();
