#include "frontend/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Reading {
    CommandLineReading Result;
    std::string Out, Err;
};

Reading Read(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "vantor");
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Reading r;
    r.Result = ReadCommandLine(static_cast<int>(arguments.size()), argv.data());
    r.Out = testing::internal::GetCapturedStdout();
    r.Err = testing::internal::GetCapturedStderr();
    return r;
}

// What ends the program at once gives no options, only its exit code, and
// says what it has to on the right stream.
TEST(CommandLine, HelpVersionAndMistakesEndWithTheirCode) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* out; // part of what goes to stdout, or nullptr for nothing
        const char* err; // part of what goes to stderr, or nullptr for nothing
    } cases[] = {
        {{"--help"}, 0, "--fullscreen", nullptr},
        // A newcomer learns where the data and the settings are, and where to read more.
        {{"--help"}, 0, "VANTOR_DATA", nullptr},
        {{"--help"},
         0,
         "$XDG_CONFIG_HOME/vantor/Vantor.Ini (~/.config/vantor/Vantor.Ini)",
         nullptr},
        {{"--help"}, 0, "man 6 vantor", nullptr},
        {{"-h"}, 0, "Usage: ", nullptr},
        {{"--version"}, 0, "Vantor 1.09 (build ", nullptr},
        {{"--no-such-option"}, 2, nullptr, "vantor: Unknown option 'no-such-option'."},
        {{"landscape"}, 2, nullptr, "vantor: unexpected argument 'landscape'"},
        {{"--data"}, 2, nullptr, "vantor: Missing value after '--data'."},
        {{"--fullscreen", "--window"}, 2, nullptr, "--fullscreen and --window exclude each other"},
        {{"--record", "a.rec", "--replay", "b.rec"},
         2,
         nullptr,
         "--record and --replay exclude each other"},
        {{"--fullscreen=yes"}, 2, nullptr, "vantor: Unexpected value after '--fullscreen'."},
        {{"-hx"}, 2, nullptr, "vantor: Unknown option 'x'."},
        {{"--", "--help"}, 2, nullptr, "vantor: unexpected argument '--help'"},
        // An empty name would otherwise be no recording at all, silently.
        {{"--replay", ""}, 2, nullptr, "vantor: --replay needs a file name"},
        {{"--record="}, 2, nullptr, "vantor: --record needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Reading r = Read(c.arguments);
        EXPECT_FALSE(r.Result.Options.has_value());
        EXPECT_EQ(r.Result.ExitCode, c.exitCode);
        if (c.out)
            EXPECT_NE(r.Out.find(c.out), std::string::npos) << r.Out;
        else
            EXPECT_EQ(r.Out, "");
        if (c.err) {
            EXPECT_NE(r.Err.find(c.err), std::string::npos) << r.Err;
            EXPECT_NE(r.Err.find("Usage: "), std::string::npos) << r.Err;
        } else {
            EXPECT_EQ(r.Err, "");
        }
    }
}

TEST(CommandLine, OptionsToRunWith) {
    Reading none = Read({});
    ASSERT_TRUE(none.Result.Options.has_value());
    EXPECT_TRUE(none.Result.Options->Data.empty());
    EXPECT_FALSE(none.Result.Options->FullScreen || none.Result.Options->Window);
    EXPECT_TRUE(none.Result.Options->Record.empty() && none.Result.Options->Replay.empty());
    EXPECT_EQ(none.Out + none.Err, "");

    Reading all = Read({"--data", "some/data", "--window", "--record", "games/one.rec"});
    ASSERT_TRUE(all.Result.Options.has_value());
    const CommandLine& line = *all.Result.Options;
    EXPECT_EQ(line.Data, "some/data"); // as given: the data search reads it
    EXPECT_TRUE(line.Window);
    EXPECT_FALSE(line.FullScreen);
    // Made absolute now: the game moves into its data folder before it opens the file.
    EXPECT_EQ(line.Record, (std::filesystem::current_path() / "games/one.rec").string());
    EXPECT_TRUE(line.Replay.empty());

    Reading replay = Read({"--fullscreen", "--replay=/tmp/x.rec"});
    ASSERT_TRUE(replay.Result.Options.has_value());
    EXPECT_TRUE(replay.Result.Options->FullScreen);
    EXPECT_EQ(replay.Result.Options->Replay, "/tmp/x.rec");

    // A name that is not UTF-8 stays the bytes it was, so the file it names opens.
    Reading latin = Read({"--replay", "/tmp/caf\xe9 \xff.rec", "--data", "d\xe9"});
    ASSERT_TRUE(latin.Result.Options.has_value());
    EXPECT_EQ(latin.Result.Options->Replay, "/tmp/caf\xe9 \xff.rec");
    EXPECT_EQ(latin.Result.Options->Data, "d\xe9");
}
// The manual page a newcomer is sent to names the manual, which is there,
// and points on to it.
TEST(CommandLine, TheManualPageSaysWhereTheManualIs) {
    std::ifstream file(std::string(VANTOR_SOURCE_DIR) + "/packaging/vantor.6");
    std::stringstream page;
    page << file.rdbuf();
    for (const char* part : {"\n.SH SEE ALSO\n", "/usr/share/vantor/doc/vantdoc.htm", "VANTOR_DATA",
                             "$XDG_CONFIG_HOME/vantor/Vantor.Ini"}) {
        EXPECT_NE(page.str().find(part), std::string::npos) << part;
    }
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::string(VANTOR_DATA_DIR) + "/doc/vantdoc.htm"));
}
} // namespace
