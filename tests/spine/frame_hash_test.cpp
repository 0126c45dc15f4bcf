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
#include <string_view>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "platform/numbers.h"
#include "support/data_folder.h"

namespace fs = std::filesystem;

namespace {
struct RunnerOutput {
    int Status = -1;
    std::string Output;
};

// The runner in a private copy of the data folder, so no settings file a
// player left behind can change what it shows. extra: options that act on
// the whole run.
RunnerOutput RunScript(const fs::path& script, int threads, const std::string& extra = "") {
    const DataFolderCopy data(DataCopy::Apart);
    std::string command = std::string("'") + VANTOR_RUN + "' --data '" + data.Path().string() +
                          "' " + extra + " --threads " + std::to_string(threads) +
                          " --hash --script '" + script.string() + "'";
    RunnerOutput run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.Output.append(buffer.data(), n);
        run.Status = pclose(pipe);
    }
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

// The number of a "frame N ..." line, 0 for any other line.
int FrameNumber(const std::string& line) {
    int n = 0;
    if (line.rfind("frame ", 0) != 0)
        return 0;
    const std::string_view rest = std::string_view(line).substr(6);
    return ReadNumber(rest.substr(0, rest.find(' ')), n) ? n : 0;
}

// What a frame line says about the pixels and colours, without its number and place.
std::string Picture(const std::string& line) {
    const size_t at = line.find(" px ");
    return at == std::string::npos ? line : line.substr(at);
}

// Frame n of a run of the script, written to png; true if it was.
bool DrawFrame(const fs::path& script, int threads, int n, const fs::path& png) {
    fs::remove(png);
    RunScript(script, threads, "--png-frame " + std::to_string(n) + ",'" + png.string() + "'");
    return fs::exists(png);
}

// Where the first differing line is a frame: a picture of that frame as it is
// drawn now, and beside it the expected one where it can be had honestly:
// the frame of this run whose pixels have the recorded hash (a frame that
// came early or late), or the frame drawn with one thread when the one-thread
// run matches the recording there (only the threaded drawing differs). Else
// the last frame that still matched, said as such. The description of what
// was written, for the failure message.
std::string DrawDifference(const fs::path& script, int threads,
                           const std::vector<std::string>& want,
                           const std::vector<std::string>& got, size_t first,
                           const fs::path& stem) {
    const int n = first < got.size() ? FrameNumber(got[first]) : 0;
    if (n == 0)
        return "";
    std::string text;
    const fs::path now = stem.string() + "_frame" + std::to_string(n) + "_now.png";
    if (DrawFrame(script, threads, n, now))
        text += "\nframe " + std::to_string(n) + " as drawn now: " + now.string();
    const fs::path expected = stem.string() + "_frame" + std::to_string(n) + "_expected.png";
    if (first < want.size() && FrameNumber(want[first]) != 0) {
        for (const std::string& line : got) {
            const int m = FrameNumber(line);
            if (m != 0 && Picture(line) == Picture(want[first]) &&
                DrawFrame(script, threads, m, expected)) {
                return text + "\nthe expected picture, shown now as frame " + std::to_string(m) +
                       ": " + expected.string();
            }
        }
        if (threads != 1) {
            const std::vector<std::string> one = Lines(RunScript(script, 1).Output);
            if (first < one.size() && one[first] == want[first] &&
                DrawFrame(script, 1, n, expected)) {
                return text + "\nthe expected picture, drawn with one thread: " + expected.string();
            }
        }
    }
    const int last = first > 0 ? FrameNumber(got[first - 1]) : 0;
    const fs::path matched = stem.string() + "_frame" + std::to_string(last) + "_last_match.png";
    if (last != 0 && DrawFrame(script, threads, last, matched)) {
        text +=
            "\nno picture has the recorded hash; the last frame that matched: " + matched.string();
    }
    return text;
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
    const fs::path stem = fs::temp_directory_path() / (name + "_" + std::to_string(threads));
    ADD_FAILURE() << differing << " of " << want.size() << " lines differ, the first at line "
                  << first + 1 << ":\n  recorded: " << (first < want.size() ? want[first] : "")
                  << "\n  now:      " << (first < got.size() ? got[first] : "")
                  << "\nthe whole output is in " << actual << " (diff it against " << golden << ")"
                  << DrawDifference(script, threads, want, got, first, stem);
}

INSTANTIATE_TEST_SUITE_P(Scripts, FrameHashes,
                         ::testing::Combine(::testing::Values("win_landscape0", "tour",
                                                              "fit_window"),
                                            ::testing::Values(1, 2, 4, 8)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_threads" +
                                    std::to_string(std::get<1>(info.param));
                         });
