// The program as a player starts it, where the machine lacks what a game
// needs: no display, no sound device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/no_display.h"
#include "support/run_program.h"

namespace {
namespace fs = std::filesystem;

// Text after the last newline becomes a line only if there is some, so "a\nb\n" gives "a" and "b"
// with no empty third line, and back() is the last line printed. Empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // An unfinished last line ends at the end of the text; start then lands past the size and
        // the loop stops.
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Adds what each run needs to the case's own variables: a home and a runtime folder inside the
// scratch folder, so the player's own are not named. Leak detection is off because in an
// AddressSanitizer build its report would add lines to stderr and change the exit code that the
// tests compare.
std::vector<std::string> Environment(const ScratchFolder& home,
                                     std::vector<std::string> more = {}) {
    more.push_back("HOME=" + home.Path.string());
    more.push_back("XDG_RUNTIME_DIR=" + home.Path.string());
    more.push_back("ASAN_OPTIONS=detect_leaks=0");
    return more;
}

TEST(ProgramStart, WithoutADisplayItSaysSoAndEnds) {
    // The last case has a raw escape byte in DISPLAY. The expected line shows it as the four
    // characters \x1B, so a variable's value can't send the terminal a control sequence.
    struct Case {
        const char* name;
        std::vector<std::string> display;
        const char* line; // what the player reads
    } cases[] = {
        {"nothing names a display",
         {},
         "vantor: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)"},
        // A display that is named but not there: the line says which one.
        {"a display that is not there",
         {"DISPLAY=:not-a-display"},
         "vantor: cannot open the X display DISPLAY=:not-a-display (is it running, and may this "
         "user use it?)"},
        {"a platform and a display that is not there",
         {"QT_QPA_PLATFORM=xcb", "DISPLAY=:\x1b[2J"},
         "vantor: cannot open the X display DISPLAY=:\\x1B[2J (is it running, and may this user "
         "use it?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder home;
        ProgramRun run = RunProgram({VANTOR_BIN, "--data", VANTOR_DATA_DIR},
                                    Environment(home, c.display), home.Path);
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.Exit, 1);
        std::vector<std::string> lines = Lines(run.Err);
        // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
        // was printed.
        ASSERT_FALSE(lines.empty());
        // Only the last line has to match; Qt may print lines of its own before it.
        EXPECT_EQ(lines.back(), c.line) << run.Err;
        // Leaving out the first letter catches both "Reinstall" and "reinstall", anywhere in the
        // output: advice to reinstall would mislead a player who only lacks a display.
        EXPECT_EQ(run.Err.find("einstall"), std::string::npos) << run.Err;
    }
}

// Which display was tried, as the player's variables and Qt's plugin name it.
TEST(ProgramStart, TheNoDisplayLineNamesTheDisplayTried) {
    // A null pointer stands for a variable that is not set and "" for one set to nothing; the
    // first two rows expect the same line for both. With no platform named, both displays are
    // listed, Wayland first: ":5" and "w-1" give "WAYLAND_DISPLAY=w-1 or DISPLAY=:5".
    struct Case {
        const char *display, *wayland, *platform;
        bool missing;
        const char* line;
    } cases[] = {
        {nullptr, nullptr, nullptr, false,
         "vantor: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)"},
        {"", "", "", false, "vantor: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)"},
        {":5", nullptr, "xcb", false,
         "vantor: cannot open the X display DISPLAY=:5 (is it running, and may this user use it?)"},
        {nullptr, "wayland-9", "xcb", false,
         "vantor: cannot open an X display: DISPLAY is not set (for the Wayland display "
         "WAYLAND_DISPLAY=wayland-9, set QT_QPA_PLATFORM=wayland)"},
        {":5", "wayland-9", "wayland", false,
         "vantor: cannot open the Wayland display WAYLAND_DISPLAY=wayland-9 (is it running, and "
         "may this user use it?)"},
        {nullptr, nullptr, "wayland", false,
         "vantor: cannot open the Wayland display wayland-0 (WAYLAND_DISPLAY not set) (is it "
         "running, and may this user use it?)"},
        {nullptr, nullptr, "wayland", true,
         "vantor: cannot open a display: this Qt has no platform plugin \"wayland\" (is its "
         "package installed?)"},
        {":5", "w-1", nullptr, false,
         "vantor: cannot open the display WAYLAND_DISPLAY=w-1 or DISPLAY=:5 (is it running, and "
         "may this user use it?)"},
        {nullptr, nullptr, "eglfs", false,
         "vantor: cannot open a display for QT_QPA_PLATFORM=eglfs (is it running, and may this "
         "user use it?)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoDisplayLine(c.display, c.wayland, c.platform, c.missing), c.line);
    }
}

TEST(ProgramStart, WithoutASoundDeviceOneLineSaysSo) {
    ScratchFolder home;
    // A recorded game that only leaves: the program starts, finds its
    // devices and ends of its own accord.
    std::ofstream(home.Path / "leave.rec") << "vantor-recording 2\ne exit\n";
    // The offscreen platform needs no display, so only sound is lacking. Naming the ALSA driver
    // and a device that doesn't exist makes opening fail even on a machine with a sound card.
    ProgramRun run = RunProgram(
        {VANTOR_BIN, "--data", VANTOR_DATA_DIR, "--replay", (home.Path / "leave.rec").string()},
        Environment(home, {"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=alsa",
                           "AUDIODEV=vantor-no-such-device"}),
        home.Path);
    ASSERT_TRUE(run.Ended);
    // Unlike a missing display, which ends with 1, missing sound must not count as a failure.
    EXPECT_EQ(run.Exit, 0) << run.Err;
    int said = 0;
    for (const std::string& line : Lines(run.Err)) {
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << line;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test; its result adds 0 or 1 to the count.
        said += line.rfind("vantor: no sound device, so the game is silent", 0) == 0;
    }
    EXPECT_EQ(said, 1) << run.Err;
}
} // namespace
