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
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/data_folder.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {
struct RunnerOutput {
    // Stays -1 if the pipe cannot be opened, so the tests' check for 0 fails.
    int Status = -1;
    std::vector<std::string> Lines; // without the --print lines, which replays do not repeat
};

RunnerOutput Runner(const std::string& arguments) {
    const DataFolderCopy data(DataCopy::Apart);
    std::string command = std::string("'") + VANTOR_RUN + "' --data '" + data.Path().string() +
                          "' " + arguments + " 2>&1";
    RunnerOutput run;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), n);
        run.Status = pclose(pipe);
    }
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
    const RunnerOutput played = Runner("--hash --script '" + (tests / game.Script).string() + "'");
    const fs::path recording = tests / "recordings" / (std::string(game.Name) + ".rec");
    const RunnerOutput replayed = Runner("--replay '" + recording.string() + "' --hash");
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
        Runner("--record '" + out.string() + "' --script '" + (tests / game.Script).string() + "'");
    ASSERT_EQ(run.Status, 0);
    std::ifstream a(out, std::ios::binary),
        b(tests / "recordings" / (std::string(game.Name) + ".rec"), std::ios::binary);
    std::stringstream got, want;
    got << a.rdbuf();
    want << b.rdbuf();
    fs::remove(out);
    EXPECT_EQ(got.str(), want.str());
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// It also selects the .rec file, while the script's path is given separately because the two lie
// in different folders.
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
    const RunnerOutput soaked = Runner("--record '" + out.string() + "' --soak 1500,11 --hash");
    const RunnerOutput replayed = Runner("--replay '" + out.string() + "' --hash");
    fs::remove(out);
    ASSERT_EQ(soaked.Status, 0);
    ASSERT_EQ(replayed.Status, 0);
    std::vector<std::string> frames;
    long padReadings = 0;
    for (const std::string& line : soaked.Lines) {
        if (line.rfind("soak: ", 0) != 0)
            frames.push_back(line);
        else if (size_t at = line.find(" controller readings"); at != std::string::npos)
            padReadings = std::stol(line.substr(line.rfind(' ', at - 1) + 1));
    }
    ASSERT_GT(frames.size(), 1000u);
    EXPECT_EQ(replayed.Lines, frames);
    // Half of what the random player does, it does with the controller.
    EXPECT_GT(padReadings, 100);
}

// A damaged recording ends both programs at once with the file and the line,
// before any of it is played; the runner's shortcuts play only in the runner.
TEST(DamagedRecording, EndsBothProgramsWithTheLine) {
    if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
        GTEST_SKIP() << "no data folder";
    ScratchFolder home;
    const fs::path pipe = home.Path / "pipe.rec";
    // Opening a pipe that nobody writes to normally blocks, so the programs have to recognise it
    // and refuse it instead of waiting.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* line;   // line 3, after the header and the start-up clock
        const char* runner; // what vantor-run says, or nullptr: it plays the file
        const char* vantor; // what vantor says
    } cases[] = {
        {"c abc", "line 3: the clock step is not a number", "line 3: the clock step"},
        {"t 100000000", "line 3: field 1 is not a number from 0 to 7", "line 3: field 1"},
        {"view nan 0", "line 3: its fields are not those of \"view\"", "line 3: \"view\" is no"},
        {"energy 5", nullptr, "line 3: \"energy\" is no event of the game"},
        {nullptr, "pipe.rec: it is not a plain file", "pipe.rec: it is not a plain file"},
    };
    // Both programs get the scratch folder as home, and the windowed one runs without a real
    // display or sound device.
    const std::vector<std::string> environment = {
        "HOME=" + home.Path.string(), "XDG_RUNTIME_DIR=" + home.Path.string(),
        "ASAN_OPTIONS=detect_leaks=0", "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "a pipe");
        fs::path file = pipe;
        if (c.line) {
            file = home.Path / "game.rec";
            std::ofstream(file) << "vantor-recording 2\nc 1000\n" << c.line << "\ne exit\n";
        }
        const std::string name = file.string();
        ProgramRun runner = RunProgram({VANTOR_RUN, "--data", VANTOR_DATA_DIR, "--replay", name},
                                       environment, home.Path);
        ASSERT_TRUE(runner.Ended);
        // Exit code 2 means the recording was refused. The runner takes "energy", so there any
        // other code will do, while vantor must refuse every case.
        if (c.runner) {
            EXPECT_EQ(runner.Exit, 2);
            // The runner's message must be the first thing on its error output; vantor's below may
            // follow other text.
            EXPECT_EQ(runner.Err.rfind("vantor-run: cannot replay " + name, 0), 0u) << runner.Err;
            EXPECT_NE(runner.Err.find(c.runner), std::string::npos) << runner.Err;
        } else {
            EXPECT_NE(runner.Exit, 2) << runner.Err;
        }
        ProgramRun vantor = RunProgram({VANTOR_BIN, "--data", VANTOR_DATA_DIR, "--replay", name},
                                       environment, home.Path);
        ASSERT_TRUE(vantor.Ended);
        EXPECT_EQ(vantor.Exit, 2);
        EXPECT_NE(vantor.Err.find("vantor: cannot replay " + name), std::string::npos)
            << vantor.Err;
        EXPECT_NE(vantor.Err.find(c.vantor), std::string::npos) << vantor.Err;
    }
}

