#include "audio/audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <vector>

#include "audio/audio_floor.h"
#include "audio/wave.h"
#include "platform/file_paths.h"

// A loaded sound and its voice. The samples are written once, before the
// voice joins the mixer; the play state is shared with the device's thread
// and only touched under the mixer's lock.
struct Voice {
    std::vector<int16_t> Samples; // interleaved, Channels per frame
    int Channels = 1;
    uint32_t Frames = 0;
    uint32_t Rate = 22050;
    uint32_t BlockAlign = 2;

    uint64_t Position = 0; // frames, 32.32 fixed point
    bool Playing = false;
    bool Looping = false;
    int32_t Volume = 0;
    int32_t Pan = 0;
    float GainLeft = 1, GainRight = 1; // what volume and pan ask for
    // What is heard now: a change while the voice sounds glides there over
    // GainRampFrames, so the looping sounds that follow the camera every
    // frame move smoothly instead of stepping with a click.
    float NowLeft = 1, NowRight = 1;
    float StepLeft = 0, StepRight = 0;
    int RampLeft = 0;
};

namespace {
Mixer& TheMixer() {
    return TheAudioFloor().Mix;
}

bool OpenOffline(int, int* obtained) {
    *obtained = TheAudioFloor().OfflineRate;
    return true;
}
void CloseOffline() {}

constexpr int MixChunk = 512;

constexpr int GainRampFrames = 64; // about 1.5 ms at 44100 Hz

void SnapGains(Voice& v) {
    v.NowLeft = v.GainLeft;
    v.NowRight = v.GainRight;
    v.RampLeft = 0;
}

void UpdateGains(Voice& v) {
    v.GainLeft = ChannelGain(v.Volume, v.Pan, false);
    v.GainRight = ChannelGain(v.Volume, v.Pan, true);
    if (!v.Playing)
        return SnapGains(v);
    v.StepLeft = (v.GainLeft - v.NowLeft) / GainRampFrames;
    v.StepRight = (v.GainRight - v.NowRight) / GainRampFrames;
    v.RampLeft = GainRampFrames;
}

// The gains for the next frame: on their way to the target, or there.
void AdvanceGains(Voice& v) {
    if (v.RampLeft == 0)
        return;
    if (--v.RampLeft == 0)
        return SnapGains(v);
    v.NowLeft += v.StepLeft;
    v.NowRight += v.StepRight;
}

// Adds one voice into the accumulator, advancing it by `frames` device
// frames with linear interpolation from the sound's own rate.
void MixVoice(Voice& v, float* acc, int frames, int rate) {
    if (!v.Playing || v.Frames == 0)
        return;
    const uint64_t step = (uint64_t(v.Rate) << 32) / uint64_t(rate);
    const uint64_t end = uint64_t(v.Frames) << 32;
    const float scale = 1.0f / 32768.0f;
    const int16_t* s = v.Samples.data();
    for (int i = 0; i < frames; ++i) {
        if (v.Position >= end) {
            if (!v.Looping) {
                // A one-shot stops at its end and rewinds, as a static buffer does.
                v.Playing = false;
                v.Position = 0;
                return;
            }
            v.Position %= end;
        }
        AdvanceGains(v);
        if (v.NowLeft != 0 || v.NowRight != 0) {
            const float gl = v.NowLeft * scale, gr = v.NowRight * scale;
            uint32_t f = uint32_t(v.Position >> 32);
            float t = float(uint32_t(v.Position)) * (1.0f / 4294967296.0f);
            uint32_t g = f + 1 < v.Frames ? f + 1 : (v.Looping ? 0 : f);
            if (v.Channels == 1) {
                float a = s[f], b = s[g];
                float x = a + (b - a) * t;
                acc[2 * i] += x * gl;
                acc[2 * i + 1] += x * gr;
            } else {
                float al = s[2 * f], bl = s[2 * g], ar = s[2 * f + 1], br = s[2 * g + 1];
                acc[2 * i] += (al + (bl - al) * t) * gl;
                acc[2 * i + 1] += (ar + (br - ar) * t) * gr;
            }
        }
        v.Position += step;
    }
}

// Linear up to the knee, where the loudest of our own sounds peak; above it
// sums of several loud voices bend smoothly towards full scale instead of
// being clipped flat.
constexpr float LimiterKnee = 0.9f;

int16_t ToSample(float x) {
    float a = std::fabs(x);
    if (a > LimiterKnee) {
        float room = 1.0f - LimiterKnee;
        a = LimiterKnee + room * std::tanh((a - LimiterKnee) / room);
        x = std::copysign(a, x);
    }
    float y = std::clamp(x * 32767.0f, -32768.0f, 32767.0f);
    return int16_t(std::lrintf(y));
}

bool PlayableFormat(const WaveFormatRecord& f) {
    return f.FormatTag == WaveFormatPcm && (f.Channels == 1 || f.Channels == 2) &&
           (f.BitsPerSample == 8 || f.BitsPerSample == 16) &&
           f.BlockAlign == f.Channels * f.BitsPerSample / 8 && f.SamplesPerSec >= 100 &&
           f.SamplesPerSec <= 200000;
}

std::shared_ptr<Voice> MakeVoice(const TIWave& wave) {
    WaveFormatRecord f = wave.FormatCopy();
    auto v = std::make_shared<Voice>();
    v->Channels = f.Channels;
    v->Rate = f.SamplesPerSec;
    v->BlockAlign = f.BlockAlign;
    v->Frames = uint32_t(wave.Data.size() / f.BlockAlign);
    size_t count = size_t(v->Frames) * f.Channels;
    v->Samples.resize(count);
    const uint8_t* d = wave.Data.data();
    for (size_t i = 0; i < count; ++i) {
        v->Samples[i] = f.BitsPerSample == 8 ? int16_t((int(d[i]) - 128) * 256)
                                             : int16_t(uint16_t(d[2 * i] | d[2 * i + 1] << 8));
    }
    return v;
}
} // namespace

