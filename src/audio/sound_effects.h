#pragma once
#include <array>
#include <memory>
#include <string>

#include "audio/audio.h"

struct Scene;

// The seventeen sound slots, in the order they are loaded.
// clang-format off
enum SoundSlot : int {
    SndSelect, SndExplode, SndAbsorb, SndMove, SndWrap, SndMeanyCreate, SndMeany, SndWelcome,
    SndCongratulations, SndGameOver, SndArena, SndLevelCleared, SndClick, SndKey,
    SndMusic0, SndMusic1, SndMusic2,
};
// clang-format on
static_assert(SndMusic2 + 1 == SoundSlotCount, "a slot for every sound, in loading order");
constexpr SoundSlot SndMusic[3] = {SndMusic0, SndMusic1, SndMusic2};

// The file of each slot, in slot order.
extern const std::array<const char*, SoundSlotCount> SoundFileNames;
// One buffer per slot; null until LoadSoundEffects has loaded it.
extern const std::array<std::unique_ptr<TSoundBuffer>, SoundSlotCount>& SoundSlots;

// volume in hundredths of a decibel (0 full, -10000 silent), pan -10000..10000.
void PlayEffect(int slot, int volume, int pan, bool loop);
void PlayEffectAt(int slot, bool loop, float x, float y, float z, const Scene& scene);
void StopEffect(int slot);
void StopLoopingSounds(bool alsoMusic);
void LoadSoundEffects(); // start-up: the seventeen WAVE files into their slots
// One slot's sound from a WAVE file. A file that cannot be read leaves the
// slot silent and the player is told which file it was.
void LoadSoundEffect(int slot, const std::string& fileName);
// Every slot silent, as before LoadSoundEffects.
void FreeSoundEffects();

// The volume and pan a sound at world (x, y, z) has for the scene's camera.
struct PositionalSound {
    int Volume = 0;
    int Pan = 0;
};
PositionalSound PositionFromCamera(float x, float y, float z, const Scene& scene);
