// vantor-run: runs the whole game without a window, from its data folder,
// following a small script of ticks, keys, clicks and snapshots given on the
// command line. The options are listed in Usage below (`vantor-run --help`).
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/raster_threads.h"
#include "engine/scene.h"
#include "headless/fnv1a.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "platform/numbers.h"
#include "platform/visible_text.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/recording.h"
#include "shell/screen_state.h"
#include "world/land_grid.h"
#include "world/state_dump.h"

#include "shortcuts.h"
#include "soak.h"

namespace {
// Drives the game with posted events, shortcuts and clock steps, and reports what the headless
// host was shown as PNGs, hashes or state lines. main first splices script files into the
// arguments, then reads the whole-run options in one loop, starts a recording or replay, runs the
// game's start-up and works through the remaining options in order in a second loop. Frames are
// reported from the host's FrameShown callback, while picking and selecting read the polygons in
// WorldScene. Bad values and the game's own ending arrive as exceptions, caught at the end of
// main.
const char* const Usage =
    R"(Usage: vantor-run [--record FILE | --replay FILE] [--soak FRAMES[,SEED]] [OPTION ARG]...
Runs the whole game without a window, following the options in order.

First, acting on the whole run:
  --data DIR           run in DIR (default: the current folder)
  --record FILE        write everything the run does to FILE as a recorded game
  --replay FILE        play the recorded game FILE (with --hash: its frames), then the rest
  --soak FRAMES[,SEED] a random player for FRAMES frames, checking the rules after each
  --png-frame N,FILE   write frame N (counted as --hash counts) as a PNG when it is shown
Then, in order:
  --script FILE        read more options from FILE, one per line (# comments)
  --res WxH            render resolution (one of the six)
  --client WxH         the window's client area is W x H from now (a resize)
  --tick N[,MS]        N ticks of the running state's timer, 30 ms apart (or MS)
  --key TEXT           type TEXT (\e Escape, \b Backspace, \n Enter)
  --click X,Y          a left click at frame pixel (X, Y)
  --hold VK,MS         hold a polled key (37 left, 38 up, 39 right, 40 down) for MS
  --png FILE           write the last shown frame as a PNG
  --look X,Z           turn the eye to look at square (X, Z)
  --select X,Z         click the ground of square (X, Z) where it shows on screen
  --menu ITEM          run a menu command (the items are listed below)
  --energy N           set the player's energy (to reach the end of a game quickly)
  --cause N            set what the game over shows (0 drained, 1 own hyperspace, 2 a meanie)
  --hash               from here on a line per frame shown, at the end the state's hash
  --pick X,Y           print the pick id and face under frame pixel (X, Y)
  --dump               print the whole landscape state (with --hash: its hash)
  --print              print one line: state, landscape, energy, player square
  --threads N          draw with N threads from here on (1 to 8; before: as the settings say)
  --help               show this help and exit
)";

void PrintUsage() {
    std::fputs(Usage, stdout);
    std::string items;
    // The names come from the menu table itself, so the list follows it; an id without a name is
    // left out.
    for (int i = 0; i < MenuCount; ++i) {
        if (const char* name = MenuCommandName(static_cast<MenuId>(i)))
            items += std::string(items.empty() ? "" : ", ") + name;
    }
    std::printf("Menu items: %s\n", items.c_str());
}

// Searches every position, including places where another option's argument would stand. main
// calls it before scripts are expanded, so only the command line itself counts.
bool WantsHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

// Returns false both when no frame has been shown yet and when Qt cannot write the file, so a
// caller that wants to tell the two apart checks LastPixels first, as --png does.
bool WritePng(const HeadlessHost& host, const char* file) {
    if (host.LastPixels.empty())
        return false;
    int w = host.LastFrameWidth, h = host.LastFrameHeight;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // The pixels are stored bottom row first, so the image's top row is read from the end.
        const uint8_t* row = host.LastPixels.data() + static_cast<size_t>(h - 1 - y) * w;
        for (int x = 0; x < w; ++x) {
            // The colour table has four bytes for each colour, blue first: colour 10 has blue at
            // byte 40, green at 41 and red at 42.
            const uint8_t* c = host.LastColourTable.data() + 4 * row[x];
            image.setPixel(x, y, qRgb(c[2], c[1], c[0]));
        }
    }
    return image.save(file);
}

