/*
 * Writes the forge's output files and computes repeatable tile noise. Text goes through the byte
 * writer, so both kinds share the folder creation, the truncation and the failure check. The noise
 * keeps no state: an integer hash gives each lattice corner a value, and four corners are blended.
 */
#include "forge_io.h"

#include <fstream>
#include <stdexcept>

void WriteDataFile(const std::filesystem::path& data, const std::string& relative,
                   const std::vector<uint8_t>& bytes) {
    std::filesystem::path path = data / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteDataText(const std::filesystem::path& data, const std::string& relative,
                   const std::string& text) {
    WriteDataFile(data, relative, std::vector<uint8_t>(text.begin(), text.end()));
}

namespace {
uint32_t Hash(uint32_t seed, int x, int y) {
    uint32_t h = seed * 0x27D4EB2Du ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & 255;
}
} // namespace

int TileNoise(uint32_t seed, int x, int y, int cell) {
    // Bilinear value noise on a lattice that repeats every 128 pixels, so a
    // texture made of it tiles without a seam from square to square.
    int cells = 128 / cell;
    int cx = x / cell, cy = y / cell;
    int fx = x % cell, fy = y % cell;
    // Wrapping sends the corner past the last cell back to the first: with cell 32, column 4 reads
    // column 0.
    auto at = [&](int i, int j) {
        return static_cast<int>(
            Hash(seed, ((i % cells) + cells) % cells, ((j % cells) + cells) % cells));
    };
    int top = at(cx, cy) * (cell - fx) + at(cx + 1, cy) * fx;
    int bottom = at(cx, cy + 1) * (cell - fx) + at(cx + 1, cy + 1) * fx;
    // The weights sum to cell * cell, so four corners of 255 give 255.
    return (top * (cell - fy) + bottom * fy) / (cell * cell);
}
