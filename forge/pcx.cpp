#include "pcx.h"

#include <algorithm>

void Picture::FillRect(int x0, int y0, int x1, int y1, uint8_t c) {
    for (int y = std::max(y0, 0); y < std::min(y1, Height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, Width); ++x)
            At(x, y) = c;
}

namespace {
void Put16(std::vector<uint8_t>& out, size_t at, int v) {
    out[at] = static_cast<uint8_t>(v & 255);
    out[at + 1] = static_cast<uint8_t>((v >> 8) & 255);
}

void EncodeRow(std::vector<uint8_t>& out, const uint8_t* row, int width) {
    // Runs stop at the row's end, as readers that decode row by row expect;
    // a lone byte of 192 or more must be written as a run of one.
    for (int x = 0; x < width;) {
        uint8_t v = row[x];
        int run = 1;
        while (x + run < width && run < 63 && row[x + run] == v)
            ++run;
        if (run > 1 || v >= 192)
            out.push_back(static_cast<uint8_t>(192 + run));
        out.push_back(v);
        x += run;
    }
}
} // namespace

std::vector<uint8_t> EncodePcx(const Picture& picture, const PlanarPalette& palette) {
    std::vector<uint8_t> out(128, 0);
    out[0] = 10; // manufacturer
    out[1] = 5;  // version with a 256-colour palette
    out[2] = 1;  // run-length encoding
    out[3] = 8;  // bits per pixel
    Put16(out, 8, picture.Width - 1);
    Put16(out, 10, picture.Height - 1);
    Put16(out, 12, 72);
    Put16(out, 14, 72);
    out[65] = 1; // planes
    // Bytes per line is the width itself, odd or not: the game reads rows of
    // exactly the width, so an odd picture carries no padding byte.
    Put16(out, 66, picture.Width);
    Put16(out, 68, 1); // colour palette
    for (int y = 0; y < picture.Height; ++y) {
        EncodeRow(out, &picture.Pixels[size_t(y) * picture.Width], picture.Width);
    }
    out.push_back(12);
    for (int i = 0; i < 256; ++i) {
        out.push_back(palette[i]);
        out.push_back(palette[256 + i]);
        out.push_back(palette[512 + i]);
    }
    return out;
}
