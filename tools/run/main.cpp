// vantor-run: runs the whole game without a window, from its data folder,
// following a small script of ticks, keys, clicks and snapshots given on the
// command line, in order:
//   --data DIR         run in DIR (default: the current folder)
//   --script FILE      reads more options from FILE, one per line (# comments)
//   --res WxH          render resolution (one of the six)
//   --tick N           N ticks of the running state's timer, 30 ms apart
//   --key TEXT         types TEXT (\e Escape, \b Backspace, \n Enter)
//   --click X,Y        a left click at frame pixel (X, Y)
//   --hold VK,MS       holds a polled key (37 left, 38 up, 39 right, 40 down) for MS
//   --png FILE         writes the last shown frame as a PNG
//   --look X,Z         turns the eye to look at square (X, Z)
//   --select X,Z       clicks the ground of square (X, Z) where it shows on screen
//   --menu ITEM        runs a menu command: textures, sky, red-green, red-blue,
//                      stereo-off, easy, normal, pro, map, iconbar, pause
//   --pick X,Y         prints the pick id and face under frame pixel (X, Y)
//   --dump             prints the whole landscape state
//   --print            prints one line: state, landscape, energy, player square
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>
#include <filesystem>
#include <string>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "shell/input.h"
#include "shell/menus.h"
#include "shell/screen_state.h"
#include "world/land_grid.h"
#include "world/state_dump.h"

namespace {
bool WritePng(const HeadlessHost& host, const char* file) {
    if (host.LastPixels.empty()) return false;
    int w = host.LastFrameWidth, h = host.LastFrameHeight;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = host.LastPixels.data() + static_cast<size_t>(h - 1 - y) * w;
        for (int x = 0; x < w; ++x) {
            const uint8_t* c = host.LastColourTable.data() + 4 * row[x];
            image.setPixel(x, y, qRgb(c[2], c[1], c[0]));
        }
    }
    return image.save(file);
}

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

void Click(HeadlessHost& host, int x, int y) {
    SetMenuChecked(MenuId::Stretch, true);
    host.Width = FrameBuffers[0].Width;
    host.Height = FrameBuffers[0].Height;
    FormMouseMove(0, x, y);
    FormMouseDown(MouseButton::Left, ssLeft, x, y);
    FormMouseUp(MouseButton::Left, 0, x, y);
}

// Where on the last frame the ground of square (sx, sz) can be clicked.
bool FindSquareOnScreen(int sx, int sz, int& px, int& py) {
    for (int y = 0; y < FrameBuffers[0].Height; ++y) {
        for (int x = 0; x < FrameBuffers[0].Width; ++x) {
            int32_t id = -1, face = -1;
            PickPolygon(x, y, id, face, WorldScene);
            // The ground of the square, or a block or robot standing on it.
            bool ground = false;
            if (id == 1 && face >= 0) {
                int fx = 0, fz = 0;
                FaceToSquare(face, fx, fz);
                ground = fx == sx && fz == sz;
            }
            if (ground || id == 2304 + 31 * sz + sx || id == 4608 + 31 * sz + sx) {
                px = x;
                py = y;
                return true;
            }
        }
    }
    return false;
}

void Tick(int n) {
    for (int i = 0; i < n; ++i) {
        AdvanceClock(30);
        TickEnabledTimer();
    }
}
} // namespace

// The command line with every --script FILE replaced by the options in FILE.
std::vector<std::string> ExpandArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--script") != 0 || i + 1 >= argc) {
            args.push_back(argv[i]);
            continue;
        }
        std::ifstream in(argv[++i]);
        if (!in) std::fprintf(stderr, "vantor-run: cannot read %s\n", argv[i]);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            size_t space = line.find(' ');
            args.push_back(line.substr(0, space));
            if (space != std::string::npos) args.push_back(line.substr(space + 1));
        }
    }
    return args;
}

