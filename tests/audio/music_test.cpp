/*
 * Plays a real module through the mixer and judges it by loudness (RMS) instead of exact samples.
 * SetUp starts the music after the base fixture's own setup, and the tests then move through the
 * song by rendering TestRate frames for each second of it.
 */
#include <filesystem>

#include "audio/audio_fixture.h"

namespace {
const std::string Module =
    (std::filesystem::path(VANTOR_DATA_DIR) / "MUSIC" / "INTRO.MOD").string();

class MusicTest : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        MusicStartup(22050, true);
        ASSERT_TRUE(MusicAvailable);
    }
};

TEST_F(MusicTest, TitleModulePlaysAndLoops) {
    PlayMusicModule(Module, 63, true);
    ASSERT_TRUE(MusicModuleLoaded());
    ASSERT_TRUE(MusicPlaying());
    EXPECT_GT(Rms(Render(2 * TestRate)), 500);
    // Past the end of the song (77 s) it starts again instead of falling silent.
    Render(80 * TestRate);
    EXPECT_GT(Rms(Render(2 * TestRate)), 500);
}

TEST_F(MusicTest, PlayedOnceItEnds) {
    PlayMusicModule(Module, 63, false);
    // The song lasts 77 s, so the second measured next lies past its end.
    Render(80 * TestRate);
    EXPECT_EQ(Rms(Render(TestRate)), 0);
}

TEST_F(MusicTest, VolumeAndStop) {
    PlayMusicModule(Module, 63, true);
    Render(TestRate);
    double full = Rms(Render(TestRate / 2));
    SetMusicVolume(32);
    double half = Rms(Render(TestRate / 2));
    // The two levels come from different stretches of the song, so the limit is a loose 0.8 and
    // not an exact ratio.
    EXPECT_LT(half, full * 0.8);
    SetMusicVolume(0);
    EXPECT_EQ(Rms(Render(1000)), 0);
    SetMusicVolume(200); // above the scale plays at full volume
    EXPECT_GT(Rms(Render(TestRate / 2)), 500);
    StopMusicModule();
    EXPECT_FALSE(MusicPlaying());
    EXPECT_TRUE(MusicModuleLoaded()); // kept until the next module is asked for
    EXPECT_EQ(Rms(Render(1000)), 0);
}

TEST_F(MusicTest, MissingModuleLeavesSilenceAndTheNextCallTriesAgain) {
    PlayMusicModule(Module, 63, true);
    // A failed load must also drop the module that was playing, not leave it sounding.
    PlayMusicModule((Folder.Path / "NOPE.MOD").string(), 63, true);
    EXPECT_FALSE(MusicModuleLoaded());
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(Rms(Render(1000)), 0);
    std::string junk = Folder.File("JUNK.MOD", std::string(3000, 'x'));
    PlayMusicModule(junk, 63, true);
    EXPECT_FALSE(MusicModuleLoaded());
    PlayMusicModule(Module, 63, true);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_GT(Rms(Render(TestRate)), 500);
}

// Effects and music share the one device.
TEST_F(MusicTest, MixesWithTheEffects) {
    PlayMusicModule(Module, 0, true);
    // At volume 0 the music adds nothing, so the effect's 8000 must come through alone.
    SetMusicVolume(0);
    TSoundBuffer b(Audio.DirectSound, Sound(std::vector<int16_t>(1000, 8000)));
    b.Play();
    EXPECT_NEAR(Render(10)[4], 8000, 1);
    SetMusicVolume(63);
    b.Play();
    // A second outlasts the 1000-frame effect, so what is measured next is the music.
    Render(TestRate);
    EXPECT_GT(Rms(Render(500)), 0);
}
} // namespace
