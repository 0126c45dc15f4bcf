/*
 * Performs one game rule at a time and checks whether the expected sound slot is sounding
 * afterwards. The fixture loads every slot, fixes the clock and puts the player on square (15,
 * 15); the one test walks a table whose entries arrange a situation, act on it and name a slot. A
 * frame runs between arranging and acting, and the slots are silenced after it, so only what the
 * act and the next frame start is counted.
 */
#include "audio/audio_fixture.h"
#include "audio/sound_effects.h"
#include "platform/clock.h"
#include "rules_fixture.h"
#include "shell/settings.h"
#include "support/clean_start.h"
#include "world/actions.h"
#include "world/enemies.h"
#include "world/game_frame.h"

namespace {

// The rules on a flat landscape with a second of sound in every slot, on the
// offline mixer: nothing is mixed, so whatever was started is still sounding
// when the test looks.
class RuleSoundsTest : public MixerTest {
  protected:
    void SetUp() override {
        StartClean();
        MixerTest::SetUp();
        for (int i = 0; i < SoundSlotCount; ++i) {
            LoadSoundEffect(i, Sound(std::vector<int16_t>(TestRate, int16_t(1000 + i))));
        }
        UseVirtualClock(100000, 30);
        SequenceFrame = RulesFrame;
        FlatLand();
        PlacePlayer(15, 15);
    }
    void TearDown() override {
        MixerTest::TearDown();
        StartClean();
    }
    static bool Sounding(int slot) {
        const TSoundBuffer& b = *SoundSlots[size_t(slot)];
        return b.IsPlaying() || b.IsLooping();
    }
    static void Silence() {
        for (int i = 0; i < SoundSlotCount; ++i)
            SoundSlots[size_t(i)]->Stop();
    }
};

TEST_F(RuleSoundsTest, EachRuleSoundsWhereItHappens) {
    struct Case {
        const char* what;
        void (*setUp)();
        void (*act)();
        SoundSlot slot;
        bool sounds;
    };
    const Case cases[] = {
        {"absorbing the last enemy", [] { PlaceEnemy(15, 18, 0); },
         [] { Request(ActAbsorb, 15, 18); }, SndLevelCleared, true},
        {"absorbing one enemy of two",
         [] {
             PlaceEnemy(15, 18, 0);
             PlaceEnemy(0, 0, 0);
         },
         [] { Request(ActAbsorb, 15, 18); }, SndLevelCleared, false},
        {"absorbing a tree explodes",
         [] {
             ChangeCell(15, 18).Trees = 1;
             PlaceEnemy(0, 0, 0);
         },
         [] { Request(ActAbsorb, 15, 18); }, SndExplode, true},
        {"a hyperspace", [] {}, [] { Request(ActHyperSpace); }, SndWrap, true},
        {"a transfer", [] { ChangeCell(15, 18).Robots = 1; }, [] { Request(ActTeleport, 15, 18); },
         SndMove, true},
        {"an enemy watching a block",
         [] {
             // The heading runs from the middle of square (15, 5) to the middle of (15, 6), 128
             // being half a 256-unit square, so the block is straight ahead. Nothing is requested:
             // the frame after the silence has to make the sound.
             PlaceEnemy(
                 15, 5,
                 HeadingToward(15 * 256 + 128, 5 * 256 + 128, 15 * 256 + 128, 6 * 256 + 128));
             ChangeCell(15, 6).Blocks = 1;
             SetEnemiesAwake(true);
         },
         [] {}, SndAbsorb, true},
        {"a meanie growing",
         [] {
             ChangeCell(16, 16).Trees = 1;
             SetEnemiesAwake(true);
         },
         [] { SpawnMeanie(); }, SndMeanyCreate, true},
        {"a meanie turning",
         [] {
             PlaceMeanie(2, 2, 0);
             SetEnemiesAwake(true);
         },
         [] {}, SndMeany, true},
        {"sleeping meanies do not turn or sound", [] { PlaceMeanie(2, 2, 0); }, [] {}, SndMeany,
         false},
    };
    for (const Case& c : cases) {
        // An earlier case may have woken the enemies or left objects standing. The sleeping
        // meanies come right after a case that woke them, so they pass only if none of that
        // carries over.
        FlatLand();
        PlacePlayer(15, 15);
        c.setUp();
        RulesFrame();
        Silence();
        c.act();
        RulesFrame();
        EXPECT_EQ(Sounding(c.slot), c.sounds) << c.what;
    }
}

} // namespace
