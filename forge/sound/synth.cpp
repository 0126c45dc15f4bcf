#include "sound/synth.h"

#include <algorithm>

namespace synth {
namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }
} // namespace

std::vector<uint8_t> WaveFile(const Signal& s, int rate) {
    const uint32_t dataBytes = uint32_t(s.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutId(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    PutId(out, "data");
    Put32(out, dataBytes);
    for (float x : s) {
        long v = std::lrint(double(std::clamp(x, -1.0f, 1.0f)) * 32767.0);
        Put16(out, uint32_t(uint16_t(int16_t(v))));
    }
    return out;
}
} // namespace synth
