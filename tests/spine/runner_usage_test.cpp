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
