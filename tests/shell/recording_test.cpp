// A recording is outside input: every line is checked before the replay
// starts, and the first damaged one refuses the whole file with its line
// number, so no half-read game is ever played.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "shell/door.h"
#include "shell/recording.h"
#include "shell/shell_fixture.h"

namespace {
class RecordingReader : public ShellTest {};

// The good lines every case starts with: a header, a comment, an empty
// line, a start-up clock read, a size and a tick; the case's line is line 7.
const std::string GoodStart = "vantor-recording 2\n# a comment\n\nc 1000\ns 320 240\nt 2\n";
} // namespace

TEST_F(RecordingReader, EveryDamagedLineIsRefusedWithItsNumber) {
    InstallRunnerEvents(nullptr); // as in the program: the runner's shortcuts are no events
    struct Case {
        const char* line;
        const char* why; // part of the reason
    } cases[] = {
        {"c abc", "clock step is not a number"},
        {"c 99999999999999999999", "clock step is not a number"},
        {"c 300000000", "clock step is not a number from 0 to 60000"},
        {"c -1", "clock step"},
        {"f abc", "the frame's clock step is not a number"},
        {"f 60001", "the frame's clock step is not a number from 0 to 60000"},
        {"c", "is no event"},
        {"t 8", "field 1 is not a number from 0 to 7"},
        {"t 100000000", "from 0 to 7"},
        {"t 1 2", "2 fields instead of 1"},
        {"k 200", "the character is none a key types"},
        {"k 0", "the character is none a key types"},
        {"v 65 1", "the key is none the game polls"},
        {"v 37 2", "field 2"},
        {"m 128 1 1", "field 1"},
        {"m 0 99999999 1", "field 2"},
        {"d 3 8 1 1", "field 1 is not a number from 0 to 2"},
        {"u 0 0 1", "3 fields instead of 4"},
        {"e settings", "names no menu command"},
        {"e no-such-item", "names no menu command"},
        {"s 20000 20000", "field 1"},
        {"s 1000000000 5", "field 1"},
        {"s 2147483647 1", "field 1"},
        {"s -2147483648 0", "field 1"},
        {"s 320", "1 fields instead of 2"},
        {"z 1", "1 fields instead of 0"},
        {"r ", "1 fields instead of 0"},
        {"t  2", "fields instead of"},
        {"x", "\"x\" is no event of the game"},
        // The runner's own lines: the program takes none of them from a file.
        {"energy -1", "\"energy\" is no event of the game (the headless runner's"},
        {"cause 1", "\"cause\" is no event"},
        {"view nan 0", "\"view\" is no event"},
        {"res 320 240", "\"res\" is no event"},
        {"stretch 1", "\"stretch\" is no event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = GoodStart + c.line + "\nt 2\n";
        std::string error;
        EXPECT_FALSE(ReadRecording(text, "game.rec", error));
        EXPECT_EQ(error.rfind("game.rec, line 7: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_FALSE(Replaying());
        EXPECT_FALSE(DoorHeld());
    }
    std::string error;
    EXPECT_TRUE(ReadRecording(GoodStart + "e map\r\nt 2\n", "game.rec", error)) << error;
    EXPECT_TRUE(Replaying());
}

TEST_F(RecordingReader, OnlyAPlainFileOfARecordingIsRead) {
    const std::string dir = Dir.string();
    WriteFile("empty.rec", "");
    WriteFile("other.rec", "vantor-recording 10\nc 1000\n");
    WriteFile("old.rec", "vantor-recording 1\nc 1000\nt 2\nc 30\n");
    WriteFile("binary.rec", std::string("\x7f"
                                        "ELF\0\0\0",
                                        7));
    WriteFile("long.rec", "vantor-recording 2\nini " + std::string(RecordingLineLimit, 'a') + "\n");
    ASSERT_EQ(mkfifo((dir + "/pipe.rec").c_str(), 0600), 0);
    // A file far over the limit that starts like a recording, mostly a hole.
    const std::string sparse = dir + "/sparse.rec";
    WriteFile("sparse.rec", "vantor-recording 2\nc 1000\n");
    ASSERT_EQ(truncate(sparse.c_str(), off_t{2} << 30), 0);
    struct Case {
        std::string path, why;
    } cases[] = {
        {dir, "it is not a plain file"},
        {dir + "/pipe.rec", "it is not a plain file"},
        {"/dev/zero", "it is not a plain file"},
        {sparse, "it is larger than 64 MB"},
        {dir + "/missing.rec", "it is missing"},
        {dir + "/empty.rec", ": it is empty"},
        {dir + "/other.rec", "line 1: it is not a Vantor recording"},
        {dir + "/old.rec", "line 1: it is a recording of version 1, which this Vantor no longer"},
        {dir + "/binary.rec", "line 1: it is not a Vantor recording"},
        {dir + "/long.rec", "line 2: it is longer than 65536 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(StartReplay(c.path, error));
        EXPECT_EQ(error.rfind(c.path, 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_FALSE(Replaying());
    }
}
