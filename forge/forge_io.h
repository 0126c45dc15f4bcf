#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writes the bytes to data/relative, making the folders on the way. Throws on
// failure so the forge stops with the file's name instead of leaving a gap.
void WriteDataFile(const std::filesystem::path& data, const std::string& relative,
                   const std::vector<uint8_t>& bytes);
void WriteDataText(const std::filesystem::path& data, const std::string& relative,
                   const std::string& text);

// The forge's own deterministic noise: the same numbers on every machine and
// every run, unlike std:: distributions whose output is not pinned down.
struct ForgeRandom {
    uint32_t State;
    explicit ForgeRandom(uint32_t seed) : State(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
    int Below(int n) { return static_cast<int>((static_cast<uint64_t>(Next()) * n) >> 32); }
};

// Smooth value noise in 0..255 over a 128-pixel tile that wraps at its edges.
int TileNoise(uint32_t seed, int x, int y, int cell);
