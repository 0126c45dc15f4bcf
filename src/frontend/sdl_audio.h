#pragma once

// Makes the SDL audio device the one the game's mixer plays through. Call
// once before start-up opens the audio (before the main window's creation
// handler runs its loading steps).
void RegisterSdlAudioDevice();
