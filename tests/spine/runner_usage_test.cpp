// The runner explains itself: --help prints every option on a line of its
// own, and the menu items by the names --menu takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/menus.h"
#include "shell/recording.h"
#include "support/run_program.h"

// Each spelling of the help option gets a process of its own, started in the scratch folder with
// no environment but the one setting given.
TEST(RunnerUsage, HelpListsTheOptionsAndTheMenuItems) {
    ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.Path;
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        ProgramRun run = RunProgram({VANTOR_RUN, help}, {"ASAN_OPTIONS=detect_leaks=0"}, folder);
        // Ended is false when the program could not be started or was killed at the time limit.
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.Exit, 0) << run.Err;
        EXPECT_EQ(run.Out.rfind("Usage: vantor-run", 0), 0u) << run.Out;
        for (const char* option :
             {"--data DIR",    "--record FILE", "--replay FILE", "--soak FRAMES", "--png-frame N",
              "--script FILE", "--res WxH",     "--client WxH",  "--tick N",      "--key TEXT",
              "--click X,Y",   "--hold VK,MS",  "--png FILE",    "--look X,Z",    "--select X,Z",
              "--menu ITEM",   "--energy N",    "--cause N",     "--hash",        "--pick X,Y",
              "--dump",        "--print",       "--threads N",   "--help"}) {
            // The line break and two spaces in front tie the match to the start of a line, so an
            // option merely mentioned in another's description does not count.
            EXPECT_NE(run.Out.find("\n  " + std::string(option)), std::string::npos) << option;
        }
        for (int i = 0; i < MenuCount; ++i) {
            const char* name = MenuCommandName(static_cast<MenuId>(i));
            // An item without a command name comes back as null and has nothing to look for.
            if (name) {
                EXPECT_NE(run.Out.find(" " + std::string(name)), std::string::npos) << name;
            }
        }
    }
    // Anything else it does not know is still a mistake.
    ProgramRun wrong = RunProgram({VANTOR_RUN, "--data", VANTOR_DATA_DIR, "--no-such-option", "1"},
                                  {"ASAN_OPTIONS=detect_leaks=0"}, folder);
    // A run that never started or was killed keeps Exit at -1, so it fails here too.
    EXPECT_EQ(wrong.Exit, 2);
}

// A file the runner is told to write is named from the folder it was started
// in, even after --data has taken it into the data folder.
TEST(RunnerUsage, RelativeFileNamesAreFromTheStartingFolder) {
    namespace fs = std::filesystem;
    ScratchFolder scratch;
    const fs::path start = scratch.Path / "start", data = scratch.Path / "data";
    fs::create_directories(start);
    fs::create_directories(data);
    // The game's data, linked: what lands in this data folder stays in the scratch.
    for (const fs::directory_entry& entry : fs::directory_iterator(VANTOR_DATA_DIR))
        fs::create_symlink(entry.path(), data / entry.path().filename());
    ProgramRun run = RunProgram({VANTOR_RUN, "--data", "../data", "--record", "game.rec",
                                 "--png-frame", "1,first.png", "--tick", "2", "--png", "shot.png"},
                                {"ASAN_OPTIONS=detect_leaks=0"}, start);
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    for (const char* file : {"game.rec", "first.png", "shot.png"}) {
        EXPECT_TRUE(fs::is_regular_file(start / file)) << file;
        EXPECT_FALSE(fs::exists(data / file)) << file;
    }
    // A file that cannot be written is said to be that, not to be no frame.
    ProgramRun unwritable =
        RunProgram({VANTOR_RUN, "--data", "../data", "--tick", "1", "--png", "no/such/x.png"},
                   {"ASAN_OPTIONS=detect_leaks=0"}, start);
    EXPECT_NE(unwritable.Err.find("vantor-run: cannot write " + (start / "no/such/x.png").string()),
              std::string::npos)
        << unwritable.Err;
}