int main(int rawArgc, char** rawArgv) {
    std::vector<std::string> expanded = ExpandArguments(rawArgc, rawArgv);
    std::vector<char*> pointers{rawArgv[0]};
    for (std::string& a : expanded) pointers.push_back(a.data());
    int argc = static_cast<int>(pointers.size());
    char** argv = pointers.data();
    HeadlessHost& host = UseHeadlessHost();
    SetClockStep(0);
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
        std::filesystem::current_path(argv[i + 1]);
        i += 2;
    }
    try {
        RunStartup();
        OnFirstShow();
        for (; i < argc; ++i) {
            std::string opt = argv[i];
            const char* arg = i + 1 < argc ? argv[i + 1] : "";
            if (opt == "--res") {
                int w = 0, h = 0;
                std::sscanf(arg, "%dx%d", &w, &h);
                SetRenderResolution(w, h);
            } else if (opt == "--tick") {
                Tick(std::atoi(arg));
            } else if (opt == "--key") {
                for (char c : Unescape(arg)) {
                    FormKeyPress(c);
                    Tick(1);
                }
            } else if (opt == "--click") {
                int x = 0, y = 0;
                std::sscanf(arg, "%d,%d", &x, &y);
                Click(host, x, y);
                Tick(1);
            } else if (opt == "--pick") {
                int x = 0, y = 0;
                std::sscanf(arg, "%d,%d", &x, &y);
                int32_t id = -1, face = -1;
                PickPolygon(x, y, id, face, WorldScene);
                std::printf("pick %d,%d: id %d face %d\n", x, y, id, face);
            } else if (opt == "--look") {
                int x = 0, z = 0;
                std::sscanf(arg, "%d,%d", &x, &z);
                float h = 0, p = 0;
                LookAtSquare(x, z, h, p);
                Heading = h;
                Pitch = std::clamp(p, -8100.0f, 8100.0f);
                Tick(1);
            } else if (opt == "--select") {
                int x = 0, z = 0, px = 0, py = 0;
                std::sscanf(arg, "%d,%d", &x, &z);
                if (!FindSquareOnScreen(x, z, px, py)) {
                    std::fprintf(stderr, "vantor-run: square %d,%d is not in view\n", x, z);
                    return 3;
                }
                Click(host, px, py);
                Tick(1);
            } else if (opt == "--hold") {
                int vk = 0, ms = 0;
                std::sscanf(arg, "%d,%d", &vk, &ms);
                SetKeyDown(vk, true);
                Tick(ms / 30);
                SetKeyDown(vk, false);
            } else if (opt == "--menu") {
                struct Item {
                    const char* Name;
                    MenuId Id;
                } items[] = {
                    {"textures", MenuId::TexLandscape}, {"sky", MenuId::TexSky},
                    {"red-green", MenuId::StereoRedGreen}, {"red-blue", MenuId::StereoRedBlue},
                    {"stereo-off", MenuId::StereoOff}, {"easy", MenuId::DiffEasy},
                    {"normal", MenuId::DiffNormal}, {"pro", MenuId::DiffPro},
                    {"map", MenuId::Map}, {"iconbar", MenuId::IconBar}, {"pause", MenuId::Pause},
                };
                bool found = false;
                for (const Item& item : items) {
                    if (std::strcmp(item.Name, arg) == 0) {
                        RunMenuCommand(item.Id);
                        found = true;
                    }
                }
                if (!found) {
                    std::fprintf(stderr, "vantor-run: unknown menu item %s\n", arg);
                    return 2;
                }
                Tick(1);
            } else if (opt == "--dump" || opt == "--print") {
                if (opt == "--dump") std::fputs(DumpLandscapeState().c_str(), stdout);
                std::printf("state %d level %d energy %d square %d,%d pedestal %d,%d enemies %d\n",
                            CurrentStateIndex(), CurrentLevel, Energy, PlayerSquareX(),
                            PlayerSquareZ(), PedestalX, PedestalZ, EnemyList.Count);
                continue; // takes no argument
            } else if (opt == "--png") {
                if (!WritePng(host, arg)) std::fprintf(stderr, "vantor-run: no frame to write\n");
            } else {
                std::fprintf(stderr, "vantor-run: unknown option %s\n", opt.c_str());
                return 2;
            }
            ++i;
        }
    } catch (const ProgramEnded&) {
        for (const std::string& m : host.Messages) std::fprintf(stderr, "%s\n", m.c_str());
        return 1;
    }
    for (const std::string& m : host.Messages) std::fprintf(stderr, "message: %s\n", m.c_str());
    return 0;
}