// An escaped n becomes a carriage return, which is the character Enter types. Another escaped
// character stands for itself, so a doubled backslash gives one, and a single backslash at the
// very end is kept.
std::string Unescape(const char* s) {
    std::string out;
    for (; *s; ++s) {
        if (*s == '\\' && s[1]) {
            ++s;
            out += *s == 'e' ? '\x1b' : *s == 'b' ? '\b' : *s == 'n' ? '\r' : *s;
        } else {
            out += *s;
        }
    }
    return out;
}

// Takes frame pixels. The host's client area is first made as large as the frame buffer, so the
// coordinates can go into the events unscaled. That size stays after the click and replaces one
// set with --client.
void Click(HeadlessHost& host, int x, int y) {
    PostShortcut(ShortcutStretch, 1);
    host.Width = FrameBuffers[0].Width;
    host.Height = FrameBuffers[0].Height;
    PostEvent(InputEvent::Move(0, x, y));
    PostEvent(InputEvent::Press(MouseButton::Left, ssLeft, x, y));
    PostEvent(InputEvent::Release(MouseButton::Left, 0, x, y));
}

// Whether a pick names square (sx, sz): its ground, or a block or robot
// standing on it.
bool NamesSquare(int32_t id, int32_t face, int sx, int sz) {
    // For id 1 the square follows from the face, which must not be negative.
    if (id == 1 && face >= 0) {
        int fx = 0, fz = 0;
        FaceToSquare(face, fx, fz);
        return fx == sx && fz == sz;
    }
    // These ids carry the square in them, counted in rows of 31: square (3, 4) is 31 * 4 + 3 =
    // 127, so its ids are 2431 and 4735. The 961 squares fill 2304 to 3264 and 4608 to 5568, so
    // the two ranges do not meet.
    return id == 2304 + 31 * sz + sx || id == 4608 + 31 * sz + sx;
}

// The frame pixels a pick of one of the square's polygons can fall on: the
// box round their outlines, with room for the pick's rounding (more for a
// polygon of huge coordinates, whose inside is judged less finely).
struct PixelBox {
    int Left = 0, Top = 0, Right = -1, Bottom = -1; // inclusive; empty when Right < Left
};
PixelBox SquareBox(int sx, int sz) {
    // Starts inside out, so the first matching corner sets all four sides. If no polygon matches,
    // the values stay this way and the clamping below turns them into an empty box.
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    // The slot at index PolygonCount is read too, and the cap keeps the loop within the array when
    // the count reaches its capacity.
    const int32_t last = std::min(WorldScene.PolygonCount, WorldScene.PolygonCapacity - 1);
    for (int32_t i = 0; i <= last; ++i) {
        const ScreenPolygon& p = WorldScene.Polygons[size_t(i)];
        if (!NamesSquare(p.Id, p.FaceIndex, sx, sz))
            continue;
        for (const Point2& c : {p.Screen0, p.Screen1, p.Screen2}) {
            // Two pixels at ordinary sizes, growing with the coordinate: 100 gives hardly more
            // than 2, a thousand million gives 1002.
            const double room = 2 + 1e-6 * std::max(std::abs(double(c.X)), std::abs(double(c.Y)));
            left = std::min(left, c.X - room);
            right = std::max(right, c.X + room);
            top = std::min(top, c.Y - room);
            bottom = std::max(bottom, c.Y + room);
        }
    }
    // Clamped while still a double, since converting something like 1e18 to int is undefined. Left
    // and top may reach the full width or height and right and bottom may fall to -1, so a box
    // wholly off the frame comes out empty.
    auto within = [](double v, int size) { return int(std::clamp(v, -1.0, double(size))); };
    return {within(std::floor(left), FrameBuffers[0].Width),
            within(std::floor(top), FrameBuffers[0].Height),
            within(std::ceil(right), FrameBuffers[0].Width - 1),
            within(std::ceil(bottom), FrameBuffers[0].Height - 1)};
}

