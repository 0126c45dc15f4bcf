#pragma once

// The state the sound floor shares with the floors above it, declared once.

// The "Sound" setting: when off, no effect starts.
extern const bool& SoundEnabled;
void SetSoundEnabled(bool on);

// Puts the sound floor back as the program finds it when it starts: no sound
// loaded, no module, the mixer closed and no device registered, sound on.
void ResetAudioState();
