/*
 * Renders single notes and drum hits and mixes them into a signal that already has its length.
 * Each function sets up fresh oscillators, filters or noise and hands them to AddVoice inside a
 * callback that is run once per sample. The callback owns copies of that state and is mutable, so
 * phases and filters carry on from sample to sample but never from note to note. Notes are added
 * on top of what is there, so levels build up and nothing here limits the sum.
 */
#include "sound/voices.h"

#include <algorithm>

namespace synth {
namespace {
size_t At(double seconds) {
    return Samples(seconds);
}
} // namespace

void AddBell(Signal& s, double at, double hz, double length, float gain, bool wrap) {
    Phase carrier, mod;
    AddVoice(s, At(at), Samples(length), wrap, [=](double t) mutable {
        // High bells lose their brightness: their sidebands would pass the
        // top of the file's band and fold back as noise.
        double limit = std::clamp(2200.0 / hz, 0.0, 1.0);
        // The cube cuts brightness quickly above 2200 Hz: at 4400 limit is 0.5, so the index
        // starts at 0.275 instead of 2.2.
        double index = 2.2 * std::exp(-t / 0.25) * limit * limit * limit;
        double m = std::sin(Tau * mod.Step(hz * 3.5));
        double c = carrier.Step(hz);
        // Swell brings the last 0.05 seconds down to 0, since Pluck alone would still be audible
        // at the cut.
        float env = Pluck(t, 0.002, length / 3.5) * Swell(t, length - 0.05, 0.0001, 0.05);
        return gain * env * float(std::sin(Tau * c + index * m));
    });
}

void AddBrass(Signal& s, double at, double hz, double length, float gain, bool wrap) {
    Phase p[3];
    LowPass lp, lp2;
    const double release = 0.25;
    AddVoice(s, At(at), Samples(length + release), wrap, [=](double t) mutable {
        float saw =
            (SawOf(p[0].Step(hz)) + SawOf(p[1].Step(hz * 1.004)) + SawOf(p[2].Step(hz * 0.996))) /
            3.0f;
        // Opens at 3000 Hz and settles towards 1100 as the note is held.
        double cutoff = 600 + 2400 * std::exp(-t / 0.35) + 500 * std::min(t / 0.05, 1.0);
        float y = lp2.Run(lp.Run(saw, cutoff), cutoff);
        return gain * Swell(t, length, 0.03, release) * y;
    });
}

void AddPad(Signal& s, double at, double hz, double length, float gain, bool wrap) {
    Phase p[4];
    LowPass lp, lp2;
    // A short note gets a shorter attack, so it still reaches full level: 1 second gives 0.5.
    const double attack = std::min(0.6, length / 2), release = 0.8;
    AddVoice(s, At(at), Samples(length + release), wrap, [=](double t) mutable {
        float saw = (SawOf(p[0].Step(hz)) + SawOf(p[1].Step(hz * 1.006)) +
                     SawOf(p[2].Step(hz * 0.994)) + 0.5f * SawOf(p[3].Step(hz * 2.003))) /
                    3.5f;
        double cutoff = 500 + 300 * std::sin(Tau * 0.3 * t);
        return gain * Swell(t, length, attack, release) * lp2.Run(lp.Run(saw, cutoff), cutoff);
    });
}

void AddBass(Signal& s, double at, double hz, double length, float gain, bool wrap) {
    Phase p;
    const double release = 0.08;
    AddVoice(s, At(at), Samples(length + release), wrap, [=](double t) mutable {
        double ph = p.Step(hz);
        double v =
            std::sin(Tau * ph) + 0.35 * std::sin(2 * Tau * ph) + 0.12 * std::sin(3 * Tau * ph);
        float env = Pluck(t, 0.006, 0.5) * Swell(t, length, 0.0001, release);
        return gain * env * float(std::tanh(1.3 * v));
    });
}

void AddKick(Signal& s, double at, float gain, bool wrap) {
    Phase p;
    AddVoice(s, At(at), Samples(0.35), wrap, [=](double t) mutable {
        double f = 45 + 90 * std::exp(-t / 0.03);
        // Step adds up the phase, so the fall from 135 to 45 Hz stays smooth.
        return gain * Pluck(t, 0.001, 0.12) * SineOf(p.Step(f));
    });
}

void AddSnare(Signal& s, double at, float gain, uint32_t seed, bool wrap) {
    Noise noise(seed);
    Phase p;
    HighPass hp;
    AddVoice(s, At(at), Samples(0.22), wrap, [=](double t) mutable {
        float n = hp.Run(noise.Next(), 1200) * Pluck(t, 0.001, 0.06);
        float tone = SineOf(p.Step(185)) * Pluck(t, 0.001, 0.04);
        return gain * (n + 0.5f * tone);
    });
}

void AddHat(Signal& s, double at, float gain, uint32_t seed, bool wrap) {
    Noise noise(seed);
    HighPass hp, hp2;
    AddVoice(s, At(at), Samples(0.06), wrap, [=](double t) mutable {
        // Two filters in series cut the lows more steeply than one.
        return gain * hp2.Run(hp.Run(noise.Next(), 6000), 6000) * Pluck(t, 0.0005, 0.015);
    });
}
} // namespace synth
