// The title music: a four-channel ProTracker module of our own. Channel 1
// carries the melody, 2 the bass, 3 the chords as the trackers played them
// (one note, arpeggiated by its effect), 4 the drums. Every instrument is
// synthesised here; the tonal ones hold whole cycles so their loops are seamless.
#include "sound/module.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "sound/synth.h"

namespace {
constexpr double Tau = 6.283185307179586;
// Tokens and WriteDrums throw unless a line fills all 64 rows, and WriteHarmony fills them as four
// bars of 16.
constexpr int Rows = 64, Channels = 4, RowsPerBar = 16;

// Amiga periods of C-1 .. B-3, finetune 0.
constexpr int Periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                             428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                             214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
// Entry 24 of the table. WriteDrums plays each drum at this period and DrumRate is worked out from
// it, so the two have to stay in step.
constexpr int PeriodC3 = 214;

// The module header counts lengths and loop points in 16-bit words, so LoopStart and LoopLength
// must be even too, or halving them in MakeIntroModule would shift the loop.
struct Sample {
    std::string Name;
    std::vector<int8_t> Data; // even length
    int Finetune = 0, Volume = 64;
    size_t LoopStart = 0, LoopLength = 0; // bytes; no loop when LoopLength is 0
};

// Numbers start at 1 because a cell with instrument 0 names none. They must follow the order in
// which Instruments() builds the samples: Lead is samples[0].
enum Instrument { Lead = 1, Bass, Pad, Kick, Snare, Hat };

// Rounds and clips to a signed byte: 1.0 gives 127 and 1.2 also gives 127 instead of wrapping to a
// negative value. The long limits match what lrint returns, as clamp needs a single type.
int8_t ToByte(double x) {
    return int8_t(std::clamp(std::lrint(x * 127.0), -128L, 127L));
}

// An attack that settles into a stationary wave, then whole cycles of that
// wave as the loop. wave(turns, brightness) gives one sample; brightness
// falls from 1 to 0 over the attack.
Sample Tonal(const char* name, int cycle, size_t attack, size_t loop, int volume,
             double (*wave)(double, double)) {
    // Finetune 1 raises the pitch by an eighth of a semitone. At C-3 a 32-byte cycle sounds at
    // about 518 Hz, and the finetune brings it to about 522, nearer to C5 at 523.
    Sample s{name, {}, 1, volume, attack, loop};
    s.Data.resize(attack + loop);
    for (size_t i = 0; i < s.Data.size(); ++i) {
        // The loop must be a multiple of cycle, as 256 is of 32 and 64; then the jump from the
        // last byte back to LoopStart continues the wave.
        double turns = double(i % size_t(cycle)) / cycle;
        // Brightness has to be exactly 0 throughout the loop, or each pass would jump in tone
        // where it starts again.
        double bright = i < attack ? std::pow(1.0 - double(i) / double(attack), 2.0) : 0.0;
        // Ramps up over the first 24 samples so the note does not start with a click.
        double fadeIn = std::min(1.0, double(i) / 24.0);
        s.Data[i] = ToByte(fadeIn * wave(turns, bright));
    }
    return s;
}

double LeadWave(double t, double bright) {
    double v = 0;
    for (int h = 1; h <= 11; ++h) {
        // Even harmonics get 0.3 of the weight of odd ones. Full brightness lifts those above the
        // second by 2.5 times, and as it falls the tone mellows to the looped wave.
        double a = (h % 2 ? 1.0 : 0.3) / h * (1 + 1.5 * bright * (h > 2));
        v += a * std::sin(Tau * h * t);
    }
    return 0.55 * v;
}

double BassWave(double t, double bright) {
    double v = std::sin(Tau * t) + 0.45 * std::sin(2 * Tau * t) +
               (0.2 + 0.5 * bright) * std::sin(3 * Tau * t) + 0.4 * bright * std::sin(5 * Tau * t);
    // The tanh rounds off the peaks and bounds the result to 0.75 either way, so ToByte never
    // clips the bass.
    return 0.75 * std::tanh(1.2 * v);
}

// Two saws a few cents apart, with the loop long enough that both finish
// whole numbers of cycles in it.
Sample PadSample() {
    // 4096 bytes hold 128 cycles of 32 bytes, the lead's cycle length, so the chords use the same
    // two-octave shift in PeriodOf.
    const size_t attack = 512, loop = 4096;
    Sample s{"chords", {}, 1, 30, attack, loop};
    s.Data.resize(attack + loop);
    for (size_t i = 0; i < s.Data.size(); ++i) {
        // The position wraps at loop, so byte 4608, just past the end, would equal byte 512, where
        // the loop starts.
        double a = double(i % loop) / loop;
        double v = 0;
        for (int h = 1; h <= 12; ++h) {
            double g = 1.0 / h * std::exp(-0.18 * h);
            // 129 cycles against 128 is about 13 cents sharp, which gives a slow beat that repeats
            // once per loop. The added h offsets the phases so the two saws do not peak together
            // at the start.
            v += g * (std::sin(Tau * 128 * h * a) + std::sin(Tau * 129 * h * a + h));
        }
        // The swell reaches 1 exactly at the loop start, so the loop itself has a constant level.
        double env = std::min(1.0, double(i) / double(attack));
        s.Data[i] = ToByte(0.5 * env * v);
    }
    return s;
}

// About 16574 Hz, so the 4000 bytes of the kick last roughly 0.24 seconds.
constexpr double DrumRate = 7093789.2 / (2 * PeriodC3); // what C-3 plays a sample at

// A one-shot drum, its first word silent as the trackers expect.
Sample Drum(const char* name, size_t length, int volume,
            const std::function<double(double, synth::Noise&)>& voice) {
    Sample s{name, {}, 0, volume, 0, 0};
    s.Data.resize(length);
    // Seeding from the length gives each drum the same noise on every run; changing a drum's
    // length therefore changes its noise as well.
    synth::Noise noise{uint32_t(length)};
    for (size_t i = 2; i < length; ++i)
        s.Data[i] = ToByte(voice(double(i) / DrumRate, noise));
    return s;
}

Sample KickSample() {
    double phase = 0;
    return Drum("kick", 4000, 64, [phase](double t, synth::Noise&) mutable {
        // The pitch drops from about 158 Hz towards 48. Adding up the phase step by step keeps the
        // sine continuous while the frequency moves.
        phase += (48 + 110 * std::exp(-t / 0.035)) / DrumRate;
        return 0.95 * std::exp(-t / 0.13) * std::sin(Tau * phase);
    });
}

Sample SnareSample() {
    return Drum("snare", 3200, 44, [](double t, synth::Noise& n) {
        // Noise and tone together can pass 1 near the start of the hit; ToByte clips those peaks.
        return 0.7 * n.Next() * std::exp(-t / 0.06) +
               0.45 * std::sin(Tau * 190 * t) * std::exp(-t / 0.05);
    });
}

Sample HatSample() {
    double last = 0;
    return Drum("hat", 900, 30, [last](double t, synth::Noise& n) mutable {
        double x = n.Next();
        double y = x - last; // a first difference: only the hiss is left
        last = x;
        return 0.5 * y * std::exp(-t / 0.018);
    });
}

// ---- the score -------------------------------------------------------------

struct Cell {
    // Zeros mean no instrument, no new note and no effect, so an untouched cell lets the channel's
    // last note sound on.
    int Instrument = 0, Period = 0, Effect = 0, Param = 0;
};
using Pattern = std::array<std::array<Cell, Channels>, Rows>;

// "A4", "C#5", "Bb3" to a semitone count from C0.
int Semitone(const std::string& note) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    // Expects a capital A to G, at most one accidental and a one-digit octave; nothing here checks
    // that. A4 gives 9 + 48 = 57, Bb3 gives 11 - 1 + 36 = 46.
    int pc = base[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        ++pc, ++i;
    else if (note[i] == 'b')
        --pc, ++i;
    return pc + 12 * (note[i] - '0');
}

// Our instruments sound two octaves (bass: one) above the tracker's note
// names, so a sounding note maps to the tracker's period like this.
int PeriodOf(int semitone, int octaveShift) {
    // The lead's A4 is 57 - 36 = 21, period 254; the bass's A2 is 33 - 24 = 9, period 508. With a
    // shift of 2 the playable range is C3 to B5, with 1 it is C2 to B4.
    int index = semitone - 12 * (1 + octaveShift);
    if (index < 0 || index >= 36)
        throw std::logic_error("note out of the tracker's range");
    return Periods[index];
}

std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> t;
    for (std::string w; in >> w;)
        t.push_back(w);
    if (t.size() != Rows)
        throw std::logic_error("a line of the score is not 64 rows");
    return t;
}

