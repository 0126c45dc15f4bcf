// The game's sound effects, each made from a few oscillators and our own noise.
#include "sound/effects.h"

#include <algorithm>

namespace synth {

Signal MakeSelect() {
    // Two quick rising pips: something has been picked out.
    Signal s(Samples(0.14));
    Phase a, b;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        double f = t < 0.055 ? 1318.5 : 1760.0;
        double local = t < 0.055 ? t : t - 0.055;
        float env = Pluck(local, 0.002, 0.03);
        s[i] = env * (SineOf(a.Step(f)) + 0.25f * SineOf(b.Step(2 * f)));
    }
    FadeEnds(s);
    Normalise(s, 0.7f);
    return s;
}

Signal MakeExplode() {
    // A thump, a roar of noise closing down, and crackle in the first half second.
    Signal s(Samples(1.5));
    Noise noise(11);
    LowPass roar, roar2;
    Phase thump;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        double cutoff = 200 + 5800 * std::exp(-t / 0.18);
        float n = roar2.Run(roar.Run(noise.Next(), cutoff), cutoff);
        float body = n * Pluck(t, 0.004, 0.38) * 1.6f;
        double f = 35 + 70 * std::exp(-t / 0.08);
        float low = SineOf(thump.Step(f)) * Pluck(t, 0.002, 0.22);
        float crackle = 0;
        if (t < 0.6 && (noise.Random.Next() & 511) == 0)
            crackle = 0.8f * float(1 - t / 0.6);
        s[i] = body + 0.9f * low + crackle;
    }
    FadeEnds(s);
    Normalise(s, 0.89f);
    return s;
}

Signal MakeAbsorbLoop() {
    // The enemy drinking energy: a low beating drone that swells four times
    // a second. Every frequency is a whole number of cycles over the loop.
    const size_t length = Samples(2.0);
    Signal s(length);
    for (size_t i = 0; i < length; ++i) {
        double t = double(i) / Rate;
        double v = 0;
        for (int h = 1; h <= 10; ++h) {
            v += std::sin(Tau * 55.0 * h * t) / h;
            v += 0.8 * std::sin(Tau * 55.5 * h * t + h) / h;
        }
        double whine = std::sin(Tau * 880.0 * t + 2.5 * std::sin(Tau * 6.0 * t));
        double swell = 0.65 + 0.35 * std::sin(Tau * 4.0 * t);
        s[i] = float((0.5 * v + 0.12 * whine) * swell);
    }
    // Noise, filtered round the loop twice so the filter carries over the seam.
    Signal hiss(length);
    Noise noise(23);
    for (float& x : hiss)
        x = noise.Next();
    LowPass lp;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < length; ++i) {
            float y = lp.Run(hiss[i], 900);
            if (pass == 1)
                s[i] += 0.6f * y * float(0.5 + 0.5 * std::sin(Tau * 2.0 * i / Rate));
        }
    }
    Normalise(s, 0.8f);
    return s;
}

Signal MakeMove() {
    // Being carried into another robot: a rising sweep over a rushing wind.
    Signal s(Samples(0.9));
    Phase p, q;
    Noise noise(37);
    LowPass lp;
    HighPass hp;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        double f = 180 * std::pow(8.0, t / 0.9);
        float env = Swell(t, 0.6, 0.08, 0.3);
        float tone = SineOf(p.Step(f)) + 0.35f * SineOf(q.Step(f * 1.5));
        float wind = lp.Run(hp.Run(noise.Next(), 300), 600 + 3000 * t);
        s[i] = env * (0.6f * tone + 1.2f * wind);
    }
    FadeEnds(s);
    Normalise(s, 0.85f);
    return s;
}