void RegisterAudioDevice(const AudioDevice& device) {
    TheAudioFloor().Device = device;
}

void UseOfflineAudioDevice(int rate) {
    TheAudioFloor().OfflineRate = rate;
    RegisterAudioDevice({OpenOffline, CloseOffline});
}

void ResetMixer() {
    // The voices belong to the sound buffers, which free them.
    Mixer& m = TheMixer();
    m.Rate = DefaultMixerRate;
    m.Source = nullptr;
    TheAudioFloor().Device = {};
    TheAudioFloor().OfflineRate = DefaultMixerRate;
}

void SetMixSource(MixSource source) {
    TheMixer().Source = source;
}

int MixerRate() {
    return TheMixer().Rate.load();
}

float ChannelGain(int32_t volume, int32_t pan, bool right) {
    int32_t attenuation = volume + (right ? std::min(0, pan) : std::min(0, -pan));
    if (attenuation <= VolumeSilent)
        return 0;
    return std::pow(10.0f, float(attenuation) / 2000.0f);
}

void MixAudio(int16_t* out, int frames) {
    Mixer& m = TheMixer();
    const int rate = m.Rate.load();
    float acc[2 * MixChunk];
    while (frames > 0) {
        int n = std::min(frames, MixChunk);
        std::fill(acc, acc + 2 * n, 0.0f);
        {
            std::lock_guard<std::mutex> hold(m.Lock);
            for (auto& v : m.Voices)
                MixVoice(*v, acc, n, rate);
        }
        if (const MixSource source = m.Source.load())
            source(acc, n, rate);
        for (int i = 0; i < 2 * n; ++i)
            out[i] = ToSample(acc[i]);
        out += 2 * n;
        frames -= n;
    }
}

TAudio::~TAudio() {
    Close();
}

void TAudio::Initialise() {
    const AudioDevice& device = TheAudioFloor().Device;
    if (DirectSound || !device.Open)
        return;
    int rate = DefaultMixerRate;
    if (!device.Open(DefaultMixerRate, &rate))
        return;
    TheMixer().Rate = rate > 0 ? rate : DefaultMixerRate;
    DirectSound = &TheMixer();
}

