// A recording is outside input: every line is checked before the replay
// starts, and the first damaged one refuses the whole file with its line
// number, so no half-read game is ever played.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count (its allocator answers mallinfo with zeros).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "shell/door.h"
#include "shell/recording.h"
#include "shell/shell_fixture.h"

namespace {
class RecordingReader : public ShellTest {};

// The good lines every case starts with: a header, a comment, an empty
// line, a start-up clock read, a size and a tick; the case's line is line 7.
const std::string GoodStart = "vantor-recording 2\n# a comment\n\nc 1000\ns 320 240\nt 2\n";

// The bytes the process has allocated and not freed.
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}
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
        {"s 0 0", "field 1 is not a number from 1 to 16384"},
        {"s 320 0", "field 2 is not a number from 1 to 16384"},
        {"s 0 240", "field 1 is not a number from 1 to 16384"},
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

// A line's ending is no part of it: a line of exactly the longest length
// plays whether it ends in LF or CR LF, one character more is refused.
TEST_F(RecordingReader, TheLongestLineIsCountedWithoutItsEnding) {
    struct Case {
        size_t length;
        const char* ending;
        bool read;
    } cases[] = {
        {RecordingLineLimit, "\n", true},
        {RecordingLineLimit, "\r\n", true},
        {RecordingLineLimit + 1, "\n", false},
        {RecordingLineLimit + 1, "\r\n", false},
    };
    for (const Case& c : cases) {
        for (const char* kind : {"ini ", "# "}) {
            SCOPED_TRACE(std::string(kind) + std::to_string(c.length) +
                         (c.ending[0] == '\r' ? " CRLF" : " LF"));
            const std::string line = kind + std::string(c.length - std::string(kind).size(), 'a');
            std::string error;
            EXPECT_EQ(ReadRecording(GoodStart + line + c.ending + "t 2\n", "game.rec", error),
                      c.read)
                << error;
            if (!c.read) {
                EXPECT_EQ(error, "game.rec, line 7: it is longer than 65536 characters");
            }
            StopReplay();
        }
    }
}

// A refusal reaches a terminal: what it quotes from the file, and the
// file's name, never carry a control character there.
TEST_F(RecordingReader, ARefusalShowsControlCharactersAsEscapes) {
    InstallRunnerEvents(nullptr);
    struct Case {
        std::string name, line, expected;
    } cases[] = {
        {"game.rec", "\x1b]0;owned\x07 1", "game.rec, line 7: \"\\x1B]0;owned\\x07\" is no event"},
        {"game.rec", "\x1b[2J", "game.rec, line 7: \"\\x1B[2J\" is no event"},
        {"game.rec",
         "\xc2\x9b"
         "31m",
         "\"\\u009B31m\" is no event"},
        {"game.rec", "\xff\xfe", "\"\\xFF\\xFE\" is no event"},
        {"game.rec", "caf\xc3\xa9", "\"caf\xc3\xa9\" is no event"},
        {"\x1b[31mred\x1b[0m.rec", "x", "\\x1B[31mred\\x1B[0m.rec, line 7: \"x\" is no event"},
        {"a\nb\tc.rec", "x", "a\\nb\\tc.rec, line 7: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string error;
        EXPECT_FALSE(ReadRecording(GoodStart + c.line + "\n", c.name, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        for (const char ch : error)
            EXPECT_FALSE((ch >= 0 && ch < 0x20) || ch == 0x7f) << error;
    }
    // The name of a file that cannot be read at all is shown the same way.
    std::string error;
    EXPECT_FALSE(StartReplay((Dir / "\x1b[2J.rec").string(), error));
    EXPECT_NE(error.find("\\x1B[2J.rec: it is missing"), std::string::npos) << error;
}

// A replay holds little more than its file, however short its lines: the
// shortest lines are the most events for the bytes.
TEST_F(RecordingReader, AReplayHoldsLittleMoreThanItsFile) {
    constexpr size_t Size = size_t{4} << 20;
    for (const std::string line : {"r\n", "c 0\n", "#\n", "m 0 1 1\n"}) {
        SCOPED_TRACE(line);
        const size_t before = AllocatedBytes();
        std::string text = GoodStart;
        while (text.size() + line.size() <= Size)
            text += line;
        const size_t size = text.size();
        std::string error;
        ASSERT_TRUE(ReadRecording(std::move(text), "game.rec", error)) << error;
        const size_t held = AllocatedBytes() - before;
        EXPECT_LE(held, 4 * size) << held / size << " times the file";
        StopReplay();
    }
}

// The settings lines are kept apart for start-up: no more of them than a
// settings file holds, in lines and in bytes.
TEST_F(RecordingReader, TheSettingsLinesAreNoMoreThanASettingsFile) {
    const auto lines = [](size_t count, const std::string& line) {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += line;
        return text;
    };
    const std::string kilobyte = "ini " + std::string(1023, 'a') + "\n"; // 1024 with its ending
    struct Case {
        std::string settings;
        bool read;
    } cases[] = {
        {lines(RecordingSettingsLines, "ini\n"), true},
        {lines(RecordingSettingsLines + 1, "ini\n"), false},
        {lines(1024, kilobyte), true},
        {lines(1024, kilobyte) + "ini\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.size());
        std::string error;
        EXPECT_EQ(ReadRecording(GoodStart + c.settings + "t 2\n", "game.rec", error), c.read)
            << error;
        if (!c.read) {
            EXPECT_EQ(error, "game.rec: its settings lines are more than a settings file holds (at "
                             "most 65536 lines of 1 MB)");
        }
        StopReplay();
    }
}

// The format's table in docs/recording.md is the door's table of kinds as a
// reader sees it: the same letters with the same fields in the same order,
// each doing what the table says when it comes during a sequence.
TEST(RecordingFormat, TheDocumentsTableIsTheDoorsKinds) {
    std::ifstream doc(std::string(VANTOR_SOURCE_DIR) + "/docs/recording.md");
    ASSERT_TRUE(doc) << "docs/recording.md";
    std::map<std::string, std::string> documented; // the line's form: during a sequence
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("| `", 0) != 0)
            continue;
        const size_t end = line.find('`', 3);
        ASSERT_NE(end, std::string::npos) << line;
        ASSERT_TRUE(line.size() > 4 && line.ends_with(" |")) << line;
        const size_t lastCell = line.rfind('|', line.size() - 2); // the bar before it
        std::string during = line.substr(lastCell + 1, line.size() - 2 - lastCell);
        during.erase(0, during.find_first_not_of(' '));
        documented[line.substr(3, end - 3)] = during.substr(0, during.find_last_not_of(' ') + 1);
    }
    const std::map<WhileBusy, std::string> words = {
        {WhileBusy::Waits, "waits"},
        {WhileBusy::Dropped, "dropped"},
        {WhileBusy::AtOnce, "at once"},
        {WhileBusy::WindowCommandsAtOnce, "waits; the window's own commands at once"},
    };
    std::map<std::string, std::string> described = {{"c D", ""}, {"f D", ""}, {"ini TEXT", ""}};
    for (const EventKindInfo& kind : EventKinds()) {
        if (!*kind.Letter)
            continue; // the front end's own, told in prose
        std::string form = kind.Letter;
        for (int i = 0; i < kind.FieldCount; ++i)
            form += std::string(" ") + kind.Fields[i].Name;
        described[form] = words.at(kind.Busy);
    }
    EXPECT_EQ(documented, described);
}
