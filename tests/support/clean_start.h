#pragma once
// Every floor back as at start-up, then what a headless test runs on: a fresh
// headless host (and its virtual clock).
#include "audio/audio_state.h"
#include "engine/engine_state.h"
#include "headless/headless_host.h"
#include "platform/platform_state.h"
#include "screens/screens_state.h"
#include "shell/screen_state.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

inline HeadlessHost& StartClean() {
    ResetShellState();
    ResetScreensState();
    ResetWorldState();
    ResetAudioState();
    ResetEngineState();
    ResetPlatformState();
    return UseHeadlessHost();
}
