#include <filesystem>

#include "audio/audio_fixture.h"
#include "audio/sound_effects.h"

namespace {

// Taken while the test program starts, before any test runs: what a fresh
// process holds.
const bool FreshSoundEnabled = SoundEnabled;
const bool FreshMusicAvailable = MusicAvailable;
const int FreshMixerRate = MixerRate();

bool NoSoundLoaded() {
    for (const auto& slot : SoundSlots)
        if (slot)
            return false;
    return true;
}

TEST(AudioState, AFreshProcessHasNoDeviceNoSoundAndNoMusic) {
    EXPECT_TRUE(FreshSoundEnabled);
    EXPECT_FALSE(FreshMusicAvailable);
    EXPECT_EQ(FreshMixerRate, DefaultMixerRate);
}

// Music playing, the effects loaded, the sound off, the mixer at another
// rate; then the floor's reset: as a fresh process, and with no device
// left registered to open.
TEST(AudioState, ResetGivesBackTheStateOfAFreshProcess) {
    ResetAudioState();
    UseOfflineAudioDevice(TestRate);
    MusicStartup(22050, true);
    ASSERT_TRUE(MusicAvailable);
    PlayMusicModule((std::filesystem::path(VANTOR_DATA_DIR) / "MUSIC" / "INTRO.MOD").string(), 63,
                    true);
    LoadSoundEffects();
    SetSoundEnabled(false);
    ASSERT_EQ(MixerRate(), TestRate);

    ResetAudioState();
    EXPECT_EQ(SoundEnabled, FreshSoundEnabled);
    EXPECT_EQ(MusicAvailable, FreshMusicAvailable);
    EXPECT_EQ(MixerRate(), FreshMixerRate);
    EXPECT_FALSE(MusicModuleLoaded());
    EXPECT_FALSE(MusicPlaying());
    EXPECT_TRUE(NoSoundLoaded());
    EXPECT_EQ(Audio.DirectSound, nullptr);
    AudioStartup();
    EXPECT_EQ(Audio.DirectSound, nullptr); // no device registered any more
}

} // namespace
