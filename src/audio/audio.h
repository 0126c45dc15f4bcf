#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "audio/audio_types.h"

// Our own mixer in place of DirectSound: one voice per sound buffer, mixed
// into 16-bit stereo at the device's rate. The audio device (SDL in the
// desktop program) only pulls finished blocks through MixAudio; without a
// device nothing is mixed and every sound is silent.

constexpr int32_t VolumeSilent = -10000; // hundredths of a decibel
constexpr int32_t PanLeft = -10000, PanRight = 10000;

void RegisterAudioDevice(const AudioDevice& device);
// A device that opens at `rate` and never pulls by itself: whoever holds it
// calls MixAudio (tests, benchmarks, offline rendering).
void UseOfflineAudioDevice(int rate = DefaultMixerRate);

// What the mixer adds on top of the voices: `frames` stereo frames into acc
// (interleaved left, right) at `rate`, on the device's thread. The music
// hands its renderer in when it starts (MusicStartup); nullptr: none.
void SetMixSource(MixSource source);
// The mixer as a fresh program has it: no source, the default rate, no
// device registered. Audio must be closed first.
void ResetMixer();

// Fills `frames` stereo frames (left, right interleaved) with the mix of
// every playing voice and the mix source. Safe to call from the device's
// thread.
void MixAudio(int16_t* out, int frames);
int MixerRate();

extern const TAudio& Audio;

// Start-up step 11 and the last step of shutdown: open and close Audio.
// AudioStartup does nothing when Audio is already open.
void AudioStartup();
void AudioShutdown();

// The DirectSound attenuation law: amplitude gain of one channel for a
// volume and pan in hundredths of a decibel; 0 at -10000 or below.
float ChannelGain(int32_t volume, int32_t pan, bool right);
