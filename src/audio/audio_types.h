#pragma once
// The sound floor's types, apart from its operations: what the floor's one
// object is made of, so that holding it ties no unit of the floor to another.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct Mixer;
struct Voice;
class TIWave;

constexpr int DefaultMixerRate = 44100;

// The audio device as the core sees it. The front end registers its own
// before start-up; with none registered (or one that fails to open) the
// program runs silently. open gets the rate wanted and stores the rate the
// device really plays at; from then on the device calls MixAudio from its
// own thread.
struct AudioDevice {
    bool (*Open)(int wantedRate, int* obtainedRate) = nullptr;
    void (*Close)() = nullptr;
};

using MixSource = void (*)(float* acc, int frames, int rate);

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

// The effects' slots, in loading order.
constexpr int SoundSlotCount = 17;
