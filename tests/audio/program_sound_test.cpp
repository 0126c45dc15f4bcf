// The whole program, run with SDL's disk audio driver: what it plays is
// written to a file we can listen to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "audio/wave_bytes.h"
#include "platform/file_paths.h"

namespace {
namespace fs = std::filesystem;

// Runs the program in `folder` until it has written `seconds` of audio (or
// a generous deadline passes), then ends it. Returns the samples written.
std::vector<int16_t> RunAndListen(const fs::path& folder, double seconds) {
    fs::path out = folder / "disk.raw";
    std::vector<std::string> env = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + out.string(),
                                    "QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0",
                                    "HOME=" + folder.string()};
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string bin = VANTOR_BIN;
    char* argv[] = {bin.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return {};
    const uintmax_t wanted = uintmax_t(seconds * 44100 * 4);
    for (int waited = 0; waited < 600; ++waited) {
        std::error_code ec;
        if (fs::exists(out, ec) && fs::file_size(out, ec) >= wanted)
            break;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::string bytes;
    ReadWholeFile(out.string(), bytes);
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = int16_t(uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
    }
    return s;
}

double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s)
        sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// A copy of the data folder without the title module, so that the only
// sound at the start is the welcome (or nothing, without its file).
struct DataWithout {
    wavebytes::TempFolder Folder{"vantor-program"};
    explicit DataWithout(const std::vector<std::string>& missing) {
        fs::copy(VANTOR_DATA_DIR, Folder.Path, fs::copy_options::recursive);
        for (const std::string& m : missing)
            fs::remove(Folder.Path / m);
    }
};

TEST(ProgramSound, WelcomeIsHeardWhenTheWindowFirstShows) {
    DataWithout data({"MUSIC/INTRO.MOD"});
    std::vector<int16_t> heard = RunAndListen(data.Folder.Path, 3.0);
    ASSERT_GE(heard.size(), size_t(2 * 44100 * 3));
    EXPECT_GT(Rms(heard), 300);
}

TEST(ProgramSound, WithoutItsFileTheStartIsSilent) {
    DataWithout data({"MUSIC/INTRO.MOD", "WAV/WELCOME.WAV"});
    std::vector<int16_t> heard = RunAndListen(data.Folder.Path, 3.0);
    ASSERT_GE(heard.size(), size_t(2 * 44100 * 3));
    EXPECT_EQ(Rms(heard), 0);
}
} // namespace

namespace {
TEST(ProgramSound, TitleMusicPlaysOnAfterTheWelcome) {
    DataWithout data({"WAV/WELCOME.WAV"});
    std::vector<int16_t> heard = RunAndListen(data.Folder.Path, 4.0);
    ASSERT_GE(heard.size(), size_t(2 * 44100 * 4));
    std::vector<int16_t> late(heard.begin() + 2 * 44100 * 3, heard.begin() + 2 * 44100 * 4);
    EXPECT_GT(Rms(late), 300);
}
} // namespace
