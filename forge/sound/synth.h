#pragma once
// The forge's small synthesiser: float signals at one rate, a handful of
// oscillators and filters, and the 16-bit PCM WAVE writer. Everything is
// plain arithmetic on our own noise, so the same bytes come out every run.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "forge_io.h"

namespace synth {

constexpr int Rate = 22050;
constexpr double Tau = 6.283185307179586;
using Signal = std::vector<float>;

inline size_t Samples(double seconds) {
    return size_t(std::lround(seconds * Rate));
}
inline double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// White noise in -1..1 from the forge's own generator.
struct Noise {
    ForgeRandom Random;
    explicit Noise(uint32_t seed) : Random(seed) {}
    float Next() { return float(Random.Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
};

// A phase accumulator: each call advances by one sample at the given frequency.
struct Phase {
    double Value = 0; // in turns
    double Step(double hz) {
        double v = Value;
        Value += hz / Rate;
        Value -= std::floor(Value);
        return v;
    }
};

inline float SineOf(double turns) {
    return float(std::sin(Tau * turns));
}
inline float SawOf(double turns) {
    return float(2.0 * turns - 1.0);
}
inline float TriangleOf(double turns) {
    return float(turns < 0.5 ? 4 * turns - 1 : 3 - 4 * turns);
}

// One-pole filters, with the cutoff given per sample so it can sweep.
struct LowPass {
    float Y = 0;
    float Run(float x, double cutoffHz) {
        float a = float(1.0 - std::exp(-Tau * cutoffHz / Rate));
        Y += a * (x - Y);
        return Y;
    }
};
struct HighPass {
    LowPass Low;
    float Run(float x, double cutoffHz) { return x - Low.Run(x, cutoffHz); }
};

// Attack, then an exponential fall with the given time constant.
inline float Pluck(double t, double attack, double decay) {
    if (t < 0)
        return 0;
    if (t < attack)
        return float(t / attack);
    return float(std::exp(-(t - attack) / decay));
}

// Rises over attack, holds, and falls to 0 over release after `length`.
inline float Swell(double t, double length, double attack, double release) {
    if (t < 0 || t > length + release)
        return 0;
    double a = t < attack ? t / attack : 1.0;
    double r = t > length ? 1.0 - (t - length) / release : 1.0;
    return float(a * r);
}

// Adds a voice rendered sample by sample (t in seconds from its start)
// into dst at `at`; with wrap set, what runs past the end comes in again
// at the start, so a loop has no seam.
inline void AddVoice(Signal& dst, size_t at, size_t length, bool wrap,
                     const std::function<float(double)>& voice) {
    for (size_t i = 0; i < length; ++i) {
        size_t j = at + i;
        if (j >= dst.size()) {
            if (!wrap)
                break;
            j %= dst.size();
        }
        dst[j] += voice(double(i) / Rate);
    }
}

// Scales the signal so its largest sample has the given magnitude.
inline void Normalise(Signal& s, float peak) {
    float m = 0;
    for (float x : s)
        m = std::max(m, std::fabs(x));
    if (m > 0)
        for (float& x : s)
            x *= peak / m;
}

// Short fades at both ends, so a one-shot neither starts nor stops with a click.
inline void FadeEnds(Signal& s, double seconds = 0.004) {
    size_t n = std::min(Samples(seconds), s.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        float g = float(i) / float(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// A 16-bit mono PCM WAVE file of the signal.
std::vector<uint8_t> WaveFile(const Signal& s, int rate = Rate);

} // namespace synth
