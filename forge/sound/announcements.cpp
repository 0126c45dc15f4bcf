// The spoken announcements: espeak-ng's voice made a little metallic, over
// a few bars of its own. Without espeak-ng a jingle in the phrase's rhythm.
#include <algorithm>
#include <cmath>

#include "sound/effects.h"
#include "sound/speech.h"
#include "sound/voices.h"

namespace synth {
namespace {
constexpr float BedPeakUnderVoice = 0.35f;
constexpr double BedBelowVoiceDb = 10.0;
constexpr double AnnouncementLoudnessDb = -11.0;

struct AnnouncementPlan {
    const char* Phrase;
    double Length;     // seconds of the whole sound (longer if the voice needs it)
    double VoiceAt;    // where the voice starts
    const int* Rhythm; // the jingle's notes, one per syllable, 0 ending the list
};

constexpr int WelcomeNotes[] = {69, 76, 72, 69, 76, 0};
constexpr int CongratulationsNotes[] = {60, 64, 67, 72, 67, 72, 0};
constexpr int GameOverNotes[] = {64, 62, 60, 0};
constexpr int ArenaNotes[] = {57, 64, 69, 64, 0};
constexpr int LevelClearedNotes[] = {72, 76, 79, 84, 0};

AnnouncementPlan Plan(Announcement a) {
    switch (a) {
    case Announcement::Welcome:
        return {"Welcome to Vantor.", 3.2, 0.45, WelcomeNotes};
    case Announcement::Congratulations:
        return {"Congratulations!", 3.2, 0.9, CongratulationsNotes};
    case Announcement::GameOver:
        return {"Game over.", 3.6, 0.2, GameOverNotes};
    case Announcement::Arena:
        return {"Enter the arena.", 2.8, 0.35, ArenaNotes};
    case Announcement::LevelCleared:
        return {"Level cleared.", 2.6, 0.5, LevelClearedNotes};
    }
    return {"", 1, 0, WelcomeNotes};
}

// A little ring modulation and a short double echo: the voice of a machine.
Signal MachineVoice(const Signal& dry) {
    const size_t d1 = Samples(0.09), d2 = Samples(0.19);
    Signal s(dry.size() + d2 + Samples(0.1), 0.0f);
    for (size_t i = 0; i < dry.size(); ++i) {
        float ring = dry[i] * SineOf(double(i) * 70.0 / Rate);
        float v = 0.8f * dry[i] + 0.35f * ring;
        s[i] += v;
        s[i + d1] += 0.28f * v;
        s[i + d2] += 0.12f * v;
    }
    return s;
}

// Evens out the voice's loud and quiet syllables so it carries over its
// bed: a gentle compressor (about 3:1 above a quarter of full scale).
void Compress(Signal& s) {
    const float threshold = 0.25f, ratio = 3.0f;
    const float attack = float(1.0 - std::exp(-1.0 / (0.004 * Rate)));
    const float release = float(1.0 - std::exp(-1.0 / (0.12 * Rate)));
    float env = 0;
    for (float& x : s) {
        float a = std::fabs(x);
        env += (a > env ? attack : release) * (a - env);
        if (env > threshold)
            x *= std::pow(threshold / env, 1.0f - 1.0f / ratio);
    }
}

// The loudest 400 ms of a signal, as RMS (full scale 1).
double Loudest400(const Signal& s) {
    const size_t window = Samples(0.4), step = Samples(0.05);
    double best = 0;
    for (size_t at = 0; at < s.size(); at += step) {
        double sum = 0;
        for (size_t i = at; i < std::min(at + window, s.size()); ++i)
            sum += double(s[i]) * s[i];
        best = std::max(best, sum / double(window));
    }
    return std::sqrt(best);
}

// Brings the loudest 400 ms up to the level of the effects heard in play
// (MOVE, ABSORB, ... about -10 dBFS): a gain, then a soft ceiling so the
// peaks it pushes past `ceiling` are rounded off rather than clipped. The
// ceiling eats some of the gain, so the gain is found again a few times.
void RaiseLoudness(Signal& s, double targetDb, float ceiling) {
    const Signal dry = s;
    const double target = std::pow(10.0, targetDb / 20.0);
    double gain = target / std::max(Loudest400(dry), 1e-9);
    for (int pass = 0; pass < 4; ++pass) {
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = ceiling * std::tanh(float(gain) * dry[i] / ceiling);
        gain *= target / std::max(Loudest400(s), 1e-9);
    }
}

// Over the span the voice speaks, the bed stays BedBelowVoiceDb under it
// (a bed already quieter is left as it is).
void KeepBedUnderVoice(AnnouncementLayers& layers) {
    const double over = VoiceOverBedDb(layers);
    if (over >= BedBelowVoiceDb)
        return;
    const auto gain = static_cast<float>(std::pow(10.0, (over - BedBelowVoiceDb) / 20.0));
    for (float& x : layers.Bed)
        x *= gain;
}

void AddBed(Signal& s, Announcement a) {
    switch (a) {
    case Announcement::Welcome: {
        const int notes[] = {57, 60, 64, 69, 71, 76};
        for (int k = 0; k < 6; ++k)
            AddBell(s, 0.07 * k, MidiHz(notes[k]), 2.0, 0.25f);
        for (int n : {45, 52, 60, 64, 71})
            AddPad(s, 0.1, MidiHz(n), 2.2, 0.22f);
        break;
    }
    case Announcement::Congratulations: {
        const int fanfare[] = {60, 64, 67, 72};
        for (int k = 0; k < 4; ++k)
            AddBrass(s, 0.12 * k, MidiHz(fanfare[k]), 0.1, 0.35f);
        for (int n : {48, 60, 64, 67, 72})
            AddBrass(s, 0.5, MidiHz(n), 2.0, 0.18f);
        for (int k = 0; k < 8; ++k)
            AddBell(s, 0.5 + 0.09 * k, MidiHz(84 + (k % 4) * 3), 0.8, 0.08f);
        break;
    }
    case Announcement::GameOver: {
        const int fall[] = {64, 62, 60, 57};
        for (int k = 0; k < 4; ++k)
            AddBrass(s, 1.0 + 0.45 * k, MidiHz(fall[k]), 0.4, 0.25f);
        for (int n : {33, 45, 52, 57, 60})
            AddPad(s, 0.0, MidiHz(n), 2.6, 0.22f);
        break;
    }
    case Announcement::Arena: {
        AddKick(s, 0.0, 0.9f);
        AddBell(s, 0.05, MidiHz(45), 2.6, 0.3f);
        AddBell(s, 0.05, MidiHz(57.1), 2.4, 0.15f);
        for (int n : {33, 40, 45})
            AddPad(s, 0.2, MidiHz(n), 1.6, 0.25f);
        break;
    }
    case Announcement::LevelCleared: {
        AddBell(s, 0.0, MidiHz(84), 1.6, 0.3f);
        AddBell(s, 0.18, MidiHz(91), 1.8, 0.3f);
        for (int k = 0; k < 10; ++k)
            AddBell(s, 0.3 + 0.07 * k, MidiHz(96 + (k * 5) % 12), 0.5, 0.07f);
        for (int n : {60, 67, 76})
            AddPad(s, 0.2, MidiHz(n), 1.5, 0.18f);
        break;
    }
    }
}

// The fallback: one bright note per syllable where the voice would be.
void AddJingle(Signal& s, const AnnouncementPlan& p) {
    for (int k = 0; p.Rhythm[k]; ++k) {
        double at = p.VoiceAt + 0.2 * k;
        AddBrass(s, at, MidiHz(p.Rhythm[k]), 0.15, 0.4f);
        AddBell(s, at, MidiHz(p.Rhythm[k] + 12), 0.5, 0.15f);
    }
}
} // namespace

double VoiceOverBedDb(const AnnouncementLayers& layers) {
    double voice = 0, bed = 0;
    for (size_t i = 0; i < layers.Voice.size(); ++i) {
        if (layers.Voice[i] == 0.0f)
            continue;
        voice += double(layers.Voice[i]) * layers.Voice[i];
        bed += double(layers.Bed[i]) * layers.Bed[i];
    }
    return 10 * std::log10(std::max(voice, 1e-12) / std::max(bed, 1e-12));
}

AnnouncementLayers MakeAnnouncementLayers(Announcement which, bool allowSpeech) {
    AnnouncementPlan p = Plan(which);
    AnnouncementLayers layers;
    Signal voice;
    layers.Spoken = allowSpeech && Speak(p.Phrase, voice);
    if (layers.Spoken)
        voice = MachineVoice(voice);
    const size_t at = Samples(p.VoiceAt);
    const size_t length = std::max(Samples(p.Length), at + voice.size() + Samples(0.2));
    layers.Bed.assign(length, 0.0f);
    layers.Voice.assign(length, 0.0f);
    AddBed(layers.Bed, which);
    Normalise(layers.Bed, layers.Spoken ? BedPeakUnderVoice : 0.5f);
    if (layers.Spoken) {
        Normalise(voice, 0.8f);
        Compress(voice);
        Normalise(voice, 0.8f);
        std::copy(voice.begin(), voice.end(), layers.Voice.begin() + ptrdiff_t(at));
        // The words must stay in front of the bed once the whole is made loud.
        KeepBedUnderVoice(layers);
    } else {
        AddJingle(layers.Voice, p);
    }
    return layers;
}

Signal MakeAnnouncement(Announcement which, bool allowSpeech) {
    const AnnouncementLayers layers = MakeAnnouncementLayers(which, allowSpeech);
    Signal s(layers.Bed.size());
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = layers.Bed[i] + layers.Voice[i];
    FadeEnds(s, 0.02);
    Normalise(s, 0.89f);
    RaiseLoudness(s, AnnouncementLoudnessDb, 0.89f);
    FadeEnds(s, 0.02);
    return s;
}
} // namespace synth
