// The title picture laid over the panorama, and the splash shown while loading.
#include <algorithm>
#include <string>

#include "font.h"
#include "forge_io.h"
#include "images.h"
#include "palette.h"

void DrawText(Picture& p, int x, int y, const std::string& text, int scale, uint8_t colour) {
    PixelText t = LayOutLine(text, false);
    for (int ty = 0; ty < t.Height; ++ty)
        for (int tx = 0; tx < t.Width; ++tx)
            if (t.At(tx, ty))
                p.FillRect(x + tx * scale, y + ty * scale, x + (tx + 1) * scale,
                           y + (ty + 1) * scale, colour);
}

int TextWidth(const std::string& text, int scale) {
    return (static_cast<int>(text.size()) * CellWidth - 1) * scale;
}

namespace {
// Text with a dark rim all round: the title is laid over a moving, bright
// grey panorama, and only an outline keeps light letters readable on it.
void DrawCentred(Picture& p, int y, const std::string& text, int scale, uint8_t colour,
                 uint8_t rim) {
    int x = (p.Width - TextWidth(text, scale)) / 2;
    int r = std::max(1, scale / 2 + 1);
    if (rim)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx || dy)
                    DrawText(p, x + dx, y + dy, text, scale, rim);
    DrawText(p, x, y, text, scale, colour);
}

// Big carved letters: each font pixel a block lit from the top left, with a
// dark rim and a drop shadow, so the word stands off the moving landscape.
void DrawCarvedWord(Picture& p, int y, const std::string& word, int scale, Ramp ramp) {
    PixelText t = LayOutLine(word, true);
    int x0 = (p.Width - t.Width * scale) / 2;
    int shadow = scale / 3;
    for (int ty = 0; ty < t.Height; ++ty)
        for (int tx = 0; tx < t.Width; ++tx)
            if (t.At(tx, ty))
                p.FillRect(x0 + tx * scale + shadow, y + ty * scale + shadow,
                           x0 + (tx + 1) * scale + shadow, y + (ty + 1) * scale + shadow,
                           Shade(Grey, 2));
    for (int ty = 0; ty < t.Height; ++ty)
        for (int tx = 0; tx < t.Width; ++tx) {
            if (!t.At(tx, ty))
                continue;
            for (int py = 0; py < scale; ++py)
                for (int px = 0; px < scale; ++px) {
                    bool rimLeft = px < 2 && !t.At(tx - 1, ty),
                         rimTop = py < 2 && !t.At(tx, ty - 1);
                    bool rimRight = px >= scale - 2 && !t.At(tx + 1, ty);
                    bool rimBottom = py >= scale - 2 && !t.At(tx, ty + 1);
                    int k = 15 - (ty * scale + py) * 8 / (t.Height * scale);
                    if (rimLeft || rimTop)
                        k = 16;
                    if (rimRight || rimBottom)
                        k = 5;
                    p.Plot(x0 + tx * scale + px, y + ty * scale + py, Shade(ramp, k));
                }
        }
}
} // namespace

void ForgeTitlePicture(const std::filesystem::path& data) {
    // Colour 0 everywhere but the lettering: the panorama shows through.
    Picture p(640, 480, 0);
    DrawCarvedWord(p, 40, "VANTOR", 14, Yellow);
    DrawCentred(p, 152, "THE WATCHER ON THE HILL", 3, Shade(Grey, 16), Shade(Grey, 2));
    p.FillRect(120, 186, 520, 189, Shade(Yellow, 12));
    DrawCentred(p, 408, "Press any key or click to play", 2, Shade(Grey, 16), Shade(Grey, 2));
    DrawCentred(p, 432, "Escape quits", 2, Shade(Grey, 13), Shade(Grey, 2));
    DrawCentred(p, 456, "Vantor for Linux  v1.09", 2, Shade(Grey, 11), Shade(Grey, 2));
    WriteDataFile(data, "PCX/INTRO.PCX", EncodePcx(p, GamePalette()));
}

void ForgeSplashPicture(const std::filesystem::path& data) {
    constexpr int W = 401, H = 301, Horizon = 170;
    Picture p(W, H, Shade(Grey, 1));
    // Dusk sky over a chequered plain seen in perspective, as in the game.
    for (int y = 0; y < Horizon; ++y)
        for (int x = 0; x < W; ++x)
            p.At(x, y) = y < 100 ? Shade(Blue, 3 + y / 20) : Shade(Orange, 4 + (y - 100) / 8);
    for (int y = Horizon; y < H; ++y) {
        int depth = 4000 / (y - Horizon + 4);
        for (int x = 0; x < W; ++x) {
            int across = (x - W / 2) * depth / 64 + 10000;
            bool odd = ((across / 40) + (depth / 40)) & 1;
            int k = std::clamp(16 - depth / 60, 3, 14);
            p.At(x, y) = odd ? Shade(Blue, k) : Shade(Grey, k);
        }
    }
    // The watcher's hill on the horizon.
    for (int x = 150; x < 251; ++x) {
        int top = Horizon - 30 + std::abs(x - 200) * 30 / 50;
        for (int y = top; y < Horizon; ++y)
            p.At(x, y) = Shade(Teal, 3);
    }
    p.FillRect(192, 118, 209, 140, Shade(Steel, 7));
    p.FillRect(196, 124, 199, 127, Full(Red));
    p.FillRect(202, 124, 205, 127, Full(Red));
    DrawCarvedWord(p, 30, "VANTOR", 8, Yellow);
    p.FillRect(0, 244, W, H, Shade(Grey, 1));
    p.FillRect(0, 243, W, 244, Shade(Yellow, 10));
    DrawCentred(p, 252, "for Linux", 2, Shade(Grey, 16), Shade(Grey, 1));
    DrawCentred(p, 276, "Loading...", 1, Shade(Grey, 13), Shade(Grey, 1));
    WriteDataFile(data, "PCX/SPLASH.PCX", EncodePcx(p, GamePalette()));
}
