// Recorded games replay exactly: a win and a loss, recorded from the runner's
// scripts, played back through --replay give the very frames (and the final
// state) the scripts give, with no clock read or event out of place.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct RunnerOutput {
    int Status = -1;
    std::vector<std::string> Lines; // without the --print lines, which replays do not repeat
};

RunnerOutput Runner(const std::string& arguments, const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("vantor_replay_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::copy(VANTOR_DATA_DIR, dir, fs::copy_options::recursive);
    fs::remove(dir / "Vantor.Ini");
    std::string command =
        std::string("'") + VANTOR_RUN + "' --data '" + dir.string() + "' " + arguments + " 2>&1";
    RunnerOutput run;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), n);
        run.Status = pclose(pipe);
    }
    fs::remove_all(dir);
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("state ", 0) != 0)
            run.Lines.push_back(line);
    }
    return run;
}

struct Game {
    const char* Name;
    const char* Script; // under tests/
};
class RecordedGames : public ::testing::TestWithParam<Game> {};
} // namespace

TEST_P(RecordedGames, ReplayToTheFramesOfTheirScript) {
    if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
        GTEST_SKIP() << "no data folder";
    const fs::path tests = fs::path(VANTOR_SOURCE_DIR) / "tests";
    const Game game = GetParam();
    const RunnerOutput played = Runner("--hash --script '" + (tests / game.Script).string() + "'",
                                       std::string(game.Name) + "_script");
    const fs::path recording = tests / "recordings" / (std::string(game.Name) + ".rec");
    const RunnerOutput replayed =
        Runner("--replay '" + recording.string() + "' --hash", std::string(game.Name) + "_replay");
    ASSERT_EQ(played.Status, 0);
    ASSERT_EQ(replayed.Status, 0);
    ASSERT_GT(played.Lines.size(), 100u);
    EXPECT_EQ(replayed.Lines, played.Lines); // also no "left the recorded game" line
}

TEST_P(RecordedGames, RecordingAScriptAgainGivesTheSameFile) {
    if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
        GTEST_SKIP() << "no data folder";
    const fs::path tests = fs::path(VANTOR_SOURCE_DIR) / "tests";
    const Game game = GetParam();
    const fs::path out = fs::temp_directory_path() /
                         ("vantor_" + std::to_string(getpid()) + "_" + game.Name + ".rec");
    const RunnerOutput run =
        Runner("--record '" + out.string() + "' --script '" + (tests / game.Script).string() + "'",
               std::string(game.Name) + "_record");
    ASSERT_EQ(run.Status, 0);
    std::ifstream a(out, std::ios::binary),
        b(tests / "recordings" / (std::string(game.Name) + ".rec"), std::ios::binary);
    std::stringstream got, want;
    got << a.rdbuf();
    want << b.rdbuf();
    fs::remove(out);
    EXPECT_EQ(got.str(), want.str());
}

INSTANTIATE_TEST_SUITE_P(Spine, RecordedGames,
                         ::testing::Values(Game{"win_landscape0", "scripts/win_landscape0.txt"},
                                           Game{"lose_landscape0",
                                                "recordings/lose_landscape0.txt"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A soak run leaves a recording that replays it frame for frame, so any
// failure it finds can be played again.
TEST(RecordedSoak, ReplaysToTheSameFrames) {
    if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
        GTEST_SKIP() << "no data folder";
    const fs::path out =
        fs::temp_directory_path() / ("vantor_" + std::to_string(getpid()) + "_soak.rec");
    const RunnerOutput soaked =
        Runner("--record '" + out.string() + "' --soak 1500,11 --hash", "soak");
    const RunnerOutput replayed = Runner("--replay '" + out.string() + "' --hash", "soak_replay");
    fs::remove(out);
    ASSERT_EQ(soaked.Status, 0);
    ASSERT_EQ(replayed.Status, 0);
    std::vector<std::string> frames;
    for (const std::string& line : soaked.Lines) {
        if (line.rfind("soak: ", 0) != 0)
            frames.push_back(line);
    }
    ASSERT_GT(frames.size(), 1000u);
    EXPECT_EQ(replayed.Lines, frames);
}
