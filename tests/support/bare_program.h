#pragma once
#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "platform/host.h"
#include "shell/menus.h"
#include "support/clean_start.h"
#include "support/test_pictures.h"
#include "world/world_state.h"

// A program with frame buffers, a palette and a menu bar but no data files:
// enough for the state machine and the paint routine to run headless.
inline HeadlessHost& StartBareProgram() {
    HeadlessHost& host = StartClean();
    ResetMenus();
    PlanarPalette colours{};
    for (int i = 0; i < 256; ++i) {
        // A palette whose grey and amber forms differ from it everywhere but 0.
        colours[i] = static_cast<uint8_t>(i);
        colours[256 + i] = static_cast<uint8_t>(255 - i);
        colours[512 + i] = static_cast<uint8_t>(i / 2);
    }
    LoadTexturePalette(colours);
    DerivePaletteBank();
    SetRenderResolution(320, 240, StatePalette());
    return host;
}
