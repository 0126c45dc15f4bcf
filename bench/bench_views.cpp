// The game's own views, drawn as the game draws them: landscapes 0, 5 and
// 1234 from the player's eye, landscape 0 from high above, and the title
// panorama, with textured land and sky, at three of the menu's sizes and at
// 1920 x 1080, 2560 x 1440 and 3840 x 2160 (square pixels: both focal
// lengths from the height), mono and stereo, with 1, 2, 4 and 8 drawing
// threads and the count the game takes by default. For each:
//   Tick    the whole timer tick (the game frame's rules, listing, lighting,
//           sorting, drawing, the stereo fold and the present to a headless
//           window), wall clock;
//   Raster  only the drawing of that tick's recorded commands (every polygon
//           list, line, clear and picture), wall clock;
//   Copy    the yardstick for the fill: the same spans of the same polygons
//           written by a plain texel copy on one thread (the texture
//           coordinates stepped straight from the span's first exact sample
//           to its last, no division, no shading), wall clock;
// with the polygons drawn, the pixels written (overdraw included) and the
// processor time of the whole process (every thread) per tick or pass as
// counters, and the wall time per pixel written. Needs the forged data
// folder. bench_views --same-bytes checks instead that every view's drawing
// comes out the same bytes on 1, 2, 3, 5 and 8 threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/raster_threads.h"
#include "engine/scene.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/player_eye.h"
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
    bool InMenu;
    MenuId Item;
};
constexpr Size Sizes[] = {{320, 240, true, MenuId::Res320},    {640, 480, true, MenuId::Res640},
                          {1280, 1024, true, MenuId::Res1280}, {1920, 1080, false, MenuId::Game},
                          {2560, 1440, false, MenuId::Game},   {3840, 2160, false, MenuId::Game}};

// A size outside the menu, its pixels square: both focal lengths from the
// height, as the specified sizes take the vertical one.
void UseSize(const Size& s) {
    if (s.InMenu) {
        PostEvent(InputEvent::Command(s.Item));
        return;
    }
    SetRenderResolution(s.W, s.H, StatePalette());
    const int focal = s.H * 128 / 240;
    PaintDrawing paint;
    SetViewport(paint.World(), s.W / 2, s.H / 2, focal, focal, 16, 10, 5, 10000);
    SetViewport(paint.Icons(), s.W / 2, s.H / 2, focal, focal, s.W / 40, 10, 5, 5000);
}

// The drawing threads the game takes when the settings leave the count open:
// as many as the picture's size asks for.
constexpr int DefaultThreads = 0;
void UseThreads(int threads) {
    SetRenderThreads(threads == DefaultThreads ? FollowThePicture : threads);
}

// The private copy of the data folder, removed at the end.
fs::path& PrivateData() {
    static fs::path dir;
    return dir;
}

