/*
 * Crafted sounds with known samples go through TSoundBuffer into the mixer, and the rendered
 * output is compared with them sample by sample. Render serves as the clock: it moves the sounding
 * buffers on by the frames asked for, so the order of Play, Stop, Render and level changes is part
 * of what is tested. Output is interleaved stereo, so frame n has its left sample at 2n and its
 * right one at 2n + 1. Positions and sizes are in bytes, while Render counts frames.
 */
#include "audio/audio_fixture.h"
#include "audio/wave.h"

using namespace wavebytes;

namespace {
// The left channel of rendered output.
std::vector<int> Left(const std::vector<int16_t>& s) {
    std::vector<int> l;
    for (size_t i = 0; i < s.size(); i += 2)
        l.push_back(s[i]);
    return l;
}

// One unit of tolerance allows for rounding in the mixer; what and i name the stretch and the
// frame that failed.
void ExpectNear(int got, int want, const char* what, size_t i) {
    EXPECT_NEAR(got, want, 1) << what << " at " << i;
}

TEST_F(MixerTest, OneShotPlaysOnceAndStopsAtItsEnd) {
    auto ramp = Ramp(100);
    TSoundBuffer b(Audio.DirectSound, Sound(ramp));
    ASSERT_TRUE(b.Buffer);
    // 100 mono samples of 2 bytes each.
    EXPECT_EQ(b.Size, 200);
    b.Play();
    EXPECT_TRUE(b.IsPlaying());
    auto l = Left(Render(150));
    for (size_t i = 0; i < 100; ++i)
        ExpectNear(l[i], ramp[i], "sound", i);
    for (size_t i = 100; i < 150; ++i)
        ExpectNear(l[i], 0, "after the end", i);
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_FALSE(b.IsLooping());
}

TEST_F(MixerTest, LoopWrapsAndNeverCountsAsPlaying) {
    auto ramp = Ramp(100);
    TSoundBuffer b(Audio.DirectSound, Sound(ramp));
    b.PlayLooped();
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_TRUE(b.IsLooping());
    // 250 frames are two and a half passes, so frame 100 must be ramp[0] again with no gap at the
    // joint.
    auto l = Left(Render(250));
    for (size_t i = 0; i < 250; ++i)
        ExpectNear(l[i], ramp[i % 100], "loop", i);
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_TRUE(b.IsLooping());
}

TEST_F(MixerTest, StopKeepsThePositionAndLoopResumesThere) {
    auto ramp = Ramp(100);
    TSoundBuffer b(Audio.DirectSound, Sound(ramp));
    b.Play();
    Render(30);
    b.Stop();
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(b.GetPosition(), 60); // bytes: 30 frames of 16-bit mono
    // Rendering while stopped must not move the position, or the loop below would resume at frame
    // 40 instead of 30.
    auto quiet = Left(Render(10));
    for (size_t i = 0; i < quiet.size(); ++i)
        ExpectNear(quiet[i], 0, "stopped", i);

    b.PlayLooped();
    // Frame 69 is ramp[99] and frame 70 wraps to ramp[0]. The position afterwards is frame 10, so
    // the Play below cannot pass by merely carrying on.
    auto l = Left(Render(80));
    for (size_t i = 0; i < 80; ++i)
        ExpectNear(l[i], ramp[(30 + i) % 100], "resumed", i);

    // Play always starts again from the beginning.
    b.Play();
    l = Left(Render(5));
    for (size_t i = 0; i < 5; ++i)
        ExpectNear(l[i], ramp[i], "rewound", i);

    b.Stop();
    // 20 bytes are 10 frames. PlayLooped keeps a position set here, where Play would rewind.
    b.SetPosition(20);
    b.PlayLooped();
    EXPECT_NEAR(Left(Render(1))[0], ramp[10], 1);
}

TEST_F(MixerTest, VolumeAndPanFollowTheDirectSoundLaw) {
    std::vector<int16_t> flat(200, 16000);
    TSoundBuffer b(Audio.DirectSound, Sound(flat));
    struct Case {
        int Volume, Pan;
        // Volume and pan are in hundredths of a decibel, so the gain is 10^(v / 2000): -600 gives
        // 0.501. A positive pan lowers the left side and a negative one the right, on top of the
        // volume: {-1000, -1000} gives 10^-0.5 = 0.316 left and 10^-1 = 0.1 right.
        double Left, Right; // expected gains
    } cases[] = {
        {0, 0, 1, 1},         {-600, 0, 0.501, 0.501},
        {-2000, 0, 0.1, 0.1}, {-10000, 0, 0, 0},
        {0, 10000, 0, 1},     {0, -10000, 1, 0},
        {0, 2000, 0.1, 1},    {-1000, -1000, 0.316, 0.1},
        {-12000, 0, 0, 0}, // held to the range: silent
        {0, 30000, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.Volume << " pan " << c.Pan);
        b.SetVolume(c.Volume);
        b.SetPan(c.Pan);
        EXPECT_EQ(b.GetVolume(), std::max(c.Volume, -10000));
        // The restart takes the new level at once; without it frame 10, read below, could still be
        // gliding from the previous case.
        b.Play();
        auto s = Render(50);
        // 16 is a thousandth of 16000, which covers expected gains rounded to three places.
        EXPECT_NEAR(s[20], 16000 * c.Left, 16);
        EXPECT_NEAR(s[21], 16000 * c.Right, 16);
        if (c.Left == 0) {
            EXPECT_EQ(s[20], 0);
        }
        if (c.Right == 0) {
            EXPECT_EQ(s[21], 0);
        }
    }
}

// A sound that keeps going while its volume or pan changes glides to the
// new level in a millisecond or two; a restart starts at its level at once.
TEST_F(MixerTest, LevelChangesWhileSoundingGlide) {
    std::vector<int16_t> flat(1000, 20000);
    TSoundBuffer b(Audio.DirectSound, Sound(flat));
    b.PlayLooped();
    Render(100);
    b.SetVolume(-2000); // a tenth
    // Calling PlayLooped on a loop already running must not count as a restart, or the level would
    // jump instead of gliding.
    b.PlayLooped();
    auto l = Left(Render(200));
    for (size_t i = 1; i < l.size(); ++i) {
        EXPECT_LE(l[i], l[i - 1]) << i;
        // 18000 / 64 is 281, so with the 2 for rounding the fall from 20000 to 2000 takes at least
        // 64 frames; by frame 100 it must be over.
        EXPECT_LE(l[i - 1] - l[i], 18000 / 64 + 2) << i;
    }
    EXPECT_GT(l[0], 19000);
    EXPECT_NEAR(l[100], 2000, 1);
    EXPECT_NEAR(l[199], 2000, 1);

    b.SetPan(10000); // the left side fades out, the right comes up to full
    auto s = Render(200);
    EXPECT_GT(s[0], 1000);
    // Indexes 300 and 301 are the two sides of frame 150, well after the glide.
    EXPECT_EQ(s[2 * 150], 0);
    EXPECT_NEAR(s[2 * 150 + 1], 2000, 1);

    b.SetVolume(0);
    b.SetPan(0);
    b.Play();
    EXPECT_NEAR(Render(1)[0], 20000, 1);
}

TEST_F(MixerTest, PlaysEveryPcmLayoutAtItsOwnRate) {
    // 8-bit unsigned centres on 128; stereo keeps its sides.
    std::string eight = Riff(Chunk("fmt ", FormatBody(1, 1, TestRate, 8)) +
                             Chunk("data", std::string(40, char(192))));
    TSoundBuffer b8(Audio.DirectSound, Folder.File("E.WAV", eight));
    ASSERT_TRUE(b8.Buffer);
    EXPECT_EQ(b8.BitsPerSample, 8);
    b8.Play();
    // 192 lies 64 above the centre, and scaling to 16 bits multiplies by 256: 16384.
    EXPECT_NEAR(Render(10)[4], 64 * 256, 1);
    // Left running, this sound would be added to the next one.
    b8.Stop();

    std::vector<int16_t> stereo;
    for (int i = 0; i < 50; ++i)
        stereo.insert(stereo.end(), {8000, -3000});
    TSoundBuffer b2(Audio.DirectSound, Sound(stereo, 2));
    EXPECT_EQ(b2.Channels, 2);
    b2.Play();
    auto s = Render(10);
    EXPECT_NEAR(s[6], 8000, 1);
    EXPECT_NEAR(s[7], -3000, 1);
    b2.Stop();

    // Half the device's rate: every frame lasts two, with steps between.
    TSoundBuffer slow(Audio.DirectSound, Sound(Ramp(100), 1, TestRate / 2));
    slow.Play();
    auto l = Left(Render(220));
    // Device frame 10 lands on source frame 5, and frame 11 halfway to source frame 6. 100 source
    // frames last 200 device frames, so 199 still sounds and 205 is silent.
    EXPECT_NEAR(l[10], Ramp(100)[5], 1);
    EXPECT_NEAR(l[11], (Ramp(100)[5] + Ramp(100)[6]) / 2.0, 1);
    EXPECT_TRUE(l[199] != 0);
    EXPECT_EQ(l[205], 0);
    EXPECT_FALSE(slow.IsPlaying());
}

TEST_F(MixerTest, RefusesFormatsItCannotPlay) {
    struct Case {
        const char* Name;
        // A format that is not PCM needs a count of extra bytes after its first 16. Without the
        // Le16(0) the reader would refuse the float case earlier, with another message.
        std::string Format;
    } cases[] = {
        {"24-bit", FormatBody(1, 1, TestRate, 24)},
        {"three channels", FormatBody(1, 3, TestRate, 16)},
        {"float samples", FormatBody(3, 1, TestRate, 32) + Le16(0)},
        {"no channels", FormatBody(1, 0, TestRate, 16)},
        {"rate 0", FormatBody(1, 1, 0, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string file = Folder.File(
            "F.WAV", Riff(Chunk("fmt ", c.Format) + Chunk("data", std::string(64, '\1'))));
        try {
            TSoundBuffer b(Audio.DirectSound, file);
            ADD_FAILURE() << "accepted";
        } catch (const SoundError& e) {
            EXPECT_STREQ(e.what(), "CreateSoundBuffer Failed");
        }
    }
}

// No device, no file, or no readable data: a buffer that does nothing at all.
TEST_F(MixerTest, SilentBuffersDoNothing) {
    std::string unreadable =
        Folder.File("U.WAV", Riff(Chunk("fmt ", FormatBody(1, 1, TestRate, 16))));
    std::string good = Sound(Ramp(50));
    struct Case {
        const char* Name;
        Mixer* Device;
        std::string File;
    } cases[] = {
        {"missing file", Audio.DirectSound, (Folder.Path / "NOPE.WAV").string()},
        {"no data", Audio.DirectSound, unreadable},
        {"no device", nullptr, good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSoundBuffer b(c.Device, c.File);
        EXPECT_FALSE(b.Buffer);
        b.SetVolume(-500);
        b.SetPan(300);
        b.SetPosition(10);
        b.Play();
        b.PlayLooped();
        EXPECT_FALSE(b.IsPlaying());
        // The -500 set above is not kept, as there is no buffer to hold it.
        EXPECT_EQ(b.GetVolume(), 0);
        b.Stop();
        EXPECT_EQ(Rms(Render(64)), 0);
    }
}

TEST_F(MixerTest, VoicesAddUpAndLoudSumsAreLimited) {
    std::vector<int16_t> loud(100, 20000);
    TSoundBuffer a(Audio.DirectSound, Sound(loud)), b(Audio.DirectSound, Sound(loud));
    a.Play();
    b.Play();
    auto s = Render(10);
    // The sum is 40000, which would wrap to -25536 in 16 bits.
    EXPECT_GT(s[0], 31000); // bent towards full scale, never wrapped round
    EXPECT_LE(s[0], 32767);
    a.Stop();
    // A single voice must come through at its own level, untouched by the limiting.
    EXPECT_NEAR(Render(1)[0], 20000, 1);
    std::vector<int16_t> low(100, -30000);
    TSoundBuffer c(Audio.DirectSound, Sound(low)), d(Audio.DirectSound, Sound(low));
    b.Stop();
    c.Play();
    d.Play();
    s = Render(10);
    EXPECT_LT(s[0], -31000);
    EXPECT_GE(s[0], -32768);
}

// Without any registered device the program runs silently and nothing fails.
TEST(AudioDeviceless, NoDeviceMeansSilence) {
    ResetAudioState();
    AudioStartup();
    EXPECT_EQ(Audio.DirectSound, nullptr);
    MusicStartup(22050, true);
    EXPECT_FALSE(MusicAvailable);
    PlayMusicModule("MUSIC/INTRO.MOD", 63, true);
    EXPECT_FALSE(MusicModuleLoaded());
    // The device's function returns false, and startup must then end in the same state as with no
    // device at all.
    AudioDevice failing{[](int, int*) { return false; }, nullptr};
    RegisterAudioDevice(failing);
    AudioStartup();
    EXPECT_EQ(Audio.DirectSound, nullptr);
}
} // namespace