void TAudio::Close() {
    if (!DirectSound)
        return;
    if (const AudioDevice& device = TheAudioFloor().Device; device.Close)
        device.Close();
    DirectSound = nullptr;
}

void AudioStartup() {
    TheAudioFloor().Audio.Initialise();
}
void AudioShutdown() {
    TheAudioFloor().Audio.Close();
}

TSoundBuffer::TSoundBuffer(Mixer* directSound, const std::string& fileName) {
    if (!directSound)
        return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ResolvePath(fileName), ec))
        return;
    Load(directSound, TIWave(fileName));
}

TSoundBuffer::TSoundBuffer(Mixer* directSound, const std::string& fileName,
                           std::string_view bytes) {
    if (directSound)
        Load(directSound, TIWave(fileName, bytes));
}

void TSoundBuffer::Load(Mixer* directSound, const TIWave& wave) {
    // A file whose data could not be read is treated as missing; the empty
    // format it leaves must not reach the mixer.
    if (wave.Format.empty())
        return;
    Size = wave.DataSize;
    Channels = wave.Channels();
    BitsPerSample = wave.BitsPerSample();
    WaveFormatRecord f = wave.FormatCopy();
    // A static buffer must hold at least one sample frame.
    if (!PlayableFormat(f) || wave.Data.size() < f.BlockAlign) {
        throw SoundError("CreateSoundBuffer Failed");
    }
    std::shared_ptr<Voice> v = MakeVoice(wave);
    {
        std::lock_guard<std::mutex> hold(directSound->Lock);
        directSound->Voices.push_back(v);
    }
    Buffer = std::move(v);
    Owner = directSound;
}

TSoundBuffer::~TSoundBuffer() {
    if (!Buffer)
        return;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    auto& vs = Owner->Voices;
    vs.erase(std::remove(vs.begin(), vs.end(), Buffer), vs.end());
}

void TSoundBuffer::Play() {
    if (!Buffer)
        return;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    Buffer->Position = 0;
    Buffer->Looping = false;
    Buffer->Playing = true;
    SnapGains(*Buffer); // a restart is a new sound: it starts at its own level
}

void TSoundBuffer::PlayLooped() {
    if (!Buffer)
        return;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    if (!Buffer->Playing)
        SnapGains(*Buffer);
    Buffer->Looping = true;
    Buffer->Playing = true;
}

void TSoundBuffer::Stop() {
    if (!Buffer)
        return;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    Buffer->Playing = false;
}

// DirectSound refused values outside its ranges with an error that would
// reach the player as a message box in the middle of play; they are held
// to the range instead.
void TSoundBuffer::SetVolume(int32_t volume) {
    if (!Buffer)
        return;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    Buffer->Volume = std::clamp(volume, VolumeSilent, 0);
    UpdateGains(*Buffer);
}

int32_t TSoundBuffer::GetVolume() const {
    if (!Buffer)
        return 0;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    return Buffer->Volume;
}

void TSoundBuffer::SetPan(int32_t pan) {
    if (!Buffer)
        return;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    Buffer->Pan = std::clamp(pan, PanLeft, PanRight);
    UpdateGains(*Buffer);
}

void TSoundBuffer::SetPosition(int32_t byteOffset) {
    if (!Buffer)
        return;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    uint32_t frame = uint32_t(std::max(byteOffset, 0)) / Buffer->BlockAlign;
    Buffer->Position = uint64_t(std::min(frame, Buffer->Frames)) << 32;
}

int32_t TSoundBuffer::GetPosition() const {
    if (!Buffer)
        return 0;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    return int32_t(uint32_t(Buffer->Position >> 32) * Buffer->BlockAlign);
}

bool TSoundBuffer::IsPlaying() const {
    if (!Buffer)
        return false;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    return Buffer->Playing && !Buffer->Looping;
}

bool TSoundBuffer::IsLooping() const {
    if (!Buffer)
        return false;
    std::lock_guard<std::mutex> hold(Owner->Lock);
    return Buffer->Playing && Buffer->Looping;
}