// The runner's own mistakes on the command line are messages, not aborts.
TEST(RunnerCommandLine, MistakesAreMessages) {
    ScratchFolder home;
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"--data", (home.Path / "missing").string()}, "cannot enter the data folder"},
        {{"--replay", ""}, "--replay needs a file name"},
        {{"--record", ""}, "--record needs a file name"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> command = {VANTOR_RUN};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        // The folder "missing" is never created, and the empty names are passed as real, empty
        // arguments.
        ProgramRun run = RunProgram(command, {"ASAN_OPTIONS=detect_leaks=0"}, home.Path);
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_NE(run.Err.find(c.says), std::string::npos) << run.Err;
    }
}

// A replay that no longer follows its recording ends there with the line,
// however it left it: never a sequence waiting for a frame time that does
// not come. The recorded loss hyperspaces with energy 1 on line 33 and
// fades out inside that same tick: lines 34 to 1236 are its frames.
TEST(RecordingLeft, EndsTheReplayWithTheLine) {
    if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
        GTEST_SKIP() << "no data folder";
    std::vector<std::string> lines;
    {
        std::ifstream in(fs::path(VANTOR_SOURCE_DIR) / "tests/recordings/lose_landscape0.rec");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    ASSERT_GT(lines.size(), 1236u);
    ASSERT_EQ(lines[29], "energy 1");
    ASSERT_EQ(lines[30], "k 104");
    ASSERT_EQ(lines[33], "f 10");
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        // Takes the lines by value, so each case edits its own copy and the next starts from the
        // whole recording.
        Lines (*change)(Lines);
        const char* says;
    } cases[] = {
        {"cut inside the sequence", [](Lines l) { return Lines(l.begin(), l.begin() + 500); },
         "line 500: the game no longer follows the recording: the recording ends inside an "
         "animated sequence"},
        {"no energy left and no frames",
         [](Lines l) {
             Lines cut(l.begin(), l.begin() + 30);
             cut[29] = "energy -1";
             cut.insert(cut.end(), {"c 30", "t 0", "c 30", "t 0"});
             return cut;
         },
         "line 33: the game no longer follows the recording: it draws a frame of an animated "
         "sequence where the recording has none"},
        {"enough energy: no fade",
         [](Lines l) {
             l[29] = "energy 5";
             return l;
         },
         "line 836: the game no longer follows the recording: it runs no animated sequence where "
         "the recording has one"},
        {"no hyperspace",
         [](Lines l) {
             l.erase(l.begin() + 30);
             return l;
         },
         "line 33: the game no longer follows the recording: it runs no animated sequence"},
    };
    ScratchFolder home;
    const std::vector<std::string> environment = {
        "HOME=" + home.Path.string(), "XDG_RUNTIME_DIR=" + home.Path.string(),
        "ASAN_OPTIONS=detect_leaks=0", "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = home.Path / "game.rec";
        {
            // The inner block closes the file, so everything is written before the program opens
            // it.
            std::ofstream out(file);
            for (const std::string& line : c.change(lines))
                out << line << "\n";
        }
        ProgramRun run =
            RunProgram({VANTOR_RUN, "--data", VANTOR_DATA_DIR, "--replay", file.string(), "--hash"},
                       environment, home.Path, 120);
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_NE(run.Err.find("vantor-run: " + file.string() + ", " + c.says), std::string::npos)
            << run.Err;
    }
    // The window alike: it says so and ends, rather than play on. (Without
    // the runner's "energy", which it would refuse: the hyperspace lands.)
    {
        std::ofstream out(home.Path / "cut.rec");
        for (size_t i = 0; i < 500; ++i)
            if (i != 29)
                out << lines[i] << "\n";
    }
    const std::string cut = (home.Path / "cut.rec").string();
    ProgramRun window = RunProgram({VANTOR_BIN, "--data", VANTOR_DATA_DIR, "--replay", cut},
                                   environment, home.Path, 120);
    ASSERT_TRUE(window.Ended);
    EXPECT_EQ(window.Exit, 2);
    EXPECT_NE(window.Err.find("vantor: " + cut + ", line 499: the game no longer follows"),
              std::string::npos)
        << window.Err;
}