bool Started() {
    static int started = -1;
    if (started >= 0)
        return started == 1;
    fs::path data = VANTOR_DATA_DIR;
    started = 0;
    if (!fs::exists(data / "Texture.Def"))
        return false;
    // A private copy, so no settings file left in the folder changes a view;
    // one a process, so two runs at once do not pull it from under each other.
    fs::path dir = fs::temp_directory_path() / ("vantor_bench_views." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(data, dir, fs::copy_options::recursive);
    PrivateData() = dir;
    fs::remove(dir / "Vantor.Ini");
    fs::current_path(dir);
    UseHeadlessHost();
    SetClockStep(0);
    RunStartup();
    OnFirstShow();
    SetMenuChecked(MenuId::Stretch, true);
    if (!Settings.TexturesOn)
        PostEvent(InputEvent::Command(MenuId::TexLandscape));
    if (!Settings.SkyTextureOn)
        PostEvent(InputEvent::Command(MenuId::TexSky));
    started = 1;
    return true;
}

// Puts the game where the view is seen from; the state whose tick draws it.
ScreenState ShowView(const View& v, const Size& s, bool stereo) {
    UseSize(s);
    PostEvent(InputEvent::Command(stereo ? MenuId::StereoRedGreen : MenuId::StereoOff));
    if (v.Level < 0) {
        SeedRandom(1999); // the same panorama at every size and mode
        EnterTitle(false);
        return ScreenState::Title;
    }
    GenerateLandscape(v.Level, true);
    EnterPlaying();
    // Looking along the land rather than at the wall beside the start.
    SetHeading(8192);
    SetPitch(0);
    if (v.High) {
        SetEyeY(Player.EyeY + 3000);
        SetPitch(-5000);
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

// The spans of every polygon of a tick, ready to be copied: where, from
// which image, and the 8.8 texel steps worked out beforehand.
struct CopySpan {
    uint8_t* To;
    int32_t Count;
    const uint8_t* Image; // null: flat
    uint8_t Colour;
    bool Holes;
    uint32_t U, V, Du, Dv;
};

std::vector<CopySpan> SpansToCopy(const std::vector<DrawCommand>& drawing) {
    std::vector<CopySpan> spans;
    for (const DrawCommand& c : drawing) {
        if (c.What != DrawCommand::Kind::Polygons)
            continue;
        const RasterTarget& t = c.Batch->Target;
        for (const RasterPolygon& p : c.Batch->Polygons) {
            uint8_t colour = p.Shade[p.Poly.Kind >= 3 ? (p.Poly.Texture & 0xFF) : 255];
            for (const RasterSpan& r : PolygonSpans(p, t)) {
                CopySpan s{t.Pixels + size_t(t.MaxY - r.Row) * size_t(t.Width) + size_t(r.Left),
                           std::max(r.Right - r.Left, 1),
                           p.Image,
                           colour,
                           p.Poly.Kind == 1,
                           uint32_t(r.U0) << 8,
                           uint32_t(r.V0) << 8,
                           0,
                           0};
                s.Du = uint32_t(((r.U1 - r.U0) * 256) / s.Count);
                s.Dv = uint32_t(((r.V1 - r.V0) * 256) / s.Count);
                spans.push_back(s);
            }
        }
    }
    return spans;
}

// Texel addresses as the fill forms them: the accumulators stay within
// 0..32767, so no mask is needed on u.
[[gnu::noinline]] void CopySpans(const std::vector<CopySpan>& spans) {
    for (const CopySpan& s : spans) {
        uint32_t u = s.U, v = s.V;
        uint8_t* to = s.To;
        const uint8_t* image = s.Image;
        if (!image) {
            std::memset(to, s.Colour, size_t(s.Count));
        } else if (s.Holes) {
            for (int32_t i = 0; i < s.Count; ++i, u += s.Du, v += s.Dv) {
                uint8_t texel = image[((v >> 1) & 0x3F80u) | (u >> 8)];
                if (texel)
                    to[i] = texel;
            }
        } else {
            for (int32_t i = 0; i < s.Count; ++i, u += s.Du, v += s.Dv)
                to[i] = image[((v >> 1) & 0x3F80u) | (u >> 8)];
        }
    }
}

enum class Part { Tick, Raster, Copy };

void Measure(benchmark::State& state, const View& v, const Size& s, bool stereo, int threads,
             Part part) {
    if (!Started()) {
        state.SkipWithError("no forged data: build the data target first");
        return;
    }
    UseThreads(threads);
    ScreenState st = ShowView(v, s, stereo);
    std::vector<DrawCommand> drawing = RecordDrawing([&] { PostEvent(InputEvent::Tick(st)); });
    static std::string lastKey;
    static Counts lastCounts;
    std::string key = std::string(v.Name) + std::to_string(s.W) + (stereo ? "s" : "m");
    if (key != lastKey) {
        lastCounts = CountDrawing(drawing);
        lastKey = key;
    }
    // One thread's raster is also timed against the copy, pass by pass, so
    // that a busy machine slows both alike: the median of the ratios.
    const bool against = part == Part::Raster && threads == 1;
    std::vector<CopySpan> spans;
    if (part == Part::Copy || against)
        spans = SpansToCopy(drawing);
    std::vector<double> ratios;
    double cpu = 0, wall = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        double start = ProcessSeconds();
        auto begun = Clock::now();
        if (part == Part::Raster)
            ReplayDrawing(drawing);
        else if (part == Part::Copy)
            CopySpans(spans);
        else
            PostEvent(InputEvent::Tick(st));
        double took = std::chrono::duration<double>(Clock::now() - begun).count();
        wall += took;
        cpu += ProcessSeconds() - start;
        benchmark::ClobberMemory();
        if (against) {
            state.PauseTiming();
            auto copying = Clock::now();
            CopySpans(spans);
            ratios.push_back(took / std::chrono::duration<double>(Clock::now() - copying).count());
            state.ResumeTiming();
        }
    }
    if (!ratios.empty()) {
        std::nth_element(ratios.begin(), ratios.begin() + ptrdiff_t(ratios.size() / 2),
                         ratios.end());
        state.counters["over_copy"] = ratios[ratios.size() / 2];
    }
    state.counters["cpu_ms"] = 1000 * cpu / double(state.iterations());
    state.counters["polygons"] = double(lastCounts.Polygons);
    state.counters["px"] = double(lastCounts.Pixels);
    if (lastCounts.Pixels > 0)
        state.counters["ns_px"] =
            1e9 * wall / double(state.iterations()) / double(lastCounts.Pixels);
}

void Register(const View& v, const Size& s, bool stereo, Part part, int threads) {
    static const char* const Parts[] = {"Tick/", "Raster/", "Copy/"};
    std::string name = std::string(Parts[int(part)]) + v.Name + "/" + std::to_string(s.W) + "x" +
                       std::to_string(s.H) + (stereo ? "/stereo" : "/mono") + "/threads:" +
                       (threads == DefaultThreads ? "default" : std::to_string(threads));
    benchmark::RegisterBenchmark(
        name.c_str(), [=](benchmark::State& st) { Measure(st, v, s, stereo, threads, part); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

// Every view's tick at every size, mono and stereo, drawn again on 2, 3, 5
// and 8 threads over the same start: each must come out the same bytes as
// on one. The pictures the drawing writes, one after another.
std::vector<uint8_t> DrawnOn(int threads, const std::vector<DrawCommand>& drawing) {
    SetRenderThreads(threads);
    std::vector<PixelRows> targets;
    for (const DrawCommand& c : drawing) {
        if (std::none_of(targets.begin(), targets.end(),
                         [&](const PixelRows& t) { return t.Pixels == c.Target.Pixels; }))
            targets.push_back(c.Target);
    }
    for (const PixelRows& t : targets)
        std::memset(t.Pixels, 0x5A, t.Size);
    ReplayDrawing(drawing);
    std::vector<uint8_t> all;
    for (const PixelRows& t : targets)
        all.insert(all.end(), t.Pixels, t.Pixels + t.Size);
    return all;
}

int CheckSameBytes() {
    if (!Started()) {
        std::fprintf(stderr, "bench_views: no forged data: build the data target first\n");
        return 2;
    }
    int cases = 0, differing = 0;
    for (const View& v : Views) {
        for (const Size& s : Sizes) {
            for (bool stereo : {false, true}) {
                SetRenderThreads(1);
                ScreenState st = ShowView(v, s, stereo);
                std::vector<DrawCommand> drawing =
                    RecordDrawing([&] { PostEvent(InputEvent::Tick(st)); });
                const std::vector<uint8_t> one = DrawnOn(1, drawing);
                for (int threads : {2, 3, 5, 8}) {
                    ++cases;
                    if (DrawnOn(threads, drawing) != one) {
                        ++differing;
                        std::printf("differs: %s %dx%d %s on %d threads\n", v.Name, s.W, s.H,
                                    stereo ? "stereo" : "mono", threads);
                    }
                }
            }
        }
    }
    SetRenderThreads(1);
    std::printf("%d of %d drawings differ from one thread's\n", differing, cases);
    return differing == 0 ? 0 : 1;
}

void RemovePrivateData() {
    if (!PrivateData().empty()) {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(PrivateData(), ignored);
    }
}

int main(int argc, char** argv) {
    // --same-bytes checks the thread counts against each other instead.
    if (argc == 2 && std::strcmp(argv[1], "--same-bytes") == 0) {
        const int result = CheckSameBytes();
        RemovePrivateData();
        return result;
    }
    for (const View& v : Views) {
        for (const Size& s : Sizes) {
            for (bool stereo : {false, true}) {
                for (Part part : {Part::Tick, Part::Raster}) {
                    for (int threads : {1, 2, 4, 8, DefaultThreads})
                        Register(v, s, stereo, part, threads);
                }
                Register(v, s, stereo, Part::Copy, 1);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemovePrivateData();
    return 0;
}
