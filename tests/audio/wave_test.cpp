#include <gtest/gtest.h>

#include "audio/wave.h"
#include "audio/wave_bytes.h"

using namespace wavebytes;

namespace {
const std::string Pcm = FormatBody(1, 1, 22050, 16);
const std::string Samples = Samples16({1, -2, 3, -4});

struct BadWave {
    const char* Name;
    std::string Bytes;
    const char* Error;
};

class WaveErrors : public testing::TestWithParam<BadWave> {};

TEST_P(WaveErrors, RaiseTheirText) {
    try {
        TIWave wave("WAV\\BAD.WAV", GetParam().Bytes);
        FAIL() << "no error for " << GetParam().Name;
    } catch (const SoundError& e) {
        EXPECT_STREQ(e.what(), GetParam().Error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Crafted, WaveErrors,
    testing::Values(
        BadWave{"empty", "", "mmioDescend Failed"},
        BadWave{"no form type", "RIFF" + Le32(0), "mmioDescend Failed"},
        BadWave{"not riff", "RIFX" + Le32(4) + "WAVE", "Not a wave file"},
        BadWave{"other form", Riff(Chunk("fmt ", Pcm), "AVI "), "Not a wave file"},
        BadWave{"no fmt", Riff(Chunk("data", Samples)), "Error reading wave file"},
        BadWave{"fmt of 14 bytes", Riff(Chunk("fmt ", Pcm.substr(0, 14))), "Not a wave file"},
        BadWave{"fmt past the end", Riff(Chunk("fmt ", Pcm, 400)), "Error reading wave file"},
        BadWave{"chunk before fmt past the end",
                Riff(Chunk("LIST", "INFOabcd", 1000) + Chunk("fmt ", Pcm)),
                "Error reading wave file"},
        BadWave{"non-PCM without extra count", Riff(Chunk("fmt ", FormatBody(2, 1, 22050, 4))),
                "Error reading wave file"},
        BadWave{"extra bytes cut short",
                Riff(Chunk("fmt ", FormatBody(2, 1, 22050, 4) + Le16(4) + "ab")),
                "Not a wave file"}),
    [](const testing::TestParamInfo<BadWave>& i) {
        std::string n = i.param.Name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST(WaveReader, MissingFileCannotBeOpened) {
    EXPECT_THROW(TIWave("WAV\\NOSUCHFILE.WAV"), SoundError);
    try {
        TIWave("WAV\\NOSUCHFILE.WAV");
    } catch (const SoundError& e) {
        EXPECT_STREQ(e.what(), "mmioOpen Failed");
    }
}

// Real files put LIST, fact or odd-sized chunks anywhere; each is stepped
// over with its pad byte.
TEST(WaveReader, FindsChunksInAnyOrder) {
    const std::string fmt = Chunk("fmt ", Pcm), data = Chunk("data", Samples);
    const std::string odd = Chunk("LIST", "INFOabc"); // 7 bytes and a pad byte
    struct Case {
        const char* Name;
        std::string Chunks;
    } cases[] = {
        {"plain", fmt + data},
        {"data first", data + fmt},
        {"odd chunk first", odd + fmt + data},
        {"fact between", fmt + Chunk("fact", Le32(4)) + odd + data},
        {"odd data", fmt + Chunk("data", Samples + "x") + odd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TIWave wave("WAV\\OK.WAV", Riff(c.Chunks));
        EXPECT_EQ(wave.Channels(), 1);
        EXPECT_EQ(wave.BitsPerSample(), 16);
        EXPECT_EQ(wave.FormatSize, 18);
        std::string expected = std::string(c.Name) == "odd data" ? Samples + "x" : Samples;
        EXPECT_EQ(wave.DataSize, int32_t(expected.size()));
        EXPECT_EQ(std::string(wave.Data.begin(), wave.Data.end()), expected);
    }
}

TEST(WaveReader, RiffSizeLargerThanTheFileStillReads) {
    std::string bytes = Riff(Chunk("fmt ", Pcm) + Chunk("data", Samples));
    std::string wrong = bytes.substr(0, 4) + Le32(0x7FFFFFF0) + bytes.substr(8);
    TIWave wave("WAV\\OK.WAV", wrong);
    EXPECT_EQ(wave.DataSize, int32_t(Samples.size()));
}

TEST(WaveReader, FormatRecordCarriesItsExtraBytes) {
    // A PCM format chunk of 18 bytes has a count that PCM ignores.
    TIWave pcm("WAV\\A.WAV", Riff(Chunk("fmt ", Pcm + Le16(7)) + Chunk("data", Samples)));
    EXPECT_EQ(pcm.FormatSize, 18);
    EXPECT_EQ(pcm.FormatCopy().ExtraSize, 0);
    EXPECT_EQ(pcm.FormatCopy().SamplesPerSec, 22050u);
    EXPECT_EQ(pcm.FormatCopy().BlockAlign, 2);

    TIWave adpcm("WAV\\B.WAV",
                 Riff(Chunk("fmt ", FormatBody(2, 2, 11025, 4) + Le16(2) + "\x12\x34") +
                      Chunk("data", Samples)));
    ASSERT_EQ(adpcm.FormatSize, 20);
    EXPECT_EQ(adpcm.FormatCopy().FormatTag, 2);
    EXPECT_EQ(adpcm.FormatCopy().ExtraSize, 2);
    EXPECT_EQ(adpcm.Format[18], 0x12);
    EXPECT_EQ(adpcm.Format[19], 0x34);
    EXPECT_EQ(adpcm.Channels(), 2);
    EXPECT_EQ(adpcm.BitsPerSample(), 4);
}

// A data chunk that cannot be found or read leaves neither data nor format,
// and raises nothing: the sound is simply silent.
TEST(WaveReader, UnreadableDataLeavesNothing) {
    const std::string fmt = Chunk("fmt ", Pcm);
    struct Case {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"no data chunk", Riff(fmt)},
        {"data past the end", Riff(fmt + Chunk("data", Samples, 5000))},
        {"data behind a chunk past the end",
         Riff(fmt + Chunk("junk", "xx", 5000) + Chunk("data", Samples))},
        {"header cut short", Riff(fmt) + "da"},
        {"data size at the top", Riff(fmt + Chunk("data", Samples, 0xFFFFFFFF))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TIWave wave("WAV\\CUT.WAV", c.Bytes);
        EXPECT_TRUE(wave.Format.empty());
        EXPECT_TRUE(wave.Data.empty());
        EXPECT_EQ(wave.DataSize, 0);
        EXPECT_EQ(wave.Channels(), 0);
        EXPECT_EQ(wave.BitsPerSample(), 0);
    }
}

// The file the two sweeps below damage: a LIST chunk (7 bytes and a pad
// byte), a non-PCM fmt with two extra bytes, then the data.
const std::string SweepList = Chunk("LIST", "INFOabc");
const std::string SweepFmt = Chunk("fmt ", FormatBody(2, 1, 8000, 4) + Le16(2) + "zz");
const std::string SweepData = Chunk("data", Samples);
const std::string Sweep = Riff(SweepList + SweepFmt + SweepData);
const size_t ListAt = 12, FmtAt = ListAt + SweepList.size(), DataAt = FmtAt + SweepFmt.size();

// What reading a damaged file must give.
enum class Outcome {
    NotAWave,     // refused: "Not a wave file"
    ErrorReading, // refused: "Error reading wave file"
    Descend,      // refused: "mmioDescend Failed"
    AsGood,       // read: the good file's format and data
    Silent,       // read, but no format and no data: the sound stays silent
    Either,       // refused with one of the reader's messages, or read within the file
};

// Reads bytes and checks the outcome; what = the damage, for the message.
void ExpectOutcome(const std::string& bytes, Outcome want, const std::string& what) {
    SCOPED_TRACE(what);
    const TIWave good("WAV\\G.WAV", Sweep);
    try {
        TIWave wave("WAV\\D.WAV", bytes);
        EXPECT_LE(wave.Data.size(), bytes.size());
        EXPECT_LE(wave.Format.size(), bytes.size());
        if (want == Outcome::AsGood) {
            EXPECT_EQ(wave.Format, good.Format);
            EXPECT_EQ(wave.Data, good.Data);
        } else if (want == Outcome::Silent) {
            EXPECT_TRUE(wave.Format.empty());
            EXPECT_TRUE(wave.Data.empty());
        } else if (want != Outcome::Either) {
            ADD_FAILURE() << "read, but must be refused";
        }
    } catch (const SoundError& e) {
        const std::string text = e.what();
        switch (want) {
        case Outcome::NotAWave:
            EXPECT_EQ(text, "Not a wave file");
            break;
        case Outcome::ErrorReading:
            EXPECT_EQ(text, "Error reading wave file");
            break;
        case Outcome::Descend:
            EXPECT_EQ(text, "mmioDescend Failed");
            break;
        case Outcome::Either:
            EXPECT_TRUE(text == "Not a wave file" || text == "Error reading wave file" ||
                        text == "mmioDescend Failed")
                << text;
            break;
        default:
            ADD_FAILURE() << "refused (" << text << "), but must be read";
            break;
        }
    }
}

// A prefix of a good file: shorter than the RIFF and form headers, the reader
// cannot descend; without the whole fmt chunk it cannot read the format;
// with the format but not all the data the sound is silent.
TEST(WaveReader, EveryTruncationIsHandled) {
    const size_t fmtEnd = DataAt;
    for (size_t n = 0; n <= Sweep.size(); ++n) {
        const Outcome want = n < 12             ? Outcome::Descend
                             : n < fmtEnd       ? Outcome::ErrorReading
                             : n < Sweep.size() ? Outcome::Silent
                                                : Outcome::AsGood;
        ExpectOutcome(Sweep.substr(0, n), want, "cut to " + std::to_string(n) + " bytes");
    }
}
} // namespace

namespace {
// Any single header byte gone wrong, with sizes at their most extreme, is
// read or refused with a message, never read past the end (the sanitizers
// watch). Where a field has one answer for every damage, it is that one:
// the two identifiers are the file's kind; a chunk the reader does not know
// is stepped over whatever it holds, unless its size is wrong, which hides
// the fmt chunk behind it; without fmt's name there is no format; without
// data's name the sound is silent. The sizes and the format fields have
// answers that depend on the value, so there the sweep only asks for a
// message or a read inside the file.
TEST(WaveReader, EveryDamagedHeaderByteIsHandled) {
    struct Field {
        const char* Name;
        size_t From, To; // the bytes [From, To)
        Outcome Want;
    } fields[] = {
        {"RIFF id", 0, 4, Outcome::NotAWave},
        {"RIFF size", 4, 8, Outcome::Either},
        {"WAVE form", 8, 12, Outcome::NotAWave},
        {"LIST id", ListAt, ListAt + 4, Outcome::AsGood},
        {"LIST size", ListAt + 4, ListAt + 8, Outcome::ErrorReading},
        {"LIST body", ListAt + 8, FmtAt, Outcome::AsGood},
        {"fmt id", FmtAt, FmtAt + 4, Outcome::ErrorReading},
        {"fmt size and body", FmtAt + 4, DataAt, Outcome::Either},
        {"data id", DataAt, DataAt + 4, Outcome::Silent},
        {"data size", DataAt + 4, DataAt + 8, Outcome::Either},
    };
    for (const Field& f : fields) {
        for (size_t at = f.From; at < f.To; ++at) {
            for (char value : {'\0', '\x01', '\x7F', '\x80', '\xFF'}) {
                std::string bad = Sweep;
                bad[at] = value;
                // The LIST size's top bytes are 0 already: 0 there is no damage.
                const Outcome want = bad == Sweep ? Outcome::AsGood : f.Want;
                ExpectOutcome(bad, want,
                              std::string(f.Name) + ", byte " + std::to_string(at) + " = " +
                                  std::to_string(uint8_t(value)));
            }
        }
    }
}
} // namespace
