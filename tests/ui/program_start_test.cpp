// The program as a player starts it, where the machine lacks what a game
// needs: no display, no sound device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {
namespace fs = std::filesystem;

// A newline at the end adds no empty line: "a\n" gives one line, "a\n\nb" gives three, and empty
// text gives none. So back() is the last line really written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> Environment(const ScratchFolder& home,
                                     std::vector<std::string> more = {}) {
    more.push_back("HOME=" + home.Path.string());
    more.push_back("XDG_RUNTIME_DIR=" + home.Path.string());
    // Under AddressSanitizer a leak report would add to the error output and change the exit code,
    // both of which are checked here.
    more.push_back("ASAN_OPTIONS=detect_leaks=0");
    return more;
}

TEST(ProgramStart, WithoutADisplayItSaysSoAndEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> display;
    } cases[] = {
        {"nothing names a display", {}},
        {"a display that is not there", {"DISPLAY=:not-a-display"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder home;
        ProgramRun run = RunProgram({VANTOR_BIN, "--data", VANTOR_DATA_DIR},
                                    Environment(home, c.display), home.Path);
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.Exit, 1);
        std::vector<std::string> lines = Lines(run.Err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(),
                  "vantor: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)")
            << run.Err;
        // Without its first letter the word matches "Reinstall" and "reinstall" alike; Qt's own
        // advice to reinstall the application must not reach the player.
        EXPECT_EQ(run.Err.find("einstall"), std::string::npos) << run.Err;
    }
}

TEST(ProgramStart, WithoutASoundDeviceOneLineSaysSo) {
    ScratchFolder home;
    // A recorded game that only leaves: the program starts, finds its
    // devices and ends of its own accord.
    std::ofstream(home.Path / "leave.rec") << "vantor-recording 2\ne exit\n";
    // The environment forces ALSA with a device name that doesn't exist, so opening sound fails
    // even on a machine that has it, while the offscreen platform needs no display.
    ProgramRun run = RunProgram(
        {VANTOR_BIN, "--data", VANTOR_DATA_DIR, "--replay", (home.Path / "leave.rec").string()},
        Environment(home, {"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=alsa",
                           "AUDIODEV=vantor-no-such-device"}),
        home.Path);
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    int said = 0;
    for (const std::string& line : Lines(run.Err)) {
        // The ALSA library prints such lines to the error output by itself; none may get through.
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << line;
        // rfind from position 0 asks whether the line begins with the text. Each match adds one,
        // and the total must be exactly one.
        said += line.rfind("vantor: no sound device, so the game is silent", 0) == 0;
    }
    EXPECT_EQ(said, 1) << run.Err;
}
} // namespace
