/*
 * Drives the sound slots through calls such as PlayEffect, PlayEffectAt and StopEffect, then reads
 * back each slot's state or the mixed samples. The EffectsTest cases begin with every slot loaded,
 * request a sound, and call Render to move playback on before looking at position or level.
 * PositionFromCamera is checked alone, and PlayEffectAt is then expected to give a slot the same
 * volume. The slots, the sound setting, the colour scheme and the state timers live outside the
 * fixture, so a test that changes one must allow for the tests after it. The final test fills the
 * slots from files instead, some of them damaged.
 */
#include <algorithm>
#include <filesystem>

#include "audio/audio_fixture.h"
#include "audio/sound_effects.h"
#include "engine/scene.h"
#include "headless/headless_host.h"
#include "platform/host.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/writable.h"
#include "world/land_grid.h"

namespace {
class EffectsTest : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        // A second of sound in every slot, each its own level so the mix tells them apart.
        for (int i = 0; i < SoundSlotCount; ++i) {
            LoadSoundEffect(i, Sound(std::vector<int16_t>(TestRate, int16_t(1000 + i))));
        }
    }
    // Dereferences without a check, so the slot must be loaded. It cannot be used on SndKey once a
    // test has reset that slot.
    TSoundBuffer& Slot(int s) { return *SoundSlots[size_t(s)]; }
};

// A request is refused only while the slot is sounding at a higher volume; an equal or louder one
// restarts it. Volumes are zero or negative, so -1001 is quieter than -1000.
TEST_F(EffectsTest, QuieterOneShotDoesNotCutOffALouderOne) {
    PlayEffect(SndExplode, -1000, 0, false);
    Render(1000);
    struct Case {
        int Volume;
        bool Restarts;
    } cases[] = {{-3000, false}, {-1001, false}, {-1000, true}, {-200, true}};
    // The cases build on each other. The two refusals leave the sound at -1000, which the third
    // case then matches exactly. With -200 first, the -1000 request would meet a louder sound.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Volume);
        int before = Slot(SndExplode).GetVolume();
        PlayEffect(SndExplode, c.Volume, 0, false);
        EXPECT_TRUE(Slot(SndExplode).IsPlaying());
        if (c.Restarts) {
            // Position 0 proves a restart because at least 1000 frames were rendered before each
            // request.
            EXPECT_EQ(Slot(SndExplode).GetPosition(), 0);
            EXPECT_EQ(Slot(SndExplode).GetVolume(), c.Volume);
        } else {
            EXPECT_GT(Slot(SndExplode).GetPosition(), 0);
            EXPECT_EQ(Slot(SndExplode).GetVolume(), before);
        }
        // Moves the position off 0 again, so that the next case can tell a restart from a sound
        // left alone.
        Render(1000);
    }
    // Once it has ended any request plays it again.
    Render(TestRate);
    EXPECT_FALSE(Slot(SndExplode).IsPlaying());
    PlayEffect(SndExplode, -3000, 0, false);
    EXPECT_TRUE(Slot(SndExplode).IsPlaying());
    EXPECT_EQ(Slot(SndExplode).GetVolume(), -3000);
}

// A looping sound never counts as playing, so each frame's new position
// is obeyed, and the loop carries on from where it is.
TEST_F(EffectsTest, LoopRequestsAreAlwaysObeyed) {
    PlayEffect(SndAbsorb, -500, 0, true);
    Render(300);
    PlayEffect(SndAbsorb, -4000, 2000, true);
    EXPECT_EQ(Slot(SndAbsorb).GetVolume(), -4000);
    EXPECT_TRUE(Slot(SndAbsorb).IsLooping());
    // Positions count bytes: 300 rendered frames of 16-bit mono are 600. A restart would have put
    // it back to 0.
    EXPECT_EQ(Slot(SndAbsorb).GetPosition(), 600);
}