// Where on the last frame the ground of square (sx, sz) can be clicked: the
// first such pixel in reading order. Only the square's own polygons can be
// picked there, so only the pixels round them are asked, in the same order.
bool FindSquareOnScreen(int sx, int sz, int& px, int& py) {
    // The box only narrows the search. Each pixel is still picked, because something nearer may
    // cover the square there. On failure px and py are left as they were.
    const PixelBox box = SquareBox(sx, sz);
    for (int y = std::max(box.Top, 0); y <= box.Bottom; ++y) {
        for (int x = std::max(box.Left, 0); x <= box.Right; ++x) {
            // Reset for every pixel, so that an answer from the previous pick cannot carry over;
            // -1 names no square.
            int32_t id = -1, face = -1;
            PickPolygon(x, y, id, face, WorldScene);
            if (NamesSquare(id, face, sx, sz)) {
                px = x;
                py = y;
                return true;
            }
        }
    }
    return false;
}

// The clock moves before the timer fires, so each tick already sees its new time. A count of zero
// or less does nothing.
void Tick(int n, int ms = 30) {
    for (int i = 0; i < n; ++i) {
        AdvanceClock(static_cast<uint32_t>(ms));
        TickEnabledTimer();
    }
}

uint64_t HashText(const std::string& text) {
    return Fnv1a(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Pixels and colour table are hashed apart, so a change of palette alone can be told from a change
// in the drawing. The hash covers colour indices, not the colours they show as.
void PrintFrameHash(const HeadlessHost& host) {
    char where[32];
    if (host.LastStretched) {
        std::snprintf(where, sizeof where, "stretched");
    } else {
        std::snprintf(where, sizeof where, "at %d,%d", host.LastX, host.LastY);
    }
    std::printf(
        "frame %d %dx%d %s fills %d px %016llx pal %016llx\n", host.FramesShown,
        host.LastFrameWidth, host.LastFrameHeight, where, host.BlackFills,
        static_cast<unsigned long long>(Fnv1a(host.LastPixels.data(), host.LastPixels.size())),
        static_cast<unsigned long long>(
            Fnv1a(host.LastColourTable.data(), host.LastColourTable.size())));
}

// A value an option cannot take: the run ends, as for an unknown option.
struct BadValue {
    std::string Option, Value;
};

// An option's numbers, one separator between each ("640x480", "3,30").
template <class... Places>
void ReadValue(const std::string& option, const char* value, char separator, Places&... places) {
    // The number of places passed fixes how many numbers the text must hold: two for "640x480".
    // They must be ints, as their addresses go into a list for ReadNumbers<int>.
    if (!ReadNumbers<int>(value, separator, {&places...}))
        throw BadValue{option, value};
}

// Leaves the list as it is, so the same messages can go to stdout and then to stderr.
void PrintMessages(const HeadlessHost& host, FILE* out, const char* prefix) {
    for (const std::string& m : host.Messages)
        std::fprintf(out, "%s%s\n", prefix, m.c_str());
}
} // namespace

// The command line with every --script FILE replaced by the options in FILE.
std::vector<std::string> ExpandArguments(int argc, char** argv) {
    // Options read from a script are added as they stand, so a --script line inside one is not
    // opened in turn. A --script with no file after it is passed on unchanged.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--script") != 0 || i + 1 >= argc) {
            args.push_back(argv[i]);
            continue;
        }
        // Opened before --data is acted on, so the name is taken from the starting folder. A file
        // that cannot be read is reported and adds no options, and the run goes on.
        std::ifstream in(argv[++i]);
        if (!in)
            std::fprintf(stderr, "vantor-run: cannot read %s\n", argv[i]);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            // Split at the first space only, so an argument may contain spaces: "--key a b"
            // becomes "--key" and "a b".
            size_t space = line.find(' ');
            args.push_back(line.substr(0, space));
            if (space != std::string::npos)
                args.push_back(line.substr(space + 1));
        }
    }
    return args;
}

// A file named on the command line is named from the folder the runner was
// started in, as a shell's user means it, not from the data folder --data
// moves into.
std::string FromStart(const std::filesystem::path& start, const std::string& name) {
    // With the starting folder /a, the name out.png becomes /a/out.png. An empty start means that
    // folder could not be found out, and the name is then used unchanged.
    const std::filesystem::path p(name);
    return p.is_absolute() || start.empty() ? name : (start / p).string();
}

