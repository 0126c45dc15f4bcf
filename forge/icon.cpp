// The program's icon: the game's own robot, drawn by the game's engine from
// the model the forge has just written, on a transparent ground, in the
// sizes a desktop asks for.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "forge.h"
#include "png.h"

namespace fs = std::filesystem;

namespace {
using png::Chunk;
using png::Put32;
using png::Stored;

void WriteRgbaPng(const fs::path& path, int size, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(size));
    Put32(header, static_cast<uint32_t>(size));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA
    Chunk(png, "IHDR", header);
    std::vector<uint8_t> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);
        auto row = rgba.begin() + static_cast<long>(y) * size * 4;
        raw.insert(raw.end(), row, row + size * 4);
    }
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// The robot seen a little from above and the side, as large as fits a
// square of 480 pixels of a 640 x 480 frame (whose pixels are square).
constexpr int FrameW = 640, FrameH = 480, Side = 480;

std::vector<uint8_t> DrawRobot() {
    SetRenderResolution(FrameW, FrameH, DisplayPalette);
    LoadWorldTextures("Texture.Def");
    DerivePaletteBank();
    SetShownPalette(DisplayPalette);
    ModelVar robot;
    LoadModel("3DO\\robot.3do", robot);
    if (!robot)
        throw std::runtime_error("the robot model did not load");
    int32_t lo = robot->Ys[0], hi = robot->Ys[0];
    double r2 = 1;
    for (size_t i = 0; i <= robot->LastVertex; ++i) {
        lo = std::min(lo, robot->Ys[i]);
        hi = std::max(hi, robot->Ys[i]);
    }
    int32_t middle = (lo + hi) / 2;
    for (size_t i = 0; i <= robot->LastVertex; ++i) {
        double x = robot->Xs[i], y = double(robot->Ys[i]) - middle, z = robot->Zs[i];
        r2 = std::max(r2, x * x + y * y + z * z);
    }
    // The focal length is 256 at 640 x 480: a radius r at distance d spans
    // 256 r / d pixels each side of the middle.
    int32_t radius = static_cast<int32_t>(std::sqrt(r2));
    int32_t distance = radius * 256 * 2 / (Side - 24) * 9 / 5;
    {
        PaintDrawing paint;
        Scene& world = paint.World();
        SetCamera(0, 0, 0, 0, 0, 0, world);
        AddLight(0, 0, 0, distance * 3, world);
        DrawModel(robot, 0, -middle, distance, 32768 / 12 * 11, 0, -32768 / 18, 0, world);
        ClearFrameBuffer(0, paint.Target(0));
        RenderScene(world, paint.Target(0));
    }
    // Top-down RGBA of the middle square; colour 0 is the ground and clear.
    const FrameBuffer& fb = FrameBuffers[0];
    const uint8_t* table = fb.ColourTable();
    std::vector<uint8_t> rgba(static_cast<size_t>(Side) * Side * 4, 0);
    int left = (FrameW - Side) / 2;
    for (int y = 0; y < Side; ++y) {
        const uint8_t* row =
            fb.Pixels().data() + static_cast<size_t>(FrameH - 1 - y) * FrameW + left;
        for (int x = 0; x < Side; ++x) {
            uint8_t c = row[x];
            if (c == 0)
                continue;
            uint8_t* o = &rgba[(static_cast<size_t>(y) * Side + x) * 4];
            o[0] = table[4 * c + 2];
            o[1] = table[4 * c + 1];
            o[2] = table[4 * c];
            o[3] = 255;
        }
    }
    return rgba;
}

// Box filter with premultiplied colour, so the clear ground does not darken
// the edges.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& big, int size) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int x0 = x * Side / size, x1 = (x + 1) * Side / size;
            int y0 = y * Side / size, y1 = (y + 1) * Side / size;
            uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &big[(static_cast<size_t>(sy) * Side + sx) * 4];
                    r += uint64_t(p[0]) * p[3];
                    g += uint64_t(p[1]) * p[3];
                    b += uint64_t(p[2]) * p[3];
                    a += p[3];
                    ++n;
                }
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
            if (a > 0) {
                o[0] = static_cast<uint8_t>(r / a);
                o[1] = static_cast<uint8_t>(g / a);
                o[2] = static_cast<uint8_t>(b / a);
            }
            o[3] = static_cast<uint8_t>(a / n);
        }
    }
    return out;
}
} // namespace

void ForgeIcons(const fs::path& data) {
    fs::path old = fs::current_path();
    fs::current_path(data); // the engine reads its files from the current folder
    try {
        std::vector<uint8_t> big = DrawRobot();
        fs::create_directories("icons");
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            WriteRgbaPng(fs::path("icons") / ("vantor-" + std::to_string(size) + ".png"), size,
                         Shrink(big, size));
    } catch (...) {
        fs::current_path(old);
        throw;
    }
    fs::current_path(old);
}
