#pragma once
#include <string>

void MusicStartup(int rate, bool flag);
void PlayMusicModule(const std::string& fileName, int volume, bool loop);
void SetMusicVolume(int volume);
void StopMusicModule();
void MusicShutdown();
