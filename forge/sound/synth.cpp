/*
 * Turns a float signal into a complete 16-bit mono WAVE file in memory, with a small cursor that
 * writes the header and then the samples into a buffer of exactly the right size.
 */
#include "sound/synth.h"

#include <algorithm>

namespace synth {
namespace {
// Little-endian fields written into a buffer sized up front.
struct Writer {
    std::vector<uint8_t>& Out;
    size_t At = 0;
    void Put16(uint32_t v) {
        Out[At++] = uint8_t(v & 0xFF);
        Out[At++] = uint8_t((v >> 8) & 0xFF);
    }
    void Put32(uint32_t v) {
        Put16(v & 0xFFFF);
        Put16(v >> 16);
    }
    void PutId(const char* id) {
        for (int i = 0; i < 4; ++i)
            Out[At++] = uint8_t(id[i]);
    }
};
} // namespace

std::vector<uint8_t> WaveFile(const Signal& s, int rate) {
    const uint32_t dataBytes = uint32_t(s.size() * 2);
    // The header takes 12 + 24 + 8 = 44 bytes; Writer never grows the buffer, so this must cover
    // every Put.
    std::vector<uint8_t> out(44 + dataBytes);
    Writer w{out};
    w.PutId("RIFF");
    w.Put32(36 + dataBytes);
    w.PutId("WAVE");
    w.PutId("fmt ");
    w.Put32(16);
    w.Put16(1); // PCM
    w.Put16(1); // mono
    w.Put32(uint32_t(rate));
    w.Put32(uint32_t(rate * 2));
    w.Put16(2);
    w.Put16(16);
    w.PutId("data");
    w.Put32(dataBytes);
    for (float x : s) {
        // Clamping first keeps loud peaks from wrapping round: 1.5 becomes 32767.
        long v = std::lrint(double(std::clamp(x, -1.0f, 1.0f)) * 32767.0);
        w.Put16(uint32_t(uint16_t(int16_t(v))));
    }
    return out;
}
} // namespace synth
