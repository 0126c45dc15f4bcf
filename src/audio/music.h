#pragma once
#include <string>

// The title music: a tracker module played by libopenmpt into the same
// mixer as the sound effects. Every call but MusicStartup does nothing
// while MusicAvailable is false (no audio device).
extern const bool& MusicAvailable;

// Start-up step 12. Opens Audio first if start-up has not done so yet.
// The rate is the one the old player mixed at; ours renders at the
// device's rate, so it is kept only for the record.
void MusicStartup(int rate, bool flag);
// Stops and frees the module playing, then loads and plays the named one,
// looping if asked. A module that is missing or fails to load leaves no
// module and no music; the next call tries again.
void PlayMusicModule(const std::string& fileName, int volume, bool loop);
// The same over a module's bytes already in memory.
void PlayMusicBytes(const std::string& bytes, int volume, bool loop);
// 0..64 is the player's scale (64 full, the game uses 63); larger values
// play at full volume.
void SetMusicVolume(int volume);
// Stops the module; it stays loaded until the next PlayMusicModule.
void StopMusicModule();
void MusicShutdown();
// Stops and frees the module, at the volume the program starts with (a clean
// start for tests; the game itself keeps its module until the next one).
void FreeMusicModule();

// What the music layer holds now (for tests and the state dump).
bool MusicModuleLoaded();
bool MusicPlaying();

// The mixer's source once the music has started: adds `frames` stereo frames of the module playing
// into acc (interleaved left, right) at `rate`.
void MixMusic(float* acc, int frames, int rate);
