/*
 * Builds WAVE files as byte strings from the inside out: number fields make up chunk bodies, Chunk
 * puts a header on a body, and Riff wraps the chunks in the outer header. The values are not
 * checked, so a test can just as well make a file with wrong sizes or formats. TempFolder gives
 * such bytes a place on disk for as long as it lives.
 */
#pragma once
// Small builders for crafted WAVE files in tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

namespace wavebytes {

inline std::string Le16(uint16_t v) {
    return {char(v & 0xFF), char(v >> 8)};
}
inline std::string Le32(uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// A chunk with its pad byte; claimed overrides the size written in its header.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t claimed = -1) {
    // A negative claimed means the true size; int64_t leaves the whole 32-bit range, 0xFFFFFFFF
    // included, free for false ones.
    std::string c = id + Le32(uint32_t(claimed < 0 ? body.size() : uint64_t(claimed))) + body;
    // The pad byte keeps the next chunk on an even offset and is not counted in the size field.
    if (body.size() & 1)
        c += '\0';
    return c;
}

inline std::string FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Two channels of 16 bits give 4. Mono at 4 bits gives 0 by whole division, and with it a byte
    // rate of 0.
    uint16_t align = uint16_t(channels * bits / 8);
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

inline std::string Riff(const std::string& chunks, const std::string& form = "WAVE") {
    // The size counts the 4-byte form type and the chunks, but not the 8 bytes before them.
    return "RIFF" + Le32(uint32_t(4 + chunks.size())) + form + chunks;
}

inline std::string Samples16(const std::vector<int16_t>& s) {
    std::string out;
    for (int16_t v : s)
        out += Le16(uint16_t(v));
    return out;
}

// A playable PCM file of 16-bit samples.
inline std::string Pcm16(const std::vector<int16_t>& samples, uint16_t channels = 1,
                         uint32_t rate = 22050) {
    return Riff(Chunk("fmt ", FormatBody(1, channels, rate, 16)) +
                Chunk("data", Samples16(samples)));
}

inline void Write(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A fresh folder under the system's temporary folder, removed at the end.
struct TempFolder {
    std::filesystem::path Path;
    explicit TempFolder(const std::string& name) {
        // The process id and the object's address keep parallel runs and folders alive at the same
        // time apart.
        Path = std::filesystem::temp_directory_path() /
               (name + "-" + std::to_string(getpid()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~TempFolder() {
        // With an error_code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string File(const std::string& name, const std::string& bytes) const {
        Write(Path / name, bytes);
        return (Path / name).string();
    }
};

} // namespace wavebytes
