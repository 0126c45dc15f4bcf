// Every frame the game shows, pinned: the headless runner plays a script
// with --hash and its output (one hash per frame, the state lines, a hash of
// the final state dump) must match the recorded one line for line. A change
// that is meant to change a picture re-records them on purpose with
// VANTOR_REBASELINE=1; any other change must leave them alone. Every script
// plays with 1, 2, 4 and 8 drawing threads: the frames may not depend on it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct RunnerOutput {
    int Status = -1;
    std::string Output;
};

// The runner in a private copy of the data folder, so no settings file a
// player left behind can change what it shows.
RunnerOutput RunScript(const fs::path& script, int threads) {
    fs::path dir =
        fs::temp_directory_path() / ("vantor_hash_" + std::to_string(getpid()) + "_" +
                                     script.stem().string() + "_" + std::to_string(threads));
    fs::remove_all(dir);
    fs::copy(VANTOR_DATA_DIR, dir, fs::copy_options::recursive);
    fs::remove(dir / "Vantor.Ini");
    std::string command = std::string("'") + VANTOR_RUN + "' --data '" + dir.string() +
                          "' --threads " + std::to_string(threads) + " --hash --script '" +
                          script.string() + "'";
    RunnerOutput run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.Output.append(buffer.data(), n);
        run.Status = pclose(pipe);
    }
    fs::remove_all(dir);
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class FrameHashes : public ::testing::TestWithParam<std::tuple<const char*, int>> {};
} // namespace

TEST_P(FrameHashes, MatchTheRecordedOnes) {
    if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
        GTEST_SKIP() << "no data folder";
    const fs::path scripts = fs::path(VANTOR_SOURCE_DIR) / "tests" / "scripts";
    const std::string name = std::get<0>(GetParam());
    const int threads = std::get<1>(GetParam());
    const fs::path script = scripts / (name + ".txt");
    const fs::path golden = scripts / (name + ".hashes");
    if (std::getenv("VANTOR_REBASELINE") && threads != 1)
        GTEST_SKIP() << "recorded from the run with one thread";
    RunnerOutput run = RunScript(script, threads);
    ASSERT_EQ(run.Status, 0) << run.Output;
    ASSERT_NE(run.Output.find("frame 1 "), std::string::npos) << "no frame shown";

    if (std::getenv("VANTOR_REBASELINE")) {
        std::ofstream(golden, std::ios::binary) << run.Output;
        GTEST_SKIP() << "recorded " << golden;
    }
    ASSERT_TRUE(fs::exists(golden)) << "nothing recorded; run with VANTOR_REBASELINE=1";
    const std::vector<std::string> want = Lines(ReadFile(golden)), got = Lines(run.Output);
    if (want == got)
        return;
    const fs::path actual =
        fs::temp_directory_path() / (name + "_" + std::to_string(threads) + ".hashes");
    std::ofstream(actual, std::ios::binary) << run.Output;
    size_t first = 0, differing = 0;
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const bool same = i < want.size() && i < got.size() && want[i] == got[i];
        if (!same && differing++ == 0)
            first = i;
    }
    ADD_FAILURE() << differing << " of " << want.size() << " lines differ, the first at line "
                  << first + 1 << ":\n  recorded: " << (first < want.size() ? want[first] : "")
                  << "\n  now:      " << (first < got.size() ? got[first] : "")
                  << "\nthe whole output is in " << actual << " (diff it against " << golden << ")";
}

INSTANTIATE_TEST_SUITE_P(Scripts, FrameHashes,
                         ::testing::Combine(::testing::Values("win_landscape0", "tour"),
                                            ::testing::Values(1, 2, 4, 8)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_threads" +
                                    std::to_string(std::get<1>(info.param));
                         });