// A melody line: notes, '.' to hold, '^' to fall silent. Held notes of a
// bar's length or more get a gentle vibrato after their first beat.
void WriteMelody(Pattern& p, const std::string& line, int volume = -1) {
    std::vector<std::string> t = Tokens(line);
    // Rows since the current note began, or -1 while nothing sounds. It starts afresh for each
    // pattern, so dots before the first note write nothing.
    int held = -1;
    for (int r = 0; r < Rows; ++r) {
        Cell& c = p[size_t(r)][0];
        if (t[size_t(r)] == "^") {
            // Effect C sets the volume, here to 0. The looped lead would otherwise ring on without
            // end.
            c = {0, 0, 0xC, 0};
            held = -1;
        } else if (t[size_t(r)] != ".") {
            c = {Lead, PeriodOf(Semitone(t[size_t(r)]), 2), 0, 0};
            // A cell has room for one effect, so the volume goes on the note's own row and the
            // vibrato on later rows. A negative volume leaves the instrument's default.
            if (volume >= 0)
                c.Effect = 0xC, c.Param = volume;
            held = 0;
        } else if (held >= 0 && ++held >= 4) {
            // Looks ahead to the end of the note, which stops at the pattern's end even if the
            // sound carries over.
            int next = r;
            while (next < Rows && t[size_t(next)] == ".")
                ++next;
            // The sum is the note's whole length in rows, and 8 or more qualify. The B4 in row 48
            // of melodyA lasts 8: row 52 starts the vibrato with 0x34 and rows 53 to 55 pass 0,
            // which keeps those settings.
            if (next - r + held >= 8)
                c = {0, 0, 4, held == 4 ? 0x34 : 0};
        }
    }
}