Signal MakeWrap() {
    // Hyperspace: a cluster of tones climbing apart, a swirl that spins ever
    // faster, all fading out as the landscape is left behind.
    const double length = 3.6;
    Signal s(Samples(length));
    Phase p[6], swirl;
    Noise noise(41);
    LowPass lp;
    const double base[6] = {110, 164.8, 220, 277.2, 329.6, 440};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        float v = 0;
        for (int k = 0; k < 6; ++k) {
            double f = base[k] * std::pow(2.0, t * (0.6 + 0.25 * k)) *
                       (1 + 0.01 * std::sin(Tau * (5 + k) * t));
            // Each tone fades before it could climb past what the file can hold.
            float fade = float(std::clamp((10000.0 - f) / 3000.0, 0.0, 1.0));
            v += fade * SineOf(p[k].Step(f)) / 6.0f;
        }
        double spin = swirl.Step(2 + 14 * t / length);
        float wind = lp.Run(noise.Next(), 800 + 2500 * (0.5 + 0.5 * std::sin(Tau * spin)));
        float env = Swell(t, length - 1.2, 0.15, 1.2);
        s[i] = env * (v + 0.8f * wind);
    }
    FadeEnds(s);
    Normalise(s, 0.85f);
    return s;
}

Signal MakeMeanyCreate() {
    // A meanie forming: a climbing diminished arpeggio in hollow square tones.
    Signal s(Samples(1.3));
    const double notes[5] = {64, 67, 70, 73, 76};
    for (int k = 0; k < 5; ++k) {
        size_t at = Samples(0.13 * k);
        double f = MidiHz(notes[k]);
        Phase p;
        LowPass lp;
        AddVoice(s, at, s.size() - at, false, [&, f](double t) mutable {
            float sq = p.Step(f * (1 + 0.004 * std::sin(Tau * 7 * t))) < 0.5 ? 1.0f : -1.0f;
            return lp.Run(sq, 2200) * Pluck(t, 0.005, 0.25) * 0.5f;
        });
    }
    Noise noise(53);
    HighPass hp;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        s[i] += 0.25f * hp.Run(noise.Next(), 2000) * Swell(t, 0.7, 0.5, 0.5);
    }
    FadeEnds(s);
    Normalise(s, 0.85f);
    return s;
}

Signal MakeMeanyLoop() {
    // The meanie's hum: a buzzing pair of close tones that wobbles six times
    // a second, seamless over its one-second loop.
    const size_t length = Samples(1.0);
    Signal s(length);
    for (size_t i = 0; i < length; ++i) {
        double t = double(i) / Rate;
        double v = 0;
        for (int h = 1; h <= 9; h += 2) {
            v += std::sin(Tau * 150.0 * h * t) / h;
            v += std::sin(Tau * 151.0 * h * t + 0.5 * h) / h;
        }
        double wobble = 0.6 + 0.4 * std::sin(Tau * 6.0 * t);
        double chirp = std::sin(Tau * 600.0 * t + 3 * std::sin(Tau * 3.0 * t));
        s[i] = float((0.5 * v + 0.15 * chirp) * wobble);
    }
    Normalise(s, 0.75f);
    return s;
}

Signal MakeClick() {
    // A dry tick: a sliver of bright noise and a short high ping.
    Signal s(Samples(0.04));
    Noise noise(61);
    HighPass hp;
    Phase p;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        s[i] = hp.Run(noise.Next(), 3000) * Pluck(t, 0.0005, 0.004) +
               0.6f * SineOf(p.Step(2900)) * Pluck(t, 0.001, 0.01);
    }
    FadeEnds(s, 0.002);
    Normalise(s, 0.75f);
    return s;
}

Signal MakeKey() {
    // A soft key blip, tonal where the click is noisy, bending up a fifth.
    Signal s(Samples(0.08));
    Phase p;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        double f = 660 * (t < 0.02 ? 1.0 : 1.5);
        s[i] = TriangleOf(p.Step(f)) * Pluck(t, 0.002, 0.025);
    }
    FadeEnds(s, 0.002);
    Normalise(s, 0.7f);
    return s;
}

} // namespace synth
