#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../../forge/png.h"
#include "engine/frame_buffer.h"

// Writes a frame buffer as an 8-bit palette PNG, so a test can leave behind a
// picture of what it drew. Stored (uncompressed) deflate blocks keep this
// free of any compression library.
namespace png {

// Rows go out top first; the frame buffer keeps them bottom-up.
inline bool Write(const std::string& path, const FrameBuffer& fb, const PlanarPalette& palette) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(fb.Width));
    Put32(header, static_cast<uint32_t>(fb.Height));
    header.insert(header.end(), {8, 3, 0, 0, 0});
    Chunk(out, "IHDR", header);
    std::vector<uint8_t> plte;
    for (int i = 0; i < 256; ++i) {
        plte.insert(plte.end(), {palette[i], palette[256 + i], palette[512 + i]});
    }
    Chunk(out, "PLTE", plte);
    std::vector<uint8_t> raw;
    for (int y = 0; y < fb.Height; ++y) {
        raw.push_back(0);
        const uint8_t* row = fb.Pixels().data() + static_cast<size_t>(fb.Height - 1 - y) * fb.Width;
        raw.insert(raw.end(), row, row + fb.Width);
    }
    Chunk(out, "IDAT", Stored(raw));
    Chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

} // namespace png
