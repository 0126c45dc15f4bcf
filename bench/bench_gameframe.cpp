// The cost of one drawn game frame (rules, world view, overlays, icon bar)
// on landscape 0 from its start, at each of the six render resolutions.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "headless/headless_host.h"
#include "platform/host.h"
#include "shell/models.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "world/game_frame.h"
#include "world/game_input.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
#include "world/steps.h"

namespace fs = std::filesystem;

namespace {

// Loads the shared game data once and reports whether it is there. The flag is set only after the
// last step, so a call that finds no Texture.Def returns false and the next benchmark looks again.
bool LoadData() {
    static bool loaded = false;
    if (loaded)
        return true;
    fs::path data = VANTOR_DATA_DIR;
    if (!fs::exists(data / "Texture.Def"))
        return false;
    UseHeadlessHost();
    // The working directory has to move first, because Texture.Def is opened by its bare name
    // below.
    fs::current_path(data);
    SetRenderResolution(320, 240, StatePalette());
    LoadWorldTextures("Texture.Def");
    DerivePaletteBank();
    LoadAllModels();
    loaded = true;
    return true;
}

void BM_GameFrame(benchmark::State& state, bool textures) {
    if (!LoadData()) {
        state.SkipWithError("no forged data: build the data target first");
        return;
    }
    // Replaces the 320 x 240 from loading, or the size the previous run left behind.
    SetRenderResolution(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        StatePalette());
    SetTexturesOn(textures);
    SetSkyTextureOn(textures);
    LoadSkyModel();
    SetMapShown(true);
    SetIconBarShown(true);
    SetStereoOn(0);
    GenerateLandscape(0, true);
    // Looking along the landscape rather than at the wall beside the start.
    SetHeading(8192);
    for (auto _ : state) {
        // The frame time is always 30 past the last paint, not the real time, so the step handed
        // to the game does not depend on how fast the machine runs.
        AdvanceFrameClock(Clock.LastPaintTick + 30, Player.Heading);
        PaintDrawing paint;
        RunToEnd(GameFrame(paint, true));
        benchmark::DoNotOptimize(FrameBuffers[0].Pixels().data());
    }
    // Read once after the loop, so it describes the last frame only. PolygonCount is the last
    // index by then, hence the one added.
    state.counters["polygons"] = WorldScene.PolygonCount + 1;
}

void Resolutions(benchmark::internal::Benchmark* b) {
    for (auto [w, h] :
         {std::pair{160, 120}, {320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}}) {
        b->Args({w, h});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_GameFrame, flat, false)->Apply(Resolutions);
BENCHMARK_CAPTURE(BM_GameFrame, textured, true)->Apply(Resolutions);

} // namespace

BENCHMARK_MAIN();
