#pragma once
// Opens the mixer on the offline device so a test can render what it plays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/wave_bytes.h"

constexpr int TestRate = 22050; // the crafted sounds' own rate: no resampling

// Renders frames of the mix; returns left, right interleaved.
inline std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(size_t(2 * frames));
    MixAudio(out.data(), frames);
    return out;
}

inline double Rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

class MixerTest : public testing::Test {
  protected:
    wavebytes::TempFolder Folder{"vantor-audio"};

    void SetUp() override {
        ResetAudioState();
        UseOfflineAudioDevice(TestRate);
        AudioStartup();
        ASSERT_NE(Audio.DirectSound, nullptr);
        StopMusicModule();
    }
    void TearDown() override { ResetAudioState(); }

    std::string Sound(const std::vector<int16_t>& samples, uint16_t channels = 1,
                      uint32_t rate = TestRate) {
        static int n = 0;
        return Folder.File("S" + std::to_string(n++) + ".WAV",
                           wavebytes::Pcm16(samples, channels, rate));
    }
};

// A mono ramp whose every sample differs, so a position can be read back
// from what is heard.
inline std::vector<int16_t> Ramp(int frames, int start = 1000, int step = 100) {
    std::vector<int16_t> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[size_t(i)] = int16_t(start + step * i);
    return s;
}
