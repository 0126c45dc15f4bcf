// What the mixer costs: the CPU time to mix one second of audio at the
// device's rate, for the sounds the game really plays together, and the
// time to fill one device block (which must stay far below the block's
// own length, the latency the device adds).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "audio/audio.h"
#include "audio/music.h"
#include "audio/sound_effects.h"

namespace {
constexpr int DeviceRate = 44100;
constexpr int BlockFrames = 1024; // the SDL device's buffer

void OpenMixer() {
    static bool open = false;
    if (open)
        return;
    UseOfflineAudioDevice(DeviceRate);
    AudioStartup();
    MusicStartup(22050, true);
    std::filesystem::current_path(VANTOR_DATA_DIR);
    LoadSoundEffects();
    open = true;
}

// Starts `voices` of the game's slots looping (music loop first), and the
// title module if asked.
void Start(int voices, bool module) {
    OpenMixer();
    StopMusicModule();
    for (int s = 0; s < SoundSlotCount; ++s)
        StopEffect(s);
    const int order[] = {SndMusic0,   SndAbsorb, SndMeany,        SndExplode, SndWrap,
                         SndSelect,   SndMove,   SndMeanyCreate,  SndWelcome, SndCongratulations,
                         SndGameOver, SndArena,  SndLevelCleared, SndClick,   SndKey,
                         SndMusic1,   SndMusic2};
    for (int i = 0; i < voices && i < SoundSlotCount; ++i)
        PlayEffect(order[i], -600, 1000 * i - 5000, true);
    if (module)
        PlayMusicModule("MUSIC/INTRO.MOD", 63, true);
}

void MixSeconds(benchmark::State& state) {
    std::vector<int16_t> block(2 * BlockFrames);
    for (auto _ : state) {
        for (int done = 0; done < DeviceRate; done += BlockFrames) {
            MixAudio(block.data(), BlockFrames);
        }
        benchmark::DoNotOptimize(block.data());
    }
    // Each iteration is one second of audio: its time is the CPU share.
    state.counters["audio_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["block_ms"] = 1000.0 * BlockFrames / DeviceRate;
}

void BM_Effects(benchmark::State& state) {
    Start(int(state.range(0)), false);
    MixSeconds(state);
}
BENCHMARK(BM_Effects)->Arg(0)->Arg(1)->Arg(3)->Arg(8)->Arg(17)->Unit(benchmark::kMillisecond);

void BM_TitleModule(benchmark::State& state) {
    Start(0, true);
    MixSeconds(state);
}
BENCHMARK(BM_TitleModule)->Unit(benchmark::kMillisecond);

// The heaviest case that can happen: every slot and the module at once.
void BM_EverythingAtOnce(benchmark::State& state) {
    Start(SoundSlotCount, true);
    MixSeconds(state);
}
BENCHMARK(BM_EverythingAtOnce)->Unit(benchmark::kMillisecond);

// One device block: what the audio thread must finish within block_ms.
void BM_OneBlockInPlay(benchmark::State& state) {
    Start(3, false);
    std::vector<int16_t> block(2 * BlockFrames);
    for (auto _ : state) {
        MixAudio(block.data(), BlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["block_ms"] = 1000.0 * BlockFrames / DeviceRate;
}
BENCHMARK(BM_OneBlockInPlay)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