// Root is given in the chord voice's octave and WriteHarmony lowers it by two for the bass; Fifth
// is already in the bass's octave, as in A4 with E3.
struct Chord {
    const char* Root; // sounding root for the chord voice, e.g. "A4"
    bool Minor;
    const char* Fifth;
};

// The bass plays root, root, fifth in a steady figure; the chord channel
// arpeggiates the triad on every row.
void WriteHarmony(Pattern& p, const std::array<Chord, 4>& bars) {
    // Roots fall on steps 0, 6, 8 and 14 of the bar, the fifth on 12. The extra element holds the
    // string's terminator.
    static const char figure[RowsPerBar + 1] = "r.....r.r...f.r.";
    for (int b = 0; b < 4; ++b) {
        const Chord& ch = bars[size_t(b)];
        int root = Semitone(ch.Root);
        for (int i = 0; i < RowsPerBar; ++i) {
            int r = b * RowsPerBar + i;
            char f = figure[i];
            if (f == 'r')
                p[size_t(r)][1] = {Bass, PeriodOf(root - 24, 1), 0, 0};
            if (f == 'f')
                p[size_t(r)][1] = {Bass, PeriodOf(Semitone(ch.Fifth), 1), 0, 0};
            Cell& c = p[size_t(r)][2];
            c.Effect = 0;
            // Effect 0 with a parameter cycles through the note and two offsets in semitones: 3
            // and 7 for minor, 4 and 7 for major. A4 minor gives A, C and E.
            c.Param = ch.Minor ? 0x37 : 0x47;
            // Only the first row of a bar strikes the note; the others carry just the effect, so
            // the pad keeps looping instead of repeating its attack.
            if (i == 0)
                c.Instrument = Pad, c.Period = PeriodOf(root, 2);
        }
    }
}

// k kick, s snare, h hat, '.' nothing; one character a row.
void WriteDrums(Pattern& p, const std::string& bars) {
    std::string steps;
    for (char ch : bars)
        if (ch != ' ')
            steps += ch;
    if (steps.size() != Rows)
        throw std::logic_error("a drum line is not 64 rows");
    for (int r = 0; r < Rows; ++r) {
        // All drums share one channel, so a row holds one hit and a new hit cuts off the one
        // before. Any other character counts as nothing.
        int inst = steps[size_t(r)] == 'k'   ? Kick
                   : steps[size_t(r)] == 's' ? Snare
                   : steps[size_t(r)] == 'h' ? Hat
                                             : 0;
        if (inst)
            p[size_t(r)][3] = {inst, PeriodC3, 0, 0};
    }
}

const std::string Basic = "k.h.s.h.k.k.s.h.";
const std::string Full = "k.hks.h.k.khs.hh";
const std::string Light = "h...h...h...h.h.";

std::string Repeat(const std::string& bar, const std::string& last) {
    return bar + bar + bar + last;
}