// The expected volume is minus a third of the distance, and the pan is four times the offset to
// the right. 300 to the right gives -100 and 1200; 2500 gives -833, and its pan of 10000 is also
// the limit. Both values stop at 10000 in size, so 30000 ahead is already at the lowest volume.
// For 1000.5 the half unit is gone before scaling, or the pan would be 2.
TEST_F(EffectsTest, PositionFromTheCamera) {
    Scene scene;
    scene.CameraX = 1000;
    scene.CameraY = 300;
    scene.CameraZ = 2000;
    // Turned a quarter: looking along +x, so -z is to the right.
    Matrix3 quarter{{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    struct Case {
        const char* Name;
        Matrix3 View;
        float X, Y, Z;
        int Volume, Pan;
    } cases[] = {
        {"at the camera", scene.View, 1000, 300, 2000, 0, 0},
        {"300 to the right", scene.View, 1300, 300, 2000, -100, 1200},
        {"300 to the left", scene.View, 700, 300, 2000, -100, -1200},
        {"300 ahead", scene.View, 1000, 300, 2300, -100, 0},
        {"2500 to the side", scene.View, 3500, 300, 2000, -833, 10000},
        {"30000 ahead", scene.View, 1000, 300, 32000, -10000, 0},
        {"far to the side", scene.View, -90000, 300, 2000, -10000, -10000},
        {"turned, right", quarter, 1000, 300, 1700, -100, 1200},
        {"turned, ahead", quarter, 1300, 300, 2000, -100, 0},
        {"above", scene.View, 1000, 1200, 2000, -300, 0},
        {"fraction rounds", scene.View, 1000.5f, 300, 2000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The table took its copies of the scene's first view when it was built, so overwriting
        // the view here does not disturb later cases.
        scene.View = c.View;
        PositionalSound s = PositionFromCamera(c.X, c.Y, c.Z, scene);
        EXPECT_EQ(s.Volume, c.Volume);
        EXPECT_EQ(s.Pan, c.Pan);
    }
    // And through the slot itself.
    scene.View = Matrix3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    PlayEffectAt(SndMeanyCreate, false, 1300, 300, 2000, scene);
    EXPECT_TRUE(Slot(SndMeanyCreate).IsPlaying());
    EXPECT_EQ(Slot(SndMeanyCreate).GetVolume(), -100);
    // Samples come interleaved, left then right. The slot holds one constant positive value, so
    // comparing two raw samples compares the levels.
    auto s = Render(10);
    EXPECT_LT(s[0], s[1]); // louder on the right
}

// The way the game aims its camera: turned a quarter to look along +x,
// the square 300 units towards -z is on the right.
TEST_F(EffectsTest, PositionFollowsTheCameraTheGameSets) {
    Scene scene;
    // A full turn is 32768 units, so a yaw of 8192 is the quarter turn.
    SetCamera(2688, 500, 2688, 8192, 0, 0, scene);
    PositionalSound right = PositionFromCamera(2688, 500, 2388, scene);
    EXPECT_EQ(right.Volume, -100);
    EXPECT_EQ(right.Pan, 1200);
    // 600 units along +x is straight ahead: volume -600 / 3 = -200 and no pan.
    PositionalSound ahead = PositionFromCamera(3288, 500, 2688, scene);
    EXPECT_EQ(ahead.Volume, -200);
    EXPECT_EQ(ahead.Pan, 0);
}

TEST_F(EffectsTest, SoundOffPlaysNothing) {
    SetSoundEnabled(false);
    // The music slot is requested as a loop and the others as one-shots, so both kinds of request
    // are shown to be refused.
    for (int slot : {int(SndSelect), int(SndWelcome), int(SndMusic1)}) {
        PlayEffect(slot, 0, 0, slot == SndMusic1);
        EXPECT_FALSE(Slot(slot).IsPlaying());
        EXPECT_FALSE(Slot(slot).IsLooping());
    }
    Scene scene;
    PlayEffectAt(SndExplode, false, 0, 0, 0, scene);
    EXPECT_FALSE(Slot(SndExplode).IsPlaying());
    EXPECT_EQ(Rms(Render(100)), 0);
}

TEST_F(EffectsTest, ResumeMusicStartsTheLandscapesLoop) {
    // Scheme 2 selects SndMusic2, which is why SndMusic0 must stay silent below.
    SetColourScheme(2);
    SetStateTimerEnabled(ScreenState::Title, false);
    SetStateTimerEnabled(ScreenState::Playing, true);
    // With the setting off, ResumeMusic must start nothing even though the Playing state is
    // active. The same call after switching it on shows that the setting made the difference.
    SetSoundEnabled(false);
    ResumeMusic();
    EXPECT_FALSE(Slot(SndMusic2).IsLooping());
    SetSoundEnabled(true);
    ResumeMusic();
    EXPECT_TRUE(Slot(SndMusic2).IsLooping());
    EXPECT_FALSE(Slot(SndMusic0).IsLooping());
    // MusicPlaying reports the module music and not these loops, so it stays false while SndMusic2
    // is looping.
    EXPECT_FALSE(MusicPlaying());
    // The timer flag outlives this test, so it is put back.
    SetStateTimerEnabled(ScreenState::Playing, false);
}

TEST_F(EffectsTest, StopLoopingSoundsLeavesOneShots) {
    for (int slot :
         {int(SndMeany), int(SndAbsorb), int(SndMusic0), int(SndMusic1), int(SndMusic2)}) {
        PlayEffect(slot, 0, 0, true);
    }
    PlayEffect(SndSelect, 0, 0, false);
    StopLoopingSounds(false);
    for (int slot :
         {int(SndMeany), int(SndAbsorb), int(SndMusic0), int(SndMusic1), int(SndMusic2)}) {
        EXPECT_FALSE(Slot(slot).IsLooping()) << slot;
    }
    // The one-shot was started before the loops were stopped, so this shows it was passed over.
    EXPECT_TRUE(Slot(SndSelect).IsPlaying());
    StopEffect(SndSelect);
    EXPECT_FALSE(Slot(SndSelect).IsPlaying());
    // Out-of-range slots and empty slots are ignored.
    StopEffect(-1);
    // Valid slots run from 0 to SoundSlotCount - 1, so this is the first number past the end.
    StopEffect(SoundSlotCount);
    PlayEffect(99, 0, 0, false);
    // Leaves a null pointer in the slot. The two calls after it have no expectations: the test
    // passes if they return without touching it.
    Writable(SoundSlots)[SndKey].reset();
    PlayEffect(SndKey, 0, 0, false);
    StopEffect(SndKey);
}

TEST(SoundSlotFiles, InLoadingOrder) {
    EXPECT_STREQ(SoundFileNames[SndSelect], "WAV\\SELECT.WAV");
    EXPECT_STREQ(SoundFileNames[SndMeanyCreate], "WAV\\MEANYCRE.WAV");
    EXPECT_STREQ(SoundFileNames[SndCongratulations], "WAV\\CONGRATU.WAV");
    EXPECT_STREQ(SoundFileNames[SndLevelCleared], "WAV\\LEVCLEAR.WAV");
    EXPECT_STREQ(SoundFileNames[SndKey], "WAV\\KEY.WAV");
    // The index counts from 0 but the file names count from 1, so entry 0 is MUSIC1 and entry 2 is
    // MUSIC3.
    EXPECT_STREQ(SoundFileNames[SndMusic[0]], "WAV\\MUSIC1.WAV");
    EXPECT_STREQ(SoundFileNames[SndMusic[2]], "WAV\\MUSIC3.WAV");
}
} // namespace

namespace {
// The start-up loads every slot it can: a damaged file leaves its own slot
// silent and names itself, a missing one is silent without a word.
TEST_F(MixerTest, LoadSoundEffectsSurvivesDamagedFiles) {
    for (size_t i = 0; i < SoundSlotCount; ++i) {
        std::string name = SoundFileNames[i];
        // The table's names use backslashes; the files are created with forward slashes so that
        // WAV becomes a real folder here.
        std::replace(name.begin(), name.end(), '\\', '/');
        if (i == SndSelect) {
            Folder.File(name, "RIFF....AVI junk");
        } else if (i == SndWrap) {
            // A well-formed wave file with 24-bit samples, 30 bytes making ten of them. It gets
            // through the reader and fails later, when the sound buffer is created, hence the
            // different message.
            Folder.File(name, wavebytes::Riff(
                                  wavebytes::Chunk("fmt ", wavebytes::FormatBody(1, 1, 22050, 24)) +
                                  wavebytes::Chunk("data", std::string(30, '\0'))));
        } else if (i != SndKey) {
            Folder.File(name, wavebytes::Pcm16(Ramp(20)));
        }
    }
    // The host collects the messages, so it has to be in place before loading begins.
    HeadlessHost& host = UseHeadlessHost();
    std::filesystem::path before = std::filesystem::current_path();
    // The sound names are relative paths, so loading must run from the test folder. The current
    // directory belongs to the whole process and is restored straight afterwards.
    std::filesystem::current_path(Folder.Path);
    LoadSoundEffects();
    std::filesystem::current_path(before);
    EXPECT_EQ(host.Messages,
              (std::vector<std::string>{"Not a wave file (WAV\\SELECT.WAV)",
                                        "CreateSoundBuffer Failed (WAV\\WRAP.WAV)"}));
    for (size_t i = 0; i < SoundSlotCount; ++i) {
        bool silent = i == SndSelect || i == SndWrap || i == SndKey;
        // A slot counts as silent if it is empty or if it has an object without a buffer.
        EXPECT_EQ(SoundSlots[i] && SoundSlots[i]->Buffer, !silent) << SoundFileNames[i];
    }
    FreeSoundEffects();
}
} // namespace
