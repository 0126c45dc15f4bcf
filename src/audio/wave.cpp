#include "audio/wave.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/file_paths.h"

namespace {
constexpr uint32_t FourCC(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

uint32_t Le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t Le16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

struct Chunk {
    uint32_t Size = 0;
    size_t Body = 0; // offset of the chunk's first byte after its header
};

// Looks through the chunks that start at `from` for the one named `id`,
// stepping over each with its pad byte. Stops, not found, at a chunk whose
// header would run past `end` or that claims to reach past it: its size
// cannot be trusted, so nothing behind it can be found either.
bool FindChunk(std::string_view bytes, size_t from, size_t end, uint32_t id, Chunk& out) {
    size_t at = from;
    while (at + 8 <= end) {
        uint32_t size = Le32(bytes, at + 4);
        if (Le32(bytes, at) == id) {
            out = {size, at + 8};
            return true;
        }
        uint64_t next = uint64_t(at) + 8 + size + (size & 1);
        if (next > end)
            return false;
        at = size_t(next);
    }
    return false;
}

bool FitsIn(std::string_view bytes, const Chunk& c) {
    return uint64_t(c.Body) + c.Size <= bytes.size();
}
} // namespace

TIWave::TIWave(const std::string& fileName) : FileName(fileName) {
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes))
        throw SoundError("mmioOpen Failed");
    Read(bytes);
}

TIWave::TIWave(const std::string& fileName, std::string_view bytes) : FileName(fileName) {
    Read(bytes);
}

void TIWave::Read(std::string_view bytes) {
    // The RIFF chunk: its identifier needs 8 bytes, its form type 4 more.
    if (bytes.size() < 8)
        throw SoundError("mmioDescend Failed");
    if (Le32(bytes, 0) != FourCC("RIFF"))
        throw SoundError("Not a wave file");
    if (bytes.size() < 12)
        throw SoundError("mmioDescend Failed");
    if (Le32(bytes, 8) != FourCC("WAVE"))
        throw SoundError("Not a wave file");
    // Writers often get the RIFF size wrong; the chunks inside are checked
    // one by one, so searching up to the end of what is there is safe.
    size_t riffEnd = size_t(std::min<uint64_t>(8 + uint64_t(Le32(bytes, 4)), bytes.size()));

    Chunk fmt;
    if (!FindChunk(bytes, 12, riffEnd, FourCC("fmt "), fmt)) {
        throw SoundError("Error reading wave file");
    }
    if (fmt.Size < 16)
        throw SoundError("Not a wave file");
    if (!FitsIn(bytes, fmt))
        throw SoundError("Error reading wave file");
    uint16_t tag = Le16(bytes, fmt.Body);
    uint16_t extra = 0;
    if (tag != WaveFormatPcm) {
        if (fmt.Size < 18)
            throw SoundError("Error reading wave file");
        extra = Le16(bytes, fmt.Body + 16);
    }
    if (extra && 18u + extra > fmt.Size)
        throw SoundError("Not a wave file");
    try {
        Format.assign(18 + extra, 0);
    } catch (const std::bad_alloc&) {
        throw SoundError("Failed to allocate memory");
    }
    std::memcpy(Format.data(), bytes.data() + fmt.Body, 16);
    Format[16] = uint8_t(extra & 0xFF);
    Format[17] = uint8_t(extra >> 8);
    if (extra)
        std::memcpy(Format.data() + 18, bytes.data() + fmt.Body + 18, extra);
    FormatSize = int32_t(Format.size());

    // From here on a failure only makes the sound silent: no data, no format.
    Chunk data;
    bool readable = FindChunk(bytes, 12, riffEnd, FourCC("data"), data) && FitsIn(bytes, data) &&
                    data.Size <= uint32_t(INT32_MAX);
    if (readable) {
        try {
            Data.assign(bytes.begin() + data.Body, bytes.begin() + data.Body + data.Size);
            DataSize = int32_t(data.Size);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    Data.clear();
    Format.clear();
    DataSize = 0;
    FormatSize = 0;
}

int TIWave::Channels() const {
    return Format.size() >= 18 ? Le16({reinterpret_cast<const char*>(Format.data()), 18}, 2) : 0;
}

int TIWave::BitsPerSample() const {
    return Format.size() >= 18 ? Le16({reinterpret_cast<const char*>(Format.data()), 18}, 14) : 0;
}

WaveFormatRecord TIWave::FormatCopy() const {
    WaveFormatRecord r;
    if (Format.size() < 18)
        return r;
    std::string_view b(reinterpret_cast<const char*>(Format.data()), 18);
    r.FormatTag = Le16(b, 0);
    r.Channels = Le16(b, 2);
    r.SamplesPerSec = Le32(b, 4);
    r.AvgBytesPerSec = Le32(b, 8);
    r.BlockAlign = Le16(b, 12);
    r.BitsPerSample = Le16(b, 14);
    r.ExtraSize = Le16(b, 16);
    return r;
}
