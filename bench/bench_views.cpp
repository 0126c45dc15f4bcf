// The game's own views, drawn as the game draws them: landscapes 0, 5 and
// 1234 from the player's eye, landscape 0 from high above, and the title
// panorama, with textured land and sky, at three sizes, mono and stereo,
// with 1, 2, 4 and 8 drawing threads. For each:
//   Tick    the whole timer tick (the game frame's rules, listing, lighting,
//           sorting, drawing, the stereo fold and the present to a headless
//           window), wall clock;
//   Raster  only the drawing of that tick's recorded commands (every polygon
//           list, line, clear and picture), wall clock;
// with the polygons drawn, the pixels written (overdraw included) and the
// processor time of the whole process (every thread) per tick or pass as
// counters. Needs the forged data folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <time.h>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/raster_threads.h"
#include "engine/scene.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "shell/input.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {

struct View {
    const char* Name;
    int Level; // -1: the title
    bool High;
};
constexpr View Views[] = {
    {"land0", 0, false}, {"land5", 5, false},  {"land1234", 1234, false},
    {"high0", 0, true},  {"title", -1, false},
};
struct Size {
    int W, H;
    MenuId Item;
};
constexpr Size Sizes[] = {
    {320, 240, MenuId::Res320}, {640, 480, MenuId::Res640}, {1280, 1024, MenuId::Res1280}};

bool Started() {
    static int started = -1;
    if (started >= 0)
        return started == 1;
    fs::path data = VANTOR_DATA_DIR;
    started = 0;
    if (!fs::exists(data / "Texture.Def"))
        return false;
    // A private copy, so no settings file left in the folder changes a view.
    fs::path dir = fs::temp_directory_path() / "vantor_bench_views";
    fs::remove_all(dir);
    fs::copy(data, dir, fs::copy_options::recursive);
    fs::remove(dir / "Vantor.Ini");
    fs::current_path(dir);
    UseHeadlessHost();
    SetClockStep(0);
    RunStartup();
    OnFirstShow();
    SetMenuChecked(MenuId::Stretch, true);
    if (!TexturesOn)
        PostEvent(InputEvent::Command(MenuId::TexLandscape));
    if (!SkyTextureOn)
        PostEvent(InputEvent::Command(MenuId::TexSky));
    started = 1;
    return true;
}

// Puts the game where the view is seen from; the state whose tick draws it.
ScreenState ShowView(const View& v, const Size& s, bool stereo) {
    PostEvent(InputEvent::Command(s.Item));
    PostEvent(InputEvent::Command(stereo ? MenuId::StereoRedGreen : MenuId::StereoOff));
    if (v.Level < 0) {
        RandomState = 1999; // the same panorama at every size and mode
        EnterTitle(false);
        return ScreenState::Title;
    }
    GenerateLandscape(v.Level, true);
    EnterPlaying();
    // Looking along the land rather than at the wall beside the start.
    Heading = 8192;
    Pitch = 0;
    if (v.High) {
        EyeY += 3000;
        Pitch = -5000;
    }
    PostEvent(InputEvent::Tick(ScreenState::Playing));
    return ScreenState::Playing;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct Counts {
    int64_t Polygons = 0, Pixels = 0;
};

// Each polygon drawn alone over two backgrounds: a pixel it writes differs
// from one of them.
Counts CountDrawing(const std::vector<DrawCommand>& drawing) {
    Counts n;
    std::vector<uint8_t> a, b;
    for (const DrawCommand& c : drawing) {
        if (c.What != DrawCommand::Kind::Polygons)
            continue;
        const RasterTarget& t = c.Batch->Target;
        size_t size = size_t(t.Width) * size_t(t.MaxY + 1);
        a.assign(size, 0);
        b.assign(size, 255);
        RasterTarget ta = t, tb = t;
        ta.Pixels = a.data();
        tb.Pixels = b.data();
        for (const RasterPolygon& p : c.Batch->Polygons) {
            ++n.Polygons;
            DrawRasterPolygon(p, ta, RowBand{});
            DrawRasterPolygon(p, tb, RowBand{});
            int top = std::max(0, std::min({p.Poly.Screen0.Y, p.Poly.Screen1.Y, p.Poly.Screen2.Y}));
            int bottom =
                std::min(t.MaxY, std::max({p.Poly.Screen0.Y, p.Poly.Screen1.Y, p.Poly.Screen2.Y}));
            for (int y = top; y <= bottom; ++y) {
                uint8_t *ra = a.data() + size_t(t.MaxY - y) * size_t(t.Width),
                        *rb = b.data() + size_t(t.MaxY - y) * size_t(t.Width);
                for (int x = 0; x < t.Width; ++x) {
                    n.Pixels += ra[x] != 0 || rb[x] != 255;
                    ra[x] = 0;
                    rb[x] = 255;
                }
            }
        }
    }
    return n;
}

void Measure(benchmark::State& state, const View& v, const Size& s, bool stereo, int threads,
             bool rasterOnly) {
    if (!Started()) {
        state.SkipWithError("no forged data: build the data target first");
        return;
    }
    SetRenderThreads(threads);
    ScreenState st = ShowView(v, s, stereo);
    std::vector<DrawCommand> drawing = RecordDrawing([&] { PostEvent(InputEvent::Tick(st)); });
    static std::string lastKey;
    static Counts lastCounts;
    std::string key = std::string(v.Name) + std::to_string(s.W) + (stereo ? "s" : "m");
    if (key != lastKey) {
        lastCounts = CountDrawing(drawing);
        lastKey = key;
    }
    double cpu = 0;
    for (auto _ : state) {
        double start = ProcessSeconds();
        if (rasterOnly)
            ReplayDrawing(drawing);
        else
            PostEvent(InputEvent::Tick(st));
        cpu += ProcessSeconds() - start;
    }
    state.counters["cpu_ms"] = 1000 * cpu / double(state.iterations());
    state.counters["polygons"] = double(lastCounts.Polygons);
    state.counters["px"] = double(lastCounts.Pixels);
}

} // namespace

int main(int argc, char** argv) {
    for (const View& v : Views) {
        for (const Size& s : Sizes) {
            for (bool stereo : {false, true}) {
                for (bool raster : {false, true}) {
                    for (int threads : {1, 2, 4, 8}) {
                        std::string name = std::string(raster ? "Raster/" : "Tick/") + v.Name +
                                           "/" + std::to_string(s.W) + "x" + std::to_string(s.H) +
                                           (stereo ? "/stereo" : "/mono") +
                                           "/threads:" + std::to_string(threads);
                        benchmark::RegisterBenchmark(name.c_str(),
                                                     [=](benchmark::State& st) {
                                                         Measure(st, v, s, stereo, threads, raster);
                                                     })
                            ->Unit(benchmark::kMillisecond)
                            ->UseRealTime();
                    }
                }
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
