#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Our own mixer in place of DirectSound: one voice per sound buffer, mixed
// into 16-bit stereo at the device's rate. The audio device (SDL in the
// desktop program) only pulls finished blocks through MixAudio; without a
// device nothing is mixed and every sound is silent.

struct Mixer;
struct Voice;
class TIWave;

constexpr int DefaultMixerRate = 44100;
constexpr int32_t VolumeSilent = -10000; // hundredths of a decibel
constexpr int32_t PanLeft = -10000, PanRight = 10000;

// The audio device as the core sees it. The front end registers its own
// before start-up; with none registered (or one that fails to open) the
// program runs silently. open gets the rate wanted and stores the rate the
// device really plays at; from then on the device calls MixAudio from its
// own thread.
struct AudioDevice {
    bool (*Open)(int wantedRate, int* obtainedRate) = nullptr;
    void (*Close)() = nullptr;
};
void RegisterAudioDevice(const AudioDevice& device);
// A device that opens at `rate` and never pulls by itself: whoever holds it
// calls MixAudio (tests, benchmarks, offline rendering).
void UseOfflineAudioDevice(int rate = DefaultMixerRate);

// What the mixer adds on top of the voices: `frames` stereo frames into acc
// (interleaved left, right) at `rate`, on the device's thread. The music
// hands its renderer in when it starts (MusicStartup); nullptr: none.
using MixSource = void (*)(float* acc, int frames, int rate);
void SetMixSource(MixSource source);
// The mixer as a fresh program has it: no source, the default rate, no
// device registered. Audio must be closed first.
void ResetMixer();

// Fills `frames` stereo frames (left, right interleaved) with the mix of
// every playing voice and the mix source. Safe to call from the device's
// thread.
void MixAudio(int16_t* out, int frames);
int MixerRate();

// The DirectSound device wrapper: one instance, Audio, opened and closed by
// AudioStartup and AudioShutdown.
class TAudio {
  public:
    TAudio() = default;
    TAudio(const TAudio&) = delete;
    TAudio& operator=(const TAudio&) = delete;
    virtual ~TAudio();

    // Opens the registered device; on failure DirectSound stays null and
    // every sound loaded with it is silent.
    void Initialise();
    void Close();

    Mixer* DirectSound = nullptr; // null when no device was opened
};
extern const TAudio& Audio;

// Start-up step 11 and the last step of shutdown: open and close Audio.
// AudioStartup does nothing when Audio is already open.
void AudioStartup();
void AudioShutdown();

// One loaded sound. A buffer that is null (no device, no file, no data) is
// valid: every operation does nothing, IsPlaying is false, GetVolume 0.
class TSoundBuffer {
  public:
    // Loads the WAVE file into a new voice of the mixer. A missing file is
    // silent; a format the mixer cannot play (anything but PCM 8-bit
    // unsigned or 16-bit signed, mono or stereo) throws "CreateSoundBuffer
    // Failed"; the reader's own errors pass through.
    TSoundBuffer(Mixer* directSound, const std::string& fileName);
    // The same from the file's bytes already in memory.
    TSoundBuffer(Mixer* directSound, const std::string& fileName, std::string_view bytes);
    TSoundBuffer(const TSoundBuffer&) = delete;
    TSoundBuffer& operator=(const TSoundBuffer&) = delete;
    virtual ~TSoundBuffer();

    void Play();       // rewind and play once
    void PlayLooped(); // loop from wherever the voice stopped
    void Stop();       // keeps the position
    void SetVolume(int32_t volume);
    int32_t GetVolume() const;
    void SetPan(int32_t pan);
    void SetPosition(int32_t byteOffset);
    int32_t GetPosition() const; // byte offset of the play position
    // True only for a sound started once and still sounding: a loop is
    // reported as playing and looping together, which does not count.
    bool IsPlaying() const;
    bool IsLooping() const;
    void Restore() {} // our buffers are never lost

    std::shared_ptr<Voice> Buffer;
    int32_t Size = 0;
    int32_t Channels = 0;
    int32_t BitsPerSample = 0;

  private:
    void Load(Mixer* directSound, const TIWave& wave);
    Mixer* Owner = nullptr;
};

// The DirectSound attenuation law: amplitude gain of one channel for a
// volume and pan in hundredths of a decibel; 0 at -10000 or below.
float ChannelGain(int32_t volume, int32_t pan, bool right);