// Exit codes: 0 when the run got to its end, 1 when the game ended itself with ProgramEnded, 2 for
// an option, value, file or replay that was refused, 3 when --select finds no pixel of its square,
// 4 when the soak reports a failure.
int main(int rawArgc, char** rawArgv) {
    if (WantsHelp(rawArgc, rawArgv)) {
        PrintUsage();
        return 0;
    }
    std::vector<std::string> expanded = ExpandArguments(rawArgc, rawArgv);
    // These pointers lead into the strings of expanded, which therefore must not be changed or
    // grown from here on. The program name comes first so that options start at index 1, as in a
    // plain argv.
    std::vector<char*> pointers{rawArgv[0]};
    for (std::string& a : expanded)
        pointers.push_back(a.data());
    int argc = static_cast<int>(pointers.size());
    char** argv = pointers.data();
    HeadlessHost& host = UseHeadlessHost();
    SetClockStep(0);
    InstallShortcuts();
    bool hashing = false;
    std::string record, replay, soak, pngFrame;
    std::error_code startError;
    // Has to be taken before --data changes the folder. With an error code passed, a failure does
    // not throw but gives an empty path, which FromStart allows for.
    const std::filesystem::path start = std::filesystem::current_path(startError);
    int i = 1;
    // Reads options in pairs, so each has a value after it. The first one not known here ends the
    // loop and i stays on it for the second loop. A whole-run option placed after that point is
    // therefore reported as unknown.
    for (; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--data") {
            std::error_code ec;
            std::filesystem::current_path(argv[i + 1], ec);
            if (ec) {
                std::fprintf(stderr, "vantor-run: cannot enter the data folder %s: %s\n",
                             VisibleText(argv[i + 1]).c_str(), ec.message().c_str());
                return 2;
            }
        } else if (opt == "--record" || opt == "--replay") {
            // An empty name has to be refused here, because below an empty string means that the
            // option was not given.
            if (argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "vantor-run: %s needs a file name\n", opt.c_str());
                return 2;
            }
            (opt == "--record" ? record : replay) = FromStart(start, argv[i + 1]);
        } else if (opt == "--soak") {
            soak = argv[i + 1];
        } else if (opt == "--png-frame") {
            pngFrame = argv[i + 1];
        } else {
            break;
        }
    }
    std::string error;
    if (!record.empty() && !replay.empty()) {
        // Both would keep the clock, and the recording would hold none of it.
        std::fprintf(stderr, "vantor-run: --record and --replay exclude each other\n");
        return 2;
    }
    // Recording and replay both start before RunStartup, so that start-up falls within them.
    if (!record.empty() && !StartRecording(record, error)) {
        std::fprintf(stderr, "vantor-run: cannot record to %s: %s\n", VisibleText(record).c_str(),
                     error.c_str());
        return 2;
    }
    if (!replay.empty() && !StartReplay(replay, error)) {
        std::fprintf(stderr, "vantor-run: cannot replay %s\n", error.c_str());
        return 2;
    }
    FollowClientSize([&host](int w, int h) {
        host.Width = w;
        host.Height = h;
    });
    // 0 stands for no frame asked for, which is why a number below 1 is refused.
    int pngAt = 0;
    std::string pngFile;
    if (!pngFrame.empty()) {
        const size_t comma = pngFrame.find(',');
        if (comma == std::string::npos ||
            !ReadNumber(std::string_view(pngFrame).substr(0, comma), pngAt) || pngAt < 1) {
            std::fprintf(stderr, "vantor-run: --png-frame cannot take \"%s\"\n", pngFrame.c_str());
            return 2;
        }
        // Only the first comma separates, so the file name may contain others.
        pngFile = FromStart(start, pngFrame.substr(comma + 1));
    }
    // Installed before start-up so that the first frames pass through it. The hashing flag is held
    // by reference because --hash can switch it on halfway through; frame number and file are
    // settled by now and are copied.
    host.FrameShown = [&host, &hashing, pngAt, pngFile] {
        if (hashing)
            PrintFrameHash(host);
        if (host.FramesShown == pngAt && !WritePng(host, pngFile.c_str()))
            std::fprintf(stderr, "vantor-run: cannot write %s\n", VisibleText(pngFile).c_str());
    };
    // A --hash in first place is taken early, so that the frames of start-up, replay and soak are
    // printed too. Given later, it counts from its own place on.
    if (i < argc && std::strcmp(argv[i], "--hash") == 0) {
        hashing = true;
        ++i;
    }
    try {
        RunStartup();
        OnFirstShow();
        if (!replay.empty()) {
            while (ReplayStep()) {
            }
            // The loop above just stops, so this is where a replay that broke off is told from one
            // that ran to its end.
            if (!ReplayFailure().empty()) {
                std::fprintf(stderr, "vantor-run: %s\n", ReplayFailure().c_str());
                return 2;
            }
        }
        if (!soak.empty()) {
            long frames = 0;
            unsigned seed = 1;
            // "500,7" gives 500 frames with seed 7. Without a comma, find returns npos and substr
            // takes the whole text, so "500" keeps seed 1.
            const std::string_view value = soak;
            const size_t comma = value.find(',');
            if (!ReadNumber(value.substr(0, comma), frames) ||
                (comma != std::string_view::npos && !ReadNumber(value.substr(comma + 1), seed)))
                throw BadValue{"--soak", soak};
            int result = RunSoak(host, frames, seed);
            // Comes before the result is looked at, so the recording is also closed after a failed
            // soak. Options that follow run with the recording stopped.
            StopRecording();
            if (result != 0)
                return 4;
        }
        // Each pass handles one option: the increment at the bottom skips its argument and the one
        // here moves to the next option. Those without an argument must leave by continue, or the
        // option after them would be swallowed.
        for (; i < argc; ++i) {
            std::string opt = argv[i];
            // The last option on the line may have nothing after it; an empty string then stands
            // in, so arg is never null.
            const char* arg = i + 1 < argc ? argv[i + 1] : "";
            if (opt == "--res") {
                int w = 0, h = 0;
                ReadValue(opt, arg, 'x', w, h);
                PostShortcut(ShortcutResolution, w, h);
            } else if (opt == "--client") {
                int w = 0, h = 0;
                ReadValue(opt, arg, 'x', w, h);
                // A size that PostEvent refuses is treated as a bad value; Resized is sent only
                // after one that was accepted.
                if (!PostEvent(InputEvent::Size(w, h)))
                    throw BadValue{opt, arg};
                PostEvent(InputEvent::Resized());
            } else if (opt == "--hash") {
                hashing = true;
                continue; // takes no argument
            } else if (opt == "--tick") {
                int n = 0, ms = 30;
                // A single number is tried first: "10" means 10 ticks of 30 ms, while "3,100"
                // fails here and is read as 3 ticks of 100 ms.
                if (!ReadNumber(arg, n))
                    ReadValue(opt, arg, ',', n, ms);
                Tick(n, ms);
            } else if (opt == "--threads") {
                int n = 0;
                ReadValue(opt, arg, ',', n);
                SetRenderThreads(n);
            } else if (opt == "--energy") {
                int n = 0;
                ReadValue(opt, arg, ',', n);
                PostShortcut(ShortcutEnergy, n);
            } else if (opt == "--cause") {
                int n = 0;
                ReadValue(opt, arg, ',', n);
                PostShortcut(ShortcutCause, n);
            } else if (opt == "--key") {
                // Each character gets a tick of its own before the next is posted.
                for (char c : Unescape(arg)) {
                    PostEvent(InputEvent::Typed(c));
                    Tick(1);
                }
            } else if (opt == "--click") {
                int x = 0, y = 0;
                ReadValue(opt, arg, ',', x, y);
                Click(host, x, y);
                Tick(1);
            } else if (opt == "--pick") {
                int x = 0, y = 0;
                ReadValue(opt, arg, ',', x, y);
                int32_t id = -1, face = -1;
                PickPolygon(x, y, id, face, WorldScene);
                std::printf("pick %d,%d: id %d face %d\n", x, y, id, face);
            } else if (opt == "--look") {
                int x = 0, z = 0;
                ReadValue(opt, arg, ',', x, z);
                float h = 0, p = 0;
                LookAtSquare(x, z, h, p);
                // A quarter turn is 8192 units, so the clamp keeps the pitch just short of
                // straight up or down. The tick afterwards runs the game once with the new view
                // before the next option.
                PostShortcut(ShortcutView, h, std::clamp(p, -8100.0f, 8100.0f));
                Tick(1);
            } else if (opt == "--select") {
                int x = 0, z = 0, px = 0, py = 0;
                ReadValue(opt, arg, ',', x, z);
                // Searches the scene as it was last drawn, so the square has to be in view
                // already, for instance through an earlier --look. If it is not, the run ends at
                // once, without the closing hash and messages.
                if (!FindSquareOnScreen(x, z, px, py)) {
                    std::fprintf(stderr, "vantor-run: square %d,%d is not in view\n", x, z);
                    return 3;
                }
                Click(host, px, py);
                Tick(1);
            } else if (opt == "--hold") {
                int vk = 0, ms = 0;
                ReadValue(opt, arg, ',', vk, ms);
                PostEvent(InputEvent::PolledKey(vk, true));
                // Whole ticks only: 100 ms gives 3 ticks, or 90 ms, and less than 30 gives none.
                // The release is posted after them.
                Tick(ms / 30);
                PostEvent(InputEvent::PolledKey(vk, false));
            } else if (opt == "--menu") {
                MenuId item;
                // The item has no value of its own until the name is found, so it must not be used
                // on the failing path.
                if (!MenuCommandByName(arg, item)) {
                    std::fprintf(stderr, "vantor-run: unknown menu item %s\n", arg);
                    return 2;
                }
                PostEvent(InputEvent::Command(item));
                Tick(1);
            } else if (opt == "--dump" || opt == "--print") {
                // While hashing, the dump shrinks to one line with its hash. Either way --dump
                // goes on to print the same summary line as --print.
                if (opt == "--dump" && hashing) {
                    std::printf("dump %016llx\n",
                                static_cast<unsigned long long>(HashText(DumpLandscapeState())));
                } else if (opt == "--dump") {
                    std::fputs(DumpLandscapeState().c_str(), stdout);
                }
                std::printf("state %d level %d energy %d square %d,%d pedestal %d,%d enemies %d\n",
                            CurrentStateIndex(), Land.CurrentLevel, Player.Energy, PlayerSquareX(),
                            PlayerSquareZ(), Land.PedestalX, Land.PedestalZ,
                            Watchers.EnemyList.Count);
                continue; // takes no argument
            } else if (opt == "--png") {
                const std::string file = FromStart(start, arg);
                // A missing frame or a failed write is only reported; the run continues and its
                // exit code does not change.
                if (host.LastPixels.empty())
                    std::fprintf(stderr, "vantor-run: no frame to write\n");
                else if (!WritePng(host, file.c_str()))
                    std::fprintf(stderr, "vantor-run: cannot write %s\n",
                                 VisibleText(file).c_str());
            } else {
                std::fprintf(stderr, "vantor-run: unknown option %s\n", opt.c_str());
                return 2;
            }
            ++i;
        }
    } catch (const BadValue& bad) {
        std::fprintf(stderr, "vantor-run: %s cannot take \"%s\"\n", bad.Option.c_str(),
                     bad.Value.c_str());
        return 2;
    } catch (const ProgramEnded& ended) {
        // While hashing, the messages and the reason for the end also go to stdout, so they are
        // part of the output that runs are compared by. The closing dump is not printed on this
        // path.
        if (hashing) {
            PrintMessages(host, stdout, "message: ");
            std::printf("%s\n", ended.what());
        }
        PrintMessages(host, stderr, "");
        return 1;
    }
    // The closing hash covers the landscape state after the last option, where the frame lines
    // cover only what was shown.
    if (hashing) {
        std::printf("dump %016llx\n",
                    static_cast<unsigned long long>(HashText(DumpLandscapeState())));
        PrintMessages(host, stdout, "message: ");
    }
    PrintMessages(host, stderr, "message: ");
    return 0;
}
