/*
 * Plays, stops, loads and frees the sound buffers by slot number. PlayEffectAt turns a world
 * position into volume and pan through PositionFromCamera, then leaves it to PlayEffect to decide
 * whether the sound starts. A slot that is out of range or not loaded makes playing and stopping
 * do nothing.
 */
#include "audio/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "audio/audio_floor.h"
#include "audio/music.h"
#include "audio/wave.h"
#include "engine/scene.h"
#include "platform/host.h"

// Indexed by slot number, so the order must match the SoundSlot enum.
const std::array<const char*, SoundSlotCount> SoundFileNames = {
    "WAV\\SELECT.WAV",   "WAV\\EXPLODE.WAV",  "WAV\\ABSORB.WAV", "WAV\\MOVE.WAV",
    "WAV\\WRAP.WAV",     "WAV\\MEANYCRE.WAV", "WAV\\MEANY.WAV",  "WAV\\WELCOME.WAV",
    "WAV\\CONGRATU.WAV", "WAV\\GAMEOVER.WAV", "WAV\\ARENA.WAV",  "WAV\\LEVCLEAR.WAV",
    "WAV\\CLICK.WAV",    "WAV\\KEY.WAV",      "WAV\\MUSIC1.WAV", "WAV\\MUSIC2.WAV",
    "WAV\\MUSIC3.WAV",
};

namespace {
TSoundBuffer* Slot(int slot) {
    if (slot < 0 || slot >= SoundSlotCount)
        return nullptr;
    return SoundSlots[size_t(slot)].get();
}
} // namespace

// IsPlaying is false for a loop, so a quieter request still replaces a looping sound; an equally
// loud one restarts a sound played once.
void PlayEffect(int slot, int volume, int pan, bool loop) {
    TSoundBuffer* b = Slot(slot);
    if (!TheAudioFloor().SoundEnabled || !b)
        return;
    // A quieter request does not cut off a louder sound of the same slot.
    if (b->IsPlaying() && volume < b->GetVolume())
        return;
    b->SetVolume(volume);
    b->SetPan(pan);
    if (loop) {
        b->PlayLooped();
    } else {
        b->Play();
    }
}

// Rotates the offset from the camera into view axes, then derives volume from distance and pan
// from the sideways axis. View offsets (300, 0, 400) give distance 500, volume -166 and pan 1200.
// From distance 30000 on the volume stays at -10000, and 2500 to the side already pans fully.
PositionalSound PositionFromCamera(float x, float y, float z, const Scene& scene) {
    double dx = double(x) - scene.CameraX;
    double dy = double(y) - scene.CameraY;
    double dz = double(z) - scene.CameraZ;
    const Matrix3& m = scene.View;
    auto axis = [&](int r) {
        return int64_t(std::nearbyint(dx * m[r][0] + dy * m[r][1] + dz * m[r][2]));
    };
    int64_t cx = axis(0), cy = axis(1), cz = axis(2);
    // Summed wide: far points would overflow 32 bits.
    int64_t distance = int64_t(std::nearbyint(std::sqrt(double(cx * cx + cy * cy + cz * cz))));
    PositionalSound s;
    s.Volume = int(std::max<int64_t>(-(distance / 3), VolumeSilent));
    s.Pan = int(std::clamp<int64_t>(4 * cx, PanLeft, PanRight));
    return s;
}

void PlayEffectAt(int slot, bool loop, float x, float y, float z, const Scene& scene) {
    PositionalSound s = PositionFromCamera(x, y, z, scene);
    PlayEffect(slot, s.Volume, s.Pan, loop);
}

void StopEffect(int slot) {
    if (TSoundBuffer* b = Slot(slot))
        b->Stop();
}

// The module plays through the mix source, not a slot, so it needs its own stop.
void StopLoopingSounds(bool alsoMusic) {
    StopEffect(SndMeany);
    if (alsoMusic)
        StopMusicModule();
    for (SoundSlot s : SndMusic)
        StopEffect(s);
    StopEffect(SndAbsorb);
}

// A damaged file must not stop the start-up on its way to the title: its
// slot stays silent, the player is told which file it was, and the other
// sounds still load.
void LoadSoundEffects() {
    for (int i = 0; i < SoundSlotCount; ++i)
        LoadSoundEffect(i, SoundFileNames[size_t(i)]);
}

void LoadSoundEffect(int slot, const std::string& fileName) {
    if (slot < 0 || slot >= SoundSlotCount)
        return;
    std::unique_ptr<TSoundBuffer>& buffer = TheAudioFloor().Slots[size_t(slot)];
    // Emptied before loading, so a load that throws leaves the slot null instead of keeping the
    // previous sound.
    buffer.reset();
    try {
        // DirectSound is null when no device opened; the buffer is still made, but silent.
        buffer = std::make_unique<TSoundBuffer>(Audio.DirectSound, fileName);
    } catch (const std::bad_alloc&) {
        TheHost().ShowMessage("Failed to allocate memory (" + fileName + ")");
    } catch (const SoundError& e) {
        TheHost().ShowMessage(std::string(e.what()) + " (" + fileName + ")");
    }
}

void FreeSoundEffects() {
    for (auto& buffer : TheAudioFloor().Slots)
        buffer.reset();
}
