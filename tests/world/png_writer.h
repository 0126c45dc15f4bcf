#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/frame_buffer.h"

// Writes a frame buffer as an 8-bit palette PNG, so a test can leave behind a
// picture of what it drew. Stored (uncompressed) deflate blocks keep this
// free of any compression library.
namespace png {

inline uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

inline std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos),
                 raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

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
        const uint8_t* row = fb.Pixels.data() + static_cast<size_t>(fb.Height - 1 - y) * fb.Width;
        raw.insert(raw.end(), row, row + fb.Width);
    }
    Chunk(out, "IDAT", Stored(raw));
    Chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

} // namespace png
