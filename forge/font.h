#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The forge's pixel font: 5 x 7 glyphs on a 6 x 9 cell (one column of space,
// two rows under the line for descenders). Every picture and every text
// model is drawn with it, so the game speaks in one typeface.
constexpr int GlyphWidth = 5, GlyphHeight = 7, CellWidth = 6, CellHeight = 9;

// Rows top to bottom, bit 4 the leftmost column; rows 7 and 8 hold the
// descenders of g, j, p, q, y. An unknown character draws as a box.
std::array<uint8_t, 9> GlyphRows(char c);

// A text laid out as a grid of set pixels, (0, 0) the top-left.
struct PixelText {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Set; // Width x Height, 1 where ink is
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height && Set[size_t(y) * Width + x];
    }
};

// One line of text; tight = no trailing column and no descender rows.
PixelText LayOutLine(const std::string& text, bool tight);