std::vector<Pattern> Score() {
    const std::array<Chord, 4> intro = {
        {{"A4", true, "E3"}, {"A4", true, "E3"}, {"F4", false, "C3"}, {"G4", false, "D3"}}};
    const std::array<Chord, 4> theme = {
        {{"A4", true, "E3"}, {"F4", false, "C3"}, {"C4", false, "G2"}, {"G4", false, "D3"}}};
    const std::array<Chord, 4> answer = {
        {{"D4", true, "A2"}, {"A4", true, "E3"}, {"E4", false, "B2"}, {"A4", true, "E3"}}};
    const std::array<Chord, 4> bridge = {
        {{"F4", false, "C3"}, {"G4", false, "D3"}, {"E4", true, "B2"}, {"A4", true, "E3"}}};
    const std::array<Chord, 4> rise = {
        {{"F4", false, "C3"}, {"G4", false, "D3"}, {"E4", false, "B2"}, {"E4", false, "B2"}}};
    const std::array<Chord, 4> close = {
        {{"D4", true, "A2"}, {"E4", false, "B2"}, {"A4", true, "E3"}, {"A4", true, "E3"}}};

    // The trailing space keeps tokens apart when bars are joined. This bar silences the channel,
    // whereas silent only leaves it alone; ending the last pattern with it keeps the melody from
    // ringing into the restart.
    const std::string rest = "^ . . . . . . . . . . . . . . . ";
    const std::string silent = ". . . . . . . . . . . . . . . . ";
    const std::string melodyA = "A4 . . . C5 . E5 . D5 . C5 . B4 . A4 . "
                                "C5 . . . . . A4 . F4 . A4 . C5 . . . "
                                "E5 . . . D5 . C5 . G4 . . . C5 . D5 . "
                                "B4 . . . . . . . G4 . A4 . B4 . D5 . ";
    const std::string melodyB = "F5 . . . E5 . D5 . A4 . . . D5 . F5 . "
                                "E5 . . . . . C5 . A4 . . . . . C5 . "
                                "B4 . . . G#4 . . . E4 . . . G#4 . B4 . "
                                "A4 . . . . . . . . . . . ^ . . . ";
    const std::string melodyA2 = "E5 . . . A5 . G5 . E5 . . . C5 . D5 . "
                                 "F5 . . . E5 . C5 . A4 . . . C5 . F5 . "
                                 "G5 . . . E5 . . . C5 . D5 . E5 . G5 . "
                                 "D5 . . . . . . . B4 . C5 . D5 . . . ";
    const std::string melodyC = "A4 . . . . . . . C5 . . . . . . . "
                                "B4 . . . . . . . D5 . . . . . . . "
                                "G4 . . . . . . . B4 . . . E5 . . . "
                                "C5 . . . . . . . A4 . . . . . . . ";
    const std::string melodyD = "A4 . C5 . F5 . . . E5 . D5 . C5 . . . "
                                "B4 . D5 . G5 . . . F5 . E5 . D5 . . . "
                                "E5 . . . D5 . . . C5 . . . B4 . . . "
                                "G#4 . . . B4 . . . E5 . . . G#5 . . . ";
    const std::string melodyEnd = "D5 . . . F5 . . . A5 . . . F5 . . . "
                                  "E5 . . . . . D5 . B4 . . . G#4 . . . "
                                  "A4 . . . . . . . . . . . . . . . " +
                                  rest;
    const std::string echo = "A4 . . . . . . . E5 . . . . . . . "
                             "C5 . . . . . . . A4 . . . . . . . "
                             "A4 . . . . . . . E5 . . . . . . . "
                             "D5 . . . . . . . B4 . . . . . . . ";

    // The indices are the pattern numbers used in Order, so adding or moving a pattern means
    // changing both.
    std::vector<Pattern> ps(9);
    WriteHarmony(ps[0], intro), WriteMelody(ps[0], silent + silent + silent + silent),
        WriteDrums(ps[0], Repeat(Light, Light));
    WriteHarmony(ps[1], intro), WriteMelody(ps[1], echo, 24),
        WriteDrums(ps[1], Repeat(Basic, "k.h.s.h.k.s.s.ss"));
    WriteHarmony(ps[2], theme), WriteMelody(ps[2], melodyA),
        WriteDrums(ps[2], Repeat(Basic, Basic));
    WriteHarmony(ps[3], answer), WriteMelody(ps[3], melodyB),
        WriteDrums(ps[3], Repeat(Basic, "k.h.s.h.k.k.s.s."));
    WriteHarmony(ps[4], theme), WriteMelody(ps[4], melodyA2), WriteDrums(ps[4], Repeat(Full, Full));
    WriteHarmony(ps[5], bridge), WriteMelody(ps[5], melodyC),
        WriteDrums(ps[5], Repeat(Light, "h...h...s...h.h."));
    WriteHarmony(ps[6], rise), WriteMelody(ps[6], melodyD),
        WriteDrums(ps[6], Repeat(Basic, "s.s.ss.sksssssss"));
    WriteHarmony(ps[7], theme), WriteMelody(ps[7], melodyA), WriteDrums(ps[7], Repeat(Full, Full));
    WriteHarmony(ps[8], close), WriteMelody(ps[8], melodyEnd),
        WriteDrums(ps[8], Repeat(Basic, "k...h...h...h.h."));
    return ps;
}

