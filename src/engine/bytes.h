#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The little-endian 16-bit word at `at` of a file's bytes (the model and PCX
// readers; the caller has checked that both bytes are there).
inline uint16_t Word(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
}
