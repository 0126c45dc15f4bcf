// The three background loops of play, one per landscape colour scheme:
// a short piece on a pad, bass, bells and soft drums, rendered round a
// ring so that whatever rings past the end sounds again at the start. The
// loop has no seam, whichever sample it wraps at.
#include <array>
#include <string>
#include <vector>

#include "sound/effects.h"
#include "sound/voices.h"

namespace synth {
namespace {
using Chord = std::array<int, 4>; // midi notes, root first

struct LoopSong {
    int SamplesPerBeat; // a whole number, so the loop's length is exact
    std::vector<Chord> Bars;
    std::vector<std::string> Drums; // 16 steps a bar: k kick, s snare, h hat, x kick and hat
    std::string Bass;               // 8 steps a bar: chord tone 0..3, '.' rest
    std::string Arp;                // 16 steps a bar: chord tone 0..3 (+ octave with 4..7)
    float PadGain, BassGain, ArpGain, DrumGain;
};

LoopSong Song(int scheme) {
    switch (scheme) {
    default:
    case 0: // 90 beats a minute, A minor, calm and watchful
        return {14700,
                {{57, 60, 64, 67},
                 {57, 60, 64, 71},
                 {53, 57, 60, 64},
                 {53, 57, 60, 67},
                 {48, 55, 60, 64},
                 {48, 55, 64, 67},
                 {55, 59, 62, 67},
                 {52, 56, 59, 64}},
                {"k...h...s...h..h", "k...h...s...h.k.", "k...h...s...h..h", "k...h.k.s...h.hh"},
                "0..0.2..",
                "0.1.2.3.4.3.2.1.",
                0.16f,
                0.42f,
                0.09f,
                0.45f};
    case 1: // 84 beats a minute, D dorian, wide and open
        return {15750,
                {{50, 57, 60, 65},
                 {50, 57, 62, 65},
                 {55, 59, 62, 65},
                 {55, 59, 62, 67},
                 {46, 57, 62, 65},
                 {46, 53, 58, 62},
                 {48, 55, 60, 64},
                 {45, 57, 61, 64}},
                {"x.h.h.h.s.h.h.h.", "x.h.h.h.s.h.h.hk", "x.h.h.h.s.h.h.h.", "x.h.h.k.s.h.s.ss"},
                "0...2.1.",
                "4...6...5...7.6.",
                0.17f,
                0.4f,
                0.11f,
                0.38f};
    case 2: // 105 beats a minute, E phrygian, restless
        return {12600,
                {{52, 55, 59, 64},
                 {52, 55, 59, 62},
                 {53, 57, 60, 64},
                 {53, 57, 60, 65},
                 {52, 55, 59, 64},
                 {52, 55, 59, 67},
                 {50, 54, 57, 62},
                 {50, 54, 57, 60},
                 {48, 52, 55, 60},
                 {48, 52, 55, 59},
                 {47, 51, 54, 59},
                 {47, 51, 54, 57}},
                {"k..hk.h.s..hk.h.", "k..hk.h.s..hk.hh", "k..hk.h.s..hk.h.", "k.khk.h.s.sss.ss"},
                "00.0.2.1",
                "0.2.1.3.0.2.1.3.",
                0.15f,
                0.45f,
                0.08f,
                0.5f};
    }
}

int Tone(const Chord& c, char step) {
    int k = step - '0';
    return c[size_t(k % 4)] + 12 * (k / 4);
}
} // namespace

Signal MakeLandscapeLoop(int scheme) {
    LoopSong song = Song(scheme);
    const size_t bar = size_t(song.SamplesPerBeat) * 4;
    Signal s(bar * song.Bars.size(), 0.0f);
    const double sixteenth = double(song.SamplesPerBeat) / 4 / Rate;
    uint32_t seed = 1000 + uint32_t(scheme) * 100;
    for (size_t b = 0; b < song.Bars.size(); ++b) {
        const Chord& c = song.Bars[b];
        const double start = double(b * bar) / Rate;
        for (int n : c)
            AddPad(s, start, MidiHz(n), 16 * sixteenth - 0.3, song.PadGain, true);
        for (size_t i = 0; i < song.Bass.size(); ++i) {
            if (song.Bass[i] == '.')
                continue;
            AddBass(s, start + 2 * sixteenth * double(i), MidiHz(Tone(c, song.Bass[i]) - 12),
                    2 * sixteenth * 0.9, song.BassGain, true);
        }
        for (size_t i = 0; i < song.Arp.size(); ++i) {
            if (song.Arp[i] == '.')
                continue;
            AddBell(s, start + sixteenth * double(i), MidiHz(Tone(c, song.Arp[i]) + 12), 0.6,
                    song.ArpGain, true);
        }
        const std::string& drums = song.Drums[b % song.Drums.size()];
        for (size_t i = 0; i < drums.size(); ++i) {
            double at = start + sixteenth * double(i);
            char d = drums[i];
            if (d == 'k' || d == 'x')
                AddKick(s, at, song.DrumGain, true);
            if (d == 'h' || d == 'x')
                AddHat(s, at, song.DrumGain * 0.25f, seed++, true);
            if (d == 's')
                AddSnare(s, at, song.DrumGain * 0.4f, seed++, true);
        }
    }
    Normalise(s, 0.6f);
    return s;
}
} // namespace synth