// The order of the patterns: about 77 seconds before the song starts again.
constexpr uint8_t Order[] = {0, 1, 2, 3, 4, 5, 6, 7, 3, 8};

// ---- the file ----------------------------------------------------------------

void PutName(std::vector<uint8_t>& out, const std::string& name, size_t width) {
    // Pads with zero bytes and cuts longer names, so the fields that follow keep their fixed
    // offsets.
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < name.size() ? uint8_t(name[i]) : 0);
}
// The format is big-endian. Only the low 16 bits survive, so a sample can be at most 65535 words
// long.
void PutWordBE(std::vector<uint8_t>& out, size_t v) {
    out.push_back(uint8_t((v >> 8) & 0xFF));
    out.push_back(uint8_t(v & 0xFF));
}

std::vector<Sample> Instruments() {
    std::vector<Sample> s;
    s.push_back(Tonal("lead", 32, 1536, 256, 48, LeadWave));
    s.push_back(Tonal("bass", 64, 1024, 256, 56, BassWave));
    s.push_back(PadSample());
    s.push_back(KickSample());
    s.push_back(SnareSample());
    s.push_back(HatSample());
    return s;
}
} // namespace

// Writes the header, patterns and sample data in the fixed order of the format: 1084 bytes of
// header, 9 patterns of 1024 bytes, then the samples.
std::vector<uint8_t> MakeIntroModule() {
    std::vector<Sample> samples = Instruments();
    std::vector<Pattern> patterns = Score();
    std::vector<uint8_t> out;
    PutName(out, "vantor intro", 20);
    for (size_t i = 0; i < 31; ++i) {
        if (i < samples.size()) {
            const Sample& s = samples[i];
            PutName(out, s.Name, 22);
            PutWordBE(out, s.Data.size() / 2);
            out.push_back(uint8_t(s.Finetune & 0x0F));
            out.push_back(uint8_t(s.Volume));
            PutWordBE(out, s.LoopStart / 2);
            // A loop length of one word is the format's way of saying that the sample does not
            // loop.
            PutWordBE(out, s.LoopLength ? s.LoopLength / 2 : 1);
        } else {
            PutName(out, "", 22);
            PutWordBE(out, 0);
            out.push_back(0);
            out.push_back(0);
            PutWordBE(out, 0);
            PutWordBE(out, 1);
        }
    }
    // No cell sets a speed, so the default of 6 ticks of 20 ms a row applies: ten patterns of 64
    // rows take 76.8 seconds.
    out.push_back(uint8_t(sizeof(Order)));
    out.push_back(127);
    // Players commonly take the number of stored patterns from the highest entry in this table, so
    // the last pattern, 8, has to appear in Order for the samples to be found.
    for (size_t i = 0; i < 128; ++i)
        out.push_back(i < sizeof(Order) ? Order[i] : 0);
    PutName(out, "M.K.", 4);
    for (const Pattern& p : patterns) {
        for (const auto& row : p) {
            for (const Cell& c : row) {
                // The instrument number is split between the first and third bytes, around the
                // 12-bit period. Bass at period 508 (0x1FC) without an effect becomes 01 FC 20 00.
                out.push_back(uint8_t((c.Instrument & 0xF0) | ((c.Period >> 8) & 0x0F)));
                out.push_back(uint8_t(c.Period & 0xFF));
                out.push_back(uint8_t(((c.Instrument & 0x0F) << 4) | (c.Effect & 0x0F)));
                out.push_back(uint8_t(c.Param));
            }
        }
    }
    // No offsets are stored: a player finds each sample by adding up the header lengths, so this
    // order must match the headers.
    for (const Sample& s : samples) {
        for (int8_t b : s.Data)
            out.push_back(uint8_t(b));
    }
    return out;
}
