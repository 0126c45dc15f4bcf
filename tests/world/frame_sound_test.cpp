#include <gtest/gtest.h>

#include "audio/audio_fixture.h"
#include "audio/sound_effects.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/clean_start.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "world/game_frame.h"
#include "world/generation.h"
#include "world/land_grid.h"
#include "world/steps.h"

namespace {

// The game frame silences the loops nobody keeps going: the absorb hum when
// no enemy sees anything, the meanies' sound when no meanie is left. On the
// offline mixer nothing is mixed, so a started loop sounds until stopped.
class FrameSounds : public MixerTest {
  protected:
    void SetUp() override {
        StartClean();
        MixerTest::SetUp();
        for (int i = 0; i < SoundSlotCount; ++i) {
            LoadSoundEffect(i, Sound(std::vector<int16_t>(TestRate, int16_t(1000 + i))));
        }
        GenerateLandscape(0, true);
        PaintClockFrameTime(30);
    }
    void TearDown() override {
        MixerTest::TearDown();
        StartClean();
    }
    static bool Sounding(int slot) {
        const TSoundBuffer& b = *SoundSlots[size_t(slot)];
        return b.IsPlaying() || b.IsLooping();
    }
};

TEST_F(FrameSounds, LoopsNobodyKeepsGoingStop) {
    struct Case {
        const char* what;
        bool meanie;
        bool meanySounds, absorbSounds;
    };
    for (Case c : {Case{"no meanie, nobody looking", false, false, false},
                   Case{"a meanie left, nobody looking", true, true, false}}) {
        SCOPED_TRACE(c.what);
        ChangeCell(5, 5).HasMeanie = c.meanie;
        PlayEffect(SndMeany, 0, 0, true);
        PlayEffect(SndAbsorb, 0, 0, true);
        ASSERT_TRUE(Sounding(SndMeany));
        RunToEnd(GameFrame(OnePaint(), false));
        EXPECT_EQ(Sounding(SndMeany), c.meanySounds);
        EXPECT_EQ(Sounding(SndAbsorb), c.absorbSounds);
        StopEffect(SndMeany);
    }
    ChangeCell(5, 5).HasMeanie = false;
}

} // namespace
