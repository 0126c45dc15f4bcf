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

// Any prefix of a good file is either read or refused with a message,
// never read past its end (the sanitizers watch).
TEST(WaveReader, EveryTruncationIsHandled) {
    std::string bytes =
        Riff(Chunk("LIST", "INFOabc") + Chunk("fmt ", FormatBody(2, 1, 8000, 4) + Le16(2) + "zz") +
             Chunk("data", Samples));
    for (size_t n = 0; n <= bytes.size(); ++n) {
        try {
            TIWave wave("WAV\\T.WAV", std::string_view(bytes).substr(0, n));
            if (n < bytes.size()) {
                EXPECT_TRUE(wave.Data.empty()) << n;
            }
        } catch (const SoundError&) {
        }
    }
}
} // namespace

namespace {
// Any single header byte gone wrong, with sizes at their most extreme, is
// read or refused with a message, never read past the end (the sanitizers
// watch), and whatever data comes back lies inside the file.
TEST(WaveReader, EveryDamagedHeaderByteIsHandled) {
    std::string good =
        Riff(Chunk("LIST", "INFOabc") + Chunk("fmt ", FormatBody(2, 1, 8000, 4) + Le16(2) + "zz") +
             Chunk("data", Samples));
    const size_t header = good.size() - Samples.size();
    for (size_t at = 0; at < header; ++at) {
        for (char value : {'\0', '\x01', '\x7F', '\x80', '\xFF'}) {
            std::string bad = good;
            bad[at] = value;
            try {
                TIWave wave("WAV\\D.WAV", bad);
                EXPECT_LE(wave.Data.size(), bad.size());
                EXPECT_LE(wave.Format.size(), bad.size());
            } catch (const SoundError&) {
            }
        }
    }
}
} // namespace
