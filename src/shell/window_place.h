#pragma once
#include <vector>

#include "platform/host.h"

// Where a window may go on the desktop's screens.

struct ScreenArea {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Saved bounds whose title bar would be on no screen (a screen unplugged
// since, a file edited by hand) moved onto the nearest screen, whole where
// it fits, keeping their size; bounds the player can reach are left exactly
// as they are.
WindowBounds ReachableBounds(const WindowBounds& bounds, const std::vector<ScreenArea>& screens);
