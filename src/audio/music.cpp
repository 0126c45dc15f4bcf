#include "audio/music.h"

// Silent for now: the module player arrives with the mixer.
void MusicStartup(int, bool) {}
void PlayMusicModule(const std::string&, int, bool) {}
void SetMusicVolume(int) {}
void StopMusicModule() {}
void MusicShutdown() {}
