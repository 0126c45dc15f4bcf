#include "sound/speech.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <vector>

#include "audio/wave.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
constexpr int SpeechTimeoutMs = 30000;

// A private folder for espeak-ng's output, removed again in any case.
struct ScratchFolder {
    fs::path Path;
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vantor-forge-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            Path = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!Path.empty())
            fs::remove_all(Path, ec);
    }
};

// Runs espeak-ng with an argument vector (never through a shell), its own
// output thrown away; true when it ran and exited with 0.
bool RunEspeak(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    // A phrase takes espeak-ng a fraction of a second; one that hangs is
    // given up on, so the forge always finishes.
    int status = 0;
    for (int waited = 0; waited < SpeechTimeoutMs; waited += 10) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return false;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

// The 16-bit mono samples of espeak-ng's file, brought to the synthesiser's rate.
bool ReadSpeech(const fs::path& file, synth::Signal& out) {
    try {
        TIWave wave(file.string());
        WaveFormatRecord f = wave.FormatCopy();
        if (f.FormatTag != WaveFormatPcm || f.Channels != 1 || f.BitsPerSample != 16 ||
            f.SamplesPerSec == 0 || wave.Data.size() < 4) {
            return false;
        }
        size_t n = wave.Data.size() / 2;
        std::vector<float> in(n);
        for (size_t i = 0; i < n; ++i) {
            in[i] =
                float(int16_t(uint16_t(wave.Data[2 * i] | wave.Data[2 * i + 1] << 8))) / 32768.0f;
        }
        double ratio = double(f.SamplesPerSec) / synth::Rate;
        size_t m = size_t(double(n) / ratio);
        out.assign(m, 0.0f);
        for (size_t i = 0; i < m; ++i) {
            double p = double(i) * ratio;
            size_t k = size_t(p);
            float t = float(p - double(k));
            float a = in[k], b = k + 1 < n ? in[k + 1] : a;
            out[i] = a + (b - a) * t;
        }
        return !out.empty();
    } catch (const std::exception&) {
        return false;
    }
}
} // namespace

bool Speak(const std::string& phrase, synth::Signal& out) {
    ScratchFolder scratch;
    if (scratch.Path.empty())
        return false;
    fs::path file = scratch.Path / "speech.wav";
    // A slow, low British voice: the announcer of a strange machine.
    std::vector<std::string> args = {"espeak-ng", "-v", "en-gb",       "-s",  "135",
                                     "-p",        "30", "-a",          "150", "-g",
                                     "4",         "-w", file.string(), phrase};
    if (!RunEspeak(args))
        return false;
    return ReadSpeech(file, out);
}
