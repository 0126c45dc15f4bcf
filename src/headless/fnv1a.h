#pragma once
#include <cstddef>
#include <cstdint>

// FNV-1a over bytes: simple, and plenty to tell two frames apart. The frame
// hashes the tests record are made with it, so it must never change.
inline uint64_t Fnv1a(const uint8_t* data, size_t n) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}
