#pragma once
#include <cstdint>
#include <vector>

#include "engine/frame_buffer.h"

// An 8-bit picture, top row first.
struct Picture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
    Picture() = default;
    Picture(int w, int h, uint8_t fill = 0) : Width(w), Height(h), Pixels(size_t(w) * h, fill) {}
    uint8_t& At(int x, int y) { return Pixels[size_t(y) * Width + x]; }
    uint8_t At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
    void Plot(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < Width && y < Height)
            At(x, y) = c;
    }
    void FillRect(int x0, int y0, int x1, int y1, uint8_t c); // inclusive-exclusive
};

// A version 5, 8-bit, one-plane, run-length PCX with the 256-colour palette
// (marker 12 and 768 bytes) at the end.
std::vector<uint8_t> EncodePcx(const Picture& picture, const PlanarPalette& palette);
